// What the scrolling views share on Qt: the platform's scroll steps, scrolling by an amount and
// repainting a part of the window.
#pragma once

#include <QAbstractScrollArea>

#include "platform/base/geometry.h"

namespace ko {

// The scrolled area's size; a page is a tenth of it and a line a tenth of a page, as the
// platform's scroll views had them.
void SetScrollExtent(QAbstractScrollArea& area, CSize total);
// Scrolls by the amount within the range; true when the position changed.
bool ScrollAreaBy(QAbstractScrollArea& area, CSize amount);
// The scroll position (the logical point at the window's top-left).
CPoint ScrollPosition(const QAbstractScrollArea& area);
// Marks the rectangle of the viewport (null: all of it) for repainting.
void InvalidateViewport(QAbstractScrollArea& area, const CRect* rect);

}  // namespace ko
