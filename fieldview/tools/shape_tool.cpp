/*
 * Draws line, rectangle, ellipse and arc formations by stretching a new shape from the press
 * point. Button-down adds the shape after an undo snapshot and sets the shared drag state to
 * resize handle 1, so the formation select tool's move and release handlers drag its far corner. A
 * release with little movement removes the shape and hands the click to selection. In point mode a
 * line is finished at once by a synthesized move and release a fixed length to the right.
 */
#include <cstdlib>

#include "fieldview/koview.h"
#include "fieldview/tools/tools.h"
#include "model/document.h"

namespace ko {

namespace {
// A point formation is a line this long to the right of the click.
constexpr int kPointLineLength = 96;
// Less movement than this (|dx| + |dy|, pixels) makes a drawing click a selection click.
constexpr int kMinShapeDrag = 20;
}  // namespace

// Any other tool kind draws a rectangle.
int CShapeTool::FormationKind() const {
    switch (m_kind) {
    case toolLine: return kindLine;
    case toolEllipse: return kindEllipse;
    case toolArc: return kindArc;
    default: return kindRectangle;
    }
}

void CShapeTool::OnLButtonDown(CKoView* view, unsigned flags, CPoint point) {
    CKoDoc* doc = view->GetDocument();
    if (!doc) return;
    CEditTool::OnLButtonDown(view, flags, point);
    CPoint pt = view->ClientToDoc(point);
    if (doc->m_bSnapOnSizeAndDraw) pt += SnapOffset(pt.x, pt.y, view);
    auto* shape = new CDrawRect(CRect(pt, pt));
    shape->m_nKind = FormationKind();
    const bool pointMode = m_kind == toolLine && doc->m_bPointMode;
    if (pointMode) {
        shape->m_bPoint = true;
        // While set, OnMouseMove and OnLButtonUp return at once; it is cleared just before the
        // synthesized move and release below.
        m_bPointPending = true;
    }
    doc->SaveUndo();
    doc->AddFormation(shape);
    shape->RecalcOutline();
    view->SelectFormation(shape, false);
    s_activeFormation = shape;
    s_selectMode = selResize;
    // Handle 1 is the one dragged; the shape starts empty, so it begins on the press point.
    s_dragHandle = 1;
    s_lastDocPoint = pt;
    if (pointMode) {
        // A press at document (500,300) ends the line at (596,300), which is converted to client
        // coordinates because the handlers take client points.
        const CPoint end = view->DocToClient(CPoint(pt.x + kPointLineLength, pt.y));
        m_bPointPending = false;
        OnMouseMove(view, flags, end);
        OnLButtonUp(view, flags, end);
    }
}

void CShapeTool::OnMouseMove(CKoView* view, unsigned flags, CPoint point) {
    if (m_bPointPending) return;
    FindTool(toolFormationSelect)->OnMouseMove(view, flags, point);
    if (view->GetWindow()) view->GetWindow()->SetCursor(kCursorCross);
}

void CShapeTool::OnLButtonUp(CKoView* view, unsigned flags, CPoint point) {
    if (m_bPointPending) return;
    CKoDoc* doc = view->GetDocument();
    if (!doc) return;
    CEditTool* selectTool = FindTool(toolFormationSelect);
    const long long moved = std::llabs(static_cast<long long>(point.x) - s_downPoint.x) +
                            std::llabs(static_cast<long long>(point.y) - s_downPoint.y);
    // Movement is counted in client pixels from s_downPoint: a release at (105,108) after a press
    // at (100,100) moved 13, under 20, so the shape is dropped. Point mode is excluded because its
    // line is made without dragging.
    if (!doc->m_bPointMode && s_activeFormation && !doc->m_selection.empty() &&
        moved < kMinShapeDrag) {
        // Not a shape: a click, which selects as the selection tool's would.
        CFormation* shape = s_activeFormation;
        s_activeFormation = nullptr;
        s_selectMode = selNone;
        // Removed before the selection tool sees the press, so the click hits what lay beneath.
        doc->RemoveFormation(shape);
        selectTool->OnLButtonDown(view, flags, point);
    }
    // The selection tool's release ends every gesture, whether a shape was drawn or a click was
    // passed on.
    selectTool->OnLButtonUp(view, flags, point);
    RearmShapeTool(view);
}

void CShapeTool::OnLButtonDblClk(CKoView* view, unsigned flags, CPoint point) {
    const CKoDoc* doc = view->GetDocument();
    // In point mode a double click does nothing.
    if (!doc || doc->m_bPointMode) return;
    DeselectOrEditProperties(view, flags, point);
}

void DeselectOrEditProperties(CKoView* view, unsigned flags, CPoint point) {
    CKoDoc* doc = view->GetDocument();
    if (!doc) return;
    if (flags & MK_SHIFT) {
        const CPoint pt = view->ClientToDoc(point);
        if (CFormation* f = doc->HitTestFormation(pt.x, pt.y, nullptr)) view->DeselectFormation(f);
    } else if (const std::vector<CFormation*> selected = view->SelectedFormationsOnStep();
               selected.size() == 1) {
        if (selected.front()->OnEditProperties(view)) doc->RemoveFormation(selected.front());
    }
    // Cleared so no later move drags the edited or deselected formation.
    CEditTool::s_activeFormation = nullptr;
}

}  // namespace ko
