/*
 * Turns each mouse-tool command and its popup-menu twin into one table row, and from those rows
 * builds the command and update handlers. RegisterToolCommands walks ToolCommandIds and binds
 * every id to RunToolCommand and UpdateToolCommand. Both look the id up through FindCommand, so a
 * popup id behaves exactly like its main id. Running a row sets the document's point and lasso
 * flags, ends a pending lasso, leaves any polygon in progress and then stores the row's tool in
 * g_currentTool, which the update side compares against for the check mark.
 */
#include "fieldview/commands/tool_cmds.h"

#include <algorithm>

#include "fieldview/koview.h"
#include "fieldview/tools/tools.h"
#include "model/document.h"
#include "platform/base/command_ids.h"
#include "platform/base/ports.h"

namespace ko {

namespace {

// A command that needs Formations or People is disabled while that list of the document is empty.
enum class Needs { Nothing, Formations, People };
enum class PointMode { Off, On, Keep };
// Line and Point share toolLine and are told apart by the point flag; Polygon and Lasso share
// toolPolygon and are told apart by the lasso flag.
enum class Check { Tool, ToolPointOff, ToolPointOn, ToolLassoOff, ToolLassoOn };

struct ToolCommand {
    int id;
    int popupId;  // 0: none
    int tool;
    PointMode pointMode;
    Needs needs;
    Check check;
};

constexpr ToolCommand kToolCommands[] = {
    {ID_FORMATION_SELECT, ID_POPUP_FORMATION_SELECT, toolFormationSelect, PointMode::Off,
     Needs::Formations, Check::Tool},
    {ID_PEOPLE_SELECT, ID_POPUP_PEOPLE_SELECT, toolPeopleSelect, PointMode::Keep, Needs::People,
     Check::Tool},
    {ID_PEOPLE_ORDER, 0, toolOrder, PointMode::Off, Needs::Nothing, Check::Tool},
    {ID_FORMATION_ROTATE, 0, toolRotate, PointMode::Keep, Needs::Formations, Check::Tool},
    {ID_FORMATION_SKEW, 0, toolSkew, PointMode::Keep, Needs::Formations, Check::Tool},
    {ID_DRAW_LINE, ID_POPUP_LINE, toolLine, PointMode::Off, Needs::Nothing, Check::ToolPointOff},
    {ID_DRAW_POINT, ID_POPUP_POINT, toolLine, PointMode::On, Needs::Nothing, Check::ToolPointOn},
    {ID_DRAW_RECTANGLE, ID_POPUP_RECTANGLE, toolRectangle, PointMode::Off, Needs::Nothing,
     Check::Tool},
    {ID_DRAW_ELLIPSE, ID_POPUP_ELLIPSE, toolEllipse, PointMode::Off, Needs::Nothing, Check::Tool},
    {ID_DRAW_ARC, 0, toolArc, PointMode::Off, Needs::Nothing, Check::Tool},
    {ID_DRAW_POLYGON, ID_POPUP_POLYGON, toolPolygon, PointMode::Off, Needs::Nothing,
     Check::ToolLassoOff},
    {ID_DRAW_CURVE, ID_POPUP_CURVE, toolCurve, PointMode::Off, Needs::Nothing, Check::Tool},
    {ID_DRAW_CLOSED_POLYGON, 0, toolClosedPolygon, PointMode::Off, Needs::Nothing, Check::Tool},
    {ID_PEOPLE_LASSO, ID_POPUP_LASSO, toolPolygon, PointMode::Off, Needs::Nothing,
     Check::ToolLassoOn},
};

// The popupId test keeps an id of 0 from matching the rows that have no popup item.
const ToolCommand* FindCommand(int id) {
    for (const ToolCommand& c : kToolCommands)
        if (c.id == id || (c.popupId != 0 && c.popupId == id)) return &c;
    return nullptr;
}

// Null when FindTool gives no tool or one that is not a CPolyTool.
CPolyTool* PolyTool(int kind) { return dynamic_cast<CPolyTool*>(CEditTool::FindTool(kind)); }

// A lasso being drawn is a way of selecting, never a formation: choosing another tool or
// pointer (Polygon included) takes it away and ends the lasso, as Esc does. Before it is drawn,
// any tool but Polygon ends it too, so that no polygon drawn later becomes a lasso unasked.
void DropLasso(CKoDoc& doc, const ToolCommand& c) {
    // The Lasso's own row returns here, so choosing Lasso again leaves a lasso being drawn as it
    // is.
    if (c.check == Check::ToolLassoOn) return;
    CPolyTool* tool = PolyTool(toolPolygon);
    if (tool && tool->Lasso()) tool->OnCancel();
    if (c.check != Check::ToolLassoOff) doc.m_bLassoMode = 0;
}

// A polygon under construction stays in its show exactly as drawn so far when another tool is
// chosen, the Lasso included, as after Esc; choosing its own tool again goes on drawing it.
void LeavePolygon(CKoView& view, const ToolCommand& c) {
    // With Polygon current, choosing Polygon passes toolPolygon so its polygon goes on. Choosing
    // Lasso passes -1, because its row also names toolPolygon yet must leave the polygon. Capture
    // is released only when LeavePolygons reports true.
    const bool goesOn = c.tool == g_currentTool && c.check != Check::ToolLassoOn;
    if (CPolyTool::LeavePolygons(goesOn ? c.tool : -1) && view.GetWindow())
        view.GetWindow()->ReleaseCapture();
}

void Choose(CKoView& view, const ToolCommand& c) {
    CKoDoc* doc = view.GetDocument();
    if (!doc) return;
    // Read before g_currentTool changes, so that leaving Rotate still redraws and clears its pivot
    // markers.
    const bool wasRotate = g_currentTool == toolRotate;
    if (c.pointMode == PointMode::Off) doc->m_bPointMode = 0;
    if (c.pointMode == PointMode::On) doc->m_bPointMode = 1;
    // Set here because DropLasso returns early for the Lasso row and never touches the flag.
    if (c.check == Check::ToolLassoOn) doc->m_bLassoMode = 1;
    if (c.tool == toolOrder) {
        doc->SetAnimate(FALSE);
        view.RefreshTimeLine();
        if (!view.SelectedPeopleShareFormation()) {
            Messages().MessageBox(
                "To use the order person tool, all selected persons must be on the same "
                "formation.",
                "Order Person Tool", kIconNone, kButtonsOk);
            if (wasRotate) doc->UpdateAllViews(nullptr, hintAll, nullptr);
            return;
        }
    }
    // Must run before g_currentTool is replaced, since LeavePolygon compares the chosen tool with
    // the old one.
    DropLasso(*doc, c);
    LeavePolygon(view, c);
    g_currentTool = c.tool;
    // The pivot markers show only with Rotate and Skew.
    if (c.tool == toolRotate || c.tool == toolSkew || wasRotate)
        doc->UpdateAllViews(nullptr, hintAll, nullptr);
}

}  // namespace

// Built once on the first call. Each popup id follows its main id, and the two vertex items come
// last. The 14 rows with 9 popup ids give 25 ids.
const std::vector<int>& ToolCommandIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> out;
        for (const ToolCommand& c : kToolCommands) {
            out.push_back(c.id);
            if (c.popupId) out.push_back(c.popupId);
        }
        out.push_back(ID_POPUP_ADD_POINT);
        out.push_back(ID_POPUP_DELETE_POINT);
        return out;
    }();
    return ids;
}

// For example, ID_POPUP_LINE gives ID_DRAW_LINE; the vertex items and unknown ids come back
// unchanged.
int ToolCommandFor(int id) {
    const ToolCommand* c = FindCommand(id);
    return c ? c->id : id;
}

// The vertex items have no table row, so they are handled before the lookup.
bool RunToolCommand(CKoView& view, int id) {
    if (id == ID_POPUP_ADD_POINT) {
        view.OnPopupAddPoint();
        return true;
    }
    if (id == ID_POPUP_DELETE_POINT) {
        view.OnPopupDeletePoint();
        return true;
    }
    const ToolCommand* c = FindCommand(id);
    if (!c) return false;
    Choose(view, *c);
    return true;
}

// An unknown id or a missing document gives disabled and unchecked. Table commands are also
// disabled in 3-D.
ToolCommandState UpdateToolCommand(const CKoView& view, int id) {
    ToolCommandState state;
    const CKoDoc* doc = view.GetDocument();
    if (id == ID_POPUP_ADD_POINT || id == ID_POPUP_DELETE_POINT) {
        state.enabled = !view.m_b3DMode && view.m_pPopupTarget;
        return state;
    }
    const ToolCommand* c = FindCommand(id);
    if (!c || !doc) {
        state.enabled = false;
        return state;
    }
    state.enabled = !view.m_b3DMode;
    if (c->needs == Needs::Formations) state.enabled = state.enabled && !doc->m_formations.empty();
    if (c->needs == Needs::People) state.enabled = state.enabled && !doc->m_people.empty();
    // With Line chosen and m_bPointMode at 1, the Point item is checked and the Line item is not.
    const bool tool = g_currentTool == c->tool;
    switch (c->check) {
    case Check::Tool: state.checked = tool; break;
    case Check::ToolPointOff: state.checked = tool && !doc->m_bPointMode; break;
    case Check::ToolPointOn: state.checked = tool && doc->m_bPointMode; break;
    case Check::ToolLassoOff: state.checked = tool && !doc->m_bLassoMode; break;
    case Check::ToolLassoOn: state.checked = tool && doc->m_bLassoMode; break;
    }
    return state;
}

void CKoView::RegisterToolCommands() {
    for (int id : ToolCommandIds()) {
        // Both lambdas capture the view pointer and the id, and call the free functions with them.
        OnCommand(id, [this, id] { RunToolCommand(*this, id); });
        OnUpdateCommand(id, [this, id](CCmdUI& ui) {
            const ToolCommandState state = UpdateToolCommand(*this, id);
            ui.Enable(state.enabled);
            ui.SetCheck(state.checked ? 1 : 0);
        });
    }
}

}  // namespace ko
