// The small record types and enumerations the show file and the model share: integer widths of
// the stored values, pen and brush blocks, and the model's enumerations.
#pragma once

#include <cstdint>

#include "platform/base/color.h"
#include "platform/base/dc.h"
#include "platform/base/geometry.h"

namespace ko {

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using BOOL = int;

// Some C headers define these as macros; the values are the same.
#ifndef TRUE
constexpr BOOL TRUE = 1;
#endif
#ifndef FALSE
constexpr BOOL FALSE = 0;
#endif

// Pen styles (PS_SOLID .. PS_INSIDEFRAME) and brush styles (BS_SOLID filled with the colour,
// BS_HOLLOW not filled) come from the drawing context.

struct LOGPEN {
    DWORD lopnStyle = PS_SOLID;
    CPoint lopnWidth;  // x is the width; y is kept for the round trip
    COLORREF lopnColor = 0;
    bool operator==(const LOGPEN&) const = default;
};

struct LOGBRUSH {
    DWORD lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    LONG lbHatch = 0;
    bool operator==(const LOGBRUSH&) const = default;
};

// The shape of a formation, and the marker shape of a person.
enum FormationKind {
    kindRectangle = 0,
    kindEllipse = 1,
    kindLine = 2,
    kindPolygon = 3,
    kindCurve = 4,
    kindClosedPolygon = 5,
    kindArc = 6,
    kindSquare = 7,
    kindCircle = 8,
    kindCross = 9,
    kindFlag = 10,
};

enum PersonGroup {
    groupBaton = 0,
    groupBrass = 1,
    groupDrums = 2,
    groupFlags = 3,
    groupHonorGuard = 4,
    groupHorns = 5,
    groupRifles = 6,
    groupWoodwinds = 7,
};
constexpr int kPersonGroupCount = 8;

// A stored group outside 0..7 is kept as it is but counts as Horns wherever a group is used.
constexpr int EffectiveGroup(int group) {
    return group >= 0 && group < kPersonGroupCount ? group : groupHorns;
}

enum MarchMode {
    modeFloat = 0,
    modeFollowLeader = 1,
    modePivot = 2,
    modeXY = 3,
    modeYX = 4,
    modeArcExpand = 5,
    modeSkew = 6,
};

// How Mirror turns a formation: about the vertical line through x ("Horizontal"), about the
// horizontal line through y ("Vertical"), or both.
enum MirrorMode {
    mirrorHorizontal = 0,
    mirrorVertical = 1,
    mirrorBoth = 2,
};

// No position, and a cached value not yet computed.
constexpr int kNoPosition = -999;
constexpr CPoint kNoPoint{kNoPosition, kNoPosition};

// A step range that runs through the end of the show.
constexpr int kThroughEnd = 50000;

}  // namespace ko
