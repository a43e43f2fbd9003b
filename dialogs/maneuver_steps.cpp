/*
 * Implements the linked step-field rules, the step rows with their buttons, and the Leaves/Factors
 * text. Sums and differences are computed in long long and clamped to int.
 */
#include "dialogs/maneuver_steps.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "platform/base/numbers.h"

namespace ko::dlg {

namespace {
// Clamps to the int range; for example, current INT_MAX plus 1 step stays INT_MAX instead of
// wrapping.
int Saturate(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
}  // namespace

void StepsLeftFocus(int& steps, int& stepOfShow, int current, bool floor) {
    if (floor && steps < 1) steps = 1;
    stepOfShow = Saturate(static_cast<long long>(current) + steps);
}

void StepOfShowLeftFocus(int& steps, int& stepOfShow, int current, bool floor) {
    // With floor set, current 20 and step of show 18 become step of show 21, which gives steps 1.
    if (floor && stepOfShow <= current) stepOfShow = Saturate(static_cast<long long>(current) + 1);
    steps = Saturate(static_cast<long long>(stepOfShow) - current);
}

void AddStepRows(DialogTemplate& t, int group, int stepsId) {
    using R = ManeuverStepRowIds;
    const ControlDef rows[] = {
        {stepsId, Ctl::Edit, "Steps from &here:", group, 0, 6},
        {R::kIdPlus, Ctl::Push, "+", group, kSameRow},
        {R::kIdMinus, Ctl::Push, "-", group, kSameRow},
        {R::kIdPlus8, Ctl::Push, "+ 8", group, kSameRow},
        {R::kIdMinus8, Ctl::Push, "- 8", group, kSameRow},
        {R::kIdStepOfShow, Ctl::Edit, "Step of &show:", group, 0, 6},
    };
    t.controls.insert(t.controls.end(), std::begin(rows), std::end(rows));
    // IfAbove makes "-" act only above 1 and "- 8" only above 8; "+" and "+ 8" have no limit.
    t.stepButtons = {{R::kIdPlus, stepsId, 1, StepRule::NoLimit},
                     {R::kIdMinus, stepsId, -1, StepRule::IfAbove},
                     {R::kIdPlus8, stepsId, 8, StepRule::NoLimit},
                     {R::kIdMinus8, stepsId, -8, StepRule::IfAbove}};
}

std::string LeavesAndFactorsText(int total, int count) {
    // Leaves is the remainder of total over count, with count raised to at least 1 so zero cannot
    // divide; for example, total 12 and count 5 give "Leaves: 2    Factors: 2 3 4 6 ".
    std::string text = "Leaves: " + IntToStr(total % std::max(1, count)) + "    Factors: ";
    if (total >= 3)
        for (int d = 2; d < total; ++d)
            if (total % d == 0) text += IntToStr(d) + " ";
    return text;
}

}  // namespace ko::dlg
