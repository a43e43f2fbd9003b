/*
 * Defines the Formation / Prop Properties dialog: its template (five group boxes in two columns),
 * the member bindings, the click handlers and the OK checks. Each handler reads the controls with
 * UpdateData(true), adjusts members so that paired options exclude each other and the shape's
 * settings stay consistent, then writes back with UpdateData(false). Checks returns the OK rules
 * in the order they apply, mixing adjustments of members with refusals that carry messages.
 * AfterOk then clears Fill for shapes that cannot be filled.
 */
#include "dialogs/formation_props_dlg.h"

#include "dialogs/help_keywords.h"
#include "model/document.h"
#include "platform/base/numbers.h"

namespace ko::dlg {

namespace {

using C = CFormationPropsDlg;

constexpr int kMaxIntervalChars = 10;
// The single 12-inch limit serves the interval check, the width/height check, and Fill People's
// interval adjustment.
constexpr double kMinLength = 12.0;     // inches: interval, and width or height
constexpr double kMaxSkew = 4.0;
constexpr double kMinStar = 0.2, kMaxStar = 4.0;
constexpr int kMinSides = 3, kMaxSides = 50;
constexpr int kMinRows = 2, kMaxRows = 50, kBlockRows = 4;
// Rotation is refused at 360 or above: 359.9 passes, 360 is refused. The spin wraps 0 and 360 by
// the TextDegrees rule.
constexpr double kFullTurn = 360.0;

// Indexes into t.groups, so the order must match the groups list.
enum Group { kStep, kSize, kPeople, kProp, kShape };

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Formation / Prop Properties";
    t.messageCaption = "Formation / Prop Properties";
    // Step, Size and People stack in column 0; Prop and Shape in column 1.
    t.groups = {{"Step", 0}, {"Size", 0}, {"People", 0}, {"Prop", 1}, {"Shape", 1}};
    t.controls = {
        {C::kIdName, Ctl::Edit, "&Name:", -1, 0, 28},
        {C::kIdStep, Ctl::Edit, "C&ount:", kStep, 0, 6},
        {C::kIdStepPlus, Ctl::Push, "+", kStep, kSameRow},
        {C::kIdStepMinus, Ctl::Push, "-", kStep, kSameRow},
        {C::kIdStepPlus8, Ctl::Push, "+ 8", kStep, kSameRow},
        {C::kIdStepMinus8, Ctl::Push, "- 8", kStep, kSameRow},
        {C::kIdWidth, Ctl::Edit, "&Width:", kSize, 0, 8},
        {C::kIdWidthS, Ctl::Push, "S", kSize, kSameRow},
        {C::kIdHeight, Ctl::Edit, "&Height:", kSize, 0, 8},
        {C::kIdHeightS, Ctl::Push, "S", kSize, kSameRow},
        {C::kIdScaleToFit, Ctl::Check, "Scale To &Fit People", kSize},
        {C::kIdScaleToInterval, Ctl::Check, "Scale To In&terval", kSize},
        {C::kIdInterval, Ctl::Edit, "&Interval:", kPeople, 0, 8},
        {C::kIdIntervalS, Ctl::Push, "S", kPeople, kSameRow},
        {C::kIdPeopleCount, Ctl::Value, "Number:", kPeople},
        {C::kIdSpreadPeople, Ctl::Check, "S&pread People Out", kPeople},
        {C::kIdFillPeople, Ctl::Check, "Fi&ll", kPeople},
        {C::kIdReverse, Ctl::Check, "Re&verse", kPeople},
        {C::kIdFill, Ctl::Check, "Fill", kProp},
        {C::kIdFillColor, Ctl::Push, "Fill Colo&r", kProp, kSameRow},
        {C::kIdEndStep, Ctl::Edit, "&End Step", kProp, 0, 6},
        {C::kIdEndStepSpin, Ctl::Spin, "", kProp, kSameRow, 0, C::kIdEndStep},
        {C::kIdArrow, Ctl::Check, "&Arrow", kProp},
        {C::kIdRectangle, Ctl::Radio, "Re&ctangle", kShape, kGroupStart},
        {C::kIdEllipse, Ctl::Radio, "Elli&pse", kShape, kSameRow},
        {C::kIdLine, Ctl::Radio, "Li&ne", kShape, kSameRow},
        {C::kIdPolygon, Ctl::Radio, "Pol&ygon", kShape},
        {C::kIdCurve, Ctl::Radio, "C&urve", kShape, kSameRow},
        {C::kIdClosedPolygon, Ctl::Radio, "Closed Polygo&n", kShape, kSameRow},
        {C::kIdArc, Ctl::Radio, "Ar&c", kShape},
        {C::kIdBlock, Ctl::Check, "&Block", kShape},
        {C::kIdRows, Ctl::Edit, "Ro&ws:", kShape, kSameRow, 4},
        {C::kIdColor, Ctl::Push, "Co&lor", kShape, kSameRow},
        {C::kIdSides, Ctl::Edit, "&Sides:", kShape, 0, 4},
        {C::kIdStar, Ctl::Edit, "S&tar:", kShape, kSameRow, 5},
        {C::kIdSkew, Ctl::Edit, "S&kew:", kShape, 0, 6},
        {C::kIdRotation, Ctl::Edit, "Rotate&d:", kShape, 0, 6},
        {C::kIdRotationSpin, Ctl::Spin, "", kShape, kSameRow, 0, C::kIdRotation},
        {0, Ctl::Label, "degrees", kShape, kSameRow},
        {C::kIdUnrotate, Ctl::Push, "Unrotate", kShape, kSameRow},
        {C::kIdCenterPivot, Ctl::Check, "Center Pi&vot Point", kShape},
        {C::kIdCornerPivot, Ctl::Check, "Corner Pivot Poin&t", kShape},
    };
    // "-" at 0 does nothing, and "- 8" at 5 gives 0. The "+" buttons have no limit.
    t.stepButtons = {{C::kIdStepPlus, C::kIdStep, 1, StepRule::NoLimit},
                     {C::kIdStepMinus, C::kIdStep, -1, StepRule::UnlessZero},
                     {C::kIdStepPlus8, C::kIdStep, 8, StepRule::NoLimit},
                     {C::kIdStepMinus8, C::kIdStep, -8, StepRule::Floor0}};
    // End Step never goes below 0. Rotation steps its integer part, with below 0 becoming 360 and
    // above 360 becoming 0.
    t.spins = {{C::kIdEndStepSpin, C::kIdEndStep, SpinRule::IntFloor0},
               {C::kIdRotationSpin, C::kIdRotation, SpinRule::TextDegrees}};
    // All three "S" buttons fill the calculator from the document's step size, which the override
    // below supplies.
    t.sButtons = {{C::kIdIntervalS, C::kIdInterval, StepCalcFill::DocumentStepSize},
                  {C::kIdWidthS, C::kIdWidth, StepCalcFill::DocumentStepSize},
                  {C::kIdHeightS, C::kIdHeight, StepCalcFill::DocumentStepSize}};
    t.helpId = kIdHelp;
    t.helpKeyword = help::kFormationProperties;
    return t;
}();

}  // namespace

CFormationPropsDlg::CFormationPropsDlg() : DialogBase(kTemplate) {}

double CFormationPropsDlg::DocumentStepSize() const {
    // With no document, it falls back to the base class value.
    return m_pDoc ? m_pDoc->m_dDefaultStepSize : DialogBase::DocumentStepSize();
}

void CFormationPropsDlg::DeclareBindings(Bindings& b) {
    b.Text(kIdName, m_strName);
    // Step and End Step are bound with the range 0 to kMaxTypedStep.
    b.Int(kIdStep, m_nStep, 0, kMaxTypedStep);
    b.Decimal(kIdWidth, m_strWidth);
    b.Decimal(kIdHeight, m_strHeight);
    b.Check(kIdScaleToFit, m_bScaleToFit);
    b.Check(kIdScaleToInterval, m_bScaleToInterval);
    b.Decimal(kIdInterval, m_strInterval, kMaxIntervalChars);
    b.Text(kIdPeopleCount, m_strPeopleCount);
    b.Check(kIdSpreadPeople, m_bSpreadPeople);
    b.Check(kIdFillPeople, m_bFillPeople);
    b.Check(kIdReverse, m_bReverse);
    b.Check(kIdFill, m_bFill);
    b.Color(kIdFillColor, m_crFillColor);
    b.Int(kIdEndStep, m_nEndStep, 0, kMaxTypedStep);
    b.Check(kIdArrow, m_bArrow);
    b.Radio(kIdRectangle, m_nShape);
    b.Check(kIdBlock, m_bBlock);
    b.Int(kIdRows, m_nRows);
    b.Color(kIdColor, m_crColor);
    b.Int(kIdSides, m_nSides);
    b.Decimal(kIdStar, m_strStar);
    b.Decimal(kIdSkew, m_strSkew);
    b.Decimal(kIdRotation, m_strRotation);
    b.Check(kIdCenterPivot, m_bCenterPivot);
    b.Check(kIdCornerPivot, m_bCornerPivot);
}

bool CFormationPropsDlg::OnInitDialog() {
    const bool focus = DialogBase::OnInitDialog();
    // Runs after the base initialisation, whose return value is passed on unchanged. Fill People
    // starts disabled for a line.
    Window().Enable(kIdFillPeople, m_nShape != kindLine);
    return focus;
}

void CFormationPropsDlg::ResetSidesAndStar() {
    // 0 sides and star "0.0" are the values every later check accepts.
    m_nSides = 0;
    m_strStar = "0.0";
}

void CFormationPropsDlg::OnNotify(int id, Event event) {
    // When the focus leaves Sides and the fields read without error, any positive count switches
    // to Closed Polygon and clears Block and Rows. For example, typing 6 and tabbing away checks
    // Closed Polygon.
    if (event == Event::KillFocus && id == kIdSides) {
        if (!UpdateDataQuietly()) return;
        if (m_nSides > 0) {
            m_nShape = kindClosedPolygon;
            m_bBlock = 0;
            m_nRows = 0;
        }
        UpdateData(false);
        return;
    }
    // Only the ids listed below read the fields. Other clicks return before UpdateData.
    if (event != Event::Clicked) return;
    switch (id) {
    case kIdScaleToFit: case kIdScaleToInterval: case kIdBlock: case kIdCenterPivot:
    case kIdCornerPivot: case kIdUnrotate: case kIdRectangle: case kIdEllipse: case kIdLine:
    case kIdPolygon: case kIdCurve: case kIdClosedPolygon: case kIdArc:
        break;
    default:
        return;
    }
    // If reading the fields fails, no member is changed.
    if (!UpdateData(true)) return;
    switch (id) {
    case kIdScaleToFit:
        // Checking one scale option clears the other. Unchecking leaves the other as it is.
        if (m_bScaleToFit) m_bScaleToInterval = 0;
        break;
    case kIdScaleToInterval:
        if (m_bScaleToInterval) m_bScaleToFit = 0;
        break;
    case kIdBlock:
        if (m_bBlock) {
            // Rows below 2 become 4: 0 gives 4, 3 stays 3. Block also forces the Rectangle shape.
            if (m_nRows < kMinRows) m_nRows = kBlockRows;
            m_nShape = kindRectangle;
            ResetSidesAndStar();
        }
        break;
    case kIdCenterPivot:
        if (m_bCenterPivot) m_bCornerPivot = 0;
        break;
    case kIdCornerPivot:
        if (m_bCornerPivot) m_bCenterPivot = 0;
        break;
    case kIdUnrotate:
        m_strRotation = FormatFixed(0.0, 0);
        break;
    case kIdRectangle:
        Window().Enable(kIdFillPeople, true);
        ResetSidesAndStar();
        break;
    case kIdLine:
        m_bBlock = 0;
        m_nRows = 0;
        // A line cannot fill people, so the check is cleared and its control disabled.
        m_bFillPeople = 0;
        Window().Enable(kIdFillPeople, false);
        ResetSidesAndStar();
        break;
    default:  // Ellipse, Polygon, Curve, Closed Polygon, Arc
        m_bBlock = 0;
        m_nRows = 0;
        Window().Enable(kIdFillPeople, true);
        // Closed Polygon keeps Sides and Star, which describe it. The other outline shapes reset
        // them.
        if (id != kIdClosedPolygon) ResetSidesAndStar();
        break;
    }
    UpdateData(false);
}

std::vector<OkCheck> CFormationPropsDlg::Checks() {
    auto number = [](const std::string& text) { return ParseDouble(text); };
    // The list runs in order: Fill People's adjustment; Sides (0, or 3 to 50); Star; the negative
    // Step and End Step refusals; End Step's reset; Block rows (2 to 50; above 50 is refused even
    // without Block); Interval (skipped while Spread People is checked); width and height; Skew;
    // and Rotation.
    return {
        OkCheck::Adjust([this, number] {
            if (!m_bFillPeople) return;
            m_bScaleToFit = 0;
            // For example, with Fill People checked and an interval of "10", the interval becomes
            // "90" before the interval check runs, and Scale To Fit is cleared.
            if (number(m_strInterval) < kMinLength) m_strInterval = "90";
        }),
        OkCheck::Refuse([this] { return m_nSides != 0 && (m_nSides < kMinSides || m_nSides > kMaxSides); },
                        "Number of sides must either be 0, or between 3 and 50."),
        OkCheck::RefuseNumbers(
            {&m_strStar},
            [this, number] {
                const double star = number(m_strStar);
                // Star is checked only when Sides is nonzero and Star is nonzero: sides 5 with
                // star 0.1 is refused, sides 0 with star 9 passes.
                return m_nSides != 0 && star != 0.0 && (star > kMaxStar || star < kMinStar);
            },
            "Star factor must either be 0, or between 0.2 and 4.0", OkCheck::kBothLimits),
        OkCheck::Refuse([this] { return m_nStep < 0; }, "Step count must not be less than 0."),
        OkCheck::Refuse([this] { return m_nEndStep < 0; }, "End Step must not be less than 0."),
        OkCheck::Adjust([this] {
            // Comes after the negative-value refusals. Step 16 with End Step 8 sets End Step to 0;
            // End Step 16 or more is kept.
            if (m_nEndStep < m_nStep) m_nEndStep = 0;
        }),
        OkCheck::Refuse([this] { return m_bBlock && m_nRows < kMinRows; },
                        "Block rows must not be less than 2."),
        OkCheck::Refuse([this] { return m_nRows > kMaxRows; },
                        "Block rows must not be greater than 50."),
        OkCheck::RefuseNumbers(
            {&m_strInterval},
            [this, number] { return !m_bSpreadPeople && number(m_strInterval) < kMinLength; },
            "Interval must be at least 12 inches."),
        OkCheck::RefuseNumbers(
            {&m_strWidth, &m_strHeight},
            [this, number] {
                // Refused only when both are under 12 inches: width 10 with height 20 passes.
                return number(m_strWidth) < kMinLength && number(m_strHeight) < kMinLength;
            },
            "The width and / or height must exceed 12 inches."),
        OkCheck::RefuseNumbers(
            {&m_strSkew},
            [this, number] {
                const double skew = number(m_strSkew);
                // The accepted range is -4 to 4 inclusive, so 4.0 passes and 4.1 is refused.
                return skew > kMaxSkew || skew < -kMaxSkew;
            },
            "Skew must be between 4.0 and -4.0.", OkCheck::kBothLimits),
        OkCheck::RefuseNumbers({&m_strRotation},
                               [this, number] { return number(m_strRotation) >= kFullTurn; },
                               "Degrees must be less than 360.", OkCheck::kUpperLimit),
    };
}

void CFormationPropsDlg::AfterOk() {
    // Only a closed outline can be filled.
    const bool fillable = (m_nShape == kindRectangle || m_nShape == kindEllipse ||
                           m_nShape == kindClosedPolygon) &&
                          !m_bBlock;
    // For example, a Block rectangle, or any line, arc or curve, leaves with Fill cleared.
    if (!fillable) m_bFill = 0;
}

}  // namespace ko::dlg
