// What the whole-show commands share (fieldview/commands/check_cmds.cpp, show_cmds.cpp,
// show_clipboard_cmds.cpp): the search for members whose markers meet, the limits of a show
// (model/show_limits.h), and how a re-made place takes over the march of the place it copies.
#pragma once

#include <vector>

#include "model/show_limits.h"
#include "platform/base/geometry.h"

namespace ko {

class CPlace;

// Member IDs are stored in 16 bits: a higher one would come back from the file as another
// (kLastPersonId).
constexpr const char* kIdLimitText =
    "This would number pasted people past 65535, the highest ID a show can have.";
constexpr const char* kAlreadyAssigned =
    "Unable to perform this operation.  People are already assigned on those steps.";

// The march into `to` becomes the one into `from`: march mode, waits, Follow Leader Reverse,
// anchor and the three turn directions (flex and simple stay as `to` has them). With
// `reverseTurn` the gate turn's direction is the other one.
void CopyPlacedMarch(const CPlace& from, CPlace& to, bool reverseTurn);

// Finds, among member markers in list order, the first one that meets another: marker A meets
// marker B when A, as it stands, and B, normalised, share a non-empty intersection (markers that
// only touch do not meet). The answer is the one a walk over every pair in list order gives,
// found through a grid of cells about one marker wide, so that a band of a thousand is checked
// in about linear time. Keeps its buffers between calls.
class MarkerCollisionFinder {
public:
    // The index of the first marker that meets another, or -1.
    int FirstMeeting(const std::vector<CRect>& markers);

private:
    std::vector<CRect> m_normal;
    std::vector<char> m_hit;
    std::vector<int> m_small;  // markers in the grid
    std::vector<int> m_big;    // markers too large for it, checked against every other
    std::vector<long long> m_sizes;
    std::vector<int> m_cellStart;
    std::vector<int> m_cellItems;
};

}  // namespace ko
