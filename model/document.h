// The show document. This holds only what the records need of it so far; the document itself
// (settings, the show file record, lookups, undo) is built on top of these members.
#pragma once

#include <memory>
#include <vector>

#include "model/archive.h"
#include "model/wintypes.h"

namespace ko {

class CFormation;
class CPerson;

class CKoDoc {
public:
    CKoDoc();
    virtual ~CKoDoc();
    CKoDoc(const CKoDoc&) = delete;
    CKoDoc& operator=(const CKoDoc&) = delete;

    // Takes ownership: the formation gets the current step, a free number, the line colour and
    // interval of new formations and this document; it is inserted in (step, number) order.
    void AddFormation(CFormation* formation);
    // The same with a given step in place of the current step.
    void AddFormationAtStep(CFormation* formation, int step);

    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    bool IsModified() const { return m_bModified; }

    // Repaints the object in every view (hint formation).
    void InvalidateObject(CFormation* object);

    OwnedList<CFormation> m_formations;  // ordered by (step, number)
    OwnedList<CPerson> m_people;
    int m_nCurrentStep = 0;
    int m_nLastStep = 0;
    double m_dDefaultInterval = 90.0;
    COLORREF m_crFormationLine = 0x000000;
    int m_bSaveStepsToMemory = 1;
    int m_nShapeSize = 24;

private:
    bool m_bModified = false;
};

}  // namespace ko
