// The scroll bars of a view that scrolls in pixels, as the platform set them.
#pragma once

#include "platform/base/geometry.h"

class QAbstractScrollArea;

namespace ko {

// The area's bars for a view `total` pixels large: a page is a tenth of the whole, a line a
// tenth of a page.
void SetScrollRanges(QAbstractScrollArea& area, CSize total);

}  // namespace ko
