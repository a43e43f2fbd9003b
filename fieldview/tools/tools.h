// The mouse tools over CEditTool, one source file each.
#pragma once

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
    void OnLButtonDown(CKoView* view, unsigned flags, CPoint point) override;
    void OnLButtonDblClk(CKoView* view, unsigned flags, CPoint point) override;
    void OnLButtonUp(CKoView* view, unsigned flags, CPoint point) override;
    void OnMouseMove(CKoView* view, unsigned flags, CPoint point) override;
    void OnCancel() override;

    int FormationKind() const;

    CFormation* m_pPoly = nullptr;  // under construction; owned by its show

protected:
    void Forget(const CFormation* formation, const CKoDoc* doc) override;

private:
    // The lasso is over and gone: the show's modified flag and last step are as they were
    // before it was begun.
    void EndLasso(CKoDoc* doc);

    bool m_bLassoDrawn = false;  // the lasso in m_pPoly was begun by this tool
    bool m_bModifiedBeforeLasso = false;
    int m_nLastStepBeforeLasso = 0;
};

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
