/*
 * Drives the rotate tool and the helpers it shares with the skew tool. On button-down,
 * GrabForTransform decides what the press grabs: a resize handle, a pivot, or a selected formation
 * to turn. It records that choice in CEditTool's static drag state (mode, handle, active
 * formation, last document point) after an undo snapshot. Moves then turn the formation by the
 * angle swept about its pivot, move the pivot marker, or drag the handle through DragHandle.
 * Release commits the pivot or rescales, then clears the drag state; while not dragging, only the
 * cursor changes, through HoverCursor.
 */
#include <cmath>

#include "fieldview/koview.h"
#include "fieldview/tools/tools.h"
#include "model/document.h"
#include "model/geometry.h"

namespace ko {

void DragHandle(CKoView* view, unsigned flags, CPoint docPoint) {
    CFormation* f = CEditTool::s_activeFormation;
    CKoDoc* doc = view->GetDocument();
    if (!f || !doc) return;
    if (view->GetWindow()) view->GetWindow()->SetCursor(f->GetHandleCursor(CEditTool::s_dragHandle));
    CPoint pt = docPoint;
    if (doc->m_bSnapOnSizeAndDraw) pt += CEditTool::SnapOffset(pt.x, pt.y, view);
    // The point is taken back into the formation's untransformed frame before the handle moves, so
    // a rotated or skewed formation resizes along its own axes.
    const CPoint p = f->UntransformPoint(pt);
    f->MoveHandleTo((flags & MK_SHIFT) ? TRUE : FALSE, CEditTool::s_dragHandle, p.x, p.y, view);
}

void HoverCursor(CKoView* view, CPoint docPoint, int idleCursor) {
    CKoDoc* doc = view->GetDocument();
    IViewWindow* window = view->GetWindow();
    if (!doc || !window) return;
    int handle = 0;
    CFormation* f = doc->HitTestHandle(docPoint, &handle, view);
    // A handle number of 0 means no handle was hit, so the idle cursor shows even when a formation
    // is returned.
    window->SetCursor(f && handle ? f->GetHandleCursor(handle) : static_cast<CursorId>(idleCursor));
}

bool GrabForTransform(CKoView* view, unsigned flags, CPoint pt, SelectMode onSelected,
                      bool withPivot) {
    // Precondition: the view has a document; both callers return early otherwise.
    CKoDoc* doc = view->GetDocument();
    using T = CEditTool;
    // Reset before any test, so a press that grabs nothing leaves no stale mode or formation
    // behind.
    T::s_lastDocPoint = pt;
    T::s_selectMode = selNone;
    T::s_activeFormation = nullptr;
    int handle = 0;
    CFormation* grabbed = nullptr;
    // Handles are tested before pivots and pivots before bodies, so a handle lying over another
    // formation wins.
    if (CFormation* f = doc->HitTestHandle(pt, &handle, view); f && handle) {
        T::s_selectMode = selResize;
        T::s_dragHandle = handle;
        grabbed = f;
    } else if (CFormation* near = withPivot ? doc->FindFormationNear(pt.x, pt.y, view) : nullptr) {
        T::s_selectMode = selMovePivot;
        grabbed = near;
    } else if (CFormation* hit = doc->HitTestFormation(pt.x, pt.y, nullptr)) {
        if (view->IsSelectedFormation(hit)) {
            T::s_selectMode = onSelected;
            grabbed = hit;
        } else {
            // An unselected formation is only selected: nothing is grabbed and no snapshot is
            // taken, so this press turns nothing.
            view->SelectFormation(hit, (flags & MK_SHIFT) != 0);
        }
    } else {
        return true;
    }
    if (grabbed) {
        T::s_activeFormation = grabbed;
        // One snapshot per grab, taken before any change, so a single undo reverts the whole drag.
        doc->SaveUndo();
    }
    return false;
}

void CRotateTool::OnLButtonDown(CKoView* view, unsigned flags, CPoint point) {
    if (!view->GetDocument()) return;
    if (GrabForTransform(view, flags, view->ClientToDoc(point), selRotate, true)) {
        if (!(flags & MK_SHIFT)) view->SelectFormation(nullptr, false);
        BeginRubberBand(view, point);
    }
    CEditTool::OnLButtonDown(view, flags, point);
}

void CRotateTool::OnMouseMove(CKoView* view, unsigned flags, CPoint point) {
    CKoDoc* doc = view->GetDocument();
    IViewWindow* window = view->GetWindow();
    if (!doc || !window) return;
    const bool dragging = window->HasCapture();
    // A band drag returns before AutoScroll and the transform code run.
    if (dragging && s_selectMode == selRubberBand) {
        TrackRubberBand(view, point);
        return;
    }
    AutoScroll(view, point);
    const CPoint pt = view->ClientToDoc(point);
    CFormation* f = s_activeFormation;
    if (!dragging || s_selectMode == selNone || !f) {
        // Hovering leaves the drag state alone.
        HoverCursor(view, pt, kCursorRotate);
        return;
    }
    if (s_selectMode == selMovePivot) {
        window->SetCursor(kCursorRotate);
        f->SetPivotMarker(pt.x, pt.y);
    } else if (s_selectMode == selRotate) {
        window->SetCursor(kCursorRotate);
        // Invalidated before and after the change, so both the old and new extents repaint.
        view->InvalObj(f);
        const CPoint pivot = f->m_ptPivot;
        // The rotation is incremental: the angle swept about the pivot between the last and
        // current points is added. With the pivot at (0,0), last (10,0) and now (0,10), atan2
        // gives 0 and π/2, so the rotation grows by π/2 before NormalizeAngle.
        const double now = std::atan2(double(pt.y) - pivot.y, double(pt.x) - pivot.x);
        const double last =
            std::atan2(double(s_lastDocPoint.y) - pivot.y, double(s_lastDocPoint.x) - pivot.x);
        f->m_dRotation = NormalizeAngle(f->m_dRotation + (now - last));
        f->PlacePeople(TRUE);
        view->InvalObj(f);
        doc->SetModifiedFlag();
    } else if (s_selectMode == selResize) {
        DragHandle(view, flags, pt);
    }
    s_lastDocPoint = pt;
    s_lastPoint = point;
}

void CRotateTool::OnLButtonUp(CKoView* view, unsigned, CPoint point) {
    CKoDoc* doc = view->GetDocument();
    IViewWindow* window = view->GetWindow();
    if (!doc || !window) return;
    if (window->HasCapture()) {
        if (s_selectMode == selRubberBand) {
            EndRubberBand(view);
            view->SelectFormationsWithinRect(CRect(s_downPoint, point), true);
        } else if (s_selectMode == selMovePivot && s_activeFormation) {
            const CPoint pt = view->ClientToDoc(point);
            s_activeFormation->SetPivot(view, pt.x, pt.y);
            doc->SetModifiedFlag();
        } else if (s_selectMode != selNone && s_activeFormation) {
            // Any other grab (rotate or resize) ends with the formation rescaled.
            view->RescaleFormation(s_activeFormation);
        }
    }
    // Capture and drag state are released even when no capture was held.
    window->ReleaseCapture();
    s_selectMode = selNone;
    s_activeFormation = nullptr;
}

void CRotateTool::OnLButtonDblClk(CKoView* view, unsigned flags, CPoint point) {
    CFormationSelectTool::DoubleClick(view, flags, point);
}

}  // namespace ko
