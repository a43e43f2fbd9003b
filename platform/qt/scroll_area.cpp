/*
 * Drives a QAbstractScrollArea's two bars directly. Their range and steps come from the logical
 * size, the position is read and moved through the bars, and repaints go to the viewport.
 */
#include "platform/qt/scroll_area.h"

#include <algorithm>
#include <tuple>

#include <QScrollBar>

namespace ko {

void SetScrollExtent(QAbstractScrollArea& area, CSize total) {
    const QSize page = area.viewport()->size();
    for (auto [bar, extent, visible] :
         {std::tuple{area.horizontalScrollBar(), total.cx, page.width()},
          std::tuple{area.verticalScrollBar(), total.cy, page.height()}}) {
        // Example: 2000 pixels across in a 500-pixel viewport gives the range 0..1500, a page of
        // 200 and a line of 20. Content smaller than the viewport gives 0..0.
        bar->setRange(0, std::max(0, extent - visible));
        bar->setPageStep(std::max(1, extent / 10));
        bar->setSingleStep(std::max(1, extent / 100));
    }
}

CPoint ScrollPosition(const QAbstractScrollArea& area) {
    return {area.horizontalScrollBar()->value(), area.verticalScrollBar()->value()};
}

bool ScrollAreaBy(QAbstractScrollArea& area, CSize amount) {
    const CPoint before = ScrollPosition(area);
    // setValue clamps to the bar's range, so the comparison below tells whether either bar
    // actually moved.
    area.horizontalScrollBar()->setValue(before.x + amount.cx);
    area.verticalScrollBar()->setValue(before.y + amount.cy);
    return ScrollPosition(area) != before;
}

void InvalidateViewport(QAbstractScrollArea& area, const CRect* rect) {
    if (!rect) {
        area.viewport()->update();
        return;
    }
    // Normalized first, so a rectangle given with its corners swapped still yields a positive
    // width and height.
    const CRect r = rect->Normalized();
    area.viewport()->update(QRect(r.left, r.top, r.Width(), r.Height()));
}

}  // namespace ko
