/*
 * Lets the user reorder people within one formation. When every selected person shares a
 * formation, clicking a selected person re-places that person at the current step beside the other
 * selected person on the lowest slot, keeping how it marches there. Clicking off any person starts
 * a rubber band, which selects people on release. Each press and release recomputes positions and
 * parks the people, so the field always shows the current order.
 */
#include "fieldview/koview.h"
#include "fieldview/tools/tools.h"
#include "model/document.h"

namespace ko {

void COrderTool::OnLButtonDown(CKoView* view, unsigned flags, CPoint point) {
    CKoDoc* doc = view->GetDocument();
    if (!doc) return;
    const CPoint pt = view->ClientToDoc(point);
    const int step = doc->m_nCurrentStep;
    s_selectMode = selNone;
    bool onPerson = false;
    // Reordering works only while the selected people share a formation; otherwise every press
    // starts a rubber band.
    if (view->SelectedPeopleShareFormation()) {
        if (CPerson* p = doc->FindPersonAt(pt)) {
            onPerson = true;
            if (view->IsSelectedPerson(p)) {
                if (p->GetPlace(step)) {
                    // The selected person on the lowest slot, the first found on ties.
                    CPerson* lowest = nullptr;
                    // 9999 is only a starting bound: the first slot below it is taken, and a later
                    // one must be strictly lower.
                    int lowestSlot = 9999;
                    for (CPerson* other : view->m_peopleSelection) {
                        if (other == p) continue;
                        const CPlace* place = other->GetPlace(step);
                        if (place && place->m_nSlot < lowestSlot) {
                            lowest = other;
                            lowestSlot = place->m_nSlot;
                        }
                    }
                    if (lowest) {
                        doc->SaveUndo();
                        // The formation comes from the lowest person's place, so the clicked
                        // person joins that formation.
                        CFormation* formation = lowest->GetPlace(step)->m_pFormation;
                        // The clicked member keeps how it marches here.
                        p->CopyTransition(step);
                        p->RemovePlace(step);
                        p->AddPlace(lowest, formation, FALSE);
                        p->PasteTransition(step);
                        doc->SetModifiedFlag();
                    }
                }
                // The clicked person leaves the selection whether or not it was moved, and a
                // single person still selected is deselected too.
                view->DeselectPerson(p);
                if (view->m_peopleSelection.size() == 1)
                    view->DeselectPerson(view->m_peopleSelection.front());
            }
        }
    }
    if (!onPerson) {
        if (!(flags & MK_SHIFT)) view->SelectPerson(nullptr, false);
        BeginRubberBand(view, point);
    }
    s_lastDocPoint = pt;
    CEditTool::OnLButtonDown(view, flags, point);
    // Positions are recomputed and people parked on every press, whether or not anyone moved.
    doc->InvalidateAllPositions();
    doc->ParkPeople(view);
    if (view->GetWindow()) view->GetWindow()->Invalidate(nullptr, true);
}

void COrderTool::OnMouseMove(CKoView* view, unsigned, CPoint point) {
    IViewWindow* window = view->GetWindow();
    if (!window) return;
    if (window->HasCapture() && s_selectMode == selRubberBand) {
        TrackRubberBand(view, point);
    } else {
        // Outside a band, moves only track the pointer.
        s_lastDocPoint = view->ClientToDoc(point);
        s_lastPoint = point;
    }
    window->SetCursor(kCursorOrder);
}

void COrderTool::OnLButtonUp(CKoView* view, unsigned, CPoint point) {
    CKoDoc* doc = view->GetDocument();
    IViewWindow* window = view->GetWindow();
    if (!doc || !window) return;
    if (window->HasCapture()) {
        if (s_selectMode == selRubberBand) {
            EndRubberBand(view);
            view->SelectPeopleWithinRect(CRect(s_downPoint, point), true);
        } else {
            doc->UpdateAllViews(view, hintAll, nullptr);
        }
    }
    // Capture is released here rather than in the base handler, so a click with this tool never
    // switches back to formation selection.
    window->ReleaseCapture();
    doc->InvalidateAllPositions();
    doc->ParkPeople(view);
    s_selectMode = selNone;
    s_activeFormation = nullptr;
}

}  // namespace ko
