// Small shows built by hand, and a recording field view, for the tests of the model and of the
// views above it: formations on a rectangle, members and their places, what stands in each slot,
// and the show file at a step (as the members stand, or parked as the view parks them).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/document.h"
#include "model/formation.h"
#include "model/person.h"

namespace ko::test {

// A field view that records what the document tells it and holds a people selection, as the
// real view does, so a test sees whether the document let it know before deleting objects.
class FakeFieldView : public IDocView, public IFieldView {
public:
    void OnUpdate(IDocView*, int hint, const HintObject&) override { hints.push_back(hint); }
    IFieldView* AsFieldView() override { return this; }
    void OnShowReplaced() override {
        ++showReplaced;
        peopleSelection.clear();
    }
    void RemoveFormation(CFormation* f) override { removedFormations.push_back(f); }
    void RemovePerson(CPerson* p) override { std::erase(peopleSelection, p); }
    bool IsSelectedPerson(const CPerson* p) const override {
        return std::find(peopleSelection.begin(), peopleSelection.end(), p) !=
               peopleSelection.end();
    }
    void InvalObj(CFormation*) override {}
    bool Is3DMode() const override { return threeD; }
    bool IsActive() const override { return active; }
    void Animate() override { animateCalls.push_back(doc ? doc->m_bAnimating != 0 : false); }
    void RescaleFormation(CFormation* f) override { rescaled.push_back(f); }

    CKoDoc* doc = nullptr;
    bool threeD = false;
    bool active = false;
    std::vector<int> hints;
    int showReplaced = 0;
    std::vector<CPerson*> peopleSelection;
    std::vector<CFormation*> removedFormations;
    std::vector<CFormation*> rescaled;
    std::vector<bool> animateCalls;  // the document's animating flag at each call
};

// Adds a member with a number and, for each formation given, a place on it.
inline CPerson* AddMember(CKoDoc& doc, int number, std::initializer_list<CFormation*> on = {}) {
    auto* p = new CPerson();
    p->m_pDocument = &doc;
    p->m_nIdNumber = number;
    doc.m_people.emplace_back(p);
    for (CFormation* f : on) p->AddPlace(nullptr, f, FALSE);
    return p;
}

// A member whose marker, 24 units wide, is centred on `at`, with a place on `on` when one is given.
inline CPerson* AddMemberAt(CKoDoc& doc, int number, CFormation* on, CPoint at) {
    auto* p = new CPerson();
    p->m_pDocument = &doc;
    p->m_nIdNumber = number;
    p->m_rcPosition = CRect(at.x - 12, at.y - 12, at.x + 12, at.y + 12);
    doc.m_people.emplace_back(p);
    if (on) p->AddPlace(nullptr, on, FALSE);
    return p;
}

// A rectangle at the step, its outline not yet worked out.
inline CFormation* AddRect(CKoDoc& doc, int step, CRect rect = CRect(720, 360, 1440, 720)) {
    auto* f = new CDrawRect(rect);
    doc.AddFormationAtStep(f, step);
    return f;
}

// A formation of the kind given on the rectangle, its outline worked out.
inline CFormation* AddShape(CKoDoc& doc, int step, int kind, CRect rect) {
    CFormation* f = (kind == kindPolygon || kind == kindCurve || kind == kindClosedPolygon)
                        ? static_cast<CFormation*>(new CDrawPoly(rect))
                        : new CDrawRect(rect);
    f->m_nKind = kind;
    doc.AddFormationAtStep(f, step);
    f->RecalcOutline();
    return f;
}

inline CFormation* AddLine(CKoDoc& doc, int step, CRect rect) {
    return AddShape(doc, step, kindLine, rect);
}

// A polygon-class formation of the kind given through the vertices, its rectangle their box.
inline CFormation* AddPoly(CKoDoc& doc, int kind, const std::vector<CPoint>& pts, int step = 0) {
    auto* f = new CDrawPoly(CRect(0, 0, 0, 0));
    f->m_nKind = kind;
    f->m_points = pts;
    f->m_nPoints = f->m_nAllocPoints = static_cast<int>(pts.size());
    doc.AddFormationAtStep(f, step);
    f->RecalcBounds(nullptr);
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

// The IDs of the people in the formation's slots, in slot order (-1 for an empty slot).
inline std::vector<int> SlotIds(const CFormation* f) {
    std::vector<int> ids;
    for (int i = 0; i < f->m_nPeople; ++i)
        ids.push_back(f->m_places[i] && f->m_places[i]->m_pPerson
                          ? f->m_places[i]->m_pPerson->m_nIdNumber
                          : -1);
    return ids;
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
