// The show fuzzing entries: arbitrary bytes read as people and formation records, as a show
// file, and as a show whose positions are computed, each with what must hold of the result.
// Shared by the fuzzers and the corpus replay test.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ko::fuzz {

// Each gives null when the input was handled soundly; otherwise what went wrong.

// A formation list followed by a people list: loads or fails with an archive cause, and what
// loaded stores again.
const char* CheckRecordsInput(const uint8_t* data, size_t size);

// A show file: the read fails with the archive's error or gives a show that saves and reads
// again. A loaded show may settle once (a stored current step past the last step is pulled back
// only after the people were placed), so the second and third saves must agree byte for byte.
const char* CheckShowLoadInput(const uint8_t* data, size_t size);

// A show file, and when it loads, every member's position on its first steps: each member's
// step instructions are in ascending count, each position is on the field or none, step sizes
// can be asked for, and the positions are the same with Save Steps To Memory on and off,
// computed step by step, member by member and backward.
const char* CheckPositionsInput(const uint8_t* data, size_t size);

}  // namespace ko::fuzz
