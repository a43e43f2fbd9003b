// The program's look: the Fusion style with a light grey palette, and dialogs (and message
// boxes) on the grey RGB(192, 192, 192) with black text.
#pragma once

namespace ko {

void ApplyProgramLook();

}  // namespace ko
