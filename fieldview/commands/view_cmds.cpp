// The View menu's commands of the field view: zoom, 3-D and the eye's height and depth, the Time
// Line, ID numbers, the position readout, comments, View Options, Field Options and Set Bitmaps;
// and Esc. An option that changes what the show file stores marks the show modified, also while
// undo is off; one that changes nothing leaves the flag alone.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "dialogs/comments_dlg.h"
#include "dialogs/grid_props_dlg.h"
#include "dialogs/set_bitmaps_dlg.h"
#include "fieldview/koview.h"
#include "fieldview/view_command.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/show_entries.h"
#include "model/show_limits.h"
#include "platform/base/numbers.h"

namespace ko {

namespace {

// What one press of the 3-D height and depth commands moves the eye, and the least value a
// decrease leaves.
constexpr int k3DStep = 36;

// Whether the step's comment entry (the first that names the step) reads `entry` word for word.
bool StepCommentIs(const CKoDoc& doc, int step, const std::string& entry) {
    for (const std::string& comment : doc.m_comments) {
        int commentStep = 0;
        if (ReadCommentStep(comment, commentStep) && commentStep == step) return comment == entry;
    }
    return false;
}

// A length typed in inches for a stored half-inch value: text left as the dialog showed it, or
// text that holds no usable length (not a number, not finite, not above 0), keeps the stored
// value exactly.
double ReadLength(const std::string& text, const std::string& shown, double stored) {
    if (text == shown) return stored;
    double inches = 0.0;
    if (!TryParseDouble(text, inches) || !std::isfinite(inches) || !(inches > 0.0)) return stored;
    return inches * 2.0;
}

std::string LengthText(double halfInches) { return FormatFixed(halfInches * 0.5, 2); }

// Everything Field Options stores, for telling whether OK changed any of it.
auto FieldSettings(const CKoDoc& d) {
    return std::make_tuple(d.m_dFieldWidth, d.m_dFieldHeight, d.m_dHash1, d.m_dHash2,
                           d.m_nFieldPreset, d.m_bShowHash1, d.m_bShowHash2, d.m_crLines8,
                           d.m_crLines4, d.m_crLines2, d.m_crLines1, d.m_crHash, d.m_crField,
                           d.m_bDotted8, d.m_bDotted4, d.m_bDotted2, d.m_bDotted1,
                           d.m_bHorizontal8, d.m_bHorizontal4, d.m_bHorizontal2,
                           d.m_bHorizontal1, d.m_bVertical8, d.m_bVertical4, d.m_bVertical2,
                           d.m_bVertical1, d.m_bBold8, d.m_bCenterHorizontal);
}

}  // namespace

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

    OnCommand(ID_VIEW_OPTIONS, [this] { OnViewOptions(); });
    OnUpdateCommand(ID_VIEW_OPTIONS, [](CCmdUI& ui) { ui.Enable(); });
    OnCommand(ID_POPUP_VIEW_OPTIONS, [this] { OnViewOptions(); });
    OnCommand(ID_VIEW_FIELD_OPTIONS, [this] { OnFieldOptions(); });
    OnUpdateCommand(ID_VIEW_FIELD_OPTIONS, [](CCmdUI& ui) { ui.Enable(); });
    OnCommand(ID_VIEW_SET_BITMAPS, [this] { OnSetBitmaps(); });
    OnUpdateCommand(ID_VIEW_SET_BITMAPS, [](CCmdUI& ui) { ui.Enable(); });
    OnCommand(ID_VIEW_3D_HEIGHT_UP, [this] { OnIncrease3dHeight(); });
    OnCommand(ID_VIEW_3D_HEIGHT_DOWN, [this] { OnDecrease3dHeight(); });
    OnCommand(ID_VIEW_3D_DEPTH_UP, [this] { OnIncrease3dDepth(); });
    OnCommand(ID_VIEW_3D_DEPTH_DOWN, [this] { OnDecrease3dDepth(); });
}

void CKoView::OnViewComments() {
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, "Comments");
    const int step = doc.m_nCurrentStep;
    dlg::CCommentsDlg dialog;
    dialog.m_nMode = dlg::CCommentsDlg::kModeCurrentStep;
    dialog.m_strText = GetCommentAtStep(step);
    if (dialog.DoModal() != IDOK) return;
    // An emptied text still leaves the step's entry: its number and a blank.
    const std::string entry = IntToStr(step) + " " + dialog.m_strText;
    // The entry as it stands: nothing to undo, and the show stays unmodified.
    if (StepCommentIs(doc, step, entry) && doc.m_nLastStep >= step) return;
    cmd.BeginChange();
    SetCommentAtStep(step, entry);
    doc.m_nLastStep = std::max(doc.m_nLastStep, step);
    cmd.FinishRedraw();  // marked modified also while undo is off
    RefreshTimeLine();
}

// ---------------------------------------------------------------------------------------------
// The option dialogs

void CKoView::OnViewOptions() {
    if (!m_pDocument) return;
    m_pDocument->DoViewOptions();
    // Sizes of ID numbers and people may have changed, OK or not: the layout is made again.
    InitialUpdateSteps();
    m_pDocument->UpdateAllViews(nullptr, hintAll, nullptr);
}

void CKoView::OnFieldOptions() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, "Field Options", CViewCommand::kKeepPlayback);
    dlg::CGridPropsDlg dialog;
    dialog.SetDocument(&doc);
    const std::string width = LengthText(doc.m_dFieldWidth);
    const std::string height = LengthText(doc.m_dFieldHeight);
    const std::string hash1 = LengthText(doc.m_dHash1);
    const std::string hash2 = LengthText(doc.m_dHash2);
    dialog.m_strFieldWidth = width;
    dialog.m_strFieldHeight = height;
    dialog.m_strHash1 = hash1;
    dialog.m_strHash2 = hash2;
    dialog.m_nFieldPreset = doc.m_nFieldPreset;
    dialog.m_bHash1 = doc.m_bShowHash1;
    dialog.m_bHash2 = doc.m_bShowHash2;
    dialog.m_crLines8 = doc.m_crLines8;
    dialog.m_crLines4 = doc.m_crLines4;
    dialog.m_crLines2 = doc.m_crLines2;
    dialog.m_crLines1 = doc.m_crLines1;
    dialog.m_crHash = doc.m_crHash;
    dialog.m_crField = doc.m_crField;
    dialog.m_bDotted8 = doc.m_bDotted8;
    dialog.m_bDotted4 = doc.m_bDotted4;
    dialog.m_bDotted2 = doc.m_bDotted2;
    dialog.m_bDotted1 = doc.m_bDotted1;
    dialog.m_bHorizontal8 = doc.m_bHorizontal8;
    dialog.m_bHorizontal4 = doc.m_bHorizontal4;
    dialog.m_bHorizontal2 = doc.m_bHorizontal2;
    dialog.m_bHorizontal1 = doc.m_bHorizontal1;
    dialog.m_bVertical8 = doc.m_bVertical8;
    dialog.m_bVertical4 = doc.m_bVertical4;
    dialog.m_bVertical2 = doc.m_bVertical2;
    dialog.m_bVertical1 = doc.m_bVertical1;
    dialog.m_bBold = doc.m_bBold8;
    dialog.m_bCenterHorizontal = doc.m_bCenterHorizontal;
    if (dialog.DoModal() != IDOK) return;

    const auto before = FieldSettings(doc);
    doc.m_dFieldWidth = ReadLength(dialog.m_strFieldWidth, width, doc.m_dFieldWidth);
    doc.m_dFieldHeight = ReadLength(dialog.m_strFieldHeight, height, doc.m_dFieldHeight);
    doc.m_dHash1 = ReadLength(dialog.m_strHash1, hash1, doc.m_dHash1);
    doc.m_dHash2 = ReadLength(dialog.m_strHash2, hash2, doc.m_dHash2);
    doc.m_nFieldPreset = dialog.m_nFieldPreset;
    doc.m_bShowHash1 = dialog.m_bHash1;
    doc.m_bShowHash2 = dialog.m_bHash2;
    doc.m_crLines8 = dialog.m_crLines8;
    doc.m_crLines4 = dialog.m_crLines4;
    doc.m_crLines2 = dialog.m_crLines2;
    doc.m_crLines1 = dialog.m_crLines1;
    doc.m_crHash = dialog.m_crHash;
    doc.m_crField = dialog.m_crField;
    doc.m_bDotted8 = dialog.m_bDotted8;
    doc.m_bDotted4 = dialog.m_bDotted4;
    doc.m_bDotted2 = dialog.m_bDotted2;
    doc.m_bDotted1 = dialog.m_bDotted1;
    // The 8-step lines are drawn whenever lines of any spacing are: their flag is the OR.
    doc.m_bHorizontal8 = (dialog.m_bHorizontal8 || dialog.m_bHorizontal4 ||
                          dialog.m_bHorizontal2 || dialog.m_bHorizontal1) ? 1 : 0;
    doc.m_bHorizontal4 = dialog.m_bHorizontal4;
    doc.m_bHorizontal2 = dialog.m_bHorizontal2;
    doc.m_bHorizontal1 = dialog.m_bHorizontal1;
    doc.m_bVertical8 =
        (dialog.m_bVertical8 || dialog.m_bVertical4 || dialog.m_bVertical2 || dialog.m_bVertical1)
            ? 1
            : 0;
    doc.m_bVertical4 = dialog.m_bVertical4;
    doc.m_bVertical2 = dialog.m_bVertical2;
    doc.m_bVertical1 = dialog.m_bVertical1;
    doc.m_bBold8 = dialog.m_bBold;
    doc.m_bCenterHorizontal = dialog.m_bCenterHorizontal;
    // The field is no part of what Undo restores: no snapshot.
    if (FieldSettings(doc) != before) cmd.FinishModifiedOnly();
}

void CKoView::OnSetBitmaps() {
    if (!m_pDocument) return;
    CViewCommand cmd(*this, "Set Bitmaps");
    dlg::CSetBitmapsDlg dialog;
    dialog.m_strPath = m_pDocument->m_strPicturePath;
    if (dialog.DoModal() != IDOK) return;
    m_pDocument->ApplyPicturePaths(dialog.m_strPath);
    m_pDocument->UpdateAllViews(nullptr, hintAll, nullptr);
}

// ---------------------------------------------------------------------------------------------
// The 3-D eye

namespace {

// The 3-D eye's height or depth one step up or down (never to 0 or below, nor past what a show
// file keeps).
void Step3DEye(CKoView& view, int CKoDocShow::*value, bool increase) {
    CKoDoc* doc = view.GetDocument();
    if (!doc) return;
    // The eye moves while the show plays.
    CViewCommand cmd(view, "3-D View", CViewCommand::kKeepPlayback);
    int& v = doc->*value;
    if (increase ? v <= kLastWordValue - k3DStep : v > k3DStep) {
        v = increase ? v + k3DStep : v - k3DStep;
        // The show file keeps the eye; Undo does not restore it.
        cmd.FinishModifiedOnly();
    }
    view.InvalidateWindow();
}

}  // namespace

void CKoView::OnIncrease3dHeight() { Step3DEye(*this, &CKoDocShow::m_n3DHeight, true); }
void CKoView::OnDecrease3dHeight() { Step3DEye(*this, &CKoDocShow::m_n3DHeight, false); }
void CKoView::OnIncrease3dDepth() { Step3DEye(*this, &CKoDocShow::m_n3DDepth, true); }
void CKoView::OnDecrease3dDepth() { Step3DEye(*this, &CKoDocShow::m_n3DDepth, false); }

}  // namespace ko
