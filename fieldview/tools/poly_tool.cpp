#include <algorithm>
#include <cstdlib>

#include "fieldview/koview.h"
#include "fieldview/tools/tools.h"
#include "model/document.h"

namespace ko {

namespace {
// With the button held, a vertex is added where the mouse has gone further than this
// (|dx| + |dy|, field units) in one move.
constexpr long long kFreehandStep = 80;
// A finished outline shorter than this is no polygon: the double click was a click.
constexpr double kMinOutline = 120.0;

int VertexCountOf(const CFormation* f) {
    return std::clamp(f->m_nPoints, 0, static_cast<int>(f->m_points.size()));
}
}  // namespace

int CPolyTool::FormationKind() const {
    switch (m_kind) {
    case toolCurve: return kindCurve;
    case toolClosedPolygon: return kindClosedPolygon;
    default: return kindPolygon;
    }
}

void CPolyTool::Forget(const CFormation* formation, const CKoDoc* doc) {
    if (!m_pPoly) return;
    if ((!formation && !doc) || m_pPoly == formation || (doc && m_pPoly->m_pDocument == doc)) {
        m_pPoly = nullptr;
        m_bLassoDrawn = false;
    }
}

void CPolyTool::OnLButtonDown(CKoView* view, unsigned flags, CPoint point) {
    CKoDoc* doc = view->GetDocument();
    if (!doc) return;
    CEditTool::OnLButtonDown(view, flags, point);
    CPoint pt = view->ClientToDoc(point);
    if (doc->m_bSnapOnSizeAndDraw) pt += SnapOffset(pt.x, pt.y, view);
    if (m_pPoly && m_pPoly->m_pDocument != doc) m_pPoly = nullptr;  // left in another show
    if (!m_pPoly) {
        auto* poly = new CDrawPoly(CRect(pt, pt));
        poly->m_nKind = FormationKind();
        m_bLassoDrawn = doc->m_bLassoMode != 0;
        if (m_bLassoDrawn) {
            // A lasso is a way of selecting that leaves the show as it is: no undo snapshot, and
            // what adding it changes is put back when it goes.
            m_bModifiedBeforeLasso = doc->IsModified();
            m_nLastStepBeforeLasso = doc->m_nLastStep;
        } else {
            doc->SaveUndo();
        }
        doc->AddFormation(poly);
        view->SelectFormation(poly, false);
        poly->AddPoint(pt, view);
        m_pPoly = poly;
    }
    s_activeFormation = m_pPoly;
    // The rubber vertex that follows the mouse until the next click.
    const CPoint rubber(pt.x + 1, pt.y);
    m_pPoly->AddPoint(rubber, view);
    s_selectMode = selResize;
    s_dragHandle = m_pPoly->GetHandleCount();
    s_lastDocPoint = rubber;
}

void CPolyTool::OnMouseMove(CKoView* view, unsigned flags, CPoint point) {
    AutoScroll(view, point);
    IViewWindow* window = view->GetWindow();
    if (window) window->SetCursor(kCursorCross);
    if (m_pPoly && (flags & MK_LBUTTON)) {
        const CPoint pt = view->ClientToDoc(point);
        if (std::llabs(static_cast<long long>(pt.x) - s_lastDocPoint.x) +
                std::llabs(static_cast<long long>(pt.y) - s_lastDocPoint.y) >
            kFreehandStep) {
            m_pPoly->AddPoint(pt, view);
            s_dragHandle = m_pPoly->GetHandleCount();
            s_lastDocPoint = pt;
            s_lastPoint = point;
            return;
        }
    }
    FindTool(toolFormationSelect)->OnMouseMove(view, flags, point);
    if (window) window->SetCursor(kCursorCross);
}

void CPolyTool::OnLButtonUp(CKoView*, unsigned, CPoint) {
    // Each click adds a vertex; the polygon stays under construction, and the mouse with it.
}

void CPolyTool::OnLButtonDblClk(CKoView* view, unsigned flags, CPoint point) {
    CKoDoc* doc = view->GetDocument();
    if (view->GetWindow()) view->GetWindow()->ReleaseCapture();
    if (!doc) return;
    CFormation* finished = nullptr;
    if (CFormation* poly = m_pPoly) {
        const int n = VertexCountOf(poly);
        if (n > 2) {
            const CPoint last = poly->m_points[n - 1], before = poly->m_points[n - 2];
            if (last == before || (last.y == before.y && last.x == before.x + 1)) {
                // The rubber vertex of the double click's own press.
                poly->m_nPoints = n - 1;
                poly->RecalcBounds(view);
                view->InvalObj(poly);
            }
        }
        poly->RemoveNearDuplicateVertices();
        if (poly->RecalcOutline() < kMinOutline) {
            m_pPoly = nullptr;
            if (doc->m_bLassoMode)
                doc->RemoveDrawingAid(poly);
            else
                doc->RemoveFormation(poly);
            CEditTool* selectTool = FindTool(toolFormationSelect);
            selectTool->OnLButtonDown(view, flags, point);
            selectTool->OnLButtonUp(view, flags, point);
        } else {
            finished = poly;
        }
    }
    m_pPoly = nullptr;
    g_currentTool = toolFormationSelect;
    if (doc->m_bLassoMode) {
        // Only a lasso that was drawn selects; a discarded one leaves the show alone.
        if (finished) view->SelectPeopleInLasso(finished, flags);
        EndLasso(doc);
    }
    RearmShapeTool(view);
    s_activeFormation = nullptr;
}

void CPolyTool::OnCancel() {
    g_currentTool = toolFormationSelect;
    CFormation* poly = m_pPoly;
    m_pPoly = nullptr;
    if (!poly) return;
    if (s_activeFormation == poly) s_activeFormation = nullptr;
    s_selectMode = selNone;
    CKoDoc* doc = poly->m_pDocument;
    if (doc && doc->m_bLassoMode) {
        // A lasso is a way of selecting, never a formation of the show.
        doc->RemoveDrawingAid(poly);
        EndLasso(doc);
    }
}

void CPolyTool::EndLasso(CKoDoc* doc) {
    doc->m_bLassoMode = 0;
    if (!m_bLassoDrawn) return;
    m_bLassoDrawn = false;
    doc->m_nLastStep = m_nLastStepBeforeLasso;
    doc->SetModifiedFlag(m_bModifiedBeforeLasso);
}

}  // namespace ko
