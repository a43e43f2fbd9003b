// The field view's mouse handlers: where a click reaches the current tool, people following a
// dragged formation, dropped people, the popups, the status-bar readout, and the vertex edits
// and lasso selection the tools finish with.
#include <cmath>

#include "fieldview/koview.h"
#include "fieldview/timeline.h"
#include "fieldview/tools/tools.h"
#include "model/document.h"
#include "model/geometry.h"
#include "platform/base/numbers.h"
#include "platform/base/ports.h"
#include "platform/base/region.h"

namespace ko {

namespace {

// Clicks on empty ground reach a tool only between the field's top and the title block's foot.
bool InClickBand(CPoint pt) { return pt.y > 0 && pt.y < 5040; }

// A drag of people no longer than this is no drop.
constexpr double kMinDrop = 48.0;
// Dropped left of this, people lose their places at the current step.
constexpr int kRemoveDropX = 360;

// What every vertex edit ends with.
void FinishVertexEdit(CKoView& view, CFormation* target) {
    target->RecalcOutline();
    target->RecalcBounds(&view);
    if (target->m_bScaleToFit || target->m_bScaleToInterval)
        target->ScaleToFitPeople(&view, target->m_bScaleToInterval);
    view.GetDocument()->SetModifiedFlag();
    target->PlacePeople(TRUE);
    view.GetDocument()->InvalidateAllPositions();
    view.InvalidateWindow();
}

}  // namespace

// What the mouse handlers do that reaches the view's private state.
struct CKoView::Mouse {
    // Drops the selected people where the button came up.
    static void DropPeople(CKoView& view, CPoint point);
};

void CKoView::OnLButtonDown(unsigned flags, CPoint point) {
    // The flag is set before any early return, so OnMouseMove's sticky following and the readout's
    // drag interval see a press even when no tool takes it.
    m_bButtonDown = true;
    if (!m_pDocument) return;
    // Playback stops on every press over a show, even when the click then reaches no tool.
    m_pDocument->SetAnimate(FALSE);
    CEditTool* tool = CEditTool::FindTool(g_currentTool);
    if (!m_bActive || !tool) return;
    const CPoint pt = ClientToDoc(point);
    if (m_b3DMode) return;
    // A point inside the band always reaches the tool; outside it, what else lets the click
    // through depends on the tool.
    bool reaches = InClickBand(pt);
    // The people selector takes band clicks only. The drag origin is stored in document
    // coordinates after the tool has seen the press, and DropPeople measures the drop distance
    // from it.
    if (g_currentTool == toolPeopleSelect) {
        if (!reaches) return;
        CEditTool::EnterDocument(m_pDocument);
        tool->OnLButtonDown(this, flags, point);
        m_ptDragOrigin = pt;
        return;
    }
    // Rotate also takes a click near any formation. Other tools outside the band need a hit on a
    // formation's body or on one of its handles; the handle index found is not used.
    if (g_currentTool == toolRotate) {
        reaches = reaches || m_pDocument->FindFormationNear(pt.x, pt.y, this);
    } else if (!reaches) {
        int handle = 0;
        reaches = m_pDocument->HitTestFormation(pt.x, pt.y, nullptr) ||
                  m_pDocument->HitTestHandle(pt, &handle, this);
    }
    if (!reaches) return;
    // Every path that reaches a tool enters the document first.
    CEditTool::EnterDocument(m_pDocument);
    // The tool may have changed with the show (an abandoned polygon).
    if (CEditTool* current = CEditTool::FindTool(g_currentTool)) current->OnLButtonDown(this, flags, point);
}

void CKoView::OnMouseMove(unsigned flags, CPoint point) {
    // An inactive view only shows the arrow; it gets no tool move and no readout.
    if (!m_bActive) {
        if (m_pWnd) m_pWnd->SetCursor(kCursorArrow);
        return;
    }
    if (!m_pDocument) return;
    if (!m_b3DMode) {
        if (CEditTool* tool = CEditTool::FindTool(g_currentTool)) tool->OnMouseMove(this, flags, point);
        // While the button is down on a sticky show, every move re-places the people of each
        // selected formation on the step, except under the people selector.
        if (g_currentTool != toolPeopleSelect && m_bButtonDown && m_pDocument->m_bSticky) {
            // People follow a formation that is moved or reshaped.
            for (CFormation* f : SelectedFormationsOnStep()) f->PlacePeople(TRUE);
        }
    }
    // The readout runs in 3-D mode too, from the document point under the mouse, when it is
    // switched on and the host has a status bar.
    if (m_bShowPositionReadout && ViewHost().HasStatusBar())
        StatusBar().SetPaneText(0, PositionReadout(ClientToDoc(point)));
}

void CKoView::OnLButtonUp(unsigned flags, CPoint point) {
    // Cleared first, so sticky following and the drag interval in the readout stop even when
    // nothing else runs.
    m_bButtonDown = false;
    if (!m_pDocument) return;
    if (!m_bActive || m_b3DMode) {
        // Whatever drag this view began ends here, and the mouse is let go.
        if (m_pWnd && m_pWnd->HasCapture()) OnCaptureLost();
        return;
    }
    // A people drag ends with the drop. Otherwise, on a show that is not sticky, each selected
    // formation's people are reset and placed once here; a sticky show already placed them on
    // every move.
    if (m_bDraggingPeople) {
        Mouse::DropPeople(*this, point);
        m_bDraggingPeople = false;
    } else if (!m_pDocument->m_bSticky) {
        // They were left behind during the drag.
        for (CFormation* f : SelectedFormationsOnStep()) {
            f->ResetPeople();
            f->PlacePeople(TRUE);
        }
    }
    // The tool sees the release only after the drop or re-placement above.
    if (CEditTool* tool = CEditTool::FindTool(g_currentTool)) tool->OnLButtonUp(this, flags, point);
    // The client point is stored, not the document point.
    m_ptLastClick = point;
    InvalidateAll(true);
    // A formation drawn, moved to the step or taken away by the drag shows on the Time Line.
    if (IsBoundToTimeLine()) ViewHost().TimeLine()->FollowShow();
}

// Also reached from OnLButtonUp for an inactive or 3-D view that holds capture.
void CKoView::OnCaptureLost() {
    if (m_pWnd) m_pWnd->ReleaseCapture();
    // The band's rectangle is repainted 2 pixels wider on each side without erasing: a band
    // (10,10)-(50,40) invalidates (8,8)-(52,42).
    if (CEditTool::s_selectMode == selRubberBand && m_pWnd) {
        CRect band = CEditTool::RubberBandRect();
        band.InflateRect(2, 2);
        m_pWnd->Invalidate(&band, false);
    }
    // A polygon under construction keeps what it has; a drag stops where it is.
    if (g_currentTool != toolPolygon && g_currentTool != toolCurve &&
        g_currentTool != toolClosedPolygon) {
        CEditTool::s_selectMode = selNone;
        CEditTool::s_activeFormation = nullptr;
    }
    // These clear whatever the tool, so no drop and no sticky following can follow a lost capture.
    m_bDraggingPeople = false;
    m_bButtonDown = false;
}

void CKoView::Mouse::DropPeople(CKoView& view, CPoint point) {
    CKoDoc* doc = view.m_pDocument;
    const CPoint pt = view.ClientToDoc(point);
    const CPoint origin = view.m_ptDragOrigin;
    const double dx = double(pt.x) - origin.x, dy = double(pt.y) - origin.y;
    // Distances are in document units from the press. Origin (100,100) and release (130,140) give
    // 50, more than 48, so it counts; a release at (130,130) gives about 42.4 and nothing happens.
    if (std::sqrt(dx * dx + dy * dy) <= kMinDrop) return;
    const int step = doc->m_nCurrentStep;
    // Dropped on a formation, the people go to a person or gap under the point that has a place on
    // that formation. Failing that, selected people are assigned with no target. Either way the
    // formation becomes the only selected one, and no later case is tried.
    if (CFormation* f = doc->HitTestFormation(pt.x, pt.y, nullptr)) {
        CPerson* target = doc->FindSelectablePersonAt(pt, &view);
        if (!target) target = doc->FindGapAt(pt, &view, f);
        if (target && target->GetPlaceOn(f)) {
            view.MakeOnlySelected(f);
            view.AssignSelectedPeople(target);
        } else if (!view.m_peopleSelection.empty()) {
            view.MakeOnlySelected(f);
            view.AssignSelectedPeople(nullptr);
        }
        return;
    }
    // Off every formation, a person or gap found anywhere is used only when it has a place on a
    // formation at the current step. A hit without one drops nothing and skips the removal below.
    CPerson* target = doc->FindSelectablePersonAt(pt, &view);
    if (!target) target = doc->FindGapAt(pt, &view, nullptr);
    if (target) {
        if (CPlace* place = target->GetPlace(step); place && place->m_pFormation) {
            view.MakeOnlySelected(place->m_pFormation);
            view.AssignSelectedPeople(target);
        }
        return;
    }
    // Removal happens only with nothing under the point and left of kRemoveDropX: x 200 removes, x
    // 360 does not.
    if (pt.x < kRemoveDropX && !view.m_peopleSelection.empty()) {
        // The undo snapshot is taken before any place is removed.
        doc->SaveUndo();
        doc->SetModifiedFlag();
        // The selection is copied, so the loop does not walk the view's own vector while places
        // are removed.
        const std::vector<CPerson*> people = view.m_peopleSelection;
        for (CPerson* p : people) p->RemovePlace(step);
        doc->ForEachFormation(&view);
        doc->InvalidateAllPositions();
        doc->ParkPeople(&view);
    }
}

void CKoView::OnLButtonDblClk(unsigned flags, CPoint point) {
    if (!m_pDocument) return;
    const CPoint pt = ClientToDoc(point);
    // The title block test uses strict inequalities, so a point on its edge falls through. It runs
    // before the 3-D and active checks, so the Comments command is posted from a 3-D or inactive
    // view too.
    if (pt.x > m_rcTitle.left && pt.x < m_rcTitle.right && pt.y > m_rcTitle.top &&
        pt.y < m_rcTitle.bottom) {
        // The step's comment is edited from the title block; the Comments command answers it.
        if (m_pWnd) m_pWnd->PostCommand(ID_VIEW_COMMENTS);
        return;
    }
    if (m_b3DMode) return;
    // Stored outside 3-D mode even when the view is inactive and no tool is called.
    m_ptLastClick = point;
    if (!m_bActive) return;
    CEditTool::EnterDocument(m_pDocument);
    if (CEditTool* tool = CEditTool::FindTool(g_currentTool)) tool->OnLButtonDblClk(this, flags, point);
}

void CKoView::OnRButtonDown(unsigned, CPoint) {
    // A right press only stops playback; the tool or the options come on release.
    if (m_pDocument) m_pDocument->SetAnimate(FALSE);
}

void CKoView::OnRButtonUp(unsigned flags, CPoint point) {
    if (!m_bActive || !m_pDocument) return;
    // In 3-D mode the release opens the view options instead of reaching the tool.
    if (m_b3DMode) {
        OnViewOptions();
        return;
    }
    if (CEditTool* tool = CEditTool::FindTool(g_currentTool)) tool->OnRButtonUp(this, flags, point);
}

void CKoView::OnShowWindow() {
    // Only a show without formations is reset: point mode off, polygons left, the Line tool
    // chosen. Views repaint only when Rotate was the tool before; the step status is updated in
    // every case.
    if (m_pDocument && m_pDocument->m_formations.empty()) {
        const bool wasRotate = g_currentTool == toolRotate;
        m_pDocument->m_bPointMode = 0;
        // A polygon of another show stays as drawn so far, as when a tool is chosen.
        CPolyTool::LeavePolygons(-1);
        g_currentTool = toolLine;
        if (wasRotate) m_pDocument->UpdateAllViews(nullptr, hintAll, nullptr);
    }
    UpdateStepStatus();
}

// ---------------------------------------------------------------------------------------------
// The readout

namespace {

std::string FixedWidth2(double value) {
    // Formatted with no decimals, then left-padded with spaces to at least two characters: 7 gives
    // " 7", 12 stays "12", 123 stays "123".
    std::string text = FormatFixed(value, 0);
    while (text.size() < 2) text.insert(text.begin(), ' ');
    return text;
}

}  // namespace

std::string CKoView::PositionReadout(CPoint pt) {
    CKoDoc& doc = *m_pDocument;
    std::string text = "Step: " + IntToStr(doc.m_nCurrentStep) + "    ";
    // The formation is sought by body hit, then by handle hit, then through the place, at the
    // current step, of the person under the point. The person comes from FindPersonAt, not the
    // selectable lookup.
    CFormation* f = doc.HitTestFormation(pt.x, pt.y, nullptr);
    int handle = 0;
    if (!f) f = doc.HitTestHandle(pt, &handle, this);
    CPerson* person = doc.FindPersonAt(pt);
    if (!f && person)
        if (CPlace* place = person->GetPlace(doc.m_nCurrentStep)) f = place->m_pFormation;
    if (f) {
        text += "  Formation: " + IntToStr(f->m_nIdNumber);
        // While one selected formation with more than one person is dragged, two decimals are
        // shown. With spread people the value is path length per person, halved: a path of 360
        // with 6 people gives 30.00. Otherwise the stored interval is halved and padded with no
        // decimals.
        if (m_bButtonDown && SelectedFormationsOnStep().size() == 1 && f->m_nPeople > 1) {
            const double interval = f->m_bSpreadPeople
                                        ? f->m_dPathLength / f->m_nPeople / 2.0
                                        : f->m_dInterval / 2.0;
            text += " interval: " + FormatFixed(interval, 2) + " inches";
        } else {
            text += " interval: " + FixedWidth2(f->m_dInterval / 2.0) + " inches";
        }
        // The rotation is normalised before conversion; the arc's begin and end are converted as
        // stored.
        text += " rotated " + FormatFixed(RadToDeg(NormalizeAngle(f->m_dRotation)), 2) +
                " degrees";
        if (f->m_nKind == kindArc)
            text += " Begin: " + FormatFixed(RadToDeg(f->m_dArcStart), 2) +
                    " End: " + FormatFixed(RadToDeg(f->m_dArcEnd), 2);
    }
    if (person) text += "  Person: " + IntToStr(person->m_nIdNumber);
    text += "      " + IntToStr(static_cast<long long>(doc.m_formations.size())) +
            " formations, " + IntToStr(static_cast<long long>(doc.m_people.size())) + " people";
    // The cell counts from the field's top-left, adding 0.5 before truncating: an offset of 100
    // gives about 2.72, so 2; an offset of 60 gives about 1.83, so 1.
    const int col = TruncToInt((double(pt.x) - m_rcField.left) / 45.0 + 0.5);
    const int row = TruncToInt((double(pt.y) - m_rcField.top) / 45.0 + 0.5);
    text += "  [" + IntToStr(col) + ", " + IntToStr(row) + "]";
    return text;
}

// ---------------------------------------------------------------------------------------------
// People and the lasso

bool CKoView::SelectedPeopleShareFormation() const {
    // An empty selection counts as shared. Every person needs a place on a formation at the step,
    // all on the same one; the first without a place, or on a different formation, gives false.
    // Without a document, step 0 is used.
    if (m_peopleSelection.empty()) return true;
    const int step = m_pDocument ? m_pDocument->m_nCurrentStep : 0;
    const CFormation* shared = nullptr;
    for (const CPerson* p : m_peopleSelection) {
        const CPlace* place = p->GetPlace(step);
        if (!place || !place->m_pFormation) return false;
        if (shared && place->m_pFormation != shared) return false;
        shared = place->m_pFormation;
    }
    return true;
}

void CKoView::SelectPeopleInLasso(CFormation* lasso, unsigned flags) {
    CKoDoc* doc = m_pDocument;
    if (!doc || !lasso) return;
    std::vector<POINT> outline;
    // At most m_nPoints vertices are used, clamped to the stored ones, each taken to document
    // space. The winding fill counts a loop crossed over itself as inside.
    const int n = std::clamp(lasso->m_nPoints, 0, static_cast<int>(lasso->m_points.size()));
    for (int i = 0; i < n; ++i) outline.push_back(lasso->TransformPoint(lasso->m_points[i]));
    const CRgn region(outline, WINDING);
    // Without Shift, the old people selection is repainted and cleared. With Shift, people already
    // selected are skipped and new hits are appended.
    if (!(flags & MK_SHIFT)) {
        OnUpdate(this, hintPeopleSelection, nullptr);
        m_peopleSelection.clear();
    }
    for (const auto& p : doc->m_people) {
        if (IsSelectedPerson(p.get()) || !p->IntersectsRgn(&region)) continue;
        m_peopleSelection.push_back(p.get());
        InvalObj(p.get());
    }
    // A lasso always ends with no formation selected. Views are told of both deselections, this
    // view repaints both selections, the document's formation list empties, and the other views
    // get hintAll.
    doc->UpdateAllViews(nullptr, hintFormationsDeselected, &doc->m_selection);
    doc->UpdateAllViews(nullptr, hintPeopleDeselected, &m_peopleSelection);
    OnUpdate(this, hintFormationSelection, nullptr);
    OnUpdate(this, hintPeopleSelection, nullptr);
    doc->m_selection.clear();
    doc->UpdateAllViews(this, hintAll, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Vertices

void CKoView::OnPopupAddPoint() {
    CFormation* target = m_pPopupTarget;
    // The formation and handle are those the popup was opened on. Undo is saved before the vertex
    // changes.
    if (!m_pDocument || !target) return;
    m_pDocument->SaveUndo();
    target->InsertVertex(m_nPopupHandle, this, 0, 0);
    FinishVertexEdit(*this, target);
}

void CKoView::OnPopupDeletePoint() {
    CFormation* target = m_pPopupTarget;
    if (!m_pDocument || !target) return;
    m_pDocument->SaveUndo();
    target->DeleteVertex(m_nPopupHandle, this);
    FinishVertexEdit(*this, target);
}

void CKoView::AddPointAt(int handle, int x, int y) {
    CFormation* target = m_pPopupTarget;
    if (!m_pDocument || !target) return;
    m_pDocument->SaveUndo();
    // The document point is mapped back through the formation's transform, the inverse of what the
    // lasso applies, before the vertex is inserted.
    const CPoint p = target->UntransformPoint(CPoint(x, y));
    target->InsertVertex(handle, this, p.x, p.y);
    FinishVertexEdit(*this, target);
}

// ---------------------------------------------------------------------------------------------
// The rubber band

void CKoView::DrawRubberBand(DrawContext* dc) {
    // The band is drawn only on screen, while it is being dragged and the window holds capture;
    // after capture is lost the next paint omits it.
    if (!dc || dc->IsPrinting() || !CEditTool::IsRubberBanding() || !m_pWnd ||
        !m_pWnd->HasCapture())
        return;
    const CRect band = CEditTool::RubberBandRect();
    // The band is kept in client pixels and converted corner by corner for drawing.
    const CRect logical(ClientToDoc(band.TopLeft()), ClientToDoc(band.BottomRight()));
    // A dotted one-pixel black outline with a hollow brush; both old objects are selected back
    // afterwards.
    const PenSpec oldPen = dc->SelectPen(PenSpec{PS_DOT, 1, RGB(0, 0, 0)});
    const BrushSpec oldBrush = dc->SelectBrush(BrushSpec{BS_HOLLOW, 0, 0});
    dc->Rectangle(logical);
    dc->SelectPen(oldPen);
    dc->SelectBrush(oldBrush);
}

}  // namespace ko
