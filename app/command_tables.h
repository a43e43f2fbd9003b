// The program's command vocabulary as data: the menus, the accelerator table, the commands'
// prompts and tooltips and the toolbar layouts.
#pragma once

#include <vector>

#include "platform/qt/accelerators.h"
#include "platform/qt/ui_tables.h"

namespace ko {

// Menu 2: no show open.
const MenuSpec& MainFrameMenu();
// Menu 3: a show open (every kind of view).
const MenuSpec& ShowMenu();
// Accelerator table 2.
const AcceleratorTable& ShowAccelerators();
// Every command's "prompt\ntooltip".
const std::vector<CommandText>& CommandTexts();

// The toolbar layouts.
const ToolbarSpec& MainToolbarFull();
const ToolbarSpec& MainToolbarShort();
const ToolbarSpec& DrawingToolbar();
const ToolbarSpec& PointerToolbar();
const ToolbarSpec& AnimationToolbar();
const ToolbarSpec& ZoomToolbar();

}  // namespace ko
