// Placeholder bodies of the formation operations whose behaviour belongs to the geometry,
// editing and drawing code (outline and bounds, handles, moving, mirroring, hit tests, drawing,
// properties). Each is replaced by its real implementation; remove the body here when you add it.
#include <algorithm>
#include <cmath>

#include "model/document.h"
#include "model/formation.h"
#include "model/person.h"
#include "platform/base/numbers.h"

namespace ko {

// Editing.
void CFormation::InsertVertex(int handle, IFieldView*, int x, int y) {
    // The handle number becomes an insert index, clamped to 0..m_nPoints, so handle 9 inserts at
    // 1, just after the point that CDrawPoly::GetHandle returns for handle 9.
    int index = std::clamp(handle - 8, 0, m_nPoints);
    CPoint p(x, y);
    // An (0, 0) position between two existing points means the midpoint of its neighbours,
    // truncated toward zero: with a=(0,0) and b=(11,4) the new point is (5,2).
    if (x == 0 && y == 0 && index > 0 && index < m_nPoints) {
        const CPoint a = m_points[index - 1], b = m_points[index];
        p = {a.x + (b.x - a.x) / 2, a.y + (b.y - a.y) / 2};
    }
    // When the buffer is full, it grows by 10 slots so the insert below always has a spare slot to
    // fill.
    if (m_nPoints >= m_nAllocPoints) {
        m_nAllocPoints = m_nPoints + 10;
        m_points.resize(m_nAllocPoints);
    }
    m_points.insert(m_points.begin() + index, p);
    // This shrinks the vector back to m_nAllocPoints entries. The insert pushed one slot past that
    // count, and the slot dropped lay at or beyond m_nPoints.
    m_points.resize(m_nAllocPoints);
    ++m_nPoints;
}

void CFormation::Invalidate() {
    // A formation with no document has nothing to redraw.
    if (m_pDocument) m_pDocument->InvalidateObject(this);
}

int CFormation::GetHandleCount() const { return 8; }
CPoint CFormation::GetHandle(int) const { return m_rcPosition.TopLeft(); }
int CFormation::GetHandleCursor(int) const { return kHandleCursorId; }
void CFormation::SetLineColor(COLORREF color) { m_logpen.lopnColor = color; }
void CFormation::SetFillColor(COLORREF color) { m_logbrush.lbColor = color; }
void CFormation::MoveTo(BOOL, const CRect& newRect, BOOL, IFieldView*, BOOL) {
    m_rcPosition = newRect;
}
void CFormation::Mirror(IFieldView*, int, int, int) {}
void CFormation::MoveHandleTo(BOOL, int, int, int, IFieldView*) {}
BOOL CFormation::OnEditProperties(IFieldView*) { return FALSE; }

int CDrawRect::GetHandleCount() const { return m_nKind == kindLine ? 2 : 8; }
CPoint CDrawRect::GetHandle(int handle) const { return CFormation::GetHandle(handle); }
void CDrawRect::MoveHandleTo(BOOL keepSquare, int handle, int x, int y, IFieldView* view) {
    CFormation::MoveHandleTo(keepSquare, handle, x, y, view);
}

// Handle m_nPoints + 8 reaches the last point, because point i answers to handle i + 9.
int CDrawPoly::GetHandleCount() const { return m_nPoints + 8; }
CPoint CDrawPoly::GetHandle(int handle) const {
    // Handles below 9, or past the last point, fall back to the base formation's handle.
    if (handle >= 9 && handle - 9 < m_nPoints) return m_points[handle - 9];
    return CFormation::GetHandle(handle);
}
void CDrawPoly::MoveTo(BOOL clamp, const CRect& newRect, BOOL movePivot, IFieldView* view,
                       BOOL force) {
    CFormation::MoveTo(clamp, newRect, movePivot, view, force);
}
void CDrawPoly::Mirror(IFieldView* view, int mode, int x, int y) {
    CFormation::Mirror(view, mode, x, y);
}
void CDrawPoly::MoveHandleTo(BOOL keepSquare, int handle, int x, int y, IFieldView* view) {
    CFormation::MoveHandleTo(keepSquare, handle, x, y, view);
}

// People's properties dialog.
BOOL CPerson::OnEditProperties(IFieldView*) { return FALSE; }

}  // namespace ko
