#include "app/field_view_host.h"

#include <QVBoxLayout>

#include "app/ids.h"
#include "fieldview/koview.h"
#include "fieldview/qt/qt_field_view.h"

namespace ko {

CFieldViewHost::CFieldViewHost(CKoDoc& doc) : m_doc(doc), m_pWidget(new QtFieldView(&doc, this)) {
    setObjectName("FieldView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pWidget);
    setFocusProxy(m_pWidget);
    setMinimumSize(240, 160);
    RegisterCommands();
}

CFieldViewHost::~CFieldViewHost() {
    // The widget and its core go first, while this view is still whole.
    delete m_pWidget;
    m_pWidget = nullptr;
}

CKoView& CFieldViewHost::Core() const { return m_pWidget->Core(); }

void CFieldViewHost::OnInitialUpdate() { Core().OnInitialUpdate(); }

void CFieldViewHost::OnActivateView(bool active) { Core().OnActivateView(active); }

void CFieldViewHost::RegisterCommands() {
    OnCommand(ID_VIEW_ZOOM_IN, [this] { Core().OnZoomIn(); });
    OnUpdateCommand(ID_VIEW_ZOOM_IN, [this](CCmdUI& ui) { ui.Enable(Core().CanZoomIn()); });
    OnCommand(ID_VIEW_ZOOM_OUT, [this] { Core().OnZoomOut(); });
    OnUpdateCommand(ID_VIEW_ZOOM_OUT, [this](CCmdUI& ui) { ui.Enable(Core().CanZoomOut()); });
    OnCommand(ID_VIEW_ZOOM_NORMAL, [this] { Core().OnZoomNormal(); });
    OnCommand(ID_VIEW_3D, [this] { Core().On3DMode(); });
    OnUpdateCommand(ID_VIEW_3D, [this](CCmdUI& ui) { ui.SetCheck(Core().m_b3DMode); });
    OnCommand(ID_VIEW_TIME_LINE, [this] { Core().OnTimeLine(); });
    OnUpdateCommand(ID_VIEW_TIME_LINE, [this](CCmdUI& ui) { ui.SetCheck(Core().IsTimeLineChecked()); });
    OnCommand(ID_CANCEL_EDIT, [this] { Core().OnCancelEdit(); });
    OnCommand(ID_VIEW_SHOW_IDS, [this] { Core().OnShowIds(); });
    OnUpdateCommand(ID_VIEW_SHOW_IDS, [this](CCmdUI& ui) { ui.SetCheck(Core().IsShowIdsChecked()); });
    OnCommand(ID_VIEW_POSITION_READOUT, [this] { Core().OnTogglePositionReadout(); });
    OnUpdateCommand(ID_VIEW_POSITION_READOUT,
                    [this](CCmdUI& ui) { ui.SetCheck(Core().m_bShowPositionReadout); });
}

}  // namespace ko
