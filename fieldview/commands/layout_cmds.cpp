// The field view's formation layout commands: the selected formations aligned to each other, to
// the field's edges or to its centre (Edit > Align Selected Formations and the handlers its
// choices run), lines made vertical or horizontal, the assignment direction reversed, vertices
// thinned or doubled (Formation > Thin Points, Double Points), pivots moved, rotation removed,
// the flips of the Edit menu, and the keyboard: Shift+arrow nudges, arrows and Page Up / Page
// Down scroll. None of them makes or deletes a formation.
//
// "The selection" here is the selected formations of the current step, in selection order, as
// the view shows them (CommandFormations: a show's only formation counts whatever its step);
// only Reverse Assign Direction walks the show's formations in their order. Each command takes
// its copy of the list when it starts (hints may edit the selection while it walks), and one
// that finds nothing to change takes no undo step.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "dialogs/align_formations_dlg.h"
#include "fieldview/koview.h"
#include "fieldview/view_command.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/geometry.h"
#include "platform/base/accelerators.h"
#include "platform/base/ports.h"

namespace ko {

namespace {

enum Edge { kLeft = 0, kRight, kTop, kBottom };

// Centring across the field is on the 50-yard line, whatever the field's size.
constexpr long long kFiftyYardLine = 4320;
// What Make Vertical and Make Horizontal give a line with no length their way: five yards.
constexpr int kStubLength = 360;
// How often an alignment shifts a shape towards its target at the most.
constexpr int kShiftPasses = 3;
// An arrow key without Shift scrolls this many pixels.
constexpr int kKeyScrollStep = 10;

constexpr const char* kAligning = "Aligning...";
constexpr const char* kCentering = "Centering...";
constexpr const char* kReversing = "Reversing polygons...";
constexpr const char* kThinning = "Thinning points...";
constexpr const char* kDoubling = "Doubling points...";
constexpr const char* kNotPolygons = "This command only works on Polygons or Curves.";

// The end of a command that shows its progress text whatever the selection: the show marked
// modified when it changed, and the step text back either way.
void FinishIfChanged(CViewCommand& cmd, bool changed) {
    if (changed)
        cmd.FinishModifiedOnly();
    else
        cmd.EndProgress();
}

// The refusal captions of the alignments to each other (Right has its own wording).
const char* EachOtherCaption(int edge) {
    switch (edge) {
    case kLeft: return "Align Formations Left";
    case kRight: return "Not enough Formations Selected";
    case kTop: return "Align Formations Top";
    default: return "Align Formations Bottom";
    }
}

// The drawn outline's extreme at the edge.
int Extreme(const CFormation& f, int edge) {
    switch (edge) {
    case kLeft: return f.GetMinX();
    case kRight: return f.GetMaxX();
    case kTop: return f.GetMinY();
    default: return f.GetMaxY();
    }
}

int FieldEdge(const CRect& field, int edge) {
    switch (edge) {
    case kLeft: return field.left;
    case kRight: return field.right;
    case kTop: return field.top;
    default: return field.bottom;
    }
}

// The offset that brings `from` to `to`, along x for left and right, along y for top and bottom.
CSize OffsetAlong(int edge, int from, int to) {
    const int d = SaturateToInt(static_cast<long long>(to) - from);
    return edge == kLeft || edge == kRight ? CSize(d, 0) : CSize(0, d);
}

bool IsZero(CSize d) { return d.cx == 0 && d.cy == 0; }

// Moving the formation's rectangle to `to`, kept on the field, would move it: one that the
// field's edge holds stays where it is. Tried on a copy outside the show.
bool MoveOnFieldMoves(const CFormation& f, const CRect& to) {
    std::unique_ptr<CFormation> probe(f.Clone(nullptr));
    if (!probe) return true;
    probe->MoveTo(TRUE, to, TRUE, nullptr, FALSE);
    return probe->m_rcPosition != f.m_rcPosition;
}

bool IsVertexShape(const CFormation* f) { return dynamic_cast<const CDrawPoly*>(f) != nullptr; }

CPoint Moved(CPoint p, CSize by) {
    return {SaturateToInt(static_cast<long long>(p.x) + by.cx),
            SaturateToInt(static_cast<long long>(p.y) + by.cy)};
}

// Moves the drawn shape by `by` keeping its pivot, rotation and skew.
void MoveDrawnShape(CFormation& f, CSize by, bool clamp, IFieldView* view) {
    const CRect& r = f.m_rcPosition;
    const CPoint a = f.TransformPoint(r.TopLeft());
    const CPoint b = f.TransformPoint(r.BottomRight());
    const CRect moved(f.UntransformPoint(Moved(a, by)), f.UntransformPoint(Moved(b, by)));
    f.MoveTo(clamp ? TRUE : FALSE, moved, FALSE, view, FALSE);
    f.RecalcOutline();
}

// A shift of the drawn shape towards a target: clamped to the field or not, and what is left to
// go from where the shape stands.
struct ShiftToward {
    bool clamp;
    std::function<CSize(const CFormation&)> offset;
};

// The shift that brings a shape's edge to the target line.
ShiftToward ToEdge(int edge, int target) {
    return {false, [edge, target](const CFormation& g) { return OffsetAlong(edge, Extreme(g, edge), target); }};
}

// Shifts the drawn shape by what the offset measures, again while rounding leaves a rest: the
// transform rounds, so a turned shape can land a unit or two short. A shape that the field's
// limits stop stays where it is. `shift` moves it once.
template <class Shift>
void ShiftUntilThere(CFormation& f, const ShiftToward& toward, Shift shift) {
    for (int pass = 0; pass < kShiftPasses; ++pass) {
        const CSize d = toward.offset(f);
        if (IsZero(d)) return;
        const CRect before = f.m_rcPosition;
        shift(f, d);
        if (f.m_rcPosition == before) return;
    }
}

// The shifts, one after the other, would move one of the formations: formations already where
// they would go (or held there by the field's edge) leave the show, and the step Undo takes
// back, as they are. Tried on copies outside the show.
bool ShiftsMoveAny(const std::vector<CFormation*>& formations,
                   const std::vector<ShiftToward>& shifts) {
    for (const CFormation* f : formations) {
        std::unique_ptr<CFormation> probe(f->Clone(nullptr));
        if (!probe) return true;
        for (const ShiftToward& toward : shifts)
            ShiftUntilThere(*probe, toward, [&toward](CFormation& g, CSize d) {
                MoveDrawnShape(g, d, toward.clamp, nullptr);
            });
        if (probe->m_rcPosition != f->m_rcPosition) return true;
    }
    return false;
}

// Where the shape stands, its pivot and marker, its turn and its vertices are the same.
bool SameGeometry(const CFormation& a, const CFormation& b) {
    auto vertices = [](const CFormation& f) {
        const size_t n = std::min<size_t>(static_cast<size_t>(std::max(f.m_nPoints, 0)),
                                          f.m_points.size());
        return std::vector<CPoint>(f.m_points.begin(), f.m_points.begin() + n);
    };
    return a.m_rcPosition == b.m_rcPosition && a.m_ptPivot == b.m_ptPivot &&
           a.m_ptPivotMarker == b.m_ptPivotMarker && a.m_dRotation == b.m_dRotation &&
           a.m_dSkew == b.m_dSkew && vertices(a) == vertices(b);
}

// The edit would change one of the formations: formations it leaves as they are leave the show,
// and the step Undo takes back, as they are. Tried on copies outside the show, with no view:
// each command passes the edit it then makes on the show with its view.
bool EditChangesAny(const std::vector<CFormation*>& formations,
                    const std::function<void(CFormation&, IFieldView*)>& edit) {
    for (const CFormation* f : formations) {
        std::unique_ptr<CFormation> probe(f->Clone(nullptr));
        if (!probe) return true;
        probe->m_ptPivotMarker = f->m_ptPivotMarker;  // a copy's marker starts on its pivot
        edit(*probe, nullptr);
        if (!SameGeometry(*probe, *f)) return true;
    }
    return false;
}

}  // namespace

// The layout family's helpers. Edges: 0 left, 1 right, 2 top, 3 bottom.
struct CKoView::LayoutCommands {
    // The handler of an AlignMode value (dialogs/align_formations_dlg.h); -1 does nothing.
    static void AlignByMode(CKoView& view, int mode);
    static void AlignToEachOther(CKoView& view, int edge);
    static void AlignToField(CKoView& view, int edge);
    // Across, up and down, or both one after the other: one undo step for the command.
    static void Center(CKoView& view, bool across, bool upAndDown);
    // The shift that centres a shape across (on the 50-yard line) or up and down (on the
    // middle of the field rectangle).
    static ShiftToward Centering(const CKoView& view, bool across);
    static void StraightenLines(CKoView& view, bool vertical);
    static void ChangeVertices(CKoView& view, bool thin);
    static void MovePivots(CKoView& view, bool toCenter);
    static void FlipSelection(CKoView& view, bool horizontal);
    static void NudgeSelection(CKoView& view, CSize by);
    // Shifts the drawn shape towards its target (ShiftUntilThere), each shift followed by the
    // positions recomputed, the people parked and every view repainted.
    static void ShiftToTarget(CKoView& view, CFormation& formation, const ShiftToward& toward);
};

void CKoView::RegisterLayoutCommands() {
    auto selectionCount = [this] { return CommandFormations().size(); };
    auto atLeast = [this, selectionCount](size_t n) {
        return [selectionCount, n](CCmdUI& ui) { ui.Enable(selectionCount() >= n); };
    };
    auto formationCommands = [this](CCmdUI& ui) { OnUpdateFormationCommands(ui); };

    OnCommand(ID_EDIT_ALIGN, [this] { OnAlignSelectedFormations(); });
    OnUpdateCommand(ID_EDIT_ALIGN, atLeast(1));
    // The choices of the Align dialog; the alignments to each other are always enabled and
    // refuse a selection of fewer than two themselves.
    OnCommand(ID_ALIGN_LEFT, [this] { OnAlignLeft(); });
    OnCommand(ID_ALIGN_RIGHT, [this] { OnAlignRight(); });
    OnCommand(ID_ALIGN_TOP, [this] { OnAlignTop(); });
    OnCommand(ID_ALIGN_BOTTOM, [this] { OnAlignBottom(); });
    OnCommand(ID_ALIGN_MAKE_VERTICAL, [this] { OnMakeVertical(); });
    OnCommand(ID_ALIGN_MAKE_HORIZONTAL, [this] { OnMakeHorizontal(); });
    auto onlyLines = [this](CCmdUI& ui) {
        const std::vector<CFormation*> selected = CommandFormations();
        ui.Enable(!selected.empty() &&
                  std::all_of(selected.begin(), selected.end(),
                              [](const CFormation* f) { return f->m_nKind == kindLine; }));
    };
    OnUpdateCommand(ID_ALIGN_MAKE_VERTICAL, onlyLines);
    OnUpdateCommand(ID_ALIGN_MAKE_HORIZONTAL, onlyLines);
    OnCommand(ID_ALIGN_FIELD_LEFT, [this] { OnAlignToFieldLeft(); });
    OnCommand(ID_ALIGN_FIELD_RIGHT, [this] { OnAlignToFieldRight(); });
    OnCommand(ID_ALIGN_FIELD_TOP, [this] { OnAlignToFieldTop(); });
    OnCommand(ID_ALIGN_FIELD_BOTTOM, [this] { OnAlignToFieldBottom(); });
    OnCommand(ID_ALIGN_CENTER_HORIZONTAL, [this] { OnCenterHorizontal(); });
    OnCommand(ID_ALIGN_CENTER_VERTICAL, [this] { OnCenterVertical(); });
    OnCommand(ID_ALIGN_CENTER_BOTH, [this] { OnCenterBoth(); });
    for (int id : {ID_ALIGN_FIELD_LEFT, ID_ALIGN_FIELD_RIGHT, ID_ALIGN_FIELD_TOP,
                   ID_ALIGN_FIELD_BOTTOM, ID_ALIGN_CENTER_HORIZONTAL, ID_ALIGN_CENTER_VERTICAL,
                   ID_ALIGN_CENTER_BOTH})
        OnUpdateCommand(id, atLeast(1));
    OnCommand(ID_ALIGN_PIVOT_POINTS, [this] { OnAlignPivotPoints(); });
    OnUpdateCommand(ID_ALIGN_PIVOT_POINTS, atLeast(2));

    OnCommand(ID_FORMATION_REVERSE_ASSIGN, [this] { OnReverseAssignDirection(); });
    OnCommand(ID_FORMATION_THIN_POINTS, [this] { OnThinPoints(); });
    OnCommand(ID_FORMATION_DOUBLE_POINTS, [this] { OnDoublePoints(); });
    OnCommand(ID_EDIT_FLIP_HORIZONTAL, [this] { OnFlipHorizontal(); });
    OnCommand(ID_EDIT_FLIP_VERTICAL, [this] { OnFlipVertical(); });
    for (int id : {ID_FORMATION_REVERSE_ASSIGN, ID_FORMATION_THIN_POINTS,
                   ID_FORMATION_DOUBLE_POINTS, ID_EDIT_FLIP_HORIZONTAL, ID_EDIT_FLIP_VERTICAL})
        OnUpdateCommand(id, formationCommands);

    OnCommand(ID_FORMATION_CENTER_PIVOT, [this] { OnCenterPivot(); });
    OnCommand(ID_FORMATION_CORNER_PIVOT, [this] { OnCornerPivot(); });
    OnUpdateCommand(ID_FORMATION_CENTER_PIVOT, atLeast(1));
    OnUpdateCommand(ID_FORMATION_CORNER_PIVOT, atLeast(1));
    OnCommand(ID_FORMATION_UNROTATE, [this] { OnUnrotate(); });
    OnUpdateCommand(ID_FORMATION_UNROTATE, [this, selectionCount](CCmdUI& ui) {
        ui.Enable(!m_b3DMode && selectionCount() > 0);
    });
}

// ---------------------------------------------------------------------------------------------
// The dialog and its dispatch

void CKoView::OnAlignSelectedFormations() {
    dlg::CAlignFormationsDlg dlg;
    if (dlg.DoModal() != IDOK) return;
    LayoutCommands::AlignByMode(*this, dlg.m_nMode);
}

void CKoView::LayoutCommands::AlignByMode(CKoView& view, int mode) {
    switch (mode) {
    case dlg::alignLeft: return view.OnAlignLeft();
    case dlg::alignRight: return view.OnAlignRight();
    case dlg::alignTop: return view.OnAlignTop();
    case dlg::alignBottom: return view.OnAlignBottom();
    case dlg::alignPivotPoints: return view.OnAlignPivotPoints();
    case dlg::alignMakeVertical: return view.OnMakeVertical();
    case dlg::alignMakeHorizontal: return view.OnMakeHorizontal();
    case dlg::alignFieldLeft: return view.OnAlignToFieldLeft();
    case dlg::alignFieldRight: return view.OnAlignToFieldRight();
    case dlg::alignFieldTop: return view.OnAlignToFieldTop();
    case dlg::alignFieldBottom: return view.OnAlignToFieldBottom();
    case dlg::alignCenterVertical: return view.OnCenterVertical();
    case dlg::alignCenterHorizontal: return view.OnCenterHorizontal();
    case dlg::alignCenterBoth: return view.OnCenterBoth();
    default: return;  // nothing chosen
    }
}

// ---------------------------------------------------------------------------------------------
// Shifting and aligning

void CKoView::LayoutCommands::ShiftToTarget(CKoView& view, CFormation& f,
                                            const ShiftToward& toward) {
    ShiftUntilThere(f, toward, [&view, &toward](CFormation& g, CSize d) {
        MoveDrawnShape(g, d, toward.clamp, &view);
        if (view.m_pDocument) view.m_pDocument->RepositionPeople(&view);
    });
}

void CKoView::OnAlignLeft() { LayoutCommands::AlignToEachOther(*this, kLeft); }
void CKoView::OnAlignRight() { LayoutCommands::AlignToEachOther(*this, kRight); }
void CKoView::OnAlignTop() { LayoutCommands::AlignToEachOther(*this, kTop); }
void CKoView::OnAlignBottom() { LayoutCommands::AlignToEachOther(*this, kBottom); }

void CKoView::LayoutCommands::AlignToEachOther(CKoView& view, int edge) {
    if (!view.m_pDocument) return;
    CViewCommand cmd(view, EachOtherCaption(edge));
    const std::vector<CFormation*> selected = view.CommandFormations();
    if (selected.size() < 2) return cmd.Refuse(kRefuseTwoFormations);
    // Start values that any real outline replaces.
    int target = edge == kLeft ? 20000 : edge == kRight ? -999 : edge == kTop ? 9999 : -998;
    for (const CFormation* f : selected) {
        const int e = Extreme(*f, edge);
        target = edge == kLeft || edge == kTop ? std::min(target, e) : std::max(target, e);
    }
    const ShiftToward toward = ToEdge(edge, target);
    // Formations already aligned leave the show as it is.
    if (!ShiftsMoveAny(selected, {toward})) return;
    cmd.BeginChange(kAligning);
    for (CFormation* f : selected) ShiftToTarget(view, *f, toward);
    cmd.FinishModifiedOnly();
}

void CKoView::OnAlignToFieldLeft() { LayoutCommands::AlignToField(*this, kLeft); }
void CKoView::OnAlignToFieldRight() { LayoutCommands::AlignToField(*this, kRight); }
void CKoView::OnAlignToFieldTop() { LayoutCommands::AlignToField(*this, kTop); }
void CKoView::OnAlignToFieldBottom() { LayoutCommands::AlignToField(*this, kBottom); }

void CKoView::LayoutCommands::AlignToField(CKoView& view, int edge) {
    if (!view.m_pDocument) return;
    CViewCommand cmd(view, "Align To Field", CViewCommand::kKeepPlayback);
    const std::vector<CFormation*> selected = view.CommandFormations();
    const int target = FieldEdge(view.m_rcField, edge);
    const ShiftToward toward = ToEdge(edge, target);
    // The progress text shows whatever the selection; only a change takes a snapshot.
    const bool moves = ShiftsMoveAny(selected, {toward});
    cmd.BeginChange(kAligning, moves);
    if (moves)
        for (CFormation* f : selected) ShiftToTarget(view, *f, toward);
    FinishIfChanged(cmd, moves);
}

void CKoView::OnCenterHorizontal() { LayoutCommands::Center(*this, true, false); }
void CKoView::OnCenterVertical() { LayoutCommands::Center(*this, false, true); }
void CKoView::OnCenterBoth() { LayoutCommands::Center(*this, true, true); }

ShiftToward CKoView::LayoutCommands::Centering(const CKoView& view, bool across) {
    // Across: on the 50-yard line; up and down: the middle of the field rectangle.
    const long long middle =
        across ? kFiftyYardLine
               : view.m_rcField.top +
                     (static_cast<long long>(view.m_rcField.bottom) - view.m_rcField.top) / 2;
    // The smaller coordinate of the drawn corners goes to the middle less half the extent.
    return {true, [across, middle](const CFormation& f) {
                const CPoint a = f.TransformPoint(f.m_rcPosition.TopLeft());
                const CPoint b = f.TransformPoint(f.m_rcPosition.BottomRight());
                const long long lo = across ? std::min(a.x, b.x) : std::min(a.y, b.y);
                const long long hi = across ? std::max(a.x, b.x) : std::max(a.y, b.y);
                const int d = SaturateToInt(middle - (hi - lo) / 2 - lo);
                return across ? CSize(d, 0) : CSize(0, d);
            }};
}

void CKoView::LayoutCommands::Center(CKoView& view, bool across, bool upAndDown) {
    if (!view.m_pDocument) return;
    const std::vector<CFormation*> selected = view.CommandFormations();
    std::vector<ShiftToward> shifts;
    if (across) shifts.push_back(Centering(view, true));
    if (upAndDown) shifts.push_back(Centering(view, false));
    // One undo step for the whole command, and none when every formation is centred already:
    // Undo gives back the show as it was before the command, never an older one.
    const bool moves = ShiftsMoveAny(selected, shifts);
    bool snapshot = moves;
    // Each direction shows its progress text, whatever the selection.
    for (const ShiftToward& toward : shifts) {
        CViewCommand cmd(view, "Center", CViewCommand::kKeepPlayback);
        cmd.BeginChange(kCentering, snapshot);
        snapshot = false;
        if (moves)
            for (CFormation* f : selected) ShiftToTarget(view, *f, toward);
        FinishIfChanged(cmd, moves);
    }
}

void CKoView::OnAlignPivotPoints() {
    if (!m_pDocument) return;
    CViewCommand cmd(*this, "Align Pivot Points", CViewCommand::kKeepPlayback);
    const std::vector<CFormation*> selected = CommandFormations();
    if (selected.size() < 2) return;
    const CPoint pivot = selected.front()->m_ptPivot;
    const std::vector<CFormation*> others(selected.begin() + 1, selected.end());
    const auto align = [pivot](CFormation& f, IFieldView* on) {
        f.SetPivot(on, pivot.x, pivot.y);
        f.SetPivotMarker(pivot.x, pivot.y);
    };
    // Pivots already on the first formation's leave the show, and its undo step, as they are.
    if (!EditChangesAny(others, align)) return;
    // Its own undo step, so that Undo does not take back an earlier command with it.
    cmd.BeginChange();
    for (CFormation* f : others) align(*f, this);
    cmd.FinishRedraw();
}

// ---------------------------------------------------------------------------------------------
// Lines

void CKoView::OnMakeVertical() { LayoutCommands::StraightenLines(*this, true); }
void CKoView::OnMakeHorizontal() { LayoutCommands::StraightenLines(*this, false); }

void CKoView::LayoutCommands::StraightenLines(CKoView& view, bool vertical) {
    if (!view.m_pDocument) return;
    CKoDoc& doc = *view.m_pDocument;
    CViewCommand cmd(view, vertical ? "Make Vertical" : "Make Horizontal",
                     CViewCommand::kKeepPlayback);
    // Only lines are straightened; the other shapes are passed over.
    std::vector<CFormation*> lines = view.CommandFormations();
    std::erase_if(lines, [](const CFormation* f) { return f->m_nKind != kindLine; });
    cmd.BeginChange(kAligning, !lines.empty());
    for (CFormation* f : lines) {
        f->CornerPivot(&view);
        const CPoint p1 = f->TransformPoint(f->m_rcPosition.TopLeft());
        const CPoint p2 = f->TransformPoint(f->m_rcPosition.BottomRight());
        f->m_dRotation = 0.0;
        f->m_dSkew = 0.0;
        // Not normalised: the line still runs from its first point to its second. A line that
        // has no length that way gets one of five yards.
        CRect r = vertical ? CRect(p2.x, p1.y, p2.x, p2.y) : CRect(p1.x, p2.y, p2.x, p2.y);
        if (vertical && p1.y == p2.y)
            r.top = SaturateToInt(static_cast<long long>(p1.y) + kStubLength);
        if (!vertical && p1.x == p2.x)
            r.right = SaturateToInt(static_cast<long long>(p2.x) + kStubLength);
        f->MoveTo(TRUE, r, FALSE, &view, FALSE);
        f->RecalcOutline();
        f->CornerPivot(&view);
        if (f->m_bScaleToInterval || f->m_bScaleToFit)
            f->ScaleToFitPeople(&view, f->m_bScaleToInterval ? TRUE : FALSE);
        // Each line's people stand on it before the next line is straightened.
        doc.RepositionPeople(&view);
    }
    FinishIfChanged(cmd, !lines.empty());
}

// ---------------------------------------------------------------------------------------------
// Vertices and assignment direction

void CKoView::OnReverseAssignDirection() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, "Reverse Assign Direction", CViewCommand::kKeepPlayback);
    const std::vector<CFormation*> selected = CommandFormations();
    std::vector<CFormation*> reversed;
    for (const auto& f : doc.m_formations)
        if (std::find(selected.begin(), selected.end(), f.get()) != selected.end())
            reversed.push_back(f.get());
    if (!reversed.empty()) cmd.SaveUndo();
    cmd.BeginChange(kReversing, false);
    for (CFormation* f : reversed) {
        f->ReverseVertices();
        f->ResetPeople();
        f->PlacePeople(TRUE);
        f->Invalidate();
    }
    // The order is stored: the show changed, with undo on or off.
    FinishIfChanged(cmd, !reversed.empty());
}

void CKoView::OnThinPoints() { LayoutCommands::ChangeVertices(*this, true); }
void CKoView::OnDoublePoints() { LayoutCommands::ChangeVertices(*this, false); }

void CKoView::LayoutCommands::ChangeVertices(CKoView& view, bool thin) {
    if (!view.m_pDocument) return;
    CKoDoc& doc = *view.m_pDocument;
    CViewCommand cmd(view, thin ? "Thin Points" : "Double Points", CViewCommand::kKeepPlayback);
    const std::vector<CFormation*> selected = view.CommandFormations();
    std::vector<CFormation*> shapes;
    std::copy_if(selected.begin(), selected.end(), std::back_inserter(shapes), IsVertexShape);
    // A refusal: the show and its undo step stay as they were.
    if (shapes.empty()) return cmd.Refuse(kNotPolygons);
    // Shapes with too few vertices to thin, or as many as may be doubled, leave the show, and
    // its undo step, as they are.
    const auto points = [thin](CFormation& f, IFieldView*) { thin ? f.ThinPoints() : f.DoublePoints(); };
    if (!EditChangesAny(shapes, points)) return;
    cmd.BeginChange(thin ? kThinning : kDoubling);
    for (CFormation* f : shapes) {
        points(*f, &view);
        f->RecalcOutline();
        f->RecalcBounds(&view);
        if (f->m_bScaleToInterval || f->m_bScaleToFit)
            f->ScaleToFitPeople(&view, f->m_bScaleToInterval ? TRUE : FALSE);
        f->PlacePeople(TRUE);
    }
    doc.ParkPeople(&view);
    view.InvalidateAll(true);
    cmd.FinishModifiedOnly();
    view.InvalidateAll(true);
}

// ---------------------------------------------------------------------------------------------
// Pivots, rotation and flips

void CKoView::OnCenterPivot() { LayoutCommands::MovePivots(*this, true); }
void CKoView::OnCornerPivot() { LayoutCommands::MovePivots(*this, false); }

void CKoView::LayoutCommands::MovePivots(CKoView& view, bool toCenter) {
    if (!view.m_pDocument) return;
    CViewCommand cmd(view, toCenter ? "Center Pivot" : "Corner Pivot",
                     CViewCommand::kKeepPlayback);
    const std::vector<CFormation*> selected = view.CommandFormations();
    const auto move = [toCenter](CFormation& f, IFieldView* on) {
        if (toCenter)
            f.CenterPivot(on);
        else
            f.CornerPivot(on);
    };
    // Pivots already there leave the show, and its undo step, as they are.
    if (!EditChangesAny(selected, move)) return;
    // Its own undo step, so that Undo does not take back an earlier command with it.
    cmd.BeginChange();
    for (CFormation* f : selected) move(*f, &view);
    cmd.FinishModifiedOnly();
}

void CKoView::OnUnrotate() {
    if (!m_pDocument) return;
    CViewCommand cmd(*this, "Unrotate", CViewCommand::kKeepPlayback);
    const std::vector<CFormation*> selected = CommandFormations();
    // Shapes already unturned, with their pivots in the middle, leave the show and its undo
    // step as they are.
    const auto unrotate = [](CFormation& f, IFieldView* on) { f.Unrotate(on); };
    if (!EditChangesAny(selected, unrotate)) return;
    cmd.BeginChange();
    for (CFormation* f : selected) {
        unrotate(*f, this);
        f->RecalcOutline();
    }
    cmd.Finish();
}

void CKoView::OnFlipHorizontal() { LayoutCommands::FlipSelection(*this, true); }
void CKoView::OnFlipVertical() { LayoutCommands::FlipSelection(*this, false); }

void CKoView::LayoutCommands::FlipSelection(CKoView& view, bool horizontal) {
    if (!view.m_pDocument) return;
    CViewCommand cmd(view, horizontal ? "Flip Horizontal" : "Flip Vertical",
                     CViewCommand::kKeepPlayback);
    const std::vector<CFormation*> selected = view.CommandFormations();
    const auto flip = [horizontal](CFormation& f, IFieldView* on) {
        if (horizontal)
            f.FlipHorizontal(on);
        else
            f.FlipVertical(on);
    };
    // A shape with no width (or height) to mirror is its own mirror image: the show, and the
    // step Undo takes back, stay as they are.
    if (!EditChangesAny(selected, flip)) return;
    cmd.BeginChange();
    for (CFormation* f : selected) flip(*f, &view);
    cmd.FinishRedraw();
}

// ---------------------------------------------------------------------------------------------
// The keyboard

void CKoView::OnKeyDown(int key) {
    if (key == kKeyShift) m_bShiftDown = true;
}

void CKoView::OnKeyUp(int key) {
    if (key == kKeyShift) {
        m_bShiftDown = false;
        return;
    }
    CSize by;
    switch (key) {
    case kKeyLeft: by = {-1, 0}; break;
    case kKeyRight: by = {1, 0}; break;
    case kKeyUp: by = {0, -1}; break;
    case kKeyDown: by = {0, 1}; break;
    case kKeyPageUp:
    case kKeyPageDown: {
        const int height = m_pWnd ? m_pWnd->GetClientSize().cy : 0;
        OnScrollBy(CSize(0, key == kKeyPageUp ? -height : height));
        return;
    }
    default: return;
    }
    if (m_bShiftDown)
        LayoutCommands::NudgeSelection(*this, by);
    else
        OnScrollBy(CSize(by.cx * kKeyScrollStep, by.cy * kKeyScrollStep));
}

void CKoView::LayoutCommands::NudgeSelection(CKoView& view, CSize by) {
    if (!view.m_pDocument) return;
    CViewCommand cmd(view, "Nudge", CViewCommand::kKeepPlayback);
    const std::vector<CFormation*> selected = view.CommandFormations();
    auto nudged = [by](const CFormation* f) {
        CRect r = f->m_rcPosition;
        r.OffsetRect(by.cx, by.cy);
        return r;
    };
    // Formations the field's edge holds leave the show, and the undo step, as they are.
    if (std::none_of(selected.begin(), selected.end(),
                     [&](const CFormation* f) { return MoveOnFieldMoves(*f, nudged(f)); }))
        return;
    // One undo step for the whole nudge.
    cmd.BeginChange();
    for (CFormation* f : selected) f->MoveTo(TRUE, nudged(f), TRUE, &view, FALSE);
    // Each formation that moves repaints and marks the show modified itself; one held at the
    // field's edge stays as it was.
    cmd.EndProgress();
}

}  // namespace ko
