/*
 * Sets the two bars of a pixel-scrolled view from its total size and the viewport's current size,
 * with the same arithmetic as SetScrollExtent.
 */
#include "platform/qt/scroll_ranges.h"

#include <algorithm>
#include <tuple>

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace ko {

void SetScrollRanges(QAbstractScrollArea& area, CSize total) {
    const QSize page = area.viewport()->size();
    for (auto [bar, extent, visible] :
         {std::tuple{area.horizontalScrollBar(), total.cx, page.width()},
          std::tuple{area.verticalScrollBar(), total.cy, page.height()}}) {
        // The viewport's size is read at the time of the call, so after a resize the range holds
        // until this runs again.
        bar->setRange(0, std::max(0, extent - visible));
        bar->setPageStep(std::max(1, extent / 10));
        bar->setSingleStep(std::max(1, extent / 100));
    }
}

}  // namespace ko
