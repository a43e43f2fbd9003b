// The People menu's dialog commands of the field view (People Properties, Add People, March
// Mode, Step Mode, Show Steps, Select By March Mode, Advanced Select), the View menu's Master
// List, and the person popup menu: the clicked person becomes the only one selected and the
// item's command runs.
#include <algorithm>
#include <list>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "dialogs/add_people_dlg.h"
#include "dialogs/comments_dlg.h"
#include "dialogs/marching_mode_dlg.h"
#include "dialogs/master_list_dlg.h"
#include "dialogs/people_props_dlg.h"
#include "dialogs/select_by_march_mode_dlg.h"
#include "dialogs/select_people_dlg.h"
#include "dialogs/step_instruction_dlg.h"
#include "fieldview/koview.h"
#include "fieldview/view_command.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/formation.h"
#include "model/person.h"
#include "model/show_limits.h"
#include "platform/base/numbers.h"

namespace ko {

namespace {

constexpr const char* kPropertiesCaption = "Person Properties";
constexpr const char* kMultipleCaption = "People Properties -- Multiple Selected";
constexpr const char* kAddCaption = "Add People";
constexpr const char* kAddProgress = "Adding people...";
constexpr const char* kInvalidId = "Invalid person ID.";
constexpr const char* kWholeShowQuestion = "Add these people to entire show?";
constexpr const char* kMarchCaption = "March Mode Command";
constexpr const char* kMarchRefusal =
    "To use this command, the current step must be greater than 0, and you must select people "
    "who are both on a current formation and on a previous formation.";
constexpr const char* kStepModeCaption = "Step Mode";
constexpr const char* kShowStepsCaption = "Show Step Instructions";
constexpr const char* kSelectByModeCaption = "Select By March Mode Command";
constexpr const char* kSelectByModeRefusal =
    "To use this command, there must be people who are both on a current formation and on a "
    "previous formation.";
constexpr const char* kAdvancedCaption = "Advanced Select";
constexpr const char* kMasterCaption = "Master List";

// Add People with nothing selected.
constexpr const char* kFreeInterval = "10.0";
constexpr int kFreePeople = 10;
constexpr double kFreePathLength = 30000.0;
// Step Mode's preset length.
constexpr int kDefaultInstructionSteps = 8;

// The person moves into its place at `step` from a place on or before the step before: it has
// a march there that a march mode describes.
bool MarchesInto(const CPerson& person, int step) {
    return step > 0 && person.GetPlace(step) && person.GetPlaceAtOrBefore(step - 1);
}

// The person of a slot, null for an empty slot or one whose place has no person.
CPerson* SlotPerson(const CFormation& f, int slot) {
    const CPlace* place = f.m_places[static_cast<size_t>(slot)];
    return place ? place->m_pPerson : nullptr;
}

// The slots in use of a formation (the count never reaches past the array).
int SlotCount(const CFormation& f) {
    return std::clamp<int>(f.m_nPeople, 0, static_cast<int>(f.m_places.size()));
}

// A new member with the number given and the properties Add People gives it: from the dialog's
// person its name, letter, group, height, absence, marker shape, pen and fill. Not yet in the
// show.
std::unique_ptr<CPerson> NewMember(CKoDoc& doc, const CPerson& like, int number) {
    auto p = std::make_unique<CPerson>(CRect(), nullptr);
    p->m_pDocument = &doc;
    p->m_nIdNumber = number;
    p->m_strName = like.m_strName;
    p->m_strLabel = like.m_strLabel;
    p->m_nGroup = like.m_nGroup;
    p->m_strHeight = like.m_strHeight;
    p->m_nHeight = like.m_nHeight;
    p->m_bAbsent = like.m_bAbsent;
    p->m_nKind = like.m_nKind;
    p->m_logpen = like.m_logpen;
    p->m_logbrush = like.m_logbrush;
    return p;
}

// What Add People adds, made before the show changes: the members with the numbers given, and
// room in the show's list, in the formations' slot arrays and in each member's places for the
// places they take, and in `added` for the members. False (and nothing of the show changed)
// when memory runs out.
bool MakeMembers(CKoDoc& doc, const CPerson& like, const std::vector<int>& numbers,
                 const std::vector<CFormation*>& on, std::vector<std::unique_ptr<CPerson>>& made,
                 std::vector<CPerson*>& added) {
    const int count = static_cast<int>(numbers.size());
    try {
        added.reserve(static_cast<size_t>(count));
        made.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            made.push_back(NewMember(doc, like, numbers[static_cast<size_t>(i)]));
            made.back()->m_places.reserve(on.size());
        }
        doc.m_people.reserve(doc.m_people.size() + static_cast<size_t>(count));
        for (CFormation* f : on)
            f->m_places.reserve(static_cast<size_t>(std::max(f->m_nPeople, 0)) + static_cast<size_t>(count) + 1);
    } catch (const std::bad_alloc&) {
        made.clear();
        return false;
    }
    return true;
}

// Whether every formation the person stands on can take `count` more members beside it.
bool InsertedPeopleFit(const CPerson& near, int count) {
    return std::all_of(near.m_places.begin(), near.m_places.end(), [count](const auto& place) {
        return !place->m_pFormation || PeopleFit(place->m_pFormation->m_nPeople, count);
    });
}

// Takes the members Add People added out of the show again, the last first, with their places.
void RemoveAddedMembers(CKoDoc& doc, const std::vector<CPerson*>& added) {
    for (auto it = added.rbegin(); it != added.rend(); ++it) {
        (*it)->RemovePlace(CPerson::kAllPlaces);
        auto at = std::find_if(doc.m_people.rbegin(), doc.m_people.rend(),
                               [&](const auto& p) { return p.get() == *it; });
        if (at != doc.m_people.rend()) doc.m_people.erase(std::next(at).base());
    }
}


// The direction of a step instruction as the Master List words it.
const char* DirectionWord(const CStepInst& s) {
    if (s.m_bTowardStands) return "down";
    if (s.m_bAwayFromStands) return "up";
    if (s.m_bRight) return "right";
    if (s.m_bLeft) return "left";
    return "";
}

std::string PointText(CPoint p, const char* separator) {
    return "<" + IntToStr(p.x) + separator + IntToStr(p.y) + ">";
}

// The popup's clicked person becomes the only one selected; none selected when the target is
// not one.
void SelectPopupPersonAlone(CKoView& view) {
    view.OnUpdate(&view, hintPeopleSelection, nullptr);
    view.m_peopleSelection.clear();
    CPerson* target = dynamic_cast<CPerson*>(view.m_pPopupTarget);
    if (!target) return;
    view.m_peopleSelection.push_back(target);
    view.InvalObj(target);
}

}  // namespace

void CKoView::RegisterPeopleDialogCommands() {
    auto onlyIn2D = [this](CCmdUI& ui) { OnUpdatePeopleCommands(ui); };
    auto withPeople = [this](CCmdUI& ui) { ui.Enable(!m_b3DMode && !m_peopleSelection.empty()); };
    OnCommand(ID_PEOPLE_PROPERTIES, [this] { OnPeopleProperties(); });
    OnUpdateCommand(ID_PEOPLE_PROPERTIES, onlyIn2D);
    OnCommand(ID_PEOPLE_ADD, [this] { OnAddPeople(); });
    OnCommand(ID_PEOPLE_MARCH_MODE, [this] { OnMarchMode(); });
    OnUpdateCommand(ID_PEOPLE_MARCH_MODE, onlyIn2D);
    OnCommand(ID_PEOPLE_STEP_MODE, [this] { OnStepMode(); });
    OnUpdateCommand(ID_PEOPLE_STEP_MODE, withPeople);
    OnCommand(ID_PEOPLE_SHOW_STEPS, [this] { OnShowSteps(); });
    OnUpdateCommand(ID_PEOPLE_SHOW_STEPS, onlyIn2D);
    OnCommand(ID_PEOPLE_SELECT_BY_MARCH_MODE, [this] { OnSelectByMarchMode(); });
    OnUpdateCommand(ID_PEOPLE_SELECT_BY_MARCH_MODE, onlyIn2D);
    OnCommand(ID_PEOPLE_ADVANCED_SELECT, [this] { OnAdvancedSelect(); });
    OnUpdateCommand(ID_PEOPLE_ADVANCED_SELECT, [this](CCmdUI& ui) {
        ui.Enable(!m_b3DMode && m_pDocument && !m_pDocument->m_people.empty());
    });
    OnCommand(ID_VIEW_MASTER_LIST, [this] { OnMasterList(); });
    // A new person belongs to the list views; here it only shows whether one could be made.
    OnUpdateCommand(ID_PEOPLE_NEW_PERSON, [this](CCmdUI& ui) {
        ui.Enable(!m_b3DMode && m_pDocument && m_pDocument->m_selection.size() == 1 &&
                  m_pDocument->m_nCurrentStep == 0);
    });

    OnCommand(ID_POPUP_PERSON_PROPERTIES, [this] {
        SelectPopupPersonAlone(*this);
        OnPeopleProperties();
    });
    OnCommand(ID_POPUP_PERSON_SHOW_STEPS, [this] {
        SelectPopupPersonAlone(*this);
        OnShowSteps();
    });
    OnCommand(ID_POPUP_PERSON_MARCH_MODE, [this] {
        SelectPopupPersonAlone(*this);
        OnMarchMode();
    });
    RegisterPopupRoute(ID_POPUP_PERSON_DELETE, ID_EDIT_CLEAR, &SelectPopupPersonAlone);
    RegisterPopupRoute(ID_POPUP_PERSON_STEP_VIEW, ID_WINDOW_NEW_STEP_VIEW,
                       &SelectPopupPersonAlone);
}

// ---------------------------------------------------------------------------------------------
// People Properties

void CKoView::OnPeopleProperties() {
    if (!m_pDocument) return;
    CViewCommand cmd(*this, kPropertiesCaption);
    const std::vector<CPerson*> people = m_peopleSelection;
    if (people.empty()) return cmd.Refuse(kRefusePeople);
    if (people.size() == 1) {
        people.front()->OnEditProperties(this);
        return;
    }
    dlg::CPeoplePropsDlg dialog;
    for (const CPerson* p : people) dialog.LoadFromPerson(*p);
    dialog.m_strCaption = kMultipleCaption;
    if (dialog.DoModal() != IDOK) return;
    cmd.BeginChange();
    for (CPerson* p : people) {
        dialog.ApplyToPerson(*p);
        p->Invalidate();
    }
    cmd.FinishModifiedOnly();
}

// ---------------------------------------------------------------------------------------------
// Add People

void CKoView::OnAddPeople() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, kAddCaption, CViewCommand::kAutoSelect);
    const std::vector<CFormation*> selected = cmd.SelectedFormations();
    if (selected.size() > 1) return cmd.Refuse(kRefuseAtMostOneFormation);
    CFormation* f = selected.empty() ? nullptr : selected.front();

    dlg::CAddPeopleDlg dialog;
    std::string shownInterval;
    dialog.m_person.m_logpen.lopnColor = doc.m_crPeople;
    dialog.m_person.m_logbrush.lbColor = doc.m_crPeopleFill;
    dialog.m_person.m_logbrush.lbStyle = BS_SOLID;
    dialog.m_bInsertIntoShow = FALSE;
    dialog.m_nNearId = m_peopleSelection.size() == 1 ? m_peopleSelection.front()->m_nIdNumber : 1;
    if (f) {
        dialog.m_bSpacePeopleToFit = f->m_bSpreadPeople;
        dialog.m_strInterval = shownInterval = FormatFixed(f->m_dInterval * 0.5, 2);
        // A damaged show can hold an interval of 0 (or less): nobody is proposed then. Nor more
        // than the formation has room for, however long its outline, nor more than the IDs left
        // can number (new members are numbered after the show's count).
        const double fit = f->m_dInterval > 0.0 ? f->m_dPathLength / f->m_dInterval : 0.0;
        dialog.m_nRoom = RoomForPeople(f->m_nPeople);
        const long long idsLeft = kLastPersonId - static_cast<long long>(doc.m_people.size());
        const long long most = std::max<long long>(std::min<long long>(dialog.m_nRoom, idsLeft), 0);
        dialog.m_nPeople = static_cast<int>(std::clamp<long long>(
            static_cast<long long>(TruncToInt(fit)) - f->m_nPeople, 0, most));
        dialog.m_dPathLength = f->m_dPathLength;
        dialog.m_bFillFormation = f->m_bFillPeople ? 1 : 0;
        if (f->m_bFillPeople) dialog.m_bSpacePeopleToFit = FALSE;
    } else {
        dialog.m_strInterval = kFreeInterval;
        dialog.m_bScaleToFit = FALSE;
        dialog.m_nPeople = kFreePeople;
        dialog.m_dPathLength = kFreePathLength;
        dialog.m_bFillFormation = FALSE;
    }
    if (dialog.DoModal() != IDOK) return;

    const int count = std::max(0, dialog.m_nPeople);
    // What a show file holds bounds what is added: the members on each formation they join
    // (inserted into the show, every formation the near person stands on), their IDs.
    if (dialog.m_bInsertIntoShow) {
        const CPerson* beside = doc.FindPerson(dialog.m_nNearId);
        if (beside && !InsertedPeopleFit(*beside, count)) return cmd.Refuse(kFormationFullText);
    } else if (f && !PeopleFit(f->m_nPeople, count)) {
        return cmd.Refuse(kFormationFullText);
    }
    std::vector<int> numbers;
    try {
        numbers = doc.NextFreePersonNumbers(count);
    } catch (const std::bad_alloc&) {
        return cmd.Refuse(NoMemoryForPeopleText(count));
    }
    if (!numbers.empty() && numbers.back() > kLastPersonId) return cmd.Refuse(kNewIdLimitText);
    // The undo step waits for the questions.
    cmd.BeginChange(kAddProgress, false);
    CPerson* near = nullptr;
    if (dialog.m_bInsertIntoShow) {
        // Refused (no such person) or declined, the command ends as it always ends, without
        // fitting the formation again: nothing was added, and there is nothing to undo.
        near = doc.FindPerson(dialog.m_nNearId);
        if (!near) cmd.Refuse(kInvalidId);
        if (!near || !cmd.AskYesNo(kWholeShowQuestion)) {
            doc.ParkPeople(this);
            InvalidateAll(true);
            cmd.EndProgress();
            return;
        }
    }
    // The near person's places as they stand before anyone is inserted beside it.
    std::vector<CPlace*> places;
    std::vector<CFormation*> joined;
    if (near) {
        for (const auto& place : near->m_places)
            if (place->m_pFormation) {
                places.push_back(place.get());
                joined.push_back(place->m_pFormation);
            }
    } else if (f) {
        joined.push_back(f);
    }
    // The members are made first: without the memory for them the show stays as it was.
    std::vector<std::unique_ptr<CPerson>> made;
    std::vector<CPerson*> added;
    if (!MakeMembers(doc, dialog.m_person, numbers, joined, made, added)) {
        cmd.EndProgress();
        return cmd.Refuse(NoMemoryForPeopleText(count));
    }
    const bool wasModified = doc.IsModified();
    cmd.SaveUndo();
    const BOOL spread = f ? f->m_bSpreadPeople : FALSE;
    const double interval = f ? f->m_dInterval : 0.0;
    try {
        // A place that cannot be made takes the whole command back.
        auto join = [&](CPerson* person, CPerson* before, CFormation* on, BOOL keepExisting) {
            CPlace* place = person->AddPlace(before, on, keepExisting);
            if (!place) throw std::bad_alloc();
            return place;
        };
        if (near) {
            for (auto& member : made) {
                doc.m_people.push_back(std::move(member));
                CPerson* person = doc.m_people.back().get();
                added.push_back(person);
                for (const CPlace* at : places) {
                    CFormation* on = at->m_pFormation;
                    CPlace* place = join(person, near, on, FALSE);
                    place->m_nMode = at->m_nMode;
                    place->m_bReverse = at->m_bReverse;
                    place->m_bClockwise = at->m_bClockwise;
                    place->m_bEndClockwise = at->m_bEndClockwise;
                    place->m_bBeginClockwise = at->m_bBeginClockwise;
                    on->ResetPeople();
                    on->PlacePeople(TRUE);
                    on->Invalidate();
                }
            }
        } else {
            if (f && !f->m_bFillPeople) {
                f->m_bSpreadPeople = dialog.m_bSpacePeopleToFit;
                // An interval left as shown keeps its exact value.
                if (dialog.m_strInterval != shownInterval)
                    f->m_dInterval = ParseDouble(dialog.m_strInterval) * 2.0;
            }
            for (auto& member : made) {
                doc.m_people.push_back(std::move(member));
                added.push_back(doc.m_people.back().get());
                if (f) join(added.back(), nullptr, f, TRUE);
            }
        }
        if (f) {
            if ((dialog.m_bScaleToFit || f->m_bScaleToFit) && !f->m_bFillPeople) {
                f->ScaleToFitPeople(this, FALSE);
            } else if (f->m_bScaleToInterval && !f->m_bFillPeople) {
                f->ScaleToFitPeople(this, TRUE);
            } else {
                f->ResetPeople();
                f->PlacePeople(TRUE);
                f->Invalidate();
            }
        }
        doc.ParkPeople(this);
    } catch (const std::bad_alloc&) {
        // Out of memory while the members joined: they leave again, and the formation gets back
        // what the dialog changed.
        RemoveAddedMembers(doc, added);
        if (f) {
            f->m_bSpreadPeople = spread;
            f->m_dInterval = interval;
        }
        doc.InvalidateAllPositions();
        doc.SetModifiedFlag(wasModified);
        try {
            doc.ParkPeople(this);
        } catch (const std::bad_alloc&) {
            // The markers stay where they were drawn; the positions are worked out when asked.
        }
        InvalidateAll(true);
        cmd.EndProgress();
        return cmd.Refuse(NoMemoryForPeopleText(count));
    }
    InvalidateAll(true);
    cmd.FinishModifiedOnly();
}

// ---------------------------------------------------------------------------------------------
// March Mode and Step Mode

void CKoView::OnMarchMode() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, kMarchCaption);
    const int step = doc.m_nCurrentStep;
    const std::vector<CPerson*> people = m_peopleSelection;
    if (step <= 0 || people.empty() ||
        std::any_of(people.begin(), people.end(),
                    [step](const CPerson* p) { return !MarchesInto(*p, step); }))
        return cmd.Refuse(kMarchRefusal);

    dlg::CMarchingModeDlg dialog;
    dialog.m_bAnchorEnabled = people.size() == 1 ? TRUE : FALSE;
    dialog.m_nPersonId = people.size() == 1 ? people.front()->m_nIdNumber : -1;
    for (const CPerson* p : people) dialog.LoadFromPlace(p->GetPlace(step));
    if (dialog.DoModal() == IDOK) {
        cmd.BeginChange();
        // The waits stagger by the order the people stand in: formation by formation, slot by
        // slot.
        int index = 0;
        std::vector<CFormation*> formations;
        for (const auto& f : doc.m_formations)
            if (f->m_nStep == step) formations.push_back(f.get());
        for (CFormation* f : formations) {
            for (int slot = 0; slot < SlotCount(*f); ++slot) {
                CPerson* p = SlotPerson(*f, slot);
                if (!p || !IsSelectedPerson(p)) continue;
                if (CPlace* place = p->GetPlace(step)) {
                    dialog.ApplyToPlace(place, index);
                    ++index;
                }
                p->InvalidatePositions();
            }
        }
        doc.InvalidateAllPositions();
        doc.ParkPeople(this);
        InvalidateAll(true);
        cmd.FinishModifiedOnly();
    }
    doc.InvalidateAllPositions();
    doc.ParkPeople(this);
}

void CKoView::OnStepMode() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, kStepModeCaption);
    const std::vector<CPerson*> people = m_peopleSelection;
    dlg::CStepInstructionDlg dialog;
    dialog.m_strStepSize = FormatFixed(doc.m_dDefaultStepSize * 0.5, 2);
    dialog.m_nSteps = kDefaultInstructionSteps;
    dialog.m_nCount = doc.m_nCurrentStep;
    for (const CPerson* p : people)
        if (const CStepInst* inst = p->GetStepInst(doc.m_nCurrentStep)) dialog.LoadFromStepInst(inst);
    if (dialog.DoModal() != IDOK) return;

    cmd.BeginChange();
    const int count = dialog.m_nCount;
    for (CPerson* p : people) {
        CStepInst* inst = p->AddStepInst(count);
        if (!inst) continue;
        dialog.ApplyToStepInst(inst);
        const long long end = static_cast<long long>(count) + dialog.m_nSteps;
        if (end > doc.m_nLastStep) {
            doc.m_nLastStep = SaturateToInt(end);
            RefreshTimeLine();
        }
        p->TrimStepInsts();
    }
    cmd.Finish();
}

// ---------------------------------------------------------------------------------------------
// Show Steps

void CKoView::OnShowSteps() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, kShowStepsCaption);
    if (m_peopleSelection.size() != 1) return cmd.Refuse(kRefuseOnePerson);
    CPerson& person = *m_peopleSelection.front();

    int lines = 0;
    dlg::CCommentsDlg dialog;
    dialog.m_strText = "Current step size: " +
                       FormatFixed(person.GetStepSize(doc.m_nCurrentStep), 2) + "\r\n\r\n" +
                       person.BuildDrillSheet(lines);
    dialog.m_strCaption =
        "Step Instructions for " + person.m_strName + " (" + IntToStr(person.m_nIdNumber) + ")";
    dialog.DoModal();

    doc.RepositionPeople(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Selecting by rule

void CKoView::OnSelectByMarchMode() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, kSelectByModeCaption);
    const int step = doc.m_nCurrentStep;
    if (std::none_of(doc.m_people.begin(), doc.m_people.end(),
                     [step](const auto& p) { return MarchesInto(*p, step); }))
        return cmd.Refuse(kSelectByModeRefusal);

    dlg::CSelectByMarchModeDlg dialog;
    if (dialog.DoModal() != IDOK) return;

    OnUpdate(this, hintPeopleSelection, nullptr);
    m_peopleSelection.clear();
    for (const auto& owned : doc.m_people) {
        CPerson* p = owned.get();
        const CPlace* place = p->GetPlace(step);
        if (!place || place->m_nMode != dialog.m_nMode) continue;
        if (dialog.m_bReverse && !place->m_bReverse) continue;
        if (dialog.m_bTail && !place->m_bAnchor) continue;
        if (dialog.m_bClockwise && !place->m_bClockwise) continue;
        if (dialog.m_bEndClockwise && !place->m_bEndClockwise) continue;
        if (dialog.m_bBeginClockwise && !place->m_bBeginClockwise) continue;
        m_peopleSelection.push_back(p);
        InvalObj(p);
    }
}

void CKoView::OnAdvancedSelect() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, kAdvancedCaption);
    dlg::CSelectPeopleDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    bool groups[kPersonGroupCount];
    const bool anyGroup = std::any_of(std::begin(dialog.m_bGroup), std::end(dialog.m_bGroup),
                                      [](int on) { return on != 0; });
    for (int g = 0; g < kPersonGroupCount; ++g) groups[g] = !anyGroup || dialog.m_bGroup[g];

    // A selection changes nothing stored: no undo snapshot, so Undo still takes back the last
    // edit.
    OnUpdate(this, hintPeopleSelection, nullptr);
    m_peopleSelection.clear();

    const int step = doc.m_nCurrentStep;
    const bool byRange = dialog.m_nIdFrom != 0 || dialog.m_nIdTo != 0;
    auto passes = [&](const CPerson& p) {
        const CPlace* place = p.GetPlace(step);
        if (dialog.m_bAssigned != dialog.m_bUnassigned) {
            if (dialog.m_bAssigned ? !place : place != nullptr) return false;
        }
        if (dialog.m_bOnSelected || dialog.m_bOnUnselected) {
            if (!place) return false;
            const bool selected = IsSelectedFormation(place->m_pFormation);
            if (!dialog.m_bOnUnselected && !selected) return false;
            if (!dialog.m_bOnSelected && selected) return false;
        }
        if (p.m_nGroup >= 0 && p.m_nGroup < kPersonGroupCount && !groups[p.m_nGroup]) return false;
        if (byRange && (p.m_nIdNumber < dialog.m_nIdFrom || p.m_nIdNumber > dialog.m_nIdTo))
            return false;
        return true;
    };
    // Every N from M: the first M passing people are passed over, the next one is taken, then
    // every N-th after it (every one for N 0).
    const long long start = dialog.m_nStartWith;
    const long long every = dialog.m_nEvery;
    long long counter = 0;
    auto consider = [&](CPerson* p) {
        if (!p || !passes(*p)) return;
        ++counter;
        if (counter <= start) return;
        if (!(counter == start + 1 || every == 0 || (counter - start - 1) % every == 0)) return;
        if (IsSelectedPerson(p)) return;
        m_peopleSelection.push_back(p);
        InvalObj(p);
    };
    if (byRange) {
        for (const auto& p : doc.m_people) consider(p.get());
    } else {
        for (const auto& f : doc.m_formations) {
            if (f->m_nStep != step) continue;
            for (int slot = 0; slot < SlotCount(*f); ++slot) consider(SlotPerson(*f, slot));
        }
        for (const auto& p : doc.m_people)
            if (!p->GetPlace(step)) consider(p.get());
    }
    InvalidateAll(true);
}

// ---------------------------------------------------------------------------------------------
// Master List

std::vector<std::string> CKoView::MasterListLines() {
    std::vector<std::string> lines;
    if (!m_pDocument) return lines;
    CKoDoc& doc = *m_pDocument;
    doc.SortPeopleByNumber();
    for (const auto& f : doc.m_formations) {
        lines.push_back("Formation " + IntToStr(f->m_nIdNumber) + " (" + f->m_strName +
                        ") on step " + IntToStr(f->m_nStep));
        for (int slot = 0; slot < SlotCount(*f); ++slot) {
            const CPlace* place = f->m_places[static_cast<size_t>(slot)];
            if (!place || !place->m_pPerson) {
                lines.push_back("   ERROR -- Null Person!");
                continue;
            }
            const CPerson& p = *place->m_pPerson;
            lines.push_back("   Person " + IntToStr(p.m_nIdNumber) + " (" + p.m_strName + ") " +
                            PointText(place->m_ptPos, ",") + " pos: " + IntToStr(place->m_nSlot));
        }
    }
    for (const auto& p : doc.m_people) {
        const CRect& r = p->m_rcPosition;
        lines.push_back("Person " + IntToStr(p->m_nIdNumber) + " (" + p->m_strName + ") " +
                        PointText(p->m_ptPos, ", ") + " [" + IntToStr(r.left) + ", " +
                        IntToStr(r.top) + ", " + IntToStr(r.right) + ", " + IntToStr(r.bottom) +
                        "]");
        for (const auto& place : p->m_places) {
            const CFormation* on = place->m_pFormation;
            lines.push_back("   Place " + IntToStr(place->m_nSlot) + " formation " +
                            IntToStr(on ? on->m_nIdNumber : place->m_nFormation) + " (" +
                            (on ? on->m_strName : std::string()) + ") step " +
                            IntToStr(place->m_nStep) + " " + PointText(place->m_ptPos, ", "));
        }
        for (const auto& s : p->m_stepInsts)
            lines.push_back("   Step instruction: on count " + IntToStr(s->m_nCount) + ", " +
                            DirectionWord(*s) + " " + IntToStr(s->m_nSteps) + " steps size " +
                            FormatFixed(s->m_dStepSize * 0.5, 2));
    }
    return lines;
}

void CKoView::OnMasterList() {
    if (!m_pDocument) return;
    m_pDocument->SetAnimate(FALSE);
    RefreshTimeLine();
    const std::vector<std::string> lines = MasterListLines();
    std::list<std::string> list(lines.begin(), lines.end());
    dlg::CMasterListDlg dialog;
    dialog.SetList(&list);
    dialog.m_bBlit = m_bDoubleBuffer ? 1 : 0;
    dialog.DoModal();
    m_bDoubleBuffer = dialog.m_bBlit != 0;
}

}  // namespace ko
