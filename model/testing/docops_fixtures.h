// Small shows and a recording field view, for the tests of the model and of the views above it.
#pragma once

#include <algorithm>
#include <vector>

#include "model/document.h"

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

inline CFormation* AddRect(CKoDoc& doc, int step, CRect rect = CRect(720, 360, 1440, 720)) {
    auto* f = new CDrawRect(rect);
    doc.AddFormationAtStep(f, step);
    return f;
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

// The IDs of the people in the formation's slots, in slot order (-1 for an empty slot).
inline std::vector<int> SlotIds(const CFormation* f) {
    std::vector<int> ids;
    for (int i = 0; i < f->m_nPeople; ++i)
        ids.push_back(f->m_places[i] && f->m_places[i]->m_pPerson
                          ? f->m_places[i]->m_pPerson->m_nIdNumber
                          : -1);
    return ids;
}

}  // namespace ko::test
