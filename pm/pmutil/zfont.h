// ZFont: the description of a font the installer draws with; the window layer makes the real
// font from it.
#pragma once

#include "pm/pmutil/zstring.h"

struct ZFont {
    ZString face;  // empty: the system's default face
    int pixelHeight = 0;
    int weight = 400;  // 400 normal, 700 bold
    bool italic = false;
    bool fixedPitch = false;

    // The two fonts made at program start: "Courier" of height 12, normal weight, fixed pitch;
    // and a bold one of height 15 without a face name.
    static ZFont Courier12() { return ZFont{"Courier", 12, 400, false, true}; }
    static ZFont Bold15() { return ZFont{"", 15, 700, false, false}; }
};
