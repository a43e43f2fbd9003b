// A demonstration show built with the model: a band on formations of every kind over a series
// of pictures, marching into each with a different march mode (Float with waits, Pivot, Follow
// Leader, a full gate turn, X-Y, Y-X, Arc Expand, Flex, Skew, Float with step instructions).
// Used for the demo show file, tests and benchmarks.
#pragma once

#include <vector>

#include "model/document.h"

namespace ko {

struct DemoShowOptions {
    int people = 24;
    // Pictures follow each other every `spacing` steps until `steps` is reached.
    int steps = 192;
    int spacing = 16;
};

// A new poly formation of the kind with the vertices (room for 10 more), its rectangle their
// bounds; not yet in any show.
CFormation* NewPolyFormation(int kind, std::vector<CPoint> vertices);

// Adds count members to the show's people, numbered on from the last, named "Member n", in the
// groups in turn.
void AddBandMembers(CKoDoc& doc, int count);

// Builds the show into an empty document (formations, people, places and settings); positions
// are left to be computed.
void BuildDemoShow(CKoDoc& doc, const DemoShowOptions& options);

}  // namespace ko
