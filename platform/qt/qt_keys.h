// Qt's key events as the program's keys (platform/base/accelerators.h).
#pragma once

#include "platform/base/accelerators.h"

class QKeyEvent;

namespace ko {

// The program's virtual key of a Qt key; kKeyNone for keys the program has no number for.
int FromQtKey(int qtKey);

// A key press as the accelerator table sees it: keypad Enter is Enter, Backtab is Tab, and a
// shifted digit symbol of the standard keyboard comes back as its digit.
AccelKeyPress TranslateKeyEvent(const QKeyEvent& event);

}  // namespace ko
