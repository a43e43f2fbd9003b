// What the model's drawing code shares: the show settings a drawing reads (a show's defaults for
// an object outside any show), pens and brushes from the stored records, and point mapping.
#pragma once

#include "model/document.h"
#include "platform/base/dc.h"

namespace ko {

// The settings of the object's show, or the defaults of a new show when it has none.
const CKoDocShow& DrawSettings(const CKoDoc* doc);

inline PenSpec PenOf(const LOGPEN& pen) {
    return PenSpec{pen.lopnStyle, pen.lopnWidth.x, pen.lopnColor};
}
inline BrushSpec BrushOf(const LOGBRUSH& brush) {
    return BrushSpec{brush.lbStyle, brush.lbColor, brush.lbHatch};
}
inline PenSpec SolidPen(COLORREF color) { return PenSpec{PS_SOLID, 1, color}; }
inline BrushSpec SolidBrush(COLORREF color) { return BrushSpec{BS_SOLID, color, 0}; }

// A view that shows the field in 3-D.
inline bool Is3D(const IFieldView* view) { return view && view->Is3DMode(); }

// Through the perspective when the view is in 3-D.
inline CPoint Project(CPoint p, const IFieldView* view) {
    return Is3D(view) ? view->ProjectPoint(p) : p;
}

}  // namespace ko
