// Any bytes as a show file, and when it loads, every member's position on its first steps: each
// is on the field or none, step sizes can be asked for, and the positions are the same with
// Save Steps To Memory on and off and computed in the opposite order.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/document.h"

namespace {

constexpr int kMaxSteps = 64;
constexpr size_t kMaxPeople = 64;

std::vector<ko::CPoint> Positions(ko::CKoDoc& doc, bool saveSteps, bool backward) {
    doc.m_bSaveStepsToMemory = saveSteps;
    doc.InvalidateAllPositions();
    const int steps = std::min(doc.m_nLastStep + 2, kMaxSteps);
    const size_t people = std::min(doc.m_people.size(), kMaxPeople);
    std::vector<ko::CPoint> out(static_cast<size_t>(steps) * people);
    for (int i = 0; i < steps; ++i) {
        const int s = backward ? steps - 1 - i : i;
        for (size_t p = 0; p < people; ++p) {
            ko::CPerson& person = *doc.m_people[backward ? people - 1 - p : p];
            ko::CPoint at;
            person.GetPosition(at, s);
            const bool none = at.x == ko::kNoPosition && at.y == ko::kNoPosition;
            if (!none && (at.x < 0 || at.x > 8640 || at.y < 0 || at.y > 8640)) std::abort();
            person.GetStepSize(s);
            out[static_cast<size_t>(s) * people + (backward ? people - 1 - p : p)] = at;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ko::CKoDoc doc;
    try {
        doc.LoadShow(std::vector<uint8_t>(data, data + size));
    } catch (const ko::CArchiveException&) {
        return 0;
    }
    if (Positions(doc, true, false) != Positions(doc, false, true)) std::abort();
    return 0;
}
