// The whole-show edits of the Edit menu: Mirror Show with Unmirror Show and Clear Mirror Status,
// and Insert or Delete Steps.
//
// Mirror Show adds a mirrored copy of every formation and member, flagged as copies, numbered
// after the originals; the flags say later which half Unmirror Show (or Delete Original) takes
// away. Insert or Delete Steps moves the formations of a range of steps later or earlier; it
// works out every new step first and refuses a shift that would give a member two places on one
// step or move a formation past the last step a show can have, so a refused shift changes
// nothing. Every edit leaves the formations in (step, number) order and every member's places in
// step order.

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "dialogs/insert_delete_steps_dlg.h"
#include "dialogs/mirror_dlg.h"
#include "fieldview/commands/whole_show.h"
#include "fieldview/koview.h"
#include "fieldview/view_command.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/person.h"
#include "platform/base/ports.h"

namespace ko {

namespace {

constexpr const char* kMirrorCaption = "Mirror Formations";
constexpr const char* kMirrorProgress = "Mirroring...";
constexpr const char* kMirrorShowCaption = "Mirror Show";
constexpr const char* kMirrorShowProgress = "Mirroring show...";
constexpr const char* kUnmirrorCaption = "Unmirror Show";
constexpr const char* kUnmirrorProgress = "Unmirroring show...";
constexpr const char* kInsertDeleteCaption = "Insert or Delete Steps";
constexpr const char* kShiftProgress = "Shifting...";
constexpr const char* kTooManyDeleted = "You cannot delete that many steps.";

// The formations and members of the show, as a list that edits of the show do not upset.
std::vector<CFormation*> Formations(const CKoDoc& doc) {
    std::vector<CFormation*> out;
    out.reserve(doc.m_formations.size());
    for (const auto& f : doc.m_formations) out.push_back(f.get());
    return out;
}

std::vector<CPerson*> People(const CKoDoc& doc) {
    std::vector<CPerson*> out;
    out.reserve(doc.m_people.size());
    for (const auto& p : doc.m_people) out.push_back(p.get());
    return out;
}

}  // namespace

void CopyPlacedMarch(const CPlace& from, CPlace& to, bool reverseTurn) {
    to.m_nMode = from.m_nMode;
    to.m_nWaitBefore = from.m_nWaitBefore;
    to.m_nWaitAfter = from.m_nWaitAfter;
    to.m_bReverse = from.m_bReverse;
    to.m_bAnchor = from.m_bAnchor;
    to.m_bEndClockwise = from.m_bEndClockwise;
    to.m_bBeginClockwise = from.m_bBeginClockwise;
    to.m_bClockwise = reverseTurn ? !from.m_bClockwise : from.m_bClockwise;
}

void CKoView::RegisterShowCommands() {
    auto hasFormations = [this] { return m_pDocument && !m_pDocument->m_formations.empty(); };
    OnCommand(ID_EDIT_MIRROR_FORMATIONS, [this] { OnMirrorFormations(); });
    OnUpdateCommand(ID_EDIT_MIRROR_FORMATIONS,
                    [this](CCmdUI& ui) { OnUpdateFormationCommands(ui); });
    OnCommand(ID_EDIT_MIRROR_SHOW, [this] { OnMirrorShow(); });
    OnUpdateCommand(ID_EDIT_MIRROR_SHOW, [hasFormations](CCmdUI& ui) { ui.Enable(hasFormations()); });
    OnCommand(ID_EDIT_UNMIRROR_SHOW, [this] { OnUnmirrorShow(); });
    OnUpdateCommand(ID_EDIT_UNMIRROR_SHOW,
                    [this, hasFormations](CCmdUI& ui) { ui.Enable(!m_b3DMode && hasFormations()); });
    OnCommand(ID_EDIT_CLEAR_MIRROR, [this] { OnClearMirrorStatus(); });
    OnUpdateCommand(ID_EDIT_CLEAR_MIRROR,
                    [this, hasFormations](CCmdUI& ui) { ui.Enable(!m_b3DMode && hasFormations()); });
    OnCommand(ID_EDIT_INSERT_STEPS, [this] { OnInsertDeleteSteps(); });
    OnUpdateCommand(ID_EDIT_INSERT_STEPS, [hasFormations](CCmdUI& ui) { ui.Enable(hasFormations()); });
}

// ---------------------------------------------------------------------------------------------
// Mirror Formations

CPoint CKoView::FieldCenter() const {
    return {m_rcField.left + (m_rcField.right - m_rcField.left) / 2,
            m_rcField.top + (m_rcField.bottom - m_rcField.top) / 2};
}

void CKoView::OnMirrorFormations() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, kMirrorCaption);
    const std::vector<CFormation*> selected = cmd.SelectedFormations();
    if (selected.empty()) return cmd.Refuse(kRefuseFormations);
    dlg::CMirrorDlg dialog;
    dialog.m_nMode = dlg::mirrorHorizontal;
    dialog.m_bDeleteOriginal = FALSE;
    if (dialog.DoModal() != IDOK) return;

    cmd.BeginChange(kMirrorProgress);
    const CPoint center = FieldCenter();
    // Each copy stands on the current step, without people.
    for (CFormation* f : selected)
        if (CFormation* copy = f->Clone(&doc)) copy->Mirror(this, dialog.m_nMode, center.x, center.y);
    // Delete Original: the originals, still the selection, go the way Delete takes them, with
    // its question while "Mirroring..." shows, under the one snapshot this command took.
    if (dialog.m_bDeleteOriginal) {
        doc.m_selection = selected;
        OnEditClear(false);
    }
    cmd.Finish(hintAll);
}

// ---------------------------------------------------------------------------------------------
// Mirror Show and its removals

void CKoView::OnMirrorShow() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, kMirrorShowCaption);
    dlg::CMirrorDlg dialog;
    dialog.m_nContext = dlg::CMirrorDlg::kContextShow;
    dialog.m_nMode = dlg::mirrorHorizontal;
    dialog.m_bDeleteOriginal = FALSE;
    if (dialog.DoModal() != IDOK) return;
    const int mode = dialog.m_nMode;

    cmd.ShowProgress(kMirrorShowProgress, true);
    cmd.SaveUndo();
    doc.RenumberFormations();
    doc.RenumberPeople();

    // Every formation of the show, on every step, is a source.
    OnUpdate(this, hintFormationSelection, nullptr);
    doc.m_selection = Formations(doc);
    for (CFormation* f : doc.m_selection) InvalObj(f);
    const std::vector<CFormation*> sources = doc.m_selection;
    const int n = static_cast<int>(sources.size());
    const CPoint center = FieldCenter();
    std::unordered_map<const CFormation*, CFormation*> copyOf;
    copyOf.reserve(sources.size());
    std::vector<std::unique_ptr<CFormation>> copies;
    copies.reserve(sources.size());
    for (CFormation* f : sources) {
        std::unique_ptr<CFormation> q(f->Clone(nullptr));
        if (!q) continue;
        q->Mirror(this, mode, center.x, center.y);
        q->m_nStep = f->m_nStep;
        q->m_bMirrorCopy = 1;
        q->m_nIdNumber = f->m_nIdNumber + n;
        copyOf[f] = q.get();
        copies.push_back(std::move(q));
    }
    // Each copy stands on its original's step with its own number: the show takes them all at
    // once and puts them in order once.
    doc.AppendFormations(std::move(copies));

    SelectPerson(nullptr, false);
    for (CPerson* p : People(doc)) SelectPerson(p, true);
    const int m = static_cast<int>(m_peopleSelection.size());
    std::unordered_map<const CPerson*, CPerson*> duplicateOf;
    duplicateOf.reserve(m_peopleSelection.size());
    for (CPerson* p : m_peopleSelection) {
        std::unique_ptr<CPerson> d = p->Duplicate();
        if (!d) continue;
        d->m_nIdNumber = p->m_nIdNumber + m;
        d->m_pDocument = &doc;
        d->m_bMirrorCopy = 1;
        duplicateOf[p] = d.get();
        doc.m_people.push_back(std::move(d));
    }

    // The copies' places, slot by slot as the originals stand.
    for (CFormation* f : sources) {
        const auto q = copyOf.find(f);
        if (q == copyOf.end()) continue;
        for (CPlace* place : f->CopyPlaces()) {
            if (!place || !place->m_pPerson) continue;  // an empty slot
            const auto d = duplicateOf.find(place->m_pPerson);
            if (d == duplicateOf.end()) continue;
            if (CPlace* made = d->second->AddPlace(nullptr, q->second, FALSE))
                // Mirrored both ways the formation is turned half round, and its gate turns
                // keep their direction.
                CopyPlacedMarch(*place, *made, mode != dlg::mirrorBoth);
        }
    }

    if (dialog.m_bDeleteOriginal) RemoveMirrorOriginals();

    OnUpdate(this, hintFormationSelection, nullptr);
    doc.m_selection.clear();
    m_peopleSelection.clear();
    cmd.Finish();
}

void CKoView::RemoveMirrorCopies() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    // Removing a formation takes its places from their members, whose next places then march
    // in Float; removing a member takes every place it has from its formations' slots. The
    // formations go together, so the people are placed again once.
    std::vector<CFormation*> copies;
    for (const auto& f : doc.m_formations)
        if (f->m_bMirrorCopy != 0) copies.push_back(f.get());
    doc.RemoveFormations(copies);
    for (CPerson* p : People(doc))
        if (p->m_bMirrorCopy != 0) doc.RemovePerson(p);
}

void CKoView::RemoveMirrorOriginals() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    std::vector<CFormation*> originals;
    for (const auto& f : doc.m_formations) {
        if (f->m_bMirrorCopy == 0)
            originals.push_back(f.get());
        else
            f->m_bMirrorCopy = 0;
    }
    doc.RemoveFormations(originals);
    for (CPerson* p : People(doc)) {
        if (p->m_bMirrorCopy == 0)
            doc.RemovePerson(p);
        else
            p->m_bMirrorCopy = 0;
    }
}

void CKoView::OnUnmirrorShow() {
    if (!m_pDocument) return;
    CViewCommand cmd(*this, kUnmirrorCaption);
    // With no mirror copy there is nothing to take away.
    auto isCopy = [](const auto& object) { return object->m_bMirrorCopy != 0; };
    if (std::none_of(m_pDocument->m_formations.begin(), m_pDocument->m_formations.end(), isCopy) &&
        std::none_of(m_pDocument->m_people.begin(), m_pDocument->m_people.end(), isCopy))
        return;
    cmd.ShowProgress(kUnmirrorProgress, true);
    cmd.SaveUndo();
    RemoveMirrorCopies();
    cmd.Finish();
}

void CKoView::OnClearMirrorStatus() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, "Clear Mirror Status", CViewCommand::kKeepPlayback);
    bool changed = false;
    auto clear = [&changed](CFormation& object) {
        if (object.m_bMirrorCopy == 0) return;
        object.m_bMirrorCopy = 0;
        changed = true;
    };
    for (const auto& f : doc.m_formations) clear(*f);
    for (const auto& p : doc.m_people) clear(*p);
    // The flags are kept in the show file.
    if (changed) cmd.FinishModifiedOnly();
}

// ---------------------------------------------------------------------------------------------
// Insert or Delete Steps

void CKoView::OnInsertDeleteSteps() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, kInsertDeleteCaption);
    dlg::CInsertDeleteStepsDlg dialog;
    dialog.m_nAtStep = doc.m_nCurrentStep;
    dialog.m_nLimitStep = doc.m_nLastStep;
    dialog.m_nNextStep = doc.NextPictureStep(doc.m_nCurrentStep, TRUE);
    dialog.m_pDoc = &doc;
    if (dialog.DoModal() != IDOK) return;

    const long long by = dialog.m_nMode == dlg::CInsertDeleteStepsDlg::kModeDelete
                             ? -static_cast<long long>(dialog.m_nSteps)
                             : static_cast<long long>(dialog.m_nSteps);
    const int at = dialog.m_nAtStep;
    const int limit = dialog.m_nLimitStep;
    // The dialog's own rule, again: however the dialog was closed, the first formation that
    // moves may not end up before the step the steps are deleted at.
    const int next = doc.NextPictureStep(std::max(at, 0), TRUE);
    if (next != -1 && next + by < at) return cmd.Refuse(kTooManyDeleted);

    // Every formation's new step, and what it would do to its members.
    std::unordered_map<CFormation*, int> moved;
    for (const auto& f : doc.m_formations) {
        const int s = f->m_nStep;
        if (s < at || s > limit) continue;
        const long long to = std::max(0LL, s + by);
        if (to > kLastMovableStep) return cmd.Refuse(kStepLimitText);
        moved[f.get()] = static_cast<int>(to);
    }
    std::vector<int> steps;
    for (const auto& person : doc.m_people) {
        steps.clear();
        for (const auto& place : person->m_places) {
            const auto m = moved.find(place->m_pFormation);
            steps.push_back(m == moved.end() ? place->m_nStep : m->second);
        }
        std::sort(steps.begin(), steps.end());
        if (std::adjacent_find(steps.begin(), steps.end()) != steps.end())
            return cmd.Refuse(kAlreadyAssigned);
    }

    cmd.SaveUndo();
    cmd.ShowProgress(kShiftProgress);
    for (const auto& [f, step] : moved) {
        f->m_nStep = step;
        for (int i = 0; i < f->m_nPeople; ++i)
            if (CPlace* place = f->m_places[i]) place->m_nStep = step;
    }
    doc.SortByStep();
    doc.RecalcLastStep();
    // Every position re-worked and the people without one parked as on the flat field, then
    // the Time Line's new last step.
    doc.RepositionPeople(nullptr);
    RefreshTimeLine();
    cmd.FinishModifiedOnly();
}

}  // namespace ko
