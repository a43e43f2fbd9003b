/*
 * Builds the Add People dialog from one static template and ties its controls to the members of
 * CAddPeopleDlg. The caller also sets the outline length, the fill flag and the room left, since
 * no control is bound to them. The insert check box decides which other controls are live, both
 * when the dialog opens and on each click of it. Capacity and MostPeople turn the typed interval
 * and the choices into the largest count accepted, and the OK checks run in order, so the first
 * that applies gives the message.
 */
#include "dialogs/add_people_dlg.h"

#include <algorithm>
#include <cmath>

#include "dialogs/help_keywords.h"
#include "dialogs/people_props_dlg.h"
#include "platform/base/numbers.h"

namespace ko::dlg {

namespace {

using C = CAddPeopleDlg;

enum Group { kInterval };

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Add People";
    t.messageCaption = "Add People";
    t.groups = {{"Interval", 0}};
    t.controls = {
        {C::kIdInterval, Ctl::Edit, "&Inches:", kInterval, 0, 8},
        {C::kIdIntervalS, Ctl::Push, "S", kInterval, kSameRow},
        {C::kIdSpaceToFit, Ctl::Check, "S&pace People To Fit", kInterval},
        {C::kIdScaleToFit, Ctl::Check, "S&cale To Fit People"},
        {C::kIdPeople, Ctl::Edit, "&Number of people:", -1, 0, 5},
        {C::kIdPlus, Ctl::Push, "+", -1, kSameRow},
        {C::kIdMinus, Ctl::Push, "-", -1, kSameRow},
        {C::kIdPlus10, Ctl::Push, "+ 10", -1, kSameRow},
        {C::kIdMinus10, Ctl::Push, "- 10", -1, kSameRow},
        {C::kIdInsertIntoShow, Ctl::Check, "Insert Into &Show"},
        {C::kIdNearId, Ctl::Edit, "Near &ID Number:", -1, kSameRow, 5},
        {C::kIdProperties, Ctl::Push, "P&roperties"},
    };
    // Each button adds its delta to the people count; NoLimit only keeps the sum inside int, and
    // OnStepButton then raises it to at least 1.
    t.stepButtons = {{C::kIdPlus, C::kIdPeople, 1, StepRule::NoLimit},
                     {C::kIdMinus, C::kIdPeople, -1, StepRule::NoLimit},
                     {C::kIdPlus10, C::kIdPeople, 10, StepRule::NoLimit},
                     {C::kIdMinus10, C::kIdPeople, -10, StepRule::NoLimit}};
    t.sButtons = {{C::kIdIntervalS, C::kIdInterval, StepCalcFill::OneStepNoFeet}};
    t.helpId = C::kIdHelpButton;
    t.helpKeyword = help::kAddPeople;
    return t;
}();

}  // namespace

CAddPeopleDlg::CAddPeopleDlg() : DialogBase(kTemplate) {}

int CAddPeopleDlg::Capacity() const {
    const double interval = ParseDouble(m_strInterval);
    // The negated test also catches NaN, which compares false, so a zero, negative or unreadable
    // interval gives a capacity of 0.
    if (!(interval > 0.0)) return 0;
    // The path length is in half-inches, so the interval is doubled to match: 1200 half-inches at
    // an interval of 24 gives floor(1200 / 48) = 25 members.
    return TruncToInt(std::floor(m_dPathLength / (2.0 * interval)));
}

int CAddPeopleDlg::MostPeople() const {
    if (m_bInsertIntoShow) return kMaxPeople;  // the command checks the near person's formations
    // Along the outline the interval bounds the count and m_nRoom then caps it: capacity 25 with
    // room 10 gives 10.
    const int most = m_bFillFormation || m_bScaleToFit ? kMaxPeople : Capacity();
    return std::min(most, m_nRoom);
}

bool CAddPeopleDlg::OnInitDialog() {
    // The base fills the controls first, so EnableForInsert reads the insert box as the member set
    // it.
    const bool focusFirst = DialogBase::OnInitDialog();
    EnableForInsert();
    return focusFirst;
}

void CAddPeopleDlg::EnableForInsert() {
    const bool insert = Window().GetCheck(kIdInsertIntoShow) != 0;
    Window().Enable(kIdNearId, insert);
    Window().Enable(kIdScaleToFit, !insert);
    Window().Enable(kIdSpaceToFit, !insert);
    Window().Enable(kIdInterval, !insert);
}

void CAddPeopleDlg::DeclareBindings(Bindings& b) {
    b.Decimal(kIdInterval, m_strInterval);
    b.Check(kIdSpaceToFit, m_bSpacePeopleToFit);
    b.Check(kIdScaleToFit, m_bScaleToFit);
    b.Int(kIdPeople, m_nPeople);
    b.Check(kIdInsertIntoShow, m_bInsertIntoShow);
    b.Int(kIdNearId, m_nNearId, 0, kMaxNearId);
}

void CAddPeopleDlg::OnStepButton(const StepButtonDef&, int, int after) {
    // Runs after the base stores the stepped value and before it redisplays it, so 5 less 10 gives
    // -5 and is shown as 1.
    m_nPeople = std::max(after, 1);
}

void CAddPeopleDlg::OnNotify(int id, Event event) {
    if (event != Event::Clicked) return;
    if (id == kIdInsertIntoShow) {
        EnableForInsert();
    } else if (id == kIdProperties) {
        CPeoplePropsDlg props;
        props.LoadFromPerson(m_person);
        // Only OK writes the child's values back, so Cancel leaves the new members' properties
        // unchanged.
        if (RunChild(props) == IDOK) props.ApplyToPerson(m_person);
    }
}

std::vector<OkCheck> CAddPeopleDlg::Checks() {
    const auto alongOutline = [this] {
        return !m_bFillFormation && !m_bScaleToFit && !m_bInsertIntoShow;
    };
    return {
        // The interval is read whole here and as a decimal by the command.
        OkCheck::RefuseNumbers({&m_strInterval},
                               [this] { return ParseInt(m_strInterval) < kMinInterval; },
                               "Interval must be at least 12."),
        OkCheck::Refuse([this] { return !m_bInsertIntoShow && m_nRoom < 1; },
                        "This formation holds 65535 people, the most a formation can hold."),
        OkCheck::RefuseF(
            [this, alongOutline] {
                // Applies only while the capacity is within the room: capacity 25, room 100 and 30
                // people is refused naming 25, while with room 10 this is skipped and the last
                // check names 10.
                return alongOutline() && Capacity() <= m_nRoom &&
                       (m_nPeople < 1 || m_nPeople > Capacity());
            },
            [this] {
                return "Number of people must be between 1 and " + IntToStr(Capacity()) +
                       ".  Choose scale to fit, to add more people to this formation.";
            }),
        OkCheck::RefuseF(
            [this, alongOutline] {
                return !alongOutline() && MostPeople() == kMaxPeople &&
                       (m_nPeople < 1 || m_nPeople > kMaxPeople);
            },
            [] { return "Number of people must be between 1 and " + IntToStr(kMaxPeople) + "."; }),
        // What the formation has room for bounds the rest.
        OkCheck::RefuseF(
            [this] { return m_nPeople < 1 || m_nPeople > MostPeople(); },
            [this] {
                return "Number of people must be between 1 and " + IntToStr(MostPeople()) +
                       ".  A formation can hold at most 65535 people.";
            }),
    };
}

}  // namespace ko::dlg
