// The maneuver commands of the field view: Formation > Maneuver with its small and full dialogs,
// and People > Maneuver. A maneuver carries the selected formations (or people) to a later step:
// each formation is copied there and its people get new places on the copy, with the march
// mode by which they move into them.
//
// Every maneuver works out first, from the show as it stands, the step it goes to and who goes
// where, asks about places it would replace at every step it writes, and only then takes the
// undo snapshot and changes the show, so a refused or cancelled maneuver changes nothing.

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

#include "dialogs/maneuver_context.h"
#include "dialogs/maneuver_dlg.h"
#include "dialogs/maneuver_people_dlg.h"
#include "dialogs/maneuver_quick_dlg.h"
#include "fieldview/koview.h"
#include "fieldview/view_command.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/geometry.h"
#include "model/person.h"
#include "model/show_limits.h"
#include "platform/base/numbers.h"
#include "platform/base/ports.h"

namespace ko {

namespace {

constexpr const char* kCaption = "Maneuver";
constexpr const char* kPeopleCaption = "People Maneuver";
constexpr const char* kPeopleQuestionCaption = "Maneuver People";
constexpr const char* kProgress = "Maneuvering...";
constexpr const char* kEmptyFormationsQuestion =
    "Not all of the selected formations contain people.  No animation can be seen for this "
    "maneuver unless the formations contain people.  Do you want to continue anyway?";
constexpr const char* kAssignedQuestion =
    "Some of the people in the selected formation(s) are already assigned on the target step.  "
    "They will lose their current assigments.  Do you want to continue anyway?";
constexpr const char* kPeopleAssignedQuestion =
    "Some of the selected people are already assigned on the target step.  They will lose their "
    "current assignments.  Do you want to continue anyway?";
constexpr const char* kTargetNotAfterCurrent = "Absolute step must be greater than current step.";

// How far the command presets the target ahead of the current step.
constexpr int kDefaultSteps = 8;

// The march settings a maneuver writes on every place of a new formation, with the precedence
// of the later ones over the earlier ones for the mode.
struct MarchSettings {
    bool pivot = false;
    bool clockwise = false;
    bool simple = false;
    bool followLead = false;
    bool reverse = false;
    bool xy = false;
    bool yx = false;
    bool flex = false;
    bool arcChange = false;
    bool startClockwise = false;
    bool endClockwise = false;
    bool skew = false;
    double skewAmount = 0.0;
};

void ApplyMarchSettings(CFormation& target, const MarchSettings& m) {
    for (int i = 0; i < target.m_nPeople; ++i) {
        CPlace* place = target.m_places[i];
        if (!place) continue;
        if (m.pivot) {
            place->m_nMode = modePivot;
            place->m_bClockwise = m.clockwise;
            place->m_bSimple = m.simple;
        }
        if (m.followLead) place->m_nMode = modeFollowLeader;
        if (m.reverse) {
            place->m_nMode = modeFollowLeader;
            place->m_bReverse = true;
        }
        if (m.xy)
            place->m_nMode = modeXY;
        else if (m.yx)
            place->m_nMode = modeYX;
        if (m.flex) place->m_bFlex = true;
        if (m.arcChange) {
            place->m_nMode = modeArcExpand;
            place->m_bBeginClockwise = m.startClockwise;
            place->m_bEndClockwise = m.endClockwise;
        }
        if (m.skew) place->m_nMode = modeSkew;
    }
    if (m.skew) target.m_dSkew += m.skewAmount;
}

// The gate turn of Pivot: the rotation turned by the system's degrees, either way.
void TurnBy(CFormation& target, int degrees, bool clockwise) {
    const double angle = DegToRad(static_cast<double>(degrees));
    target.m_dRotation = NormalizeAngle(clockwise ? target.m_dRotation + angle
                                                  : target.m_dRotation - angle);
}

bool AnyPlaceAt(const std::vector<CPerson*>& people, const std::vector<int>& steps) {
    for (const CPerson* person : people)
        for (int step : steps)
            if (person->GetPlace(step)) return true;
    return false;
}

// The people of several choices, each once, in the order first chosen.
class DistinctPeople {
public:
    void Append(const std::vector<CPerson*>& people) {
        for (CPerson* p : people)
            if (m_seen.insert(p).second) m_people.push_back(p);
    }
    const std::vector<CPerson*>& People() const { return m_people; }

private:
    std::vector<CPerson*> m_people;
    std::unordered_set<const CPerson*> m_seen;
};

// The steps the copies of a full maneuver stand on: from the current step on by the increment
// (at least 1) while the step before is below the target.
std::vector<int> CopySteps(int current, int target, int increment) {
    increment = std::max(1, increment);
    std::vector<int> steps;
    for (long long step = current; step < target;) {
        step += increment;
        steps.push_back(SaturateToInt(step));
    }
    return steps;
}

// A selected formation of a full maneuver and the people each of its targets gets, chosen from
// its slots as they stand before anything changes.
struct SourcePlan {
    CFormation* source;
    std::vector<std::vector<CPerson*>> parts;  // one entry a target
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared steps

namespace {

// The people on the chosen slots of the source, in slot order (slots without a member are
// passed over).
std::vector<CPerson*> ChooseSlotPeople(const CFormation& source, int mode, int n, int start,
                                       const CKoView& view) {
    std::vector<CPerson*> chosen;
    const int count = std::clamp<int>(source.m_nPeople, 0, static_cast<int>(source.m_places.size()));
    auto take = [&](int slot) {
        const CPlace* place = source.m_places[slot];
        if (place && place->m_pPerson) chosen.push_back(place->m_pPerson);
    };
    switch (mode) {
    case 0:
        for (int i = 0; i < count; ++i) take(i);
        break;
    case 1:
    case 2:
        for (int i = 0; i < count; ++i) {
            const CPlace* place = source.m_places[i];
            if (!place || !place->m_pPerson) continue;
            if (view.IsSelectedPerson(place->m_pPerson) == (mode == 1)) take(i);
        }
        break;
    case 3: {
        const long long every = std::max(1, n);
        for (long long i = std::max(0, start); i < count; i += every) take(static_cast<int>(i));
        break;
    }
    case 4: {
        const long long end = std::min<long long>(count, static_cast<long long>(start) + n);
        for (long long i = std::max(0, start); i < end; ++i) take(static_cast<int>(i));
        break;
    }
    default:
        break;
    }
    return chosen;
}

// Each person gets a new place at the end of the target's slots (any place it had at the
// target's step goes).
void GivePlaces(const std::vector<CPerson*>& people, CFormation& target) {
    for (CPerson* person : people) person->AddPlace(nullptr, &target, FALSE);
}

}  // namespace

int CKoView::TransferPeople(CFormation* source, CFormation* target, int mode, int n, int start) {
    if (!source || !target) return 0;
    // The chosen people first: giving them places may close up the slots of the source.
    const std::vector<CPerson*> people = ChooseSlotPeople(*source, mode, n, start, *this);
    GivePlaces(people, *target);
    return static_cast<int>(people.size());
}

namespace {

// Fits a split or merged formation to its people, square to the field.
void FitToItsPeople(CFormation& target, IFieldView* view) {
    const int scaleToFit = target.m_bScaleToFit;
    target.m_bScaleToFit = 1;
    target.ScaleToFitPeople(view, target.m_bScaleToInterval);
    target.m_bScaleToFit = scaleToFit;
    target.m_dSkew = 0.0;
    target.m_dRotation = 0.0;
}

// Moves the formation so that its centre lies on the centre of its people's previous
// positions, when they have any.
void CenterOnPreviousPositions(CFormation& target, IFieldView* view) {
    const CPoint previous = target.GetPreviousCenter();
    if (previous == kNoPoint) return;
    const CPoint center = target.GetCenter();
    CRect moved = target.m_rcPosition;
    moved.OffsetRect(previous.x - center.x, previous.y - center.y);
    target.MoveTo(TRUE, moved, TRUE, view, FALSE);
}

// What the maneuver dialogs are told of the show and of these formations.
ManeuverContext ManeuverContextFor(const CKoView& view,
                                   const std::vector<CFormation*>& formations) {
    ManeuverContext context;
    if (const CKoDoc* doc = view.GetDocument()) {
        context.m_nCurrentStep = doc->m_nCurrentStep;
        context.m_dDefaultStepSize = doc->m_dDefaultStepSize;
    }
    for (const CFormation* f : formations) context.m_formations.push_back({f->m_nKind, f->m_nPeople});
    context.m_nSelectedPeople = static_cast<int>(view.m_peopleSelection.size());
    return context;
}

}  // namespace

void CKoView::RegisterManeuverCommands() {
    OnCommand(ID_FORMATION_MANEUVER, [this] { OnManeuver(); });
    OnUpdateCommand(ID_FORMATION_MANEUVER, [this](CCmdUI& ui) { OnUpdatePeopleCommands(ui); });
    OnCommand(ID_PEOPLE_MANEUVER, [this] { OnManeuverPeople(); });
    OnUpdateCommand(ID_PEOPLE_MANEUVER, [this](CCmdUI& ui) { OnUpdatePeopleCommands(ui); });
}

// ---------------------------------------------------------------------------------------------
// Formation > Maneuver

void CKoView::OnManeuver() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, kCaption, CViewCommand::kAutoSelect);
    const std::vector<CFormation*> selected = cmd.SelectedFormations();
    if (selected.empty()) return cmd.Refuse(kRefuseFormations);
    if (std::any_of(selected.begin(), selected.end(),
                    [](const CFormation* f) { return f->m_nPeople <= 0; }) &&
        !cmd.AskYesNo(kEmptyFormationsQuestion))
        return;

    const int current = doc.m_nCurrentStep;
    CManeuverQuickDlg dlg;
    dlg.SetContext(ManeuverContextFor(*this, selected));
    dlg.m_nStepOfShow = current + kDefaultSteps;
    dlg.m_nSteps = kDefaultSteps;
    dlg.m_nMode = quickFloat;
    const int result = dlg.DoModal();
    if (result == kManeuverMoreOptions) {
        FullManeuver(dlg.m_nSteps, dlg.m_nStepOfShow, dlg.m_bFlex, dlg.m_bReverse,
                     dlg.m_bClockwise, dlg.m_bSimple, dlg.m_nDegrees, dlg.m_nMode);
        return;
    }
    if (result != IDOK) return;

    // The one target step; the dialog keeps its two step fields in step with each other.
    const int target = dlg.m_nStepOfShow;
    if (target <= current) return cmd.Refuse(kTargetNotAfterCurrent);
    std::vector<std::vector<CPerson*>> carried;
    DistinctPeople everyone;
    for (CFormation* f : selected) {
        carried.push_back(ChooseSlotPeople(*f, 0, 0, 0, *this));
        everyone.Append(carried.back());
    }
    if (AnyPlaceAt(everyone.People(), {target}) && !cmd.AskYesNo(kAssignedQuestion)) return;

    cmd.BeginChange(kProgress);
    doc.SetCurrentStep(target);
    MarchSettings march;
    march.pivot = dlg.m_nMode == quickPivot;
    march.clockwise = dlg.m_bClockwise != 0;
    march.simple = dlg.m_bSimple != 0;
    march.followLead = dlg.m_nMode == quickFollow;
    march.reverse = dlg.m_bReverse != 0;
    march.flex = dlg.m_bFlex != 0;
    for (size_t i = 0; i < selected.size(); ++i) {
        CFormation* copy = selected[i]->Clone(&doc);  // added at the current step
        if (!copy) continue;
        copy->m_nStep = target;
        GivePlaces(carried[i], *copy);
        if (march.pivot) TurnBy(*copy, dlg.m_nDegrees, march.clockwise);
        copy->RecalcOutline();
        ApplyMarchSettings(*copy, march);
    }
    UpdateStepStatus();
    cmd.Finish(hintAll);
    RefreshTimeLine();
    OnUpdate(this, hintFormationSelection, nullptr);
    doc.m_selection.clear();
}

// ---------------------------------------------------------------------------------------------
// The full Maneuver

namespace {

// The full dialog's choices as the maneuver uses them.
struct FullChoices {
    explicit FullChoices(const CManeuverDlg& d) : dlg(d) {
        march.pivot = d.m_bPivot != 0;
        march.clockwise = d.m_bClockwise != 0;
        march.simple = d.m_bSimple != 0;
        march.followLead = d.m_bFollowLead != 0;
        march.reverse = d.m_bReverse != 0;
        march.xy = d.m_bXY != 0;
        march.yx = d.m_bYX != 0;
        march.flex = d.m_bFlex != 0;
        march.arcChange = d.m_bArcChange != 0;
        march.startClockwise = d.m_bStartClockwise != 0;
        march.endClockwise = d.m_bEndClockwise != 0;
        march.skew = d.m_bSkew != 0;
        march.skewAmount = ParseDouble(d.m_strSkewAmount);
        const double inches = ParseDouble(d.m_strMoveInches);
        moveBy = inches > 0.01 ? TruncToInt(2.0 * inches) : 0;
    }
    bool Split() const { return dlg.m_nFormations > 1; }
    bool Merge() const { return dlg.m_bMerge != 0; }
    bool AnyExpand() const {
        return dlg.m_bExpandUp || dlg.m_bExpandDown || dlg.m_bExpandLeft || dlg.m_bExpandRight;
    }

    const CManeuverDlg& dlg;
    MarchSettings march;
    int moveBy;  // units; 0: no move
};

// The split or the chosen people of each selected formation.
SourcePlan PlanSource(CFormation* f, const FullChoices& c, const CKoView& view) {
    SourcePlan plan{f, {}};
    const int n = c.dlg.m_nFormations;
    if (n < 1) return plan;
    if (n == 1) {
        plan.parts.push_back(ChooseSlotPeople(*f, c.dlg.m_nChoosePeople, c.dlg.m_nChooseEvery,
                                              c.dlg.m_nChooseFrom, view));
        return plan;
    }
    const int block = f->m_nPeople / n;
    for (int k = 0; k < n; ++k) {
        if (c.dlg.m_bSplitInterleave)
            plan.parts.push_back(ChooseSlotPeople(*f, 3, n, k, view));
        else
            plan.parts.push_back(ChooseSlotPeople(*f, 4, block, block * k, view));
    }
    return plan;
}

// Each chosen direction is a move of its own: Up, Down, Left, Right.
void MoveByDirections(CFormation& target, const FullChoices& c, IFieldView* view) {
    if (c.moveBy == 0) return;
    const int d = c.moveBy;
    const struct {
        BOOL on;
        int dx, dy;
    } moves[] = {{c.dlg.m_bMoveUp, 0, -d},
                 {c.dlg.m_bMoveDown, 0, d},
                 {c.dlg.m_bMoveLeft, -d, 0},
                 {c.dlg.m_bMoveRight, d, 0}};
    for (const auto& m : moves) {
        if (!m.on) continue;
        CRect moved = target.m_rcPosition;
        moved.OffsetRect(m.dx, m.dy);
        target.MoveTo(TRUE, moved, TRUE, view, FALSE);
    }
}

// Grows the position by the factor or by the inches given, on the chosen sides (half on each
// when both sides of an axis are chosen), then one move.
void Expand(CFormation& target, const FullChoices& c, IFieldView* view) {
    if (!c.AnyExpand()) return;
    const CManeuverDlg& d = c.dlg;
    const double factor = ParseDouble(d.m_strExpandFactor);
    const CRect r = target.m_rcPosition;
    const double w = std::abs(static_cast<double>(r.right) - r.left);
    const double h = std::abs(static_cast<double>(r.bottom) - r.top);
    double dh, dv;
    if (factor == 0.0) {
        dh = 2.0 * ParseDouble(d.m_strExpandHorz);
        dv = 2.0 * ParseDouble(d.m_strExpandVert);
    } else {
        dh = w * factor - w;
        dv = h * factor - h;
    }
    if (d.m_bExpandUp && d.m_bExpandDown) dv /= 2.0;
    if (d.m_bExpandLeft && d.m_bExpandRight) dh /= 2.0;
    const int v = TruncToInt(dv);
    const int hz = TruncToInt(dh);
    CRect grown = r;
    auto add = [](int& edge, int by) { edge = SaturateToInt(static_cast<long long>(edge) + by); };
    if (r.top < r.bottom) {
        if (d.m_bExpandUp) add(grown.top, -v);
        if (d.m_bExpandDown) add(grown.bottom, v);
    } else {
        if (d.m_bExpandDown) add(grown.top, v);
        if (d.m_bExpandUp) add(grown.bottom, -v);
    }
    if (r.left < r.right) {
        if (d.m_bExpandLeft) add(grown.left, -hz);
        if (d.m_bExpandRight) add(grown.right, hz);
    } else {
        if (d.m_bExpandRight) add(grown.left, hz);
        if (d.m_bExpandLeft) add(grown.right, -hz);
    }
    target.MoveTo(TRUE, grown, TRUE, view, FALSE);
    target.RecalcOutline();
}

// X-Y turns a Line that is taller than wide into a horizontal line from its bottom end, Y-X
// one that is wider than tall into a vertical line from its left end, the same length.
void TurnLine(CFormation& target, const FullChoices& c, IFieldView* view) {
    if (target.m_nKind != kindLine) return;
    const int w = std::abs(target.m_rcPosition.Width());
    const int h = std::abs(target.m_rcPosition.Height());
    const bool xy = c.march.xy && h > w;
    const bool yx = !c.march.xy && c.march.yx && w > h;
    if (!xy && !yx) return;
    target.CornerPivot(view);
    const CPoint p1 = target.TransformPoint(target.m_rcPosition.TopLeft());
    const CPoint p2 = target.TransformPoint(target.m_rcPosition.BottomRight());
    target.m_dRotation = 0.0;
    target.m_dSkew = 0.0;
    const CRect turned = xy ? CRect(p1.x, p2.y, SaturateToInt(static_cast<long long>(p1.x) + h), p2.y)
                            : CRect(p2.x, p1.y, p2.x, SaturateToInt(static_cast<long long>(p1.y) + w));
    target.MoveTo(TRUE, turned, FALSE, view, FALSE);
    target.RecalcOutline();
    target.CornerPivot(view);
}

void SetWaits(CFormation& target, const CManeuverDlg& d) {
    for (int i = 0; i < target.m_nPeople; ++i) {
        CPlace* place = target.m_places[i];
        if (!place) continue;
        place->m_nWaitBefore = StaggeredWait(d.m_nWaitBeforeFirst, d.m_nWaitBeforeStep, i);
        place->m_nWaitAfter = StaggeredWait(d.m_nWaitAfterFirst, d.m_nWaitAfterStep, i);
    }
}

}  // namespace

void CKoView::FullManeuver(int steps, int stepOfShow, BOOL flex, BOOL reverse, BOOL clockwise,
                           BOOL simple, int degrees, int quickMode) {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, kCaption);
    const std::vector<CFormation*> selected = cmd.SelectedFormations();
    if (selected.empty()) return;
    const int selectedCount = static_cast<int>(selected.size());

    // Whatever happens after the dialog, the selection is repainted and emptied at the end.
    auto endCommand = [&] {
        doc.UpdateAllViews(nullptr, hintAll, nullptr);
        RefreshTimeLine();
        OnUpdate(this, hintFormationSelection, nullptr);
        doc.m_selection.clear();
    };

    const int current = doc.m_nCurrentStep;
    CManeuverDlg dlg;
    dlg.SetContext(ManeuverContextFor(*this, selected));
    dlg.m_nSteps = steps;
    dlg.m_nStepOfShow = stepOfShow;
    dlg.m_bFlex = flex;
    dlg.m_bReverse = reverse;
    dlg.m_bClockwise = clockwise;
    dlg.m_bSimple = simple;
    dlg.m_nDegrees = degrees;
    dlg.m_bPivot = quickMode == quickPivot;
    dlg.m_bFloat = quickMode == quickFloat;
    dlg.m_bFollowLead = quickMode == quickFollow;
    dlg.m_nCurrentStep = current;
    dlg.m_nCopyEvery = 1;
    dlg.m_nFormations = 1;
    dlg.m_bSplitInterleave = FALSE;
    dlg.m_nChoosePeople = chooseAll;
    dlg.m_nChooseEvery = 0;
    dlg.m_nChooseFrom = 0;
    dlg.m_strMoveInches = "0.0";
    if (dlg.DoModal() != IDOK) return endCommand();

    const FullChoices c(dlg);
    const int target = dlg.m_nStepOfShow;
    if (target <= current) {
        cmd.Refuse(kTargetNotAfterCurrent);
        return endCommand();
    }
    const int increment = dlg.m_bMultipleCopies ? dlg.m_nCopyEvery : target - current;
    const std::vector<int> copySteps = CopySteps(current, target, increment);
    // The last copy may stand past the target by up to the increment.
    if (!copySteps.empty() && copySteps.back() > kLastMovableStep) {
        cmd.Refuse(kStepLimitText);
        return endCommand();
    }
    std::vector<SourcePlan> plans;
    DistinctPeople everyone;
    for (CFormation* f : selected) {
        plans.push_back(PlanSource(f, c, *this));
        for (const auto& part : plans.back().parts) everyone.Append(part);
    }
    // A merge puts everyone on one formation.
    if (c.Merge() && !PeopleFit(0, static_cast<long long>(everyone.People().size()))) {
        cmd.Refuse(kFormationFullText);
        return endCommand();
    }
    // Every copy replaces places at its own step: ask about all of them.
    if (AnyPlaceAt(everyone.People(), copySteps) && !cmd.AskYesNo(kAssignedQuestion)) return;

    cmd.BeginChange(kProgress);
    std::vector<CFormation*> merged;  // the merged formation of each set of copies
    for (int step : copySteps) {
        doc.SetCurrentStep(step);
        // The merged formation of this set; it follows the formation a change of shape makes.
        CFormation* mergedHere = nullptr;
        for (const SourcePlan& plan : plans) {
            const int n = static_cast<int>(plan.parts.size());
            for (int k = 0; k < n; ++k) {
                CFormation* t = c.Merge() && mergedHere ? mergedHere : plan.source->Clone(&doc);
                if (!t) continue;
                if (c.Merge() && !mergedHere) mergedHere = t;
                t->m_nStep = step;

                GivePlaces(plan.parts[k], *t);
                if (c.Split() || c.Merge()) FitToItsPeople(*t, this);
                if (c.Split() || c.Merge()) {
                    t->Unrotate(this);
                    CenterOnPreviousPositions(*t, this);
                }
                MoveByDirections(*t, c, this);
                if (c.march.pivot) TurnBy(*t, dlg.m_nDegrees, c.march.clockwise);
                if (dlg.m_bChangeShape && dlg.m_nShape != t->m_nKind) {
                    const int kind = dlg.m_nShape >= 0 && dlg.m_nShape <= kindFlag ? dlg.m_nShape
                                                                                  : kindRectangle;
                    CFormation* made = t->ConvertToKind(kind, &doc, TRUE, 0, 0.0);
                    if (!made) continue;
                    if (made != t) {
                        doc.RemoveFormation(t);
                        if (mergedHere == t) mergedHere = made;
                        t = made;
                    }
                }
                t->RecalcOutline();
                ApplyMarchSettings(*t, c.march);
                Expand(*t, c, this);
                TurnLine(*t, c, this);
                SetWaits(*t, dlg);
            }
        }
        if (mergedHere) merged.push_back(mergedHere);
        doc.InvalidateAllPositions();
        doc.ParkPeople(this);
        UpdateStepStatus();
    }
    if (c.Merge() && dlg.m_bInterleave)
        for (CFormation* m : merged) m->InterleavePeople(selectedCount);
    cmd.Finish(hintAll);
    endCommand();
}

// ---------------------------------------------------------------------------------------------
// People > Maneuver

void CKoView::SortSelectedPeople(int divideMode) {
    if (m_pDocument) m_pDocument->ParkPeople(this);
    auto key = [divideMode](const CPerson* p) {
        switch (divideMode) {
        case divideByX: return p->m_ptPos.x;
        case divideByY: return p->m_ptPos.y;
        case divideById: return p->m_nIdNumber;
        case divideBySection:
            return p->m_nGroup >= 0 && p->m_nGroup < kPersonGroupCount ? p->m_nGroup : -1;
        default: return 0;
        }
    };
    std::stable_sort(m_peopleSelection.begin(), m_peopleSelection.end(),
                     [&](const CPerson* a, const CPerson* b) { return key(a) < key(b); });
}

void CKoView::OnManeuverPeople() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, kPeopleCaption);
    const int current = doc.m_nCurrentStep;
    if (m_peopleSelection.empty() || doc.m_formations.empty() ||
        std::any_of(m_peopleSelection.begin(), m_peopleSelection.end(),
                    [&](const CPerson* p) { return !p->GetPlace(current); }))
        return cmd.Refuse(kRefusePeopleOnFormations);

    auto endCommand = [&] {
        OnUpdate(this, hintFormationSelection, nullptr);
        doc.m_selection.clear();
        doc.UpdateAllViews(nullptr, hintAll, nullptr);
    };

    CManeuverPeopleDlg dlg;
    dlg.SetContext(ManeuverContextFor(*this, CommandFormations()));
    dlg.m_nStepOfShow = current + kDefaultSteps;
    dlg.m_nSteps = kDefaultSteps;
    dlg.m_nShape = kindRectangle;
    dlg.m_nDivide = divideByX;
    dlg.m_nFormations = 1;
    dlg.m_nPeoplePerFormation = static_cast<int>(m_peopleSelection.size());
    dlg.m_bFlex = FALSE;
    if (dlg.DoModal() != IDOK) return endCommand();

    const int target = dlg.m_nStepOfShow;
    if (target <= current) {
        cmd.Refuse(kTargetNotAfterCurrent);
        return endCommand();
    }
    if (!PeopleFit(0, std::min<long long>(std::max(0, dlg.m_nPeoplePerFormation),
                                          static_cast<long long>(m_peopleSelection.size())))) {
        cmd.Refuse(kFormationFullText);
        return endCommand();
    }
    if (AnyPlaceAt(m_peopleSelection, {target}) &&
        !cmd.AskYesNo(kPeopleAssignedQuestion, kPeopleQuestionCaption))
        return;

    cmd.BeginChange(kProgress);
    SortSelectedPeople(dlg.m_nDivide);
    doc.SetCurrentStep(target);
    const int kind = dlg.m_nShape >= 0 && dlg.m_nShape <= kindFlag ? dlg.m_nShape : kindRectangle;
    const int perFormation = std::max(0, dlg.m_nPeoplePerFormation);
    for (int k = 0; k < dlg.m_nFormations; ++k) {
        CFormation* templ = doc.m_formations.front().get();
        CFormation* f = nullptr;
        if (kind == templ->m_nKind) {
            f = templ->Clone(&doc);
        } else {
            // Made without the document, then added at the current step like a clone.
            CFormation* made = templ->ConvertToKind(kind, nullptr, FALSE, 0, 0.0);
            if (made && made != templ) {
                doc.AddFormation(made);
                f = made;
            }
        }
        if (!f) continue;
        f->m_nStep = target;
        f->RecalcOutline();
        for (int i = 0; i <= k; ++i) f->OffsetPaste(TRUE, TRUE, this, FALSE);
        const size_t take = std::min<size_t>(perFormation, m_peopleSelection.size());
        const std::vector<CPerson*> people(m_peopleSelection.begin(),
                                           m_peopleSelection.begin() + take);
        m_peopleSelection.erase(m_peopleSelection.begin(), m_peopleSelection.begin() + take);
        for (CPerson* person : people)
            if (CPlace* place = person->AddPlace(nullptr, f, FALSE)) place->m_bFlex = dlg.m_bFlex;
        FitToItsPeople(*f, this);
        f->RecalcOutline();
        CenterOnPreviousPositions(*f, this);
    }
    cmd.Finish(hintAll);
    endCommand();
}

}  // namespace ko
