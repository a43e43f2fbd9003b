// The Formation Properties values, their load and apply steps, and the formation's own
// properties command.
#include <algorithm>
#include <cstdlib>

#include "model/doc_dialogs.h"
#include "model/docview.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/formation_props.h"
#include "model/geometry.h"
#include "model/person.h"
#include "platform/base/numbers.h"
#include "platform/base/ports.h"

namespace ko {

namespace {

constexpr const char* kCaption = "Formation / Prop Properties";

// Size caps of ApplyToFormation, in half-inches.
constexpr int kMaxWidth = 7200;
constexpr int kMaxHeight = 3800;
constexpr double kMaxSkew = 6.0;
// People filling the area need at least this interval (half-inches), else they get the default.
constexpr double kMinFillInterval = 22.0;
constexpr double kFillInterval = 90.0;

int AbsSide(int a, int b) {
    const long long d = static_cast<long long>(b) - a;
    return SaturateToInt(d < 0 ? -d : d);
}

// The number a text holds, when the user changed it from what was shown and it holds one; a
// text left as shown keeps the exact stored value (no drift from rounding for the display).
bool ReadChanged(const std::string& text, const std::string& shown, double& out) {
    return text != shown && TryParseDouble(text, out);
}

// A size typed in inches, in half-inches and capped; else the stored size.
int ReadSize(const std::string& text, const std::string& shown, int stored, int cap) {
    double v = 0.0;
    if (!ReadChanged(text, shown, v)) return stored;
    v *= 2.0;
    return v >= cap ? cap : TruncToInt(v);
}

}  // namespace

bool StepTakenByPeople(const CFormation& f, int step) {
    for (const CPlace* place : f.CopyPlaces()) {
        if (!place || !place->m_pPerson) continue;
        const CPlace* there = place->m_pPerson->GetPlace(step);
        if (there && there->m_pFormation != &f) return true;
    }
    return false;
}

// The formation's places take its step; every member's places stay in step order and the
// show's formations in (step, number) order.
void PlacesFollowStep(CFormation& f, CKoDoc* doc) {
    for (CPlace* place : f.CopyPlaces()) {
        if (!place) continue;
        place->m_nStep = f.m_nStep;
        if (CPerson* person = place->m_pPerson) {
            std::stable_sort(person->m_places.begin(), person->m_places.end(),
                             [](const auto& a, const auto& b) { return a->m_nStep < b->m_nStep; });
            person->InvalidatePositions();
        }
    }
    if (!doc) return;
    std::stable_sort(doc->m_formations.begin(), doc->m_formations.end(),
                     [](const auto& a, const auto& b) {
                         return a->m_nStep != b->m_nStep ? a->m_nStep < b->m_nStep
                                                         : a->m_nIdNumber < b->m_nIdNumber;
                     });
}

int StepForProperties(const CFormation& f, int step) {
    // A member stands on one formation a step.
    if (step == f.m_nStep || !StepTakenByPeople(f, step)) return step;
    ShowMessage("A person on this formation already has a place on step " + IntToStr(step) +
                    ", so the formation stays on step " + IntToStr(f.m_nStep) + ".",
                kIconExclamation, kButtonsOk, kCaption);
    return f.m_nStep;
}

void CarryEditedProperties(const CFormation& from, CFormation& to) {
    to.m_strName = from.m_strName;
    to.m_strLabel = from.m_strLabel;
    to.m_nEndStep = from.m_nEndStep;
    to.m_logpen = from.m_logpen;
    to.m_dInterval = from.m_dInterval;
}

namespace {

// The pivot set at a point of the shape (in shape coordinates, transformed first), with the
// people placed again.
void PivotAt(CFormation& f, CPoint shapePoint, IFieldView* view) {
    const CPoint p = f.TransformPoint(shapePoint);
    f.SetPivot(view, p.x, p.y);
    if (f.m_pDocument) f.m_pDocument->InvalidateAllPositions();
    f.PlacePeople(TRUE);
}

}  // namespace

void FormationPropsValues::LoadFromFormation(const CFormation& f) {
    const CRect& r = f.m_rcPosition;
    m_bReverse = f.m_bReversed;
    m_bFillPeople = f.m_bFillPeople ? 1 : 0;
    m_strSkew = FormatFixed(f.m_dSkew, 2);
    m_strRotation = FormatFixed(RadToDeg(NormalizeAngle(f.m_dRotation)), 0);
    m_strWidth = FormatFixed(AbsSide(r.left, r.right) * 0.5, 0);
    m_strHeight = FormatFixed(AbsSide(r.top, r.bottom) * 0.5, 0);
    m_nStep = f.m_nStep;
    m_nEndStep = f.m_nEndStep;
    m_strInterval = FormatFixed(f.m_dInterval * 0.5, 2);
    m_bSpreadPeople = f.m_bSpreadPeople;
    m_bScaleToFit = f.m_bScaleToFit;
    m_bScaleToInterval = f.m_bScaleToInterval;
    m_strName = f.m_strName;
    m_bBlock = f.m_bBlock;
    m_nRows = f.m_nRows;
    m_bArrow = f.m_bArrow ? 1 : 0;
    m_nShape = f.m_nKind;
    m_crColor = f.m_logpen.lopnColor;
    m_crFillColor = f.m_logbrush.lbColor;
    m_bFill = f.m_logbrush.lbStyle == BS_SOLID ? 1 : 0;
    m_pDoc = f.m_pDocument;
    m_strPeopleCount = IntToStr(f.m_nPeople);

    m_loadedWidth = m_strWidth;
    m_loadedHeight = m_strHeight;
    m_loadedInterval = m_strInterval;
    m_loadedSkew = m_strSkew;
    m_loadedRotation = m_strRotation;
}

void FormationPropsValues::ApplyToFormation(CFormation& f) const {
    // Size, keeping the left/top corner.
    const int oldWidth = AbsSide(f.m_rcPosition.left, f.m_rcPosition.right);
    const int oldHeight = AbsSide(f.m_rcPosition.top, f.m_rcPosition.bottom);
    const int width = ReadSize(m_strWidth, m_loadedWidth, oldWidth, kMaxWidth);
    const int height = ReadSize(m_strHeight, m_loadedHeight, oldHeight, kMaxHeight);
    if (width != oldWidth || height != oldHeight) {
        CRect r = f.m_rcPosition;
        auto grow = [](int from, int by) { return SaturateToInt(static_cast<long long>(from) + by); };
        if (width != oldWidth) r.right = r.right > r.left ? grow(r.left, width) : grow(r.left, -width);
        if (height != oldHeight)
            r.bottom = r.bottom > r.top ? grow(r.top, height) : grow(r.top, -height);
        f.MoveTo(FALSE, r, FALSE, nullptr, FALSE);
        f.RecalcBounds(nullptr);
        f.RecalcOutline();
    }

    f.m_nStep = m_nStep;
    f.m_nEndStep = m_nEndStep;

    double v = 0.0;
    if (ReadChanged(m_strInterval, m_loadedInterval, v)) f.m_dInterval = v * 2.0;
    if (ReadChanged(m_strRotation, m_loadedRotation, v)) f.m_dRotation = DegToRad(v);
    if (ReadChanged(m_strSkew, m_loadedSkew, v)) f.m_dSkew = std::min(v, kMaxSkew);

    f.m_bSpreadPeople = m_bSpreadPeople;
    f.m_bScaleToFit = m_bScaleToFit;
    if (m_bFillPeople) {
        f.m_bScaleToFit = 0;
        if (f.m_dInterval < kMinFillInterval) f.m_dInterval = kFillInterval;
    }

    f.m_bScaleToInterval = m_bScaleToInterval;
    f.m_strName = m_strName;
    f.m_bBlock = m_bBlock;
    f.m_nRows = std::max(m_nRows, 0);  // typed below 0 without Block: none (the file keeps 0 up)
    f.m_bArrow = m_bArrow != 0;
    f.m_logpen.lopnColor = m_crColor;
    f.m_logbrush.lbColor = m_crFillColor;
    f.m_logbrush.lbStyle = m_bFill ? BS_SOLID : BS_HOLLOW;
    f.m_bFillPeople = m_bFillPeople != 0;
}

BOOL CFormation::OnEditProperties(IFieldView* view) {
    FormationPropsValues values;
    values.m_nSides = 0;
    values.m_strStar = "0.0";
    values.LoadFromFormation(*this);
    if (!ModelDialogs().RunFormationProps(values)) {
        if (view) view->UpdateStepStatus();
        return FALSE;
    }
    if (m_pDocument) m_pDocument->SaveUndo();
    CFormation* target = ApplyFormationProperties(*this, values, view);
    if (view) {
        view->InvalidateWindow();
        view->UpdateStepStatus();
    }
    return target != this;
}

CFormation* ApplyFormationProperties(CFormation& formation, FormationPropsValues values,
                                     IFieldView* view) {
    CFormation* self = &formation;
    CKoDoc* doc = formation.m_pDocument;
    values.m_nStep = StepForProperties(formation, values.m_nStep);
    values.ApplyToFormation(formation);
    const double star = ParseDouble(values.m_strStar);

    if (doc) {
        if (formation.m_nStep > doc->m_nLastStep) doc->m_nLastStep = formation.m_nStep;
        doc->SetCurrentStep(formation.m_nStep);
    }
    PlacesFollowStep(formation, doc);

    // A new shape, or a regular polygon or star: a new formation takes this one's place and
    // people, and the rest of the changes go to it.
    CFormation* target = self;
    const int shape = values.m_nShape >= 0 && values.m_nShape <= kindFlag ? values.m_nShape
                                                                          : kindRectangle;
    const int sides = values.m_nSides;
    if (doc && (shape != formation.m_nKind || sides > 2)) {
        CFormation* made = formation.ConvertToKind(shape, doc, TRUE, sides >= 1 ? sides : 0,
                                                   sides >= 1 ? star : 0.0);
        if (made && made != self) {
            CarryEditedProperties(formation, *made);
            target = made;
        }
    }

    if (doc) doc->SetModifiedFlag();
    if (view) view->RescaleFormation(target);
    if ((values.m_bReverse != 0) != (target->m_bReversed != 0)) target->ReverseVertices();
    if (doc) {
        doc->InvalidateAllPositions();
        doc->ParkPeople(view);
    }
    if (values.m_bCornerPivot) PivotAt(*target, target->m_rcPosition.TopLeft(), view);
    if (values.m_bCenterPivot) PivotAt(*target, target->GetCenter(), view);
    return target;
}

}  // namespace ko
