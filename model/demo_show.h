// A demonstration show built with the model: a band in the middle of the field on formations of
// every kind over a series of pictures, marching into each with a different march mode (Float
// with Flex, Skew, Float with waits and step instructions, Y-X, Arc Expand, Follow Leader around
// a circle, Pivot, X-Y), sized for the band so that neighbours stand two steps apart or more,
// nobody's markers meet, and each transition lasts as many steps as its marching needs for no
// step over 28 inches. A band larger than the installer's largest stands on pictures of that
// band's size, its members closer and its markers smaller alike, so that it keeps to the field.
// Used for the demo show files, tests and benchmarks.
#pragma once

#include <vector>

#include "model/document.h"

namespace ko {

// The bands of the installer's six demo shows, the first to the sixth.
inline constexpr int kInstallerDemoBands[6] = {8, 12, 16, 24, 32, 48};

struct DemoShowOptions {
    int people = 24;
    // Pictures follow each other every `spacing` steps on average (each transition as long as
    // its marching needs) until `steps` is reached.
    int steps = 192;
    int spacing = 16;
};

// A new poly formation of the kind with the vertices (room for 10 more), its rectangle their
// bounds; not yet in any show.
CFormation* NewPolyFormation(int kind, std::vector<CPoint> vertices);

// Adds count members to the show's people, numbered on from the last, named "Member n", in the
// groups in turn.
void AddBandMembers(CKoDoc& doc, int count);

// The steps of each transition of the rounds of pictures for a band of `people`: together
// `spacing` steps a picture, each as long as its marching needs for no step over 28 inches.
// The first round starts from the opening line; each later one goes from the last picture over
// the closed shapes again (the circle to the box).
struct DemoRounds {
    std::vector<int> first;
    std::vector<int> later;
};
DemoRounds DemoTransitionSteps(int people, int spacing);

// Builds the show into an empty document (formations, people, places and settings); positions
// are left to be computed.
void BuildDemoShow(CKoDoc& doc, const DemoShowOptions& options);

}  // namespace ko
