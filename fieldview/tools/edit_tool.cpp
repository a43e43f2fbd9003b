/*
 * Holds the drag state that all field-view mouse tools share, and the base behaviour every tool
 * inherits. ToolList builds one static object per tool kind on its first call, and FindTool and
 * ResetTools walk that list. The base button handlers manage mouse capture and keep s_downPoint,
 * s_lastPoint and s_downFlags current; derived tools call them after doing their own work.
 * ForgetFormation, ForgetDocument and EnterDocument clear the static pointers before formations or
 * shows are deleted or left, so a later event never reaches a freed object. The rubber-band,
 * auto-scroll and snap helpers are used by the derived tools.
 */
#include "fieldview/tools/edit_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "fieldview/koview.h"
#include "fieldview/tools/popup_menus.h"
#include "fieldview/tools/tools.h"
#include "model/document.h"
#include "model/geometry.h"
#include "platform/base/command_ids.h"
#include "platform/base/numbers.h"

namespace ko {

// The drag state is static, so one drag is shared by every view and every tool; ResetTools puts
// each of these back to its starting value.
CPoint CEditTool::s_downPoint;
unsigned CEditTool::s_downFlags = 0;
CPoint CEditTool::s_lastPoint;
CPoint CEditTool::s_lastDocPoint;
SelectMode CEditTool::s_selectMode = selNone;
int CEditTool::s_dragHandle = 0;
CFormation* CEditTool::s_activeFormation = nullptr;
CKoDoc* CEditTool::s_pDocument = nullptr;

// ---------------------------------------------------------------------------------------------
// The tool objects

const std::vector<CEditTool*>& CEditTool::ToolList() {
    // Function-local statics are built on the first call and live until the program exits, so the
    // pointers in the list stay valid; the list's order is the order FindTool searches.
    static CFormationSelectTool formationSelect;
    static CPeopleSelectTool peopleSelect;
    static CRotateTool rotate;
    static CSkewTool skew;
    static COrderTool order;
    static CShapeTool line(toolLine), rectangle(toolRectangle), unused(toolUnused5),
        ellipse(toolEllipse), arc(toolArc);
    static CPolyTool polygon(toolPolygon), curve(toolCurve), closedPolygon(toolClosedPolygon);
    static const std::vector<CEditTool*> list = {
        &formationSelect, &peopleSelect, &rotate,  &skew,    &order,   &line,         &rectangle,
        &unused,          &ellipse,      &arc,     &polygon, &curve,   &closedPolygon};
    return list;
}

// A linear search that returns null when no tool in the list carries the kind.
CEditTool* CEditTool::FindTool(int kind) {
    for (CEditTool* tool : ToolList())
        if (tool->m_kind == kind) return tool;
    return nullptr;
}

void CEditTool::ResetTools() {
    for (CEditTool* tool : ToolList()) tool->Forget(nullptr, nullptr);
    // dynamic_cast yields null if the tool found for toolLine is not a CShapeTool, and then the
    // pending-point flag is left alone.
    if (auto* shape = dynamic_cast<CShapeTool*>(FindTool(toolLine))) shape->m_bPointPending = false;
    g_currentTool = toolFormationSelect;
    s_downPoint = s_lastPoint = s_lastDocPoint = CPoint();
    s_downFlags = 0;
    s_selectMode = selNone;
    s_dragHandle = 0;
    s_activeFormation = nullptr;
    s_pDocument = nullptr;
}

// ---------------------------------------------------------------------------------------------
// References to the show

void CEditTool::ForgetFormation(CFormation* formation) {
    // A null formation does nothing, so callers need not check.
    if (!formation) return;
    for (CEditTool* tool : ToolList()) tool->Forget(formation, nullptr);
    if (s_activeFormation == formation) {
        s_activeFormation = nullptr;
        // Only the modes that work on the active formation itself are stopped; a move or a rubber
        // band keeps running on the selection or on window points.
        if (s_selectMode == selResize || s_selectMode == selRotate || s_selectMode == selSkew ||
            s_selectMode == selMovePivot)
            s_selectMode = selNone;
    }
}

void CEditTool::ForgetDocument(const CKoDoc* doc) {
    if (!doc) return;
    for (CEditTool* tool : ToolList()) tool->Forget(nullptr, doc);
    // The drag is dropped when it belongs to the show and also when its active formation does,
    // even if s_pDocument points elsewhere.
    if (s_pDocument == doc ||
        (s_activeFormation && s_activeFormation->m_pDocument == doc)) {
        s_activeFormation = nullptr;
        s_selectMode = selNone;
        s_dragHandle = 0;
        s_pDocument = nullptr;
    }
}

void CEditTool::EnterDocument(CKoDoc* doc) {
    // Entering the same show again keeps the drag, and a null previous show has nothing to
    // abandon.
    if (s_pDocument && s_pDocument != doc) {
        // The polygon of the other show stays as drawn so far, as after Esc; the tool stays
        // chosen for this show.
        ForgetDocument(s_pDocument);
    }
    s_pDocument = doc;
}

// ---------------------------------------------------------------------------------------------
// Base handlers

void CEditTool::OnLButtonDown(CKoView* view, unsigned flags, CPoint point) {
    // Capture keeps move and up events coming while the pointer is outside the window, which
    // AutoScroll relies on.
    if (view->GetWindow()) view->GetWindow()->SetCapture();
    s_downFlags = flags;
    s_downPoint = s_lastPoint = point;
}

void CEditTool::OnLButtonDblClk(CKoView*, unsigned, CPoint) { s_activeFormation = nullptr; }

void CEditTool::OnLButtonUp(CKoView* view, unsigned, CPoint point) {
    if (view->GetWindow()) view->GetWindow()->ReleaseCapture();
    // Example: pressing and releasing on the same pixel with a shape tool current switches back to
    // formation selection; with the people, rotate or skew tool current, the tool stays.
    if (point == s_downPoint && g_currentTool != toolPeopleSelect &&
        g_currentTool != toolRotate && g_currentTool != toolSkew)
        g_currentTool = toolFormationSelect;
    s_activeFormation = nullptr;
}

void CEditTool::OnMouseMove(CKoView* view, unsigned, CPoint point) {
    s_lastPoint = point;
    if (view->GetWindow()) view->GetWindow()->SetCursor(kCursorArrow);
}

void CEditTool::OnCancel() { g_currentTool = toolFormationSelect; }

void CEditTool::OnRButtonUp(CKoView* view, unsigned, CPoint point) {
    CKoDoc* doc = view->GetDocument();
    IViewWindow* window = view->GetWindow();
    if (!doc || !window) return;
    const CPoint pt = view->ClientToDoc(point);
    // A vertex of a selected polygon or curve.
    if (!doc->m_selection.empty()) {
        int handle = 0;
        CFormation* f = doc->HitTestHandle(pt, &handle, view);
        // Handles 1 to 8 belong to the frame, and only numbers above 8 are vertices.
        if (f && handle > 8 &&
            (f->m_nKind == kindPolygon || f->m_nKind == kindClosedPolygon ||
             f->m_nKind == kindCurve)) {
            view->m_pPopupTarget = f;
            view->m_nPopupHandle = handle;
            window->TrackPopupMenu(VertexPopupMenu(), point);
            return;
        }
    }
    if (CFormation* f = doc->HitTestFormation(pt.x, pt.y, nullptr)) {
        view->m_pPopupTarget = f;
        window->TrackPopupMenu(FormationPopupMenu(), point);
        return;
    }
    // Cleared so that a formation from an earlier menu is not taken as this menu's target.
    view->m_pPopupTarget = nullptr;
    window->TrackPopupMenu(ToolPopupMenu(), point);
}

// ---------------------------------------------------------------------------------------------
// Rubber band

void CEditTool::BeginRubberBand(CKoView* view, CPoint point) {
    s_selectMode = selRubberBand;
    s_lastPoint = point;
    (void)view;  // a band of zero size shows nothing yet
}

// Normalised so the rectangle is valid whichever way the drag went: a press at (50,40) with the
// last point at (10,20) gives left 10, top 20, right 50, bottom 40.
CRect CEditTool::RubberBandRect() { return CRect(s_downPoint, s_lastPoint).Normalized(); }

bool CEditTool::IsRubberBanding() { return s_selectMode == selRubberBand; }

namespace {
// The area a focus rectangle covers, with a pixel to spare on every side.
void InvalidateBand(CKoView* view) {
    if (!view->GetWindow()) return;
    CRect r = CEditTool::RubberBandRect();
    r.InflateRect(2, 2);
    view->GetWindow()->Invalidate(&r, false);
}
}  // namespace

void CEditTool::TrackRubberBand(CKoView* view, CPoint point) {
    // The old band area is invalidated before the point moves and the new one after, so both
    // outlines are repainted; AutoScroll sits between because it may shift both remembered points.
    InvalidateBand(view);
    AutoScroll(view, point);
    s_lastPoint = point;
    InvalidateBand(view);
    if (view->GetWindow()) view->GetWindow()->SetCursor(kCursorArrow);
}

void CEditTool::EndRubberBand(CKoView* view) { InvalidateBand(view); }

// ---------------------------------------------------------------------------------------------
// Shared helpers

void CEditTool::RearmShapeTool(CKoView* view) {
    CKoDoc* doc = view->GetDocument();
    // Nothing is posted when there is no show, no window or an empty selection.
    if (!doc || doc->m_selection.empty() || !view->GetWindow()) return;
    const CFormation* f = doc->m_selection.front();
    int id = 0;
    switch (f->m_nKind) {
    case kindRectangle: id = ID_DRAW_RECTANGLE; break;
    case kindEllipse: id = ID_DRAW_ELLIPSE; break;
    // A line drawn as a single point rearms the point command rather than the line command.
    case kindLine: id = f->m_bPoint ? ID_DRAW_POINT : ID_DRAW_LINE; break;
    case kindPolygon: id = ID_DRAW_POLYGON; break;
    case kindCurve: id = ID_DRAW_CURVE; break;
    case kindClosedPolygon: id = ID_DRAW_CLOSED_POLYGON; break;
    case kindArc: id = ID_DRAW_ARC; break;
    // Any other kind posts nothing.
    default: return;
    }
    view->GetWindow()->PostCommand(id);
}

void CEditTool::AutoScroll(CKoView* view, CPoint point) {
    IViewWindow* window = view->GetWindow();
    if (!window) return;
    const CSize client = window->GetClientSize();
    int dx = 0, dy = 0;
    // The scroll is at least 5 pixels and grows with the distance outside: x = -2 gives -7 and x =
    // -12 gives -17; with a width of 400, x = 401 gives 6.
    if (point.x < 0) dx = std::min(point.x - 5, -5);
    else if (point.x > client.cx) dx = std::max(point.x - client.cx + 5, 5);
    if (point.y < 0) dy = std::min(point.y - 5, -5);
    else if (point.y > client.cy) dy = std::max(point.y - client.cy + 5, 5);
    if (dx == 0 && dy == 0) return;
    const CPoint before = window->GetScrollPosition();
    // If the view did not scroll, the remembered points are left as they are.
    if (!view->OnScrollBy(CSize(dx, dy), true)) return;
    // The field moved under the window by what was scrolled; where the scroll range ended, by
    // less than asked (at the field's edge, not at all).
    const CPoint after = window->GetScrollPosition();
    const CSize moved(after.x - before.x, after.y - before.y);
    // Subtracting the scroll keeps the points over the same spot of the field: if the scroll
    // position drops by 17, both points move 17 pixels right.
    s_lastPoint -= CPoint(moved.cx, moved.cy);
    s_downPoint -= CPoint(moved.cx, moved.cy);
}

CPoint CEditTool::SnapOffset(int x, int y, CKoView* view) {
    const CKoDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc) return {};
    const double s = doc->m_dSnapDistance;
    // A distance from a file that cannot make a grid snaps nothing.
    if (!std::isfinite(s) || s < 1.0) return {};
    const CPoint origin = view->GetGridOrigin();
    // Worked in double: a damaged show's distance may lie far beyond int.
    auto offset = [s](double k, int v) { return std::trunc(k * s) - v; };
    // Example with s = 16 and x = 27: i = 1 and dx = 16 - 27 = -11; since half is 8 and |-11| > 8,
    // i becomes 2 and dx = 5, so x lands on 32, the nearest multiple.
    double i = std::trunc(x / s);
    double j = std::trunc(y / s);
    double dx = offset(i, x);
    double dy = offset(j, y);
    const double half = std::trunc(s * 0.5);
    if (std::fabs(dx) > half) dx = offset(++i, x);
    if (std::fabs(dy) > half) dy = offset(++j, y);
    // A positive dy means y was rounded up, so one grid distance is taken off to reach the
    // multiple below. Example with s = 16, y = 27 and origin y 0: dy = 5 gives oy = -11, so y
    // becomes 16.
    const double oy = dy <= 0 ? dy + origin.y : std::trunc(origin.y - s + dy);
    // The snapped point stays within the coordinates the program works with.
    return {ClampCoordinate(x + dx) - x, ClampCoordinate(y + oy) - y};
}

}  // namespace ko
