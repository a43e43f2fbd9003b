// The program's resource numbers, and its command ids.
#pragma once

#include "platform/base/command_ids.h"

namespace ko {

// ---- Resources
constexpr int IDR_MAINFRAME = 2;      // menu 2, main toolbar bitmap 2
constexpr int IDR_SHOWTYPE = 3;       // menu 3, the document string, accelerator table 2
constexpr int IDB_SHORT_TOOLBAR = 131;
constexpr int IDB_DRAWING_TOOLBAR = 154;
constexpr int IDB_POINTER_TOOLBAR = 155;
constexpr int IDB_ANIMATION_TOOLBAR = 156;
constexpr int IDB_ZOOM_TOOLBAR = 157;
constexpr int ID_STATUS_BAR = 103;    // the status bar's child id

}  // namespace ko
