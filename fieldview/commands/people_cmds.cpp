// The People menu's selection, assignment and order commands of the field view: Select All,
// Select Formation People and the select-by-group commands; Assign and Deassign; the people
// order rules on the selected formations, one command a rule (Shift, Unshift, Reverse, the sorts,
// the shortest-path rules) or any of them through Reassign On Selected Formations; and Reverse
// Selected People; Renumber and Reset.
//
// A command that finds nothing to change (no formation with people, every question answered
// No, people already in the order its rule gives) leaves the show and the undo snapshot as they
// were.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "dialogs/reassign_people_dlg.h"
#include "fieldview/koview.h"
#include "fieldview/view_command.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/person.h"
#include "platform/base/ports.h"

namespace ko {

namespace {

constexpr const char* kAssignCaption = "People Assign";
constexpr const char* kReassignCaption = "Reassign People On Selected Formations";
constexpr const char* kFillQuestion =
    "This sort can be a very time consuming operation on fill mode formations.  Do you wish to "
    "continue?";
constexpr const char* kSorting = "Sorting...";
constexpr const char* kShifting = "Shifting...";
constexpr const char* kShiftingPeople = "Shifting people...";
constexpr const char* kReversingPeople = "Reversing people...";

template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

std::vector<CFormation*> WithPeople(const std::vector<CFormation*>& formations, int atLeast = 1) {
    std::vector<CFormation*> out;
    for (CFormation* f : formations)
        if (f->m_nPeople >= atLeast) out.push_back(f);
    return out;
}

// One people order rule as a command runs it.
struct OrderRule {
    const char* caption;
    const char* progress;
    void (*apply)(CFormation& formation, CKoView& view);
    bool waitCursor = true;
    // The caption of the question before each fill-mode formation; null: no question.
    const char* fillQuestionCaption = nullptr;
    // The rule would change the formation (asked before it runs); null: only running it tells.
    bool (*changes)(CFormation& formation, CKoView& view) = nullptr;
    // The rule worked out before it runs (instead of `changes`), whose result the command then
    // makes without working it out again.
    CFormation::RuleTrial (*trial)(CFormation& formation, CKoView& view) = nullptr;
};

// A sort by the key would move someone.
template <CFormation::SortKey key>
bool SortChanges(CFormation& f, CKoView&) {
    return f.SortMovesPeople(key);
}

// The rule on every selected formation with people, in selection order, each one's people
// forgetting their positions after it; then the command's recompute and repaint.
void RunOrderRule(CKoView& view, const OrderRule& rule) {
    CViewCommand cmd(view, rule.caption);
    std::vector<CFormation*> formations = WithPeople(cmd.SelectedFormations());
    if (rule.fillQuestionCaption) {
        // Anything but Yes passes over that formation and every one after it.
        for (size_t i = 0; i < formations.size(); ++i)
            if (formations[i]->m_bFillPeople &&
                !cmd.AskYesNo(kFillQuestion, rule.fillQuestionCaption)) {
                formations.resize(i);
                break;
            }
    }
    if (formations.empty()) return;
    // People already in the rule's order: the show and its undo step stay as they were. The
    // formations worked out up to the first that changes are made from their trials; those
    // after it run the rule.
    std::vector<CFormation::RuleTrial> trials;
    if (rule.trial) {
        for (CFormation* f : formations)
            if (trials.push_back(rule.trial(*f, view)); trials.back().changes) break;
        if (!trials.back().changes) return;
    } else if (rule.changes && std::none_of(formations.begin(), formations.end(),
                                            [&](CFormation* f) { return rule.changes(*f, view); })) {
        return;
    }
    std::optional<CWaitCursor> wait;
    if (rule.waitCursor) wait.emplace();
    cmd.BeginChange(rule.progress);
    for (size_t i = 0; i < formations.size(); ++i) {
        if (i < trials.size())
            trials[i].make();
        else
            rule.apply(*formations[i], view);
        formations[i]->ResetPeople();
    }
    cmd.Finish(hintAll);
}

// Shift, Unshift and Shift By: `shifts` one-slot shifts of each selected formation with at
// least `atLeast` people. The members keep their place objects. A formation whose order the
// shift leaves as it is (one member, or whole turns of its people) is not changed; with no
// other, the show and its undo step stay as they were.
void RunShift(CKoView& view, const char* caption, int atLeast, int options,
              int (*shifts)(const CFormation&, const CKoView&)) {
    CViewCommand cmd(view, caption, options);
    std::vector<CFormation*> formations = WithPeople(cmd.SelectedFormations(), atLeast);
    std::erase_if(formations, [&view, shifts](const CFormation* f) {
        return !f->ShiftChangesOrder(shifts(*f, view));
    });
    if (formations.empty()) return;
    cmd.BeginChange(kShiftingPeople);
    for (CFormation* f : formations) {
        f->ShiftPeople(shifts(*f, view));
        f->ResetPeople();
        f->PlacePeople(TRUE);
        f->Invalidate();
    }
    cmd.Finish(hintAll);
}

// Adds every member of the group (PersonGroup) to the people selection (not in 3-D).
void SelectPeopleOfGroup(CKoView& view, int group) {
    CKoDoc* doc = view.GetDocument();
    if (!doc || view.m_b3DMode) return;
    for (const auto& p : doc->m_people) {
        if (p->m_nGroup != group || view.IsSelectedPerson(p.get())) continue;
        view.m_peopleSelection.push_back(p.get());
        view.InvalObj(p.get());
    }
}

}  // namespace

void CKoView::RegisterPeopleCommands() {
    auto formations = [this](CCmdUI& ui) { OnUpdateFormationCommands(ui); };
    auto command = [&](int id, void (CKoView::*handler)(), bool formationUpdate) {
        OnCommand(id, [this, handler] { (this->*handler)(); });
        if (formationUpdate) OnUpdateCommand(id, formations);
    };
    command(ID_PEOPLE_SELECT_ALL, &CKoView::OnSelectAllPeople, false);
    OnUpdateCommand(ID_PEOPLE_SELECT_ALL, [this](CCmdUI& ui) { OnUpdateSelectAllPeople(ui); });
    command(ID_PEOPLE_SELECT_FORMATION_PEOPLE, &CKoView::OnSelectFormationPeople, true);
    command(ID_PEOPLE_SELECT_GROUP_BATON, &CKoView::OnSelectGroupBaton, false);
    command(ID_PEOPLE_SELECT_GROUP_BRASS, &CKoView::OnSelectGroupBrass, false);
    command(ID_PEOPLE_SELECT_GROUP_DRUMS, &CKoView::OnSelectGroupDrums, false);
    command(ID_PEOPLE_SELECT_GROUP_FLAGS, &CKoView::OnSelectGroupFlags, false);
    command(ID_PEOPLE_SELECT_GROUP_HONOR_GUARD, &CKoView::OnSelectGroupHonorGuard, false);
    command(ID_PEOPLE_SELECT_GROUP_HORNS, &CKoView::OnSelectGroupHorns, false);
    command(ID_PEOPLE_SELECT_GROUP_RIFLES, &CKoView::OnSelectGroupRifles, false);
    command(ID_PEOPLE_SELECT_GROUP_WOODWINDS, &CKoView::OnSelectGroupWoodwinds, false);

    command(ID_PEOPLE_ASSIGN, &CKoView::OnAssign, false);
    OnUpdateCommand(ID_PEOPLE_ASSIGN, [this](CCmdUI& ui) { OnUpdatePeopleCommands(ui); });
    command(ID_PEOPLE_DEASSIGN, &CKoView::OnDeassign, false);
    OnUpdateCommand(ID_PEOPLE_DEASSIGN, [this](CCmdUI& ui) { OnUpdateDeassign(ui); });

    command(ID_PEOPLE_SHIFT, &CKoView::OnShiftPeople, true);
    command(ID_PEOPLE_UNSHIFT, &CKoView::OnUnshiftPeople, true);
    command(ID_PEOPLE_SHIFT_BY, &CKoView::OnShiftPeopleBy, true);
    command(ID_PEOPLE_REVERSE, &CKoView::OnReversePeople, true);
    command(ID_PEOPLE_REVERSE_SELECTED, &CKoView::OnReverseSelectedPeople, false);
    OnUpdateCommand(ID_PEOPLE_REVERSE_SELECTED,
                    [this](CCmdUI& ui) { OnUpdateReverseSelectedPeople(ui); });
    command(ID_PEOPLE_INTERLEAVE, &CKoView::OnInterleavePeople, true);
    command(ID_PEOPLE_SHIFT_TO_SHORTEST_PATH, &CKoView::OnShiftToShortestPath, true);
    command(ID_PEOPLE_SORT_TO_SHORTEST_PATH, &CKoView::OnSortToShortestPath, true);
    command(ID_PEOPLE_SORT_BY_PREVIOUS_INDEX, &CKoView::OnSortByPreviousIndex, true);
    command(ID_PEOPLE_SORT_BY_PREVIOUS_HORIZONTAL, &CKoView::OnSortByPreviousHorizontal, true);
    command(ID_PEOPLE_SORT_BY_PREVIOUS_VERTICAL, &CKoView::OnSortByPreviousVertical, true);
    command(ID_PEOPLE_SORT_BY_HEIGHT, &CKoView::OnSortByHeight, true);
    command(ID_PEOPLE_SORT_BY_ID, &CKoView::OnSortById, true);
    command(ID_PEOPLE_RANDOMIZE, &CKoView::OnRandomizePeople, true);
    command(ID_FORMATION_FLIP_MINIMUM_PATH, &CKoView::OnFlipToMinimumPath, true);

    command(ID_PEOPLE_REASSIGN, &CKoView::OnReassignOnSelectedFormations, false);
    OnUpdateCommand(ID_PEOPLE_REASSIGN, [this](CCmdUI& ui) { OnUpdatePeopleCommands(ui); });

    OnCommand(ID_PEOPLE_RENUMBER, [this] { OnRenumberPeople(); });
    OnUpdateCommand(ID_PEOPLE_RENUMBER, [this](CCmdUI& ui) {
        ui.Enable(m_pDocument && !m_pDocument->m_people.empty());
    });
    OnCommand(ID_PEOPLE_RESET, [this] { OnResetPeople(); });
    OnUpdateCommand(ID_PEOPLE_RESET, [](CCmdUI& ui) { ui.Enable(); });
}

// ---------------------------------------------------------------------------------------------
// Update handlers

void CKoView::OnUpdateDeassign(CCmdUI& ui) const {
    ui.Enable(!m_b3DMode && !m_peopleSelection.empty());
}

void CKoView::OnUpdateSelectAllPeople(CCmdUI& ui) const {
    ui.Enable(!m_b3DMode && m_pDocument && !m_pDocument->m_people.empty());
}

void CKoView::OnUpdateReverseSelectedPeople(CCmdUI& ui) const {
    ui.Enable(!m_b3DMode && !m_peopleSelection.empty() && SelectedPeopleShareFormation());
}

// ---------------------------------------------------------------------------------------------
// Selection

void CKoView::OnSelectAllPeople() {
    if (!m_pDocument) return;
    OnUpdate(this, hintPeopleSelection, nullptr);
    m_peopleSelection.clear();
    for (const auto& p : m_pDocument->m_people) {
        m_peopleSelection.push_back(p.get());
        InvalObj(p.get());
    }
}

void CKoView::OnSelectFormationPeople() {
    if (!m_pDocument) return;
    OnUpdate(this, hintPeopleSelection, nullptr);
    m_peopleSelection.clear();
    for (const CFormation* f : CommandFormations())
        for (int i = 0; i < f->m_nPeople && i < static_cast<int>(f->m_places.size()); ++i) {
            const CPlace* place = f->m_places[i];
            CPerson* p = place ? place->m_pPerson : nullptr;  // an empty slot is passed over
            if (!p || IsSelectedPerson(p)) continue;
            m_peopleSelection.push_back(p);
            InvalObj(p);
        }
}

void CKoView::OnSelectGroupBaton() { SelectPeopleOfGroup(*this, groupBaton); }
void CKoView::OnSelectGroupBrass() { SelectPeopleOfGroup(*this, groupBrass); }
void CKoView::OnSelectGroupDrums() { SelectPeopleOfGroup(*this, groupDrums); }
void CKoView::OnSelectGroupFlags() { SelectPeopleOfGroup(*this, groupFlags); }
void CKoView::OnSelectGroupHonorGuard() { SelectPeopleOfGroup(*this, groupHonorGuard); }
void CKoView::OnSelectGroupHorns() { SelectPeopleOfGroup(*this, groupHorns); }
void CKoView::OnSelectGroupRifles() { SelectPeopleOfGroup(*this, groupRifles); }
void CKoView::OnSelectGroupWoodwinds() { SelectPeopleOfGroup(*this, groupWoodwinds); }

// ---------------------------------------------------------------------------------------------
// Assign and Deassign

void CKoView::OnAssign() {
    if (!m_pDocument) return;
    CViewCommand cmd(*this, kAssignCaption, CViewCommand::kAutoSelect);
    if (cmd.SelectedFormations().size() != 1 || m_peopleSelection.empty())
        return cmd.Refuse(kRefusePeopleAndOneFormation);
    cmd.BeginChange("Reassigning People...", false);  // the assignment takes the snapshot
    AssignSelectedPeople(nullptr);
    m_pDocument->InvalidateAllPositions();
    cmd.EndProgress();
}

void CKoView::OnDeassign() {
    if (!m_pDocument || m_peopleSelection.empty()) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, "Deassign");
    const int step = doc.m_nCurrentStep;
    // Undo goes back to before this command, not to before an earlier one.
    cmd.BeginChange("Deassigning People...");
    for (CPerson* p : std::vector<CPerson*>(m_peopleSelection)) p->RemovePlace(step);
    doc.ForEachFormation(this);
    cmd.Finish(hintAll);
}

// ---------------------------------------------------------------------------------------------
// The order rules

void CKoView::OnInterleavePeople() {
    RunOrderRule(*this, {"Interleave", kSorting,
                         [](CFormation& f, CKoView& v) { f.InterleavePeople(v.m_nInterleaveCount); },
                         false, nullptr, [](CFormation& f, CKoView& v) {
                             return f.InterleaveChangesOrder(v.m_nInterleaveCount);
                         }});
}

void CKoView::OnShiftToShortestPath() {
    RunOrderRule(*this, {"Shift To Shortest Path", kShifting,
                         [](CFormation& f, CKoView&) { f.ShiftToShortestDistance(); }, true,
                         "Shift To Shortest Path", nullptr,
                         [](CFormation& f, CKoView&) { return f.TryShiftToShortestDistance(); }});
}

void CKoView::OnSortToShortestPath() {
    RunOrderRule(*this, {"Sort To Shortest Path", kSorting,
                         [](CFormation& f, CKoView&) { f.AssignToShortestDistance(); }, true,
                         "Sort To Shortest Path", nullptr,
                         [](CFormation& f, CKoView&) { return f.TryAssignToShortestDistance(); }});
}

void CKoView::OnSortByPreviousIndex() {
    RunOrderRule(*this, {"Sort By Previous Index", kSorting,
                         [](CFormation& f, CKoView&) { f.SortPeopleByPreviousIndex(); },
                         true, nullptr, SortChanges<CFormation::SortKey::previousIndex>});
}

void CKoView::OnSortByNextIndex() {
    RunOrderRule(*this, {"Sort By Next Index", kSorting,
                         [](CFormation& f, CKoView&) { f.SortPeopleByNextIndex(); },
                         true, nullptr, SortChanges<CFormation::SortKey::nextIndex>});
}

void CKoView::OnSortByPreviousHorizontal() {
    RunOrderRule(*this, {"Sort By Previous Horizontal", kSorting,
                         [](CFormation& f, CKoView&) { f.SortPeopleByPreviousHorizontal(); },
                         true, nullptr, SortChanges<CFormation::SortKey::previousHorizontal>});
}

void CKoView::OnSortByPreviousVertical() {
    RunOrderRule(*this, {"Sort By Previous Vertical", kSorting,
                         [](CFormation& f, CKoView&) { f.SortPeopleByPreviousVertical(); },
                         true, nullptr, SortChanges<CFormation::SortKey::previousVertical>});
}

void CKoView::OnSortByHeight() {
    RunOrderRule(*this, {"Sort By Height", kSorting,
                         [](CFormation& f, CKoView&) { f.SortPeopleByHeight(); },
                         true, nullptr, SortChanges<CFormation::SortKey::height>});
}

void CKoView::OnSortById() {
    RunOrderRule(*this,
                 {"Sort By ID", kSorting, [](CFormation& f, CKoView&) { f.SortPeopleById(); }, true,
                  nullptr, SortChanges<CFormation::SortKey::id>});
}

void CKoView::OnReverseToShortestDistance() {
    RunOrderRule(*this, {"Reverse To Shortest Distance", kReversingPeople,
                         [](CFormation& f, CKoView&) { f.ReverseToShortestDistance(); }, false,
                         nullptr, nullptr,
                         [](CFormation& f, CKoView&) { return f.TryReverseToShortestDistance(); }});
}

void CKoView::OnFlipToMinimumPath() {
    RunOrderRule(*this, {"Flip To Minimum Path", "Flipping...",
                         [](CFormation& f, CKoView& v) { f.FlipToMinimumPath(&v); }, false,
                         nullptr, nullptr,
                         [](CFormation& f, CKoView& v) { return f.TryFlipToMinimumPath(&v); }});
}

void CKoView::OnRandomizePeople() {
    RunOrderRule(*this, {"Random", kSorting,
                         [](CFormation& f, CKoView&) { f.ShufflePeople(); }, false});
}

// ---------------------------------------------------------------------------------------------
// Shift, Unshift, Shift By and Reverse

void CKoView::OnShiftPeople() {
    RunShift(*this, "Shift People", 1, CViewCommand::kKeepPlayback,
             [](const CFormation&, const CKoView&) { return 1; });
}

void CKoView::OnUnshiftPeople() {
    RunShift(*this, "Unshift People", 2, CViewCommand::kKeepPlayback,
             [](const CFormation& f, const CKoView&) { return f.m_nPeople - 1; });
}

// Unlike Shift and Unshift, it stops playback and refreshes the Time Line first.
void CKoView::OnShiftPeopleBy() {
    RunShift(*this, "Shift People", 1, CViewCommand::kNone,
             [](const CFormation&, const CKoView& v) { return v.m_nShiftCount; });
}

void CKoView::OnReversePeople() {
    if (!m_pDocument) return;
    CViewCommand cmd(*this, "Reverse People");
    const std::vector<CFormation*> selected = WithPeople(cmd.SelectedFormations());
    // One member alone is its own reverse.
    if (WithPeople(selected, 2).empty()) return;
    cmd.BeginChange(kReversingPeople);
    // In the show's order.
    for (const auto& f : m_pDocument->m_formations) {
        if (!Contains(selected, static_cast<const CFormation*>(f.get()))) continue;
        f->ReversePeople();
        f->ResetPeople();
        f->PlacePeople(TRUE);
        f->Invalidate();
    }
    cmd.Finish(hintAll);
}

void CKoView::ReverseSelectedPeople() {
    if (!m_pDocument || m_peopleSelection.empty()) return;
    CKoDoc& doc = *m_pDocument;
    const int step = doc.m_nCurrentStep;
    for (const CPerson* p : m_peopleSelection)
        if (!p->GetPlace(step)) return;
    // It leaves playback running, and shows no progress text.
    CViewCommand cmd(*this, "Reverse Selected People", CViewCommand::kKeepPlayback);
    auto slotOf = [step](const CPerson* p) { return p->GetPlace(step)->m_nSlot; };
    // The lowest and the highest selected slot, the first found winning a tie.
    auto extremes = [&slotOf](const std::vector<CPerson*>& selection) {
        CPerson* lowest = selection.front();
        CPerson* highest = selection.front();
        for (CPerson* p : selection) {
            if (slotOf(p) < slotOf(lowest)) lowest = p;
            if (slotOf(p) > slotOf(highest)) highest = p;
        }
        return std::pair{lowest, highest};
    };
    auto sameFormation = [step](const CPerson* a, const CPerson* b) {
        const CPlace* low = a->GetPlace(step);
        const CPlace* high = b->GetPlace(step);
        return low != high && low->m_pFormation && low->m_pFormation == high->m_pFormation;
    };
    // Nothing moves until the lowest and the highest selected share a formation: when they never
    // do (one person selected, or each on a formation of its own), only the selection changes.
    bool moves = false;
    for (std::vector<CPerson*> left = m_peopleSelection; left.size() > 1 && !moves;) {
        const auto [lowest, highest] = extremes(left);
        if (lowest->GetPlace(step) == highest->GetPlace(step)) break;
        moves = sameFormation(lowest, highest);
        std::erase(left, highest);
    }
    if (moves) cmd.BeginChange();
    while (m_peopleSelection.size() > 1) {
        const auto [lowest, highest] = extremes(m_peopleSelection);
        CPlace* low = lowest->GetPlace(step);
        CPlace* high = highest->GetPlace(step);
        if (low == high) break;
        if (sameFormation(lowest, highest)) {
            CFormation* formation = low->m_pFormation;
            highest->CopyTransition(step);
            highest->RemovePlace(step);
            highest->AddPlace(lowest, formation, FALSE);
            highest->PasteTransition(step);
        }
        std::erase(m_peopleSelection, highest);
        InvalObj(highest);
    }
    if (!m_peopleSelection.empty()) {
        CPerson* last = m_peopleSelection.back();
        m_peopleSelection.pop_back();
        InvalObj(last);
    }
    if (moves) cmd.Finish(hintAll);
}

// ---------------------------------------------------------------------------------------------
// Reassign On Selected Formations

void CKoView::OnReassignOnSelectedFormations() {
    if (!m_pDocument) return;
    CViewCommand cmd(*this, kReassignCaption, CViewCommand::kAutoSelect);
    const std::vector<CFormation*> formations = cmd.SelectedFormations();
    if (formations.empty() || formations.front()->m_nPeople <= 0)
        return cmd.Refuse(kRefuseFormationsWithPeople);
    dlg::CReassignPeopleDlg dlg;
    dlg.m_nInterleave = 2;
    dlg.m_nShift = 1;
    if (dlg.DoModal() != IDOK) return;
    switch (dlg.m_nMode) {
    case dlg::reassignReverse: return OnReversePeople();
    case dlg::reassignReverseSelected: return ReverseSelectedPeople();
    case dlg::reassignReverseShortest: return OnReverseToShortestDistance();
    case dlg::reassignShiftMultiple:
        m_nShiftCount = dlg.m_nShift;
        return OnShiftPeopleBy();
    case dlg::reassignShiftShortest: return OnShiftToShortestPath();
    case dlg::reassignInterleave:
        m_nInterleaveCount = dlg.m_nInterleave;
        return OnInterleavePeople();
    case dlg::reassignRandom: return OnRandomizePeople();
    case dlg::reassignById: return OnSortById();
    case dlg::reassignByHeight: return OnSortByHeight();
    case dlg::reassignByNextIndex: return OnSortByNextIndex();
    case dlg::reassignByPreviousIndex: return OnSortByPreviousIndex();
    case dlg::reassignByPreviousVertical: return OnSortByPreviousVertical();
    case dlg::reassignByPreviousHorizontal: return OnSortByPreviousHorizontal();
    case dlg::reassignShortest: return OnSortToShortestPath();
    default: return;  // no rule chosen
    }
}

// ---------------------------------------------------------------------------------------------
// Renumber and Reset

void CKoView::OnRenumberPeople() {
    if (!m_pDocument) return;
    CViewCommand cmd(*this, "Renumber People", CViewCommand::kKeepPlayback);
    if (m_pDocument->PeopleNumberedInOrder()) return;
    cmd.BeginChange();
    m_pDocument->RenumberPeople();
    cmd.FinishRedraw();
}

void CKoView::OnResetPeople() {
    if (!m_pDocument) return;
    m_pDocument->RepositionPeople(this);
}

}  // namespace ko
