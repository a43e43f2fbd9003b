// The rules the three maneuver dialogs share: the linked step fields (steps from here and step
// of show = current step + steps from here) and the "Leaves / Factors" text of splitting a
// number of people into formations.
#pragma once

#include <string>

#include "dialogs/engine/dialog_template.h"

namespace ko::dlg {

// Steps from here left the focus: with `floor` a value below 1 becomes 1; then step of show
// follows.
void StepsLeftFocus(int& steps, int& stepOfShow, int current, bool floor);
// Step of show left the focus: with `floor` a value not after the current step becomes the step
// after it; then steps from here follows.
void StepOfShowLeftFocus(int& steps, int& stepOfShow, int current, bool floor);

// "Leaves: %d    Factors: " and, for a total of 3 or more, every divisor d of the total with
// 2 <= d < total as "%d ", ascending. `count` at least 1.
std::string LeavesAndFactorsText(int total, int count);

// The ids the step rows of the three dialogs share; each dialog class derives from this, so its
// own names (CManeuverDlg::kIdPlus) are these.
struct ManeuverStepRowIds {
    enum : int { kIdStepOfShow = 112, kIdPlus = 107, kIdMinus = 113, kIdPlus8 = 110, kIdMinus8 = 111 };
};

// The step rows, in the box `group`: "Steps from here:" (edit `stepsId`) with its "+", "-", "+ 8"
// and "- 8" buttons ("-" only above 1, "- 8" only above 8; the dialog moves step of show along
// in OnStepButton), then "Step of show:".
void AddStepRows(DialogTemplate& t, int group, int stepsId);

}  // namespace ko::dlg
