/*
 * Skews a selected formation by vertical drags, sharing the grab, handle and hover code with the
 * rotate tool. Button-down grabs through GrabForTransform without pivots. Each move converts the
 * last and current points into the formation's own frame and adds the vertical change, divided by
 * the horizontal distance from the left edge, to m_dSkew. Release rescales the formation and
 * clears the drag state.
 */
#include <cmath>
#include <cstdlib>

#include "fieldview/koview.h"
#include "fieldview/tools/tools.h"
#include "model/document.h"

namespace ko {

void CSkewTool::OnLButtonDown(CKoView* view, unsigned flags, CPoint point) {
    if (!view->GetDocument()) return;
    // No rubber band: empty ground only empties the selection.
    if (GrabForTransform(view, flags, view->ClientToDoc(point), selSkew, false) &&
        !(flags & MK_SHIFT))
        view->SelectFormation(nullptr, false);
    CEditTool::OnLButtonDown(view, flags, point);
}

void CSkewTool::OnMouseMove(CKoView* view, unsigned flags, CPoint point) {
    CKoDoc* doc = view->GetDocument();
    IViewWindow* window = view->GetWindow();
    if (!doc || !window) return;
    AutoScroll(view, point);
    const CPoint pt = view->ClientToDoc(point);
    CFormation* f = s_activeFormation;
    if (!window->HasCapture() || s_selectMode == selNone || !f) {
        HoverCursor(view, pt, kCursorSkew);
        return;
    }
    if (s_selectMode == selSkew) {
        window->SetCursor(kCursorSkew);
        const CPoint a = f->UntransformPoint(s_lastDocPoint);
        const CPoint b = f->UntransformPoint(pt);
        view->InvalObj(f);
        const long long dy = static_cast<long long>(b.y) - a.y;
        // The horizontal distance from the formation's left edge to the current point, in its
        // untransformed frame.
        const long long w = std::llabs(static_cast<long long>(f->m_rcPosition.left) - b.x);
        // At the left edge itself no skew step exists: the skew is left as it is.
        if (w != 0 && std::llabs(dy) <= 2 * w) {
            f->m_dSkew += static_cast<double>(dy) / static_cast<double>(w);
            f->PlacePeople(TRUE);
            view->InvalObj(f);
            doc->SetModifiedFlag();
        }
    } else if (s_selectMode == selResize) {
        DragHandle(view, flags, pt);
    }
    s_lastDocPoint = pt;
    s_lastPoint = point;
}

void CSkewTool::OnLButtonUp(CKoView* view, unsigned, CPoint) {
    IViewWindow* window = view->GetWindow();
    // Any release with an active formation rescales it, whatever the mode; capture and state are
    // then cleared.
    if (s_activeFormation) view->RescaleFormation(s_activeFormation);
    if (window) window->ReleaseCapture();
    s_selectMode = selNone;
    s_activeFormation = nullptr;
}

void CSkewTool::OnLButtonDblClk(CKoView* view, unsigned flags, CPoint point) {
    DeselectOrEditProperties(view, flags, point);
}

}  // namespace ko
