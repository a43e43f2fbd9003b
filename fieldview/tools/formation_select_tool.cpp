/*
 * Handles formation selection. A press chooses, in order of priority, between resizing by a
 * handle, moving the formations under the pointer, or starting a rubber band, and stores the
 * choice in the shared s_selectMode. Mouse moves then drag or reshape, and the release finishes
 * the chosen action: widening a too-narrow arc, cleaning vertices, selecting within the band, or
 * snapping moved formations to the grid. A double click adds or deletes a vertex of a polygon or
 * curve, or opens the properties of a single selected formation. Undo is saved once at the press,
 * before anything changes.
 */
#include <cmath>

#include "fieldview/koview.h"
#include "fieldview/tools/tools.h"
#include "model/document.h"
#include "model/geometry.h"

namespace ko {

namespace {

// Only these kinds carry vertices, whose handle numbers lie above 8.
bool IsVertexShape(const CFormation* f) {
    return f->m_nKind == kindPolygon || f->m_nKind == kindClosedPolygon ||
           f->m_nKind == kindCurve;
}

// Clamped so that a negative count, or one larger than the stored points, cannot index past the
// vector.
int VertexCountOf(const CFormation* f) {
    return std::clamp(f->m_nPoints, 0, static_cast<int>(f->m_points.size()));
}

// An Arc narrower than this (in degrees) opens up by as much when its handle is let go.
constexpr double kMinArcDegrees = 10.0;

}  // namespace

void CFormationSelectTool::OnLButtonDown(CKoView* view, unsigned flags, CPoint point) {
    CKoDoc* doc = view->GetDocument();
    if (!doc) return;
    const CPoint pt = view->ClientToDoc(point);
    s_selectMode = selNone;
    int handle = 0;
    CFormation* f = doc->HitTestHandle(pt, &handle, view);
    s_dragHandle = handle;
    // A handle of 0 means no handle was hit, even when a formation comes back.
    if (f && handle != 0) {
        s_activeFormation = f;
        s_selectMode = selResize;
        doc->SaveUndo();
    }
    if (s_selectMode == selNone) {
        if (CFormation* hit = doc->HitTestFormation(pt.x, pt.y, nullptr)) {
            s_selectMode = selMove;
            doc->SaveUndo();
            // A press on an already-selected formation leaves the selection as it is, so the whole
            // selection moves together.
            if (!view->IsSelectedFormation(hit)) view->SelectFormation(hit, (flags & MK_SHIFT) != 0);
            // The copies stay where they are while the originals move.
            if (flags & MK_CONTROL) view->CloneSelection();
        }
    }
    if (s_selectMode == selNone) {
        // Without Shift, a press on empty field clears the selection before the band starts.
        if (!(flags & MK_SHIFT)) view->SelectFormation(nullptr, false);
        BeginRubberBand(view, point);
    }
    // This is the base for the first move's delta in DragSelection.
    s_lastDocPoint = pt;
    // Called last so that s_downPoint, the band's fixed corner, is set here; BeginRubberBand sets
    // only s_lastPoint.
    CEditTool::OnLButtonDown(view, flags, point);
}

void CFormationSelectTool::DragSelection(CKoView* view, unsigned flags, CPoint point) {
    CKoDoc* doc = view->GetDocument();
    AutoScroll(view, point);
    CPoint pt = view->ClientToDoc(point);
    // The delta is taken from the previous move, not from the press: moves to x 110 and then 115
    // after a press at 100 shift by 10 and then by 5.
    const CPoint d = pt - s_lastDocPoint;
    const std::vector<CFormation*> selected = view->SelectedFormationsOnStep();
    if (s_selectMode == selMove) {
        for (CFormation* f : selected) {
            CRect r = f->m_rcPosition;
            r.OffsetRect(d);
            f->MoveTo(TRUE, r, TRUE, view, FALSE);
            s_activeFormation = f;
        }
    } else if (s_dragHandle != 0 && s_activeFormation &&
               (!selected.empty() || s_activeFormation == LassoBeingDrawn(doc))) {
        // Snapped once: snapping again would add the grid's offset again.
        if (doc->m_bSnapOnSizeAndDraw) pt += SnapOffset(pt.x, pt.y, view);
        const CPoint p = s_activeFormation->UntransformPoint(pt);
        s_activeFormation->MoveHandleTo((flags & MK_SHIFT) ? TRUE : FALSE, s_dragHandle, p.x, p.y,
                                        view);
    }
    // Stored after snapping, so during a resize the next delta starts from the snapped point.
    s_lastDocPoint = pt;
    s_lastPoint = point;
}

void CFormationSelectTool::OnMouseMove(CKoView* view, unsigned flags, CPoint point) {
    IViewWindow* window = view->GetWindow();
    CKoDoc* doc = view->GetDocument();
    if (!window || !doc) return;
    if (window->HasCapture()) {
        if (s_selectMode == selRubberBand) {
            TrackRubberBand(view, point);
            return;
        }
        DragSelection(view, flags, point);
        // The cursor shows the handle only while resizing with this tool current; every other drag
        // shows the arrow.
        if (s_selectMode == selResize && g_currentTool == toolFormationSelect && s_activeFormation)
            window->SetCursor(s_activeFormation->GetHandleCursor(s_dragHandle));
        else
            window->SetCursor(kCursorArrow);
        return;
    }
    if (g_currentTool != toolFormationSelect) return;
    int handle = 0;
    CFormation* f = s_selectMode == selResize
                        ? nullptr
                        : doc->HitTestHandle(view->ClientToDoc(point), &handle, view);
    window->SetCursor(f && handle ? f->GetHandleCursor(handle) : kCursorArrow);
}

void CFormationSelectTool::OnLButtonUp(CKoView* view, unsigned flags, CPoint point) {
    CKoDoc* doc = view->GetDocument();
    IViewWindow* window = view->GetWindow();
    if (doc && window && window->HasCapture()) {
        const std::vector<CFormation*> selected = view->SelectedFormationsOnStep();
        if (s_selectMode == selResize) {
            // Example: a start of 0 and an end of 6 degrees differ by 6, under 10, so the start
            // moves to 10 degrees, and the outline and people are rebuilt.
            if (CFormation* a = s_activeFormation; a && a->m_nKind == kindArc &&
                std::fabs(RadToDeg(a->m_dArcEnd) - RadToDeg(a->m_dArcStart)) < kMinArcDegrees) {
                // Normalised, so that an arc near the full turn keeps the right samples.
                a->m_dArcStart = NormalizeAngle(a->m_dArcStart + DegToRad(kMinArcDegrees));
                a->RecalcOutline();
                a->PlacePeople(TRUE);
                view->InvalObj(a);
            }
            // Only the first selected formation is cleaned and rescaled.
            if (!selected.empty()) {
                CFormation* first = selected.front();
                if (IsVertexShape(first)) first->RemoveNearDuplicateVertices();
                view->RescaleFormation(first);
            }
        } else if (s_selectMode == selRubberBand) {
            EndRubberBand(view);
            // The band is rebuilt from the press and release points in window pixels and is not
            // normalised here.
            view->SelectFormationsWithinRect(CRect(s_downPoint, point), true);
        } else if (s_selectMode == selMove && s_activeFormation && doc->m_bFormationSnapOnMove) {
            for (CFormation* f : selected) {
                const CRect& r = f->m_rcPosition;
                // The smaller corner is snapped, so the top-left lands on the grid however the
                // rectangle is stored; the same offset then moves the whole rectangle.
                const CPoint corner(std::min(r.left, r.right), std::min(r.top, r.bottom));
                CRect moved = r;
                moved.OffsetRect(SnapOffset(corner.x, corner.y, view));
                f->MoveTo(TRUE, moved, TRUE, view, FALSE);
                f->ResetPeople();
                f->PlacePeople(TRUE);
            }
        }
        // Only a move or a resize notifies the views, since a rubber band changes only the
        // selection.
        if (s_selectMode == selMove || s_selectMode == selResize)
            doc->UpdateAllViews(view, hintAll, nullptr);
    }
    // Cleared before the base handler, which releases capture and, on a click without movement,
    // may switch the tool.
    s_selectMode = selNone;
    s_activeFormation = nullptr;
    CEditTool::OnLButtonUp(view, flags, point);
}

void CFormationSelectTool::DoubleClick(CKoView* view, unsigned flags, CPoint point) {
    CKoDoc* doc = view->GetDocument();
    if (!doc) return;
    const CPoint pt = view->ClientToDoc(point);
    if (flags & MK_SHIFT) {
        if (CFormation* f = doc->HitTestFormation(pt.x, pt.y, nullptr)) view->DeselectFormation(f);
    } else if (const std::vector<CFormation*> selected = view->SelectedFormationsOnStep();
               !selected.empty()) {
        int segment = -1;
        CFormation* f = doc->HitTestFormation(pt.x, pt.y, &segment);
        int handle = 0;
        // Falls back to a handle hit, so a vertex lying off the body still counts.
        if (!f) f = doc->HitTestHandle(pt, &handle, view);
        if (f && IsVertexShape(f)) {
            const int vertex = f->HitTest(pt, view, TRUE);
            view->m_pPopupTarget = f;
            // Double-clicking a vertex deletes it; anywhere else on the shape, a point is
            // inserted.
            if (vertex > 8) {
                view->m_nPopupHandle = vertex;
                view->OnPopupDeletePoint();
            } else {
                // A curve finds its own segment; other shapes use the segment reported by the hit
                // test, which stays -1 when only a handle was hit.
                int at = f->m_nKind == kindCurve ? f->FindSegmentNear(pt) : segment;
                // The closing segment of a closed polygon inserts at the end.
                if (f->m_nKind != kindCurve && at == 0) at = VertexCountOf(f);
                // Vertices are addressed as handle numbers, index plus 9, so at = 3 gives handle
                // 12; a non-positive index inserts nothing.
                if (at > 0) view->AddPointAt(at + 9, pt.x, pt.y);
            }
        } else if (f && selected.size() == 1) {
            CFormation* only = selected.front();
            // A true result from the properties edit removes the formation from the show.
            if (only->OnEditProperties(view)) doc->RemoveFormation(only);
        }
    }
    s_activeFormation = nullptr;
}

void CFormationSelectTool::OnLButtonDblClk(CKoView* view, unsigned flags, CPoint point) {
    DoubleClick(view, flags, point);
}

}  // namespace ko
