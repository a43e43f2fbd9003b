// Helpers of the people-order rules (the rules themselves are CFormation members).
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace ko {

// The smallest of the four.
double Min4(double a, double b, double c, double d);

// A new order of a formation's slots: order[k] is the old slot of whoever stands in slot k, and
// moved[i] tells whether old slot i's person was taken off and put back in front of another
// (it gets a new place). The people not moved keep their relative order.
struct SlotOrder {
    explicit SlotOrder(size_t n);
    // Puts the person at position b in front of the one at position a.
    void PutBefore(size_t b, size_t a);

    std::vector<int> order;
    std::vector<char> moved;
};

// What bubble passes over neighbour pairs leave, with the key of each old slot (none: no key):
// whenever key(i) > key(i + 1) the person in slot i + 1 is put before the one in slot i, and
// passes repeat until one makes no move; a pair where either key is missing ends the sort
// there. The result is that of the passes, computed without making them.
SlotOrder BubbleSortOrder(const std::vector<std::optional<double>>& keys);

}  // namespace ko
