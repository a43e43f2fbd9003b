#include "model/document.h"

#include <algorithm>

#include "model/formation.h"
#include "model/person.h"

namespace ko {

CKoDoc::CKoDoc() = default;

CKoDoc::~CKoDoc() {
    // People first: their places point at formations.
    m_people.clear();
    m_formations.clear();
}

void CKoDoc::AddFormation(CFormation* formation) { AddFormationAtStep(formation, m_nCurrentStep); }

void CKoDoc::AddFormationAtStep(CFormation* formation, int step) {
    std::unique_ptr<CFormation> owned(formation);
    formation->m_nStep = step;
    formation->m_logpen.lopnColor = m_crFormationLine;
    int number = static_cast<int>(m_formations.size()) + 1;
    while (std::any_of(m_formations.begin(), m_formations.end(),
                       [&](const auto& f) { return f->m_nIdNumber == number; }))
        ++number;
    formation->m_nIdNumber = number;
    auto it = std::find_if(m_formations.begin(), m_formations.end(), [&](const auto& f) {
        return f->m_nStep > step || (f->m_nStep == step && f->m_nIdNumber > number);
    });
    m_formations.insert(it, std::move(owned));
    if (step > m_nLastStep) m_nLastStep = step;
    formation->m_dInterval = m_dDefaultInterval;
    formation->m_pDocument = this;
    SetModifiedFlag();
}

void CKoDoc::InvalidateObject(CFormation*) {}

}  // namespace ko
