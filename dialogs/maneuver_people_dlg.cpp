/*
 * Runs the Maneuver People dialog: a fixed layout of step rows, Flex, a shape radio group,
 * formation counts and a divide-by radio group, each bound to a member. Leaving a step field
 * defers to the shared step-row handlers; leaving either count field derives the other from the
 * number of selected people in m_context and rebuilds the factors text. Checks then bounds the
 * absolute step and both counts against that same selection.
 */
#include "dialogs/maneuver_people_dlg.h"

#include <algorithm>

#include <iterator>

#include "dialogs/help_keywords.h"
#include "dialogs/maneuver_steps.h"

namespace ko::dlg {

namespace {

using C = CManeuverPeopleDlg;

// Indexes into t.groups below, in the same order.
enum Box { kStep, kShape, kSplit, kDivide };

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Maneuver People";
    t.messageCaption = "Maneuver People";
    t.groups = {{"Step", 0}, {"Shape", 0}, {"Formations", 1}, {"Divide", 1}};
    AddStepRows(t, kStep, C::kIdSteps);
    const ControlDef rest[] = {
        {C::kIdFlex, Ctl::Check, "Fle&x", kStep},
        {C::kIdRectangle, Ctl::Radio, "Rectangle", kShape, kGroupStart},
        {C::kIdEllipse, Ctl::Radio, "Ellipse", kShape, kSameRow},
        {C::kIdLine, Ctl::Radio, "Line", kShape, kSameRow},
        {C::kIdPolygon, Ctl::Radio, "Polygon", kShape},
        {C::kIdCurve, Ctl::Radio, "Curve", kShape, kSameRow},
        {C::kIdClosedPolygon, Ctl::Radio, "Closed Poly", kShape, kSameRow},
        {C::kIdArc, Ctl::Radio, "Arc", kShape},
        {C::kIdFormations, Ctl::Edit, "Number Of &Formations:", kSplit, 0, 5},
        {C::kIdPeoplePerFormation, Ctl::Edit, "&People Per Formation:", kSplit, 0, 5},
        {C::kIdFactors, Ctl::Value, "", kSplit},
        {C::kIdDivideByX, Ctl::Radio, "Divide By &X", kDivide, kGroupStart},
        {C::kIdDivideByY, Ctl::Radio, "Divide By &Y", kDivide, kSameRow},
        {C::kIdDivideById, Ctl::Radio, "Divide By &ID", kDivide},
        {C::kIdDivideBySection, Ctl::Radio, "Divide By S&ection", kDivide, kSameRow},
    };
    t.controls.insert(t.controls.end(), std::begin(rest), std::end(rest));
    t.helpId = kIdHelp;
    t.helpKeyword = help::kManeuverPeople;
    return t;
}();

}  // namespace

CManeuverPeopleDlg::CManeuverPeopleDlg() : DialogBase(kTemplate) {}

void CManeuverPeopleDlg::DeclareBindings(Bindings& b) {
    b.Int(kIdSteps, m_nSteps);
    b.Int(kIdStepOfShow, m_nStepOfShow, 0, kMaxTypedStep);
    b.Check(kIdFlex, m_bFlex);
    b.Radio(kIdRectangle, m_nShape);
    b.Int(kIdFormations, m_nFormations);
    b.Int(kIdPeoplePerFormation, m_nPeoplePerFormation);
    b.Radio(kIdDivideByX, m_nDivide);
    b.Text(kIdFactors, m_strFactors);
}

// Only focus loss from the two step fields and the two count fields matters; if the controls do
// not parse, nothing changes.
void CManeuverPeopleDlg::OnNotify(int id, Event event) {
    if (event != Event::KillFocus) return;
    if (id != kIdSteps && id != kIdStepOfShow && id != kIdFormations &&
        id != kIdPeoplePerFormation)
        return;
    if (!UpdateDataQuietly()) return;
    const int current = m_context.m_nCurrentStep;
    const int total = m_context.m_nSelectedPeople;
    switch (id) {
    case kIdSteps:
        StepsLeftFocus(m_nSteps, m_nStepOfShow, current, true);
        break;
    case kIdStepOfShow:
        StepOfShowLeftFocus(m_nSteps, m_nStepOfShow, current, true);
        break;
    default:
        // Both counts are raised to at least 1 first, so neither division below can be by zero;
        // e.g. 0 people per formation becomes 1, and 20 selected people then give 20 formations.
        m_nFormations = std::max(1, m_nFormations);
        m_nPeoplePerFormation = std::max(1, m_nPeoplePerFormation);
        // With 20 selected: 3 formations give 6 people each and factors text from (20, 3); 7
        // people per formation give 2 formations and factors text from (20, 7), so the factors
        // follow the field that was left.
        if (id == kIdFormations) {
            m_nPeoplePerFormation = total / m_nFormations;
            m_strFactors = LeavesAndFactorsText(total, m_nFormations);
        } else {
            m_nFormations = total / m_nPeoplePerFormation;
            m_strFactors = LeavesAndFactorsText(total, m_nPeoplePerFormation);
        }
        break;
    }
    UpdateData(false);
}

// Moves the absolute step by the same amount the step row changed; there is no move distance here
// to refresh.
void CManeuverPeopleDlg::OnStepButton(const StepButtonDef&, int before, int after) {
    m_nStepOfShow += after - before;
}

std::vector<OkCheck> CManeuverPeopleDlg::Checks() {
    // The selection size is read once, when the list is built, and captured by value in the two
    // count tests.
    const int selected = m_context.m_nSelectedPeople;
    return {
        OkCheck::Refuse([this] { return m_nStepOfShow <= m_context.m_nCurrentStep; },
                        "Absolute step must be greater than current step."),
        OkCheck::Refuse([this] { return m_nStepOfShow < m_nSteps; },
                        "Absolute step must not be less than steps to march."),
        OkCheck::Refuse([this] { return m_nPeoplePerFormation < 1; },
                        "Number of people must be at least 1."),
        OkCheck::Refuse([this, selected] { return m_nPeoplePerFormation > selected; },
                        "Number of people must not be greater than the number selected."),
        OkCheck::Refuse([this] { return m_nFormations < 1; },
                        "Number of formations must be at least 1."),
        OkCheck::Refuse([this, selected] { return m_nFormations > selected; },
                        "Number of formations must not be greater than the number selected."),
    };
}

}  // namespace ko::dlg
