// The mouse tools over CEditTool, one source file each.
#pragma once

#include <memory>

#include "fieldview/tools/edit_tool.h"

namespace ko {

class CFormation;

// Selects, moves (Ctrl: copies), resizes and reshapes formations; rubber-band selection; a
// double click inserts or deletes a vertex or opens a formation's properties.
class CFormationSelectTool : public CEditTool {
public:
    CFormationSelectTool() : CEditTool(toolFormationSelect) {}
    void OnLButtonDown(CKoView* view, unsigned flags, CPoint point) override;
    void OnLButtonDblClk(CKoView* view, unsigned flags, CPoint point) override;
    void OnLButtonUp(CKoView* view, unsigned flags, CPoint point) override;
    void OnMouseMove(CKoView* view, unsigned flags, CPoint point) override;

    // The move handling the drawing tools share: the selection moved, or the active
    // formation's dragged handle, after the mouse.
    static void DragSelection(CKoView* view, unsigned flags, CPoint point);
    // The double click the rotate tool shares.
    static void DoubleClick(CKoView* view, unsigned flags, CPoint point);
};

// Selects and drags people.
class CPeopleSelectTool : public CEditTool {
public:
    CPeopleSelectTool() : CEditTool(toolPeopleSelect) {}
    void OnRButtonUp(CKoView* view, unsigned flags, CPoint point) override;
    void OnLButtonDown(CKoView* view, unsigned flags, CPoint point) override;
    void OnLButtonDblClk(CKoView* view, unsigned flags, CPoint point) override;
    void OnLButtonUp(CKoView* view, unsigned flags, CPoint point) override;
    void OnMouseMove(CKoView* view, unsigned flags, CPoint point) override;
};

// Line (or point), rectangle, ellipse and arc: a new shape stretched from the button-down point.
class CShapeTool : public CEditTool {
public:
    explicit CShapeTool(int kind) : CEditTool(kind) {}
    void OnLButtonDown(CKoView* view, unsigned flags, CPoint point) override;
    void OnLButtonDblClk(CKoView* view, unsigned flags, CPoint point) override;
    void OnLButtonUp(CKoView* view, unsigned flags, CPoint point) override;
    void OnMouseMove(CKoView* view, unsigned flags, CPoint point) override;

    // The formation kind this tool draws.
    int FormationKind() const;

    bool m_bPointPending = false;
};

// Polygon (or the lasso), curve and closed polygon, a vertex a click (or freehand while the
// button is held), finished by a double click.
class CPolyTool : public CEditTool {
public:
    explicit CPolyTool(int kind) : CEditTool(kind) {}
    ~CPolyTool() override;
    void OnLButtonDown(CKoView* view, unsigned flags, CPoint point) override;
    void OnLButtonDblClk(CKoView* view, unsigned flags, CPoint point) override;
    void OnLButtonUp(CKoView* view, unsigned flags, CPoint point) override;
    void OnMouseMove(CKoView* view, unsigned flags, CPoint point) override;
    void OnCancel() override;

    int FormationKind() const;

    // Another tool is chosen: a polygon under construction stays in its show exactly as drawn
    // so far, as after Esc (the tool lets go of it and the drag of its last click ends); a
    // lasso being drawn is not touched. True when a polygon was left; the caller lets go of the
    // mouse.
    bool LeavePolygon();
    // The same for the polygon of every polygon tool but `goingOn` (the kind whose polygon
    // goes on being drawn, or any other value for none).
    static bool LeavePolygons(int goingOn);
    // The lasso being drawn goes, and its show's lasso mode ends; false when none was drawn.
    bool DropLasso();
    // The lasso being drawn, or null, and the show it is drawn in.
    CFormation* Lasso() const { return m_lasso.get(); }
    CKoDoc* LassoDocument() const { return m_lasso ? m_pLassoDocument : nullptr; }

    // Under construction: a formation of its show, or the lasso (m_lasso).
    CFormation* m_pPoly = nullptr;

protected:
    void Forget(const CFormation* formation, const CKoDoc* doc) override;

private:
    // The show the polygon under construction belongs to.
    CKoDoc* DocumentOfPolygon() const;

    // The lasso being drawn. It is the tool's own: it never enters its show's formation list,
    // so that nothing that saves, snapshots, lists, prints, checks or counts the show can see
    // it, and it holds no pointer to the show, so that nothing done to it (a vertex added or
    // dragged) can mark the show modified or touch its people. The field views of its show draw
    // it over the show (CKoView::OnDraw).
    std::unique_ptr<CFormation> m_lasso;
    CKoDoc* m_pLassoDocument = nullptr;
};

// The lasso the polygon tool is drawing in the show, or null: what the field views draw over
// the show and what the rubber vertex of a drag may belong to outside the selection.
CFormation* LassoBeingDrawn(const CKoDoc* doc);

// Gives the selected people of one formation new slots in the order they are clicked.
class COrderTool : public CEditTool {
public:
    COrderTool() : CEditTool(toolOrder) {}
    void OnLButtonDown(CKoView* view, unsigned flags, CPoint point) override;
    void OnLButtonDblClk(CKoView*, unsigned, CPoint) override {}
    void OnLButtonUp(CKoView* view, unsigned flags, CPoint point) override;
    void OnMouseMove(CKoView* view, unsigned flags, CPoint point) override;
};

// Turns a selected formation about its pivot, drags the pivot, resizes by handle.
class CRotateTool : public CEditTool {
public:
    CRotateTool() : CEditTool(toolRotate) {}
    void OnLButtonDown(CKoView* view, unsigned flags, CPoint point) override;
    void OnLButtonDblClk(CKoView* view, unsigned flags, CPoint point) override;
    void OnLButtonUp(CKoView* view, unsigned flags, CPoint point) override;
    void OnMouseMove(CKoView* view, unsigned flags, CPoint point) override;
};

// Skews a selected formation by dragging it up or down.
class CSkewTool : public CEditTool {
public:
    CSkewTool() : CEditTool(toolSkew) {}
    void OnLButtonDown(CKoView* view, unsigned flags, CPoint point) override;
    void OnLButtonDblClk(CKoView* view, unsigned flags, CPoint point) override;
    void OnLButtonUp(CKoView* view, unsigned flags, CPoint point) override;
    void OnMouseMove(CKoView* view, unsigned flags, CPoint point) override;
};

// The button-down of the rotate and skew tools: a handle resizes, a pivot (withPivot) moves, a
// selected formation under the point turns or skews (onSelected), each after the undo snapshot;
// another formation under the point is selected. True when the point is on empty ground.
bool GrabForTransform(CKoView* view, unsigned flags, CPoint docPoint, SelectMode onSelected,
                      bool withPivot);
// Shared by the rotate and skew tools: a dragged handle, with the Shift state keeping squares,
// and the hover cursor (a handle's, else `idle`).
void DragHandle(CKoView* view, unsigned flags, CPoint docPoint);
void HoverCursor(CKoView* view, CPoint docPoint, int idleCursor);
// Shift deselects the formation under the point; else the properties of the one selected
// formation run, and a formation replaced by another kind is removed.
void DeselectOrEditProperties(CKoView* view, unsigned flags, CPoint point);

}  // namespace ko
