// The Step Calculator: a length in inches, feet, yards and steps of a step length, each field
// recalculated from the one the user edits. Every "S" button beside a length opens it pre-filled
// and takes its inches back on OK.
#pragma once

#include <string>

#include "dialogs/engine/dialog_base.h"

namespace ko::dlg {

class CStepCalculatorDlg : public DialogBase {
public:
    enum { IDD = 129 };
    enum : int {
        kIdInches = 159, kIdFeet = 255, kIdYards = 256, kIdSteps = 258, kIdStepLength = 259,
        kSpinInches = 377, kSpinFeet = 373, kSpinYards = 374, kSpinSteps = 375,
        kSpinStepLength = 376,
    };

    CStepCalculatorDlg();

    // "%.2lf" of the value, or the text as it stands.
    void SetInches(double inches);
    void SetInches(const std::string& inches) { m_strInches = inches; }
    void SetFeet(double feet);
    void SetYards(double yards);
    void SetSteps(double steps);
    void SetStepLength(double length);
    void SetStepLength(const std::string& length) { m_strStepLength = length; }
    const std::string& GetInches() const { return m_strInches; }

    std::string m_strInches;
    std::string m_strFeet;
    std::string m_strYards;
    std::string m_strSteps;
    std::string m_strStepLength;  // inches per step

protected:
    void DeclareBindings(Bindings& b) override;
    void OnNotify(int id, Event event) override;

private:
    void Recalculate(int source);
};

// Pre-fills the calculator for an "S" button beside a length whose text is `field`.
// `documentStepSize` is in half-inches; `steps` is the dialog's number of steps (march distance).
void PrefillStepCalculator(CStepCalculatorDlg& calc, StepCalcFill fill, const std::string& field,
                           double documentStepSize, int steps);

}  // namespace ko::dlg
