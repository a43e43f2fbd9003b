// The program's command vocabulary as data: the menus, the accelerator table, the commands'
// prompts and tooltips and the toolbar layouts.
#pragma once

#include <vector>

#include "platform/base/accelerators.h"
#include "platform/base/ui_tables.h"

namespace ko {

// Menu 2: no show open.
const MenuSpec& MainFrameMenu();
// Menu 3: a show open (every kind of view).
const MenuSpec& ShowMenu();
// Accelerator table 2.
const AcceleratorTable& ShowAccelerators();
// Every command's "prompt\ntooltip".
const std::vector<CommandText>& CommandTexts();

// The commands that a menu, a key or a toolbar sends but no target answers yet: they show grey
// and do nothing. The one list of them; a command leaves it when its handler is registered
// (the command-table test holds both sides to it).
const std::vector<int>& CommandsNotBuiltYet();

// The toolbar layouts.
const ToolbarSpec& MainToolbarFull();
const ToolbarSpec& MainToolbarShort();
const ToolbarSpec& DrawingToolbar();
const ToolbarSpec& PointerToolbar();
const ToolbarSpec& AnimationToolbar();
const ToolbarSpec& ZoomToolbar();

}  // namespace ko
