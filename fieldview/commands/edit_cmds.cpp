// The Edit menu's Undo and its two switches, Delete, Cut, Copy and Paste of the field view, and
// the Formation menu's Select All. The formation clipboard is the application's
// (model/clipboards.h): a formation copied in one show can be pasted into any other, also after
// the first one has closed. The undo switches are stored in the show: they mark it modified.
#include <vector>

#include "fieldview/koview.h"
#include "fieldview/view_command.h"
#include "model/clipboards.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/person.h"

namespace ko {

namespace {

constexpr const char* kDeleteCaption = "Delete";
constexpr const char* kDeleteFormationsQuestion = "Delete selected formations?";
constexpr const char* kDeletePeopleQuestion = "Delete selected people?";
constexpr const char* kDeletingFormations = "Deleting selected formations...";
constexpr const char* kDeletingPeople = "Deleting selected people...";
constexpr const char* kPasting = "Pasting...";

}  // namespace

void CKoView::RegisterEditCommands() {
    OnCommand(ID_EDIT_SELECT_ALL, [this] { OnEditSelectAll(); });
    OnUpdateCommand(ID_EDIT_SELECT_ALL, [this](CCmdUI& ui) { OnUpdateNeedFormations(ui); });
    OnCommand(ID_EDIT_CLEAR, [this] { OnEditClear(); });
    OnUpdateCommand(ID_EDIT_CLEAR, [this](CCmdUI& ui) { OnUpdateEditClear(ui); });
    // Copy and Cut take the formations Delete and the layout commands act on.
    auto copyable = [this](CCmdUI& ui) { OnUpdateFormationCommands(ui); };
    OnCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    OnUpdateCommand(ID_EDIT_COPY, copyable);
    OnCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
    OnUpdateCommand(ID_EDIT_CUT, copyable);
    OnCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    OnUpdateCommand(ID_EDIT_PASTE, [this](CCmdUI& ui) { OnUpdateEditPaste(ui); });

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
}

// ---------------------------------------------------------------------------------------------
// Update handlers

void CKoView::OnUpdateNeedFormations(CCmdUI& ui) const {
    ui.Enable(!m_b3DMode && m_pDocument && !m_pDocument->m_formations.empty());
}

void CKoView::OnUpdateEditClear(CCmdUI& ui) const {
    ui.Enable(!CommandFormations().empty() || !m_peopleSelection.empty());
}

void CKoView::OnUpdateEditPaste(CCmdUI& ui) const {
    ui.Enable(!m_b3DMode && m_pDocument && !FormationClipboard().IsEmpty());
}

void CKoView::OnUpdateFormationCommands(CCmdUI& ui) const {
    ui.Enable(!m_b3DMode && !CommandFormations().empty());
}

// ---------------------------------------------------------------------------------------------
// Select All

void CKoView::OnEditSelectAll() {
    if (!m_pDocument) return;
    OnUpdate(this, hintFormationSelection, nullptr);
    m_pDocument->m_selection.clear();
    const int step = m_pDocument->m_nCurrentStep;
    for (const auto& f : m_pDocument->m_formations) {
        if (f->m_nStep != step) continue;
        m_pDocument->m_selection.push_back(f.get());
        InvalObj(f.get());
    }
}

// ---------------------------------------------------------------------------------------------
// Delete

void CKoView::OnEditClear(bool saveUndo) {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, kDeleteCaption);

    // Every view lets go of what is about to go; this one repaints both selections.
    doc.UpdateAllViews(nullptr, hintFormationsDeselected, &doc.m_selection);
    doc.UpdateAllViews(nullptr, hintPeopleDeselected, &m_peopleSelection);
    OnUpdate(this, hintFormationSelection, nullptr);
    OnUpdate(this, hintPeopleSelection, nullptr);

    // Both questions first: with two No answers the show, and the snapshot Undo would restore,
    // stay as they were.
    const std::vector<CFormation*> formations = cmd.SelectedFormations();
    const bool deleteFormations =
        !formations.empty() && cmd.AskYesNo(kDeleteFormationsQuestion);
    const bool deletePeople = !m_peopleSelection.empty() && cmd.AskYesNo(kDeletePeopleQuestion);
    if (!deleteFormations && !deletePeople) return;
    cmd.BeginChange({}, saveUndo);

    if (deleteFormations) {
        cmd.ShowProgress(kDeletingFormations);
        // Removing a formation edits the selection (the views drop it): walk a copy.
        for (CFormation* f : formations) doc.RemoveFormation(f);
        doc.m_selection.clear();
        cmd.EndProgress();
    }
    if (deletePeople) {
        cmd.ShowProgress(kDeletingPeople);
        // Formations copied with their people's places would name members that are gone.
        FormationClipboard().RemoveAll();
        const std::vector<CPerson*> people = m_peopleSelection;
        for (CPerson* p : people) {
            p->RemovePlace(CPerson::kAllPlaces);
            doc.RemovePerson(p);
        }
        m_peopleSelection.clear();
        doc.RepositionPeople(this);
        doc.ForEachFormation(this);
        cmd.EndProgress();
    }
    // The other views are told; this one repainted with the removals.
    cmd.FinishRedraw(hintAll, this);
}

// ---------------------------------------------------------------------------------------------
// Clipboard

void CKoView::OnEditCopy() {
    if (!m_pDocument) return;
    const std::vector<CFormation*> formations = CommandFormations();
    if (formations.empty()) return;
    m_nPasteCount = 1;
    CFormationClipboard& clipboard = FormationClipboard();
    clipboard.RemoveAll();
    for (const CFormation* f : formations)
        if (CFormation* copy = f->Clone(nullptr))  // a copy that cannot be made is passed over
            clipboard.AddTail(std::unique_ptr<CFormation>(copy));
}

void CKoView::OnEditCut() {
    OnEditCopy();
    OnEditClear();
}

void CKoView::OnEditPaste() {
    if (!m_pDocument) return;
    const CFormationClipboard& clipboard = FormationClipboard();
    if (clipboard.IsEmpty()) return;
    CViewCommand cmd(*this, "Paste");
    cmd.BeginChange(kPasting);
    for (const CFormationClipboard::Entry& entry : clipboard.Entries()) {
        CFormation* copy = entry.formation->Clone(m_pDocument);  // at the current step
        if (!copy) continue;
        for (int i = 0; i < m_nPasteCount; ++i) copy->OffsetPaste(TRUE, TRUE, this, FALSE);
    }
    ++m_nPasteCount;
    cmd.FinishRedraw();
}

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
    doc.ShowStepText();  // the current step, should Undo have taken the show's end before it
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

}  // namespace ko
