// What a show file can hold. The file stores these values in 16 bits (WORD-coded, loaded
// zero-extended), so a larger one would save a show that opens as another show, or not at all:
// the commands keep them within these limits, and a save checks them before it writes.
#pragma once

#include <algorithm>

namespace ko {

// The largest value a WORD-coded member keeps through a save and a reopen.
constexpr int kLastWordValue = 65535;

// Members on one formation: the file gives a formation's member count, and each place its
// slot, in 16 bits.
constexpr int kMaxFormationPeople = kLastWordValue;
// Formations in a show: the file numbers them 1, 2, ... and each place names its formation by
// that number.
constexpr int kMaxFormations = kLastWordValue;
// Vertices of a polygon or curve, and the room kept for them.
constexpr int kMaxVertices = kLastWordValue;
// A member's ID.
constexpr int kLastPersonId = kLastWordValue;
// No command moves a formation past this step (steps are stored in 16 bits, and 50000 means
// "through the last step" to range operations).
constexpr int kLastMovableStep = 30000;

inline constexpr const char* kStepLimitText =
    "This would move formations past step 30000, the last step a show can have.";

// The refusal of a command that would put more members on a formation than it can hold.
inline constexpr const char* kFormationFullText =
    "This would put more than 65535 people on one formation, the most a formation can hold.";
// The refusal of a command that would number new members past the highest ID.
inline constexpr const char* kNewIdLimitText =
    "This would number the new people past 65535, the highest ID a show can have.";

// How many more members a formation that holds `held` can take.
constexpr int RoomForPeople(int held) { return kMaxFormationPeople - std::max(held, 0); }

// Whether a formation that holds `held` members can take `joining` more.
constexpr bool PeopleFit(int held, long long joining) {
    return joining <= RoomForPeople(held);
}

}  // namespace ko
