#include <algorithm>
#include <cstdlib>
#include <memory>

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

CPolyTool::~CPolyTool() = default;

namespace {

// Every field view of the lasso's show repaints where it was drawn.
void RepaintWhereDrawn(CKoDoc* doc, CFormation* lasso) {
    if (doc)
        for (IFieldView* view : doc->FieldViews()) view->InvalObj(lasso);
}

}  // namespace

CFormation* LassoBeingDrawn(const CKoDoc* doc) {
    auto* tool = dynamic_cast<CPolyTool*>(CEditTool::FindTool(toolPolygon));
    return tool && doc && tool->LassoDocument() == doc ? tool->Lasso() : nullptr;
}

CKoDoc* CPolyTool::DocumentOfPolygon() const {
    if (!m_pPoly) return nullptr;
    return m_pPoly == m_lasso.get() ? m_pLassoDocument : m_pPoly->m_pDocument;
}

void CPolyTool::Forget(const CFormation* formation, const CKoDoc* doc) {
    // A lasso goes with its show (closed, undone, or left for another show). The show itself
    // may be going, so it is not asked to repaint.
    if (m_lasso && ((!formation && !doc) || (doc && m_pLassoDocument == doc))) {
        if (m_pPoly == m_lasso.get()) m_pPoly = nullptr;
        m_lasso.reset();
    }
    if (!m_pPoly) return;
    if ((!formation && !doc) || m_pPoly == formation || (doc && DocumentOfPolygon() == doc))
        m_pPoly = nullptr;
}

bool CPolyTool::LeavePolygon() {
    CFormation* poly = m_pPoly;
    if (!poly || poly == m_lasso.get()) return false;
    m_pPoly = nullptr;
    // The drag of its last click ends here, as after Esc: nothing follows the mouse any more.
    if (s_activeFormation == poly) s_activeFormation = nullptr;
    s_selectMode = selNone;
    return true;
}

bool CPolyTool::LeavePolygons(int goingOn) {
    bool left = false;
    for (int kind : {toolPolygon, toolCurve, toolClosedPolygon})
        if (kind != goingOn)
            if (auto* tool = dynamic_cast<CPolyTool*>(FindTool(kind))) left |= tool->LeavePolygon();
    return left;
}

bool CPolyTool::DropLasso() {
    if (!m_lasso) return false;
    const std::unique_ptr<CFormation> lasso = std::move(m_lasso);
    if (m_pPoly == lasso.get()) m_pPoly = nullptr;
    if (s_activeFormation == lasso.get()) {
        s_activeFormation = nullptr;
        s_selectMode = selNone;
    }
    if (CKoDoc* doc = m_pLassoDocument) {
        doc->m_bLassoMode = 0;
        RepaintWhereDrawn(doc, lasso.get());
    }
    return true;
}

void CPolyTool::OnLButtonDown(CKoView* view, unsigned flags, CPoint point) {
    CKoDoc* doc = view->GetDocument();
    if (!doc) return;
    CEditTool::OnLButtonDown(view, flags, point);
    CPoint pt = view->ClientToDoc(point);
    if (doc->m_bSnapOnSizeAndDraw) pt += SnapOffset(pt.x, pt.y, view);
    // A polygon left in another show stays there as drawn; a lasso there goes.
    if (m_pPoly && DocumentOfPolygon() != doc) Forget(nullptr, DocumentOfPolygon());
    if (!m_pPoly) {
        auto poly = std::make_unique<CDrawPoly>(CRect(pt, pt));
        poly->m_nKind = FormationKind();
        if (doc->m_bLassoMode) {
            // A lasso is a way of selecting people: it stays out of the show (no undo snapshot,
            // no number, nothing stored or counted changes) and is drawn as the selection is.
            poly->m_nStep = doc->m_nCurrentStep;
            poly->m_dInterval = doc->m_dDefaultInterval;
            poly->m_logpen.lopnColor = doc->m_crSelected;
            m_pLassoDocument = doc;
            view->SelectFormation(nullptr, false);
            m_lasso = std::move(poly);
            m_pPoly = m_lasso.get();
        } else {
            doc->SaveUndo();
            m_pPoly = poly.get();
            doc->AddFormation(poly.release());
            view->SelectFormation(m_pPoly, false);
        }
        m_pPoly->AddPoint(pt, view);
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
    // The lasso ends here, whatever it selects: it is deleted on return.
    const std::unique_ptr<CFormation> lasso = std::move(m_lasso);
    const bool lassoMode = lasso || doc->m_bLassoMode;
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
            if (poly != lasso.get()) doc->RemoveFormation(poly);
            CEditTool* selectTool = FindTool(toolFormationSelect);
            selectTool->OnLButtonDown(view, flags, point);
            selectTool->OnLButtonUp(view, flags, point);
        } else {
            finished = poly;
        }
    }
    m_pPoly = nullptr;
    g_currentTool = toolFormationSelect;
    if (lassoMode) {
        // Only a lasso that was drawn selects; a discarded one leaves the show alone.
        if (lasso && finished == lasso.get()) view->SelectPeopleInLasso(lasso.get(), flags);
        doc->m_bLassoMode = 0;
    }
    if (lasso) RepaintWhereDrawn(doc, lasso.get());
    RearmShapeTool(view);
    s_activeFormation = nullptr;
}

void CPolyTool::OnCancel() {
    g_currentTool = toolFormationSelect;
    if (CFormation* poly = m_pPoly) {
        if (s_activeFormation == poly) s_activeFormation = nullptr;
        s_selectMode = selNone;
    }
    // A polygon stays as drawn so far; a lasso is a way of selecting, never a formation.
    m_pPoly = nullptr;
    DropLasso();
}

}  // namespace ko
