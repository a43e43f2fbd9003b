/*
 * Lets the user select and drag people on the field view. A left press either grabs the person
 * under the point and enters move mode, or starts a rubber band on empty ground. While the mouse
 * is captured, moves either drag every selected person by the document-space step since the last
 * event or track the band. The release selects the people inside the band, or asks the document to
 * update all views after a move. CEditTool's static drag state (s_selectMode, s_lastDocPoint,
 * s_activeFormation) carries the gesture from press to release.
 */
#include "fieldview/koview.h"
#include "fieldview/tools/popup_menus.h"
#include "fieldview/tools/tools.h"
#include "model/document.h"

namespace ko {

void CPeopleSelectTool::OnLButtonDown(CKoView* view, unsigned flags, CPoint point) {
    CKoDoc* doc = view->GetDocument();
    if (!doc) return;
    const CPoint pt = view->ClientToDoc(point);
    // Cleared first, so no mode left over from an earlier gesture survives this press.
    s_selectMode = selNone;
    if (CPerson* p = doc->FindPersonAt(pt)) {
        // A person already selected keeps the whole selection, so a group is dragged together;
        // with Shift an unselected person is added rather than replacing the selection.
        if (!view->IsSelectedPerson(p)) view->SelectPerson(p, (flags & MK_SHIFT) != 0);
        s_selectMode = selMove;
        view->m_bDraggingPeople = true;
    } else {
        // Without Shift a press on empty ground empties the selection before the band starts; with
        // Shift the current selection is kept.
        if (!(flags & MK_SHIFT)) view->SelectPerson(nullptr, false);
        BeginRubberBand(view, point);
    }
    // The anchor from which OnMouseMove measures each drag step.
    s_lastDocPoint = pt;
    CEditTool::OnLButtonDown(view, flags, point);
}

void CPeopleSelectTool::OnMouseMove(CKoView* view, unsigned, CPoint point) {
    IViewWindow* window = view->GetWindow();
    if (!window) return;
    // Only a captured mouse drags; an uncaptured move is a hover that just records the client
    // point.
    if (window->HasCapture()) {
        if (s_selectMode == selRubberBand) {
            TrackRubberBand(view, point);
        } else {
            AutoScroll(view, point);
            const CPoint pt = view->ClientToDoc(point);
            // The delta is incremental: going from (100,50) to (110,45) moves every selected
            // person by (10,-5), and (110,45) then becomes the anchor.
            const CPoint d = pt - s_lastDocPoint;
            // Iterates a copy, so the loop does not depend on the view's list staying unchanged
            // while people move.
            const std::vector<CPerson*> people = view->m_peopleSelection;
            for (CPerson* p : people) {
                CRect r = p->m_rcPosition;
                r.OffsetRect(d);
                p->MoveTo(TRUE, r, FALSE, view, FALSE);
            }
            s_lastDocPoint = pt;
        }
    } else {
        s_lastPoint = point;
    }
    window->SetCursor(kCursorPeopleSelect);
}

void CPeopleSelectTool::OnLButtonUp(CKoView* view, unsigned, CPoint point) {
    CKoDoc* doc = view->GetDocument();
    IViewWindow* window = view->GetWindow();
    if (doc && window && window->HasCapture()) {
        if (s_selectMode == selRubberBand) {
            EndRubberBand(view);
            view->SelectPeopleWithinRect(CRect(s_downPoint, point), true);
        } else if (s_selectMode == selMove) {
            doc->UpdateAllViews(view, hintAll, nullptr);
        }
    }
    // The mode reset and capture release run even without a document or capture, so every gesture
    // ends idle.
    s_selectMode = selNone;
    if (window) window->ReleaseCapture();
    s_activeFormation = nullptr;  // the tool stays, moved or not
}

void CPeopleSelectTool::OnLButtonDblClk(CKoView* view, unsigned flags, CPoint point) {
    CKoDoc* doc = view->GetDocument();
    if (!doc) return;
    if (flags & MK_SHIFT) {
        if (CPerson* p = doc->FindPersonAt(view->ClientToDoc(point))) view->DeselectPerson(p);
    } else if (view->m_peopleSelection.size() == 1) {
        view->m_peopleSelection.front()->OnEditProperties(view);
    }
    s_activeFormation = nullptr;
}

void CPeopleSelectTool::OnRButtonUp(CKoView* view, unsigned, CPoint point) {
    CKoDoc* doc = view->GetDocument();
    IViewWindow* window = view->GetWindow();
    if (!doc || !window) return;
    if (CPerson* p = doc->FindPersonAt(view->ClientToDoc(point))) {
        view->m_pPopupTarget = p;
        // March Mode is offered only when the person has a place on the current step and that step
        // is not step 0.
        const bool marchMode = p->GetPlace(doc->m_nCurrentStep) && doc->m_nCurrentStep != 0;
        window->TrackPopupMenu(PersonPopupMenu(marchMode), point);
    } else {
        view->m_pPopupTarget = nullptr;
        window->TrackPopupMenu(ToolPopupMenu(), point);
    }
    s_selectMode = selNone;
}

}  // namespace ko
