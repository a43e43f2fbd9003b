// Assigning people to formations and fitting formations to their people: what the mouse tools,
// the Assign command and property editing share.
#include <algorithm>

#include "fieldview/koview.h"
#include "model/document.h"
#include "model/show_limits.h"
#include "platform/base/ports.h"

namespace ko {

void CKoView::RescaleFormation(CFormation* formation) {
    if (!formation || !m_pDocument) return;
    if (formation->m_bScaleToFit || formation->m_bScaleToInterval)
        formation->ScaleToFitPeople(this, formation->m_bScaleToInterval);
    m_pDocument->SetModifiedFlag();
}

void CKoView::AssignSelectedPeople(CPerson* before) {
    CKoDoc* doc = m_pDocument;
    if (!doc) return;
    // The formation shown selected on this step: one left selected on another step (a Time
    // Line drag) takes nobody unseen.
    const std::vector<CFormation*> selected = CommandFormations();
    if (selected.size() != 1) {
        Messages().MessageBox("To assign persons, first select one formation.", "Assign Person",
                              kIconNone, kButtonsOk);
        return;
    }
    CFormation* formation = selected.front();
    const int step = doc->m_nCurrentStep;
    const std::vector<CPerson*> people = m_peopleSelection;
    // Those already on it only change their slots.
    const auto joining = std::count_if(people.begin(), people.end(), [&](const CPerson* p) {
        const CPlace* place = p->GetPlace(step);
        return !place || place->m_pFormation != formation;
    });
    if (!PeopleFit(formation->m_nPeople, joining)) {
        Messages().MessageBox(kFormationFullText, "Assign Person", kIconNone, kButtonsOk);
        return;
    }
    doc->SaveUndo();
    for (CPerson* p : people) p->RemovePlace(step);
    for (CPerson* p : people) p->AddPlace(before, formation, FALSE);
    if (m_pWnd) m_pWnd->MessageBeep();
    doc->ForEachFormation(this);
    doc->InvalidateAllPositions();
    doc->ParkPeople(this);
    doc->SetModifiedFlag();
    InvalidateAll(false);
}

}  // namespace ko
