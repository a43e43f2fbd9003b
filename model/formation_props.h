// The Formation Properties dialog as the model sees it: the dialog's bound values, how they are
// filled from a formation and written back. The dialog runs through the model's dialog port
// (model/doc_dialogs.h). The dialog itself never changes the show: the caller loads the values,
// runs the dialog and applies them after OK.
#pragma once

#include <string>

#include "model/wintypes.h"

namespace ko {

class CFormation;
class CKoDoc;
class IFieldView;

struct FormationPropsValues {
    std::string m_strName;
    int m_nStep = 0;
    std::string m_strWidth;   // inches
    std::string m_strHeight;  // inches
    int m_bScaleToFit = 0;
    int m_bScaleToInterval = 0;
    std::string m_strInterval;     // inches
    std::string m_strPeopleCount;  // shown only
    int m_bSpreadPeople = 0;
    int m_bFillPeople = 0;  // people fill the area
    int m_bReverse = 0;
    int m_bFill = 0;  // the shape is filled with the fill colour
    COLORREF m_crFillColor = 0;
    int m_nEndStep = 0;
    int m_bArrow = 0;
    int m_nShape = -1;  // FormationKind
    int m_bBlock = 0;
    int m_nRows = 0;
    COLORREF m_crColor = 0;  // outline colour
    int m_nSides = 0;
    std::string m_strStar;
    std::string m_strSkew;
    std::string m_strRotation;  // degrees
    int m_bCenterPivot = 0;
    int m_bCornerPivot = 0;
    CKoDoc* m_pDoc = nullptr;  // for the step calculator buttons

    // Fills the values from the formation (sides and star are left as they are).
    void LoadFromFormation(const CFormation& formation);
    // Writes size, steps, interval, rotation, skew, the people options, name, block, rows,
    // arrow and colours into the formation. Shape, sides, star, Reverse and the pivot checks are
    // the caller's. A length or angle text left as LoadFromFormation wrote it, or one that holds
    // no number, keeps the formation's exact stored value.
    void ApplyToFormation(CFormation& formation) const;

private:
    // The texts LoadFromFormation wrote.
    std::string m_loadedWidth, m_loadedHeight, m_loadedInterval, m_loadedSkew, m_loadedRotation;
};

// A member on the formation already stands on another formation at `step`.
bool StepTakenByPeople(const CFormation& formation, int step);
// The step the dialog asked for, or the formation's own when one of its members already stands
// elsewhere on that step (the box says so).
int StepForProperties(const CFormation& formation, int step);
// The formation's places take its step; every member's places stay in step order and the
// show's formations in (step, number) order.
void PlacesFollowStep(CFormation& formation, CKoDoc* doc);
// What the user set in the dialog stays with a formation that changed its kind: name, label,
// end step, outline pen and interval.
void CarryEditedProperties(const CFormation& from, CFormation& to);
// What OK in Formation Properties does to one formation: the values written into it, its people's
// places moved to its step (a step where one of them already stands elsewhere is refused with a
// message, and the formation keeps its step), the current and last step following it, a new
// shape or side count made by a new formation that takes over its people, then the fit, the
// reverse and the pivot checks, positions recomputed and people parked. Returns the formation
// that carries the changes: this one, or the new one (already in the document; the caller
// removes the old one). Takes no undo snapshot.
CFormation* ApplyFormationProperties(CFormation& formation, FormationPropsValues values,
                                     IFieldView* view);

}  // namespace ko
