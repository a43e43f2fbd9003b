// The View menu's commands of the field view, and Esc.
#include <algorithm>

#include "dialogs/comments_dlg.h"
#include "fieldview/koview.h"
#include "model/document.h"
#include "platform/base/numbers.h"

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
    OnCommand(ID_VIEW_COMMENTS, [this] { OnViewComments(); });
    OnUpdateCommand(ID_VIEW_COMMENTS, [](CCmdUI& ui) { ui.Enable(); });
    OnCommand(ID_CANCEL_EDIT, [this] { OnCancelEdit(); });
}

void CKoView::OnViewComments() {
    CKoDoc& doc = *m_pDocument;
    doc.SetAnimate(FALSE);
    RefreshTimeLine();
    const int step = doc.m_nCurrentStep;
    dlg::CCommentsDlg dialog;
    dialog.m_nMode = dlg::CCommentsDlg::kModeCurrentStep;
    dialog.m_strText = GetCommentAtStep(step);
    if (dialog.DoModal() != IDOK) return;
    doc.SaveUndo();
    // An emptied text still leaves the step's entry: its number and a blank.
    SetCommentAtStep(step, IntToStr(step) + " " + dialog.m_strText);
    doc.m_nLastStep = std::max(doc.m_nLastStep, step);
    doc.SetModifiedFlag(TRUE);  // also while undo is off
    doc.UpdateAllViews(nullptr, hintAll, nullptr);
    RefreshTimeLine();
}

}  // namespace ko
