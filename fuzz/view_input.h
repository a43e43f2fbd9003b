// The field view's fuzzing entries: arbitrary bytes as a show file that the view then draws,
// hit-tests and projects in 3-D, and as formations copied and pasted through the clipboards.
// Shared by the fuzzers and the corpus replay test.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ko::fuzz {

// Each gives null when the input was handled soundly; otherwise what went wrong.

// A show file; when it loads, the view draws it flat and in 3-D on its first steps, moves the
// mouse over a grid of points (the position readout and the hit tests), hit-tests the same grid
// for formations, handles and members, and projects and repaints every member and formation.
const char* CheckViewInput(const uint8_t* data, size_t size);

// A show file; when it loads, its formations of the current step are copied and pasted twice,
// and the whole show copied and pasted after its last step, with and without merging people:
// the show then still saves and reads again.
const char* CheckClipboardInput(const uint8_t* data, size_t size);

}  // namespace ko::fuzz
