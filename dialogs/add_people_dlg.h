// Add People: how many members are added to a formation (or inserted into the show) at which
// interval, and the properties they start with.
#pragma once

#include "dialogs/engine/dialog_base.h"
#include "model/person.h"
#include "model/show_limits.h"

namespace ko::dlg {

class CAddPeopleDlg : public DialogBase {
public:
    enum { IDD = 109 };
    enum : int {
        kIdInterval = 192,
        kIdIntervalS = 260,
        kIdSpaceToFit = 160,
        kIdScaleToFit = 194,
        kIdPeople = 134,
        kIdPlus = 107,
        kIdMinus = 115,
        kIdPlus10 = 116,
        kIdMinus10 = 117,
        kIdInsertIntoShow = 337,
        kIdNearId = 338,
        kIdProperties = 246,
        kIdHelpButton = 316,
    };
    static constexpr int kMinInterval = 12;  // inches
    static constexpr int kMaxPeople = 500;
    static constexpr int kMaxNearId = 5000;
    CAddPeopleDlg();

    std::string m_strInterval;  // inches
    int m_bSpacePeopleToFit = 0;
    int m_bScaleToFit = 0;
    int m_nPeople = 0;
    int m_bInsertIntoShow = 0;
    int m_nNearId = 0;
    CPerson m_person;             // the properties the new members get
    double m_dPathLength = 0.0;   // the formation's outline, half-inches
    int m_bFillFormation = 0;     // the formation fills its area with people
    // How many more members the formation can hold (65535 less those it holds): the most the
    // dialog accepts for it, however many its outline or Scale To Fit would take.
    int m_nRoom = kMaxFormationPeople;

    // How many members fit along the outline at the interval typed.
    int Capacity() const;
    // The most members the dialog accepts as its choices stand.
    int MostPeople() const;

protected:
    bool OnInitDialog() override;
    void DeclareBindings(Bindings& b) override;
    void OnNotify(int id, Event event) override;
    void OnStepButton(const StepButtonDef& def, int before, int after) override;
    std::vector<OkCheck> Checks() override;

private:
    void EnableForInsert();
};

}  // namespace ko::dlg
