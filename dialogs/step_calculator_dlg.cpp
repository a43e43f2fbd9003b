#include "dialogs/step_calculator_dlg.h"

#include "dialogs/help_keywords.h"
#include "platform/base/numbers.h"

namespace ko::dlg {

namespace {

using C = CStepCalculatorDlg;

// Values at or below this are ignored (no division by a zero step length).
constexpr double kMinValue = 0.1;

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Step Calculator";
    t.messageCaption = "Step Calculator";
    const std::pair<int, const char*> fields[] = {{C::kIdInches, "&Inches:"},
                                                  {C::kIdFeet, "&Feet:"},
                                                  {C::kIdYards, "&Yards:"},
                                                  {C::kIdSteps, "&Steps:"},
                                                  {C::kIdStepLength, "Step &length:"}};
    const int spins[] = {C::kSpinInches, C::kSpinFeet, C::kSpinYards, C::kSpinSteps,
                         C::kSpinStepLength};
    for (int i = 0; i < 5; ++i) {
        t.controls.push_back({fields[i].first, Ctl::Edit, fields[i].second, -1, 0, 10});
        t.controls.push_back({spins[i], Ctl::Spin, "", -1, kSameRow, 0, fields[i].first});
        t.spins.push_back({spins[i], fields[i].first, SpinRule::TextFloor0});
    }
    t.helpId = kIdHelp;
    t.helpKeyword = help::kStepCalculator;
    return t;
}();

}  // namespace

CStepCalculatorDlg::CStepCalculatorDlg() : DialogBase(kTemplate) {}

void CStepCalculatorDlg::SetInches(double v) { m_strInches = FormatDouble(v); }
void CStepCalculatorDlg::SetFeet(double v) { m_strFeet = FormatDouble(v); }
void CStepCalculatorDlg::SetYards(double v) { m_strYards = FormatDouble(v); }
void CStepCalculatorDlg::SetSteps(double v) { m_strSteps = FormatDouble(v); }
void CStepCalculatorDlg::SetStepLength(double v) { m_strStepLength = FormatDouble(v); }

void CStepCalculatorDlg::DeclareBindings(Bindings& b) {
    b.Decimal(kIdInches, m_strInches);
    b.Decimal(kIdFeet, m_strFeet);
    b.Decimal(kIdYards, m_strYards);
    b.Decimal(kIdSteps, m_strSteps);
    b.Decimal(kIdStepLength, m_strStepLength);
}

void CStepCalculatorDlg::OnNotify(int id, Event event) {
    switch (event) {
    case Event::Changed:
    case Event::KillFocus:
        Recalculate(id);
        break;
    case Event::SpinUp:
    case Event::SpinDown:
        for (const SpinDef& s : Template().spins)
            if (s.spin == id) Recalculate(s.edit);
        break;
    default:
        break;
    }
}

void CStepCalculatorDlg::Recalculate(int source) {
    std::string* field = nullptr;
    switch (source) {
    case kIdInches: field = &m_strInches; break;
    case kIdFeet: field = &m_strFeet; break;
    case kIdYards: field = &m_strYards; break;
    case kIdSteps: field = &m_strSteps; break;
    case kIdStepLength: field = &m_strStepLength; break;
    default: return;
    }
    if (!UpdateDataQuietly()) return;
    // Nothing is worked out from a text that is not one number ("22,75"): its leading number
    // is not what was typed, and OK refuses it.
    const bool fromSteps = source == kIdSteps || source == kIdStepLength;
    if (!IsOneDialogNumber(*field) || !IsOneDialogNumber(m_strStepLength) ||
        (fromSteps && !IsOneDialogNumber(m_strSteps)))
        return;
    const double value = ParseDouble(*field);
    const double length = ParseDouble(m_strStepLength);
    if (!(value > kMinValue && length > kMinValue)) return;

    // Every field but the source is rewritten; the source keeps its text as typed. The exchange
    // writes under the lock, so the rewritten fields do not recalculate in turn.
    double inches = 0.0;
    switch (source) {
    case kIdInches:
        inches = value;
        SetFeet(inches / 12.0);
        SetYards(inches / 36.0);
        break;
    case kIdFeet:
        inches = value * 12.0;
        SetYards(value / 3.0);
        SetInches(inches);
        break;
    case kIdYards:
        inches = value * 36.0;
        SetInches(inches);
        SetFeet(value * 3.0);
        break;
    default:
        inches = length * ParseDouble(m_strSteps);
        SetInches(inches);
        SetFeet(inches / 12.0);
        SetYards(inches / 36.0);
        break;
    }
    if (source == kIdInches || source == kIdFeet || source == kIdYards) SetSteps(inches / length);
    UpdateData(false);
}

void PrefillStepCalculator(CStepCalculatorDlg& calc, StepCalcFill fill, const std::string& field,
                           double documentStepSize, int steps) {
    const double value = ParseDouble(field);
    // A field that is not one number ("22,75") comes over as typed, and nothing is worked out
    // from its leading number.
    const bool number = IsOneDialogNumber(field);
    switch (fill) {
    case StepCalcFill::DocumentStepSize: {
        const double length = documentStepSize * 0.5;
        calc.SetStepLength(length);
        calc.SetInches(field);
        if (!number) break;
        // A step length the calculator would ignore leaves the steps empty rather than
        // dividing by it.
        if (length > kMinValue) calc.SetSteps(value / length);
        calc.SetFeet(value / 12.0);
        calc.SetYards(value / 36.0);
        break;
    }
    case StepCalcFill::OneStep:
    case StepCalcFill::OneStepNoFeet:
        calc.SetSteps(1.0);
        calc.SetStepLength(field);
        calc.SetInches(field);
        if (fill == StepCalcFill::OneStep && number) {
            calc.SetFeet(value / 12.0);
            calc.SetYards(value / 36.0);
        }
        break;
    case StepCalcFill::MarchDistance: {
        const double length = documentStepSize * 0.5;
        const double inches = length * steps;
        calc.SetSteps(steps);
        calc.SetStepLength(length);
        calc.SetInches(inches);
        calc.SetFeet(inches / 12.0);
        calc.SetYards(inches / 36.0);
        break;
    }
    }
}

}  // namespace ko::dlg
