// The View menu's commands of the field view, and Esc.
#include "fieldview/koview.h"

namespace ko {

void CKoView::RegisterViewCommands() {
    OnCommand(ID_VIEW_ZOOM_IN, [this] { OnZoomIn(); });
    OnUpdateCommand(ID_VIEW_ZOOM_IN, [this](CCmdUI& ui) { ui.Enable(CanZoomIn()); });
    OnCommand(ID_VIEW_ZOOM_OUT, [this] { OnZoomOut(); });
    OnUpdateCommand(ID_VIEW_ZOOM_OUT, [this](CCmdUI& ui) { ui.Enable(CanZoomOut()); });
    OnCommand(ID_VIEW_ZOOM_NORMAL, [this] { OnZoomNormal(); });
    OnCommand(ID_VIEW_3D, [this] { On3DMode(); });
    OnUpdateCommand(ID_VIEW_3D, [this](CCmdUI& ui) { ui.SetCheck(m_b3DMode); });
    OnCommand(ID_VIEW_TIME_LINE, [this] { OnTimeLine(); });
    OnUpdateCommand(ID_VIEW_TIME_LINE, [this](CCmdUI& ui) { ui.SetCheck(IsTimeLineChecked()); });
    OnCommand(ID_VIEW_SHOW_IDS, [this] { OnShowIds(); });
    OnUpdateCommand(ID_VIEW_SHOW_IDS, [this](CCmdUI& ui) { ui.SetCheck(IsShowIdsChecked()); });
    OnCommand(ID_VIEW_POSITION_READOUT, [this] { OnTogglePositionReadout(); });
    OnUpdateCommand(ID_VIEW_POSITION_READOUT,
                    [this](CCmdUI& ui) { ui.SetCheck(m_bShowPositionReadout); });
    OnCommand(ID_CANCEL_EDIT, [this] { OnCancelEdit(); });
}

}  // namespace ko
