// The field view's mouse tools: one tool object per ToolKind, one current tool for the whole
// program (g_currentTool), and the drag state they share. The view passes every button and move
// event to the current tool (fieldview/tools/view_mouse.cpp); points come in window pixels.
#pragma once

#include <vector>

#include "model/tool_kind.h"
#include "platform/base/geometry.h"

namespace ko {

class CFormation;
class CKoDoc;
class CKoView;

// The key and button flags of a mouse event.
constexpr unsigned MK_LBUTTON = 0x1;
constexpr unsigned MK_RBUTTON = 0x2;
constexpr unsigned MK_SHIFT = 0x4;
constexpr unsigned MK_CONTROL = 0x8;

// What a drag does.
enum SelectMode {
    selNone = 0,
    selRubberBand = 1,
    selMove = 2,
    selResize = 3,
    selRotate = 4,
    selSkew = 5,
    selMovePivot = 6,
};

class CEditTool {
public:
    explicit CEditTool(int kind) : m_kind(kind) {}
    virtual ~CEditTool() = default;
    CEditTool(const CEditTool&) = delete;
    CEditTool& operator=(const CEditTool&) = delete;

    // The popup menus: a vertex's, a formation's or the tool menu.
    virtual void OnRButtonUp(CKoView* view, unsigned flags, CPoint point);
    // Captures the mouse and remembers the button-down point and flags.
    virtual void OnLButtonDown(CKoView* view, unsigned flags, CPoint point);
    virtual void OnLButtonDblClk(CKoView* view, unsigned flags, CPoint point);
    // Releases the mouse; a click without movement (except with the people, rotate and skew
    // tools) makes the formation selection tool current.
    virtual void OnLButtonUp(CKoView* view, unsigned flags, CPoint point);
    virtual void OnMouseMove(CKoView* view, unsigned flags, CPoint point);
    // Esc: the formation selection tool becomes current.
    virtual void OnCancel();

    // ---- The tool objects

    // Kinds 0, 1, 10, 12, 2, 3, 4, 5, 6, 11, 7, 8, 9, made once and never deleted.
    static const std::vector<CEditTool*>& ToolList();
    // The first tool of the kind, or null.
    static CEditTool* FindTool(int kind);
    static bool IsPeopleTool(int kind) { return kind == toolPeopleSelect; }
    // Back to the start: the formation selection tool, no drag, no polygon under construction.
    static void ResetTools();

    // ---- Shared helpers

    // After a shape is finished: posts the drawing command of the first selected formation's
    // kind, so that drawing goes on with the same tool.
    static void RearmShapeTool(CKoView* view);
    // While dragging, a point outside the window scrolls the view toward it; the remembered
    // points move along with the field.
    static void AutoScroll(CKoView* view, CPoint point);
    // What moves (x, y) onto the snap grid: x to the nearest multiple of the snap distance, y to
    // the multiple below it plus the grid origin's y. (0, 0) for a snap distance below 1.
    static CPoint SnapOffset(int x, int y, CKoView* view);

    // ---- References to the show

    // The formation is about to be deleted: nothing may go on pointing at it.
    static void ForgetFormation(CFormation* formation);
    // The show's objects are about to be deleted (undo, closing): the drag and any polygon
    // under construction in it are abandoned.
    static void ForgetDocument(const CKoDoc* doc);
    // A drag that begins in another show abandons the one left in the previous show.
    static void EnterDocument(CKoDoc* doc);

    // The focus rectangle of a rubber band, in window pixels (normalised).
    static CRect RubberBandRect();
    static bool IsRubberBanding();

    int m_kind;

    // ---- Shared drag state
    static CPoint s_downPoint;       // window pixels
    static unsigned s_downFlags;
    static CPoint s_lastPoint;       // window pixels
    static CPoint s_lastDocPoint;    // field units
    static SelectMode s_selectMode;
    static int s_dragHandle;         // 0 none, 1-8 the frame, above 8 a vertex
    static CFormation* s_activeFormation;
    static CKoDoc* s_pDocument;      // the show the drag state belongs to

protected:
    // Forgets this tool's own references (the polygon under construction).
    virtual void Forget(const CFormation* formation, const CKoDoc* doc) {}
    // Starts a rubber band at the button-down point.
    static void BeginRubberBand(CKoView* view, CPoint point);
    // Moves the rubber band's free corner to the point (auto-scrolling first).
    static void TrackRubberBand(CKoView* view, CPoint point);
    // Takes the rubber band off the screen.
    static void EndRubberBand(CKoView* view);
};

}  // namespace ko
