// Small shows for the command tests of the field view: formations of a kind on a rectangle,
// members on them in order, what stands in each slot, and the show file at a step (as the members
// stand, or parked as the view parks them).
#pragma once

#include <cstdint>
#include <vector>

#include "model/document.h"
#include "model/formation.h"
#include "model/person.h"
#include "model/testing/docops_fixtures.h"  // SlotIds

namespace ko::test {

// A formation of the kind given on the rectangle, its outline computed.
inline CFormation* AddShape(CKoDoc& doc, int step, int kind, CRect rect) {
    CFormation* f = (kind == kindPolygon || kind == kindCurve || kind == kindClosedPolygon)
                        ? static_cast<CFormation*>(new CDrawPoly(rect))
                        : new CDrawRect(rect);
    f->m_nKind = kind;
    doc.AddFormationAtStep(f, step);
    f->RecalcOutline();
    return f;
}

// Members numbered from `first` on, each with a place on the formation in that order.
inline std::vector<CPerson*> AddPeople(CKoDoc& doc, CFormation* on, int first, int count) {
    std::vector<CPerson*> out;
    for (int i = 0; i < count; ++i) {
        auto* p = new CPerson();
        p->m_pDocument = &doc;
        p->m_nIdNumber = first + i;
        p->m_nKind = kindSquare;
        doc.m_people.emplace_back(p);
        p->AddPlace(nullptr, on, FALSE);
        out.push_back(p);
    }
    return out;
}

// The show file of a show whose members stand where they stand at `step` (their markers are
// stored with it).
inline std::vector<uint8_t> ShowAtStep(CKoDoc& doc, int step) {
    doc.SetCurrentStep(step);
    doc.InvalidateAllPositions();
    for (const auto& p : doc.m_people) p->GetPosition(step);
    return doc.SaveShow();
}

// The show file at `step` with every member placed as the view places them after a command: the
// positions worked out afresh, and members without a place there parked.
inline std::vector<uint8_t> ParkedShowAtStep(CKoDoc& doc, int step) {
    doc.SetCurrentStep(step);
    doc.InvalidateAllPositions();
    doc.ParkPeople(nullptr);
    return doc.SaveShow();
}

}  // namespace ko::test
