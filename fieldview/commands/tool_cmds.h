// The commands that choose the field view's mouse tool, and the popup-menu items that do the
// same, as one table: each command's handler and its update handler's enabled and checked state.
#pragma once

#include <vector>

namespace ko {

class CKoView;

struct ToolCommandState {
    bool enabled = true;
    bool checked = false;
};

// Every command id the table answers (the tool commands, their popup items, and the popup's
// vertex Add and Delete).
const std::vector<int>& ToolCommandIds();
// The popup item's id as its tool command (930 as 32770 ...); other ids stay.
int ToolCommandFor(int id);
// Runs the command in the view; false for an id the table does not answer.
bool RunToolCommand(CKoView& view, int id);
ToolCommandState UpdateToolCommand(const CKoView& view, int id);

}  // namespace ko
