// The toolbar icons, drawn by code on a 16 by 16 grid (and at twice the size for dense
// screens).
#pragma once

#include <QIcon>

namespace ko {

// The icon of a toolbar command; a null icon for a command without one.
QIcon CommandIcon(int id);
// The program's icon (the window and About box): platform/qt/app_icon.h, the one the
// installer puts into the desktop's icon theme.
QIcon ProgramIcon();

}  // namespace ko
