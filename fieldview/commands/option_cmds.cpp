// The option and undo commands of the field view: View Options, Field Options, Set Bitmaps and
// Document Info, the 3-D eye's height and depth, Undo and its two switches, Renumber and Reset.
// Every one that changes what the show file stores marks the show modified, also while undo is
// off; one that changes nothing leaves the flag alone.
#include <array>
#include <cmath>
#include <string>
#include <tuple>

#include "dialogs/doc_info_dlg.h"
#include "dialogs/grid_props_dlg.h"
#include "dialogs/set_bitmaps_dlg.h"
#include "fieldview/koview.h"
#include "fieldview/view_command.h"
#include "model/document.h"
#include "model/geometry.h"
#include "platform/base/numbers.h"

namespace ko {

namespace {

// What one press of the 3-D height and depth commands moves the eye, and the least value a
// decrease leaves.
constexpr int k3DStep = 36;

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

// The Document Information dialog's texts in the order the show keeps them.
std::array<std::string*, 8> InfoTexts(dlg::CDocInfoDlg& d) {
    return {&d.m_strClient, &d.m_strClientContact, &d.m_strCompany, &d.m_strDate,
            &d.m_strDesigner, &d.m_strContact,      &d.m_strOther,   &d.m_strTitle};
}

}  // namespace

void CKoView::RegisterOptionCommands() {
    auto always = [](CCmdUI& ui) { ui.Enable(); };
    OnCommand(ID_VIEW_OPTIONS, [this] { OnViewOptions(); });
    OnUpdateCommand(ID_VIEW_OPTIONS, always);
    OnCommand(ID_POPUP_VIEW_OPTIONS, [this] { OnViewOptions(); });
    OnCommand(ID_VIEW_FIELD_OPTIONS, [this] { OnFieldOptions(); });
    OnUpdateCommand(ID_VIEW_FIELD_OPTIONS, always);
    OnCommand(ID_VIEW_SET_BITMAPS, [this] { OnSetBitmaps(); });
    OnUpdateCommand(ID_VIEW_SET_BITMAPS, always);
    OnCommand(ID_FILE_DOCUMENT_INFO, [this] { OnDocumentInfo(); });
    OnCommand(ID_VIEW_3D_HEIGHT_UP, [this] { OnIncrease3dHeight(); });
    OnCommand(ID_VIEW_3D_HEIGHT_DOWN, [this] { OnDecrease3dHeight(); });
    OnCommand(ID_VIEW_3D_DEPTH_UP, [this] { OnIncrease3dDepth(); });
    OnCommand(ID_VIEW_3D_DEPTH_DOWN, [this] { OnDecrease3dDepth(); });

    OnCommand(ID_EDIT_UNDO, [this] { OnEditUndo(); });
    OnUpdateCommand(ID_EDIT_UNDO, [this](CCmdUI& ui) { ui.Enable(CanUndo()); });
    OnCommand(ID_EDIT_UNDO_ENABLED, [this] { OnUndoEnabled(); });
    OnUpdateCommand(ID_EDIT_UNDO_ENABLED, [this](CCmdUI& ui) {
        ui.SetCheck(m_pDocument && m_pDocument->m_bUndoEnabled ? 1 : 0);
    });
    OnCommand(ID_EDIT_UNDO_TO_MEMORY, [this] { OnUndoToMemory(); });
    OnUpdateCommand(ID_EDIT_UNDO_TO_MEMORY, [this](CCmdUI& ui) {
        ui.SetCheck(m_pDocument && m_pDocument->m_bUndoToMemory ? 1 : 0);
    });
    OnUpdateCommand(ID_SAVE_STEPS_TO_MEMORY, [this](CCmdUI& ui) {
        ui.SetCheck(m_pDocument && m_pDocument->m_bSaveStepsToMemory ? 1 : 0);
    });

    OnCommand(ID_PEOPLE_RENUMBER, [this] { OnRenumberPeople(); });
    OnUpdateCommand(ID_PEOPLE_RENUMBER, [this](CCmdUI& ui) {
        ui.Enable(m_pDocument && !m_pDocument->m_people.empty());
    });
    OnCommand(ID_FORMATION_RENUMBER, [this] { OnRenumberFormations(); });
    OnUpdateCommand(ID_FORMATION_RENUMBER, [this](CCmdUI& ui) {
        ui.Enable(m_pDocument && !m_pDocument->m_formations.empty());
    });
    OnCommand(ID_PEOPLE_RESET, [this] { OnResetPeople(); });
    OnUpdateCommand(ID_PEOPLE_RESET, always);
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
    if (FieldSettings(doc) != before) doc.SetModifiedFlag();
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

void CKoView::OnDocumentInfo() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    dlg::CDocInfoDlg dialog;
    const std::array<std::string*, 8> texts = InfoTexts(dialog);
    for (size_t i = 0; i < texts.size(); ++i) *texts[i] = doc.m_strInfo[i];
    if (dialog.DoModal() != IDOK) return;
    bool changed = false;
    for (size_t i = 0; i < texts.size(); ++i) {
        changed = changed || doc.m_strInfo[i] != *texts[i];
        doc.m_strInfo[i] = *texts[i];
    }
    if (changed) doc.SetModifiedFlag();
}

// ---------------------------------------------------------------------------------------------
// The 3-D eye

void CKoView::Step3DEye(int CKoDocShow::*value, bool increase) {
    if (!m_pDocument) return;
    int& v = m_pDocument->*value;
    if (increase || v > k3DStep) {
        v = increase ? SaturateToInt(static_cast<long long>(v) + k3DStep) : v - k3DStep;
        // The show file keeps the eye.
        m_pDocument->SetModifiedFlag();
    }
    InvalidateAll(true);
}

void CKoView::OnIncrease3dHeight() { Step3DEye(&CKoDocShow::m_n3DHeight, true); }
void CKoView::OnDecrease3dHeight() { Step3DEye(&CKoDocShow::m_n3DHeight, false); }
void CKoView::OnIncrease3dDepth() { Step3DEye(&CKoDocShow::m_n3DDepth, true); }
void CKoView::OnDecrease3dDepth() { Step3DEye(&CKoDocShow::m_n3DDepth, false); }

// ---------------------------------------------------------------------------------------------
// Undo

bool CKoView::CanUndo() const {
    return m_pDocument && m_pDocument->m_bUndoEnabled && m_pDocument->IsModified();
}

void CKoView::OnEditUndo() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    // Only the snapshot this show took last is restored; with none there is nothing to do.
    if (!doc.HasUndoSnapshot()) return;
    doc.m_selection.clear();
    m_peopleSelection.clear();
    // Every view of the show lets go of its selected people before they are replaced.
    doc.UpdateAllViews(nullptr, hintPeopleDeselected, nullptr);
    doc.UpdateAllViews(nullptr, hintAll, nullptr);
    doc.Undo();
    doc.RepositionPeople(this);
}

void CKoView::OnUndoEnabled() {
    if (!m_pDocument) return;
    m_pDocument->m_bUndoEnabled = m_pDocument->m_bUndoEnabled ? 0 : 1;
    m_pDocument->SetModifiedFlag();
}

void CKoView::OnUndoToMemory() {
    if (!m_pDocument) return;
    m_pDocument->m_bUndoToMemory = m_pDocument->m_bUndoToMemory == 0 ? 1 : 0;
    m_pDocument->SetModifiedFlag();
}

// ---------------------------------------------------------------------------------------------
// Renumber and Reset

void CKoView::OnRenumberPeople() {
    if (!m_pDocument) return;
    m_pDocument->SaveUndo();
    m_pDocument->RenumberPeople();
    m_pDocument->SetModifiedFlag();
    m_pDocument->UpdateAllViews(nullptr, hintAll, nullptr);
}

void CKoView::OnRenumberFormations() {
    if (!m_pDocument) return;
    m_pDocument->SaveUndo();
    m_pDocument->RenumberFormations();
    m_pDocument->SetModifiedFlag();
    m_pDocument->UpdateAllViews(nullptr, hintAll, nullptr);
}

void CKoView::OnResetPeople() {
    if (!m_pDocument) return;
    m_pDocument->RepositionPeople(this);
}

}  // namespace ko
