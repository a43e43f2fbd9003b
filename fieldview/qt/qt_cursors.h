// The mouse cursors of the field view: the system's shapes for the arrow, the cross and the
// hourglass, and the program's own cursors drawn here.
#pragma once

#include <QCursor>

#include "platform/base/cursors.h"

namespace ko {

QCursor CursorFor(CursorId id);

}  // namespace ko
