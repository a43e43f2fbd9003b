/*
 * Sets up the People Properties dialog from a constant template. The template has a name and
 * height row, three groups of radio buttons and checks for shape, group and colour, and two colour
 * push buttons. The bindings tie every control to the inherited PeoplePropsValues members.
 * OnInitDialog replaces the template caption with the member's caption. The checks keep the height
 * text between 1 and 99999 inches.
 */
#include "dialogs/people_props_dlg.h"

#include "dialogs/help_keywords.h"
#include "platform/base/numbers.h"

namespace ko::dlg {

namespace {

using C = CPeoplePropsDlg;

// These are indices into t.groups, so their order must match the group list below: Shape 0, Group
// 1, Color 2.
enum Group { kShape, kGroup, kColor };

constexpr double kMaxHeightInches = 99999.0;

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "People Properties";
    t.messageCaption = "Maneuver";
    t.groups = {{"Shape", 0}, {"Group", 1}, {"Color", 0}};
    t.controls = {
        {C::kIdName, Ctl::Edit, "&Name:", -1, 0, 30},
        {C::kIdBold, Ctl::Check, "&Bold", -1, kSameRow},
        {C::kIdLetter, Ctl::Edit, "&Letter Symbol:", -1, 0, 4},
        {C::kIdHeight, Ctl::Edit, "H&eight:", -1, 0, 8},
        {C::kIdAbsent, Ctl::Check, "Ab&sent", -1, kSameRow},
        {C::kIdSquare, Ctl::Radio, "S&quare", kShape, kGroupStart},
        {C::kIdCircle, Ctl::Radio, "C&ircle", kShape},
        {C::kIdCross, Ctl::Radio, "Cr&oss", kShape},
        {C::kIdFlag, Ctl::Radio, "Fla&g", kShape},
        {C::kIdBaton, Ctl::Radio, "B&aton", kGroup, kGroupStart},
        {C::kIdBrass, Ctl::Radio, "B&rass", kGroup},
        {C::kIdDrums, Ctl::Radio, "&Drums", kGroup},
        {C::kIdFlags, Ctl::Radio, "&Flags", kGroup},
        {C::kIdHonorGuard, Ctl::Radio, "Honor G&uard", kGroup},
        {C::kIdHorns, Ctl::Radio, "&Horns", kGroup},
        {C::kIdRifles, Ctl::Radio, "Ri&fles", kGroup},
        {C::kIdWoodwinds, Ctl::Radio, "&Woodwinds", kGroup},
        {C::kIdFill, Ctl::Check, "Fi&ll", kColor},
        {C::kIdFillColor, Ctl::Push, "Fill", kColor, kSameRow},
        {C::kIdOutlineColor, Ctl::Push, "Ou&tline", kColor, kSameRow},
    };
    t.helpId = kIdHelp;
    t.helpKeyword = help::kPeopleProperties;
    return t;
}();

}  // namespace

CPeoplePropsDlg::CPeoplePropsDlg() : DialogBase(kTemplate) {}

// The base initialises the window first, so the caption is set only once the window exists. Its
// return value is passed through unchanged.
bool CPeoplePropsDlg::OnInitDialog() {
    const bool focusFirst = DialogBase::OnInitDialog();
    Window().SetCaption(m_strCaption);
    return focusFirst;
}

// Each radio group is bound once, through the button that starts it with kGroupStart (kIdSquare,
// kIdBaton). Height is kept as text through Decimal, capped at kMaxHeightChars, and is parsed only
// by the checks.
void CPeoplePropsDlg::DeclareBindings(Bindings& b) {
    b.Text(kIdName, m_strName, kMaxNameChars);
    b.Check(kIdBold, m_bBold);
    b.Text(kIdLetter, m_strLetter);
    b.Decimal(kIdHeight, m_strHeight, kMaxHeightChars);
    b.Check(kIdAbsent, m_bAbsent);
    b.Radio(kIdSquare, m_nShape);
    b.Radio(kIdBaton, m_nGroup);
    b.Check(kIdFill, m_bFill);
    b.Color(kIdFillColor, m_crFillColor);
    b.Color(kIdOutlineColor, m_crColor);
}

std::vector<OkCheck> CPeoplePropsDlg::Checks() {
    // The upper check is written as !(h <= max), so a NaN from ParseDouble is refused as well. For
    // example, "0.5" fails the first check, "99999" passes both and "100000" fails the second.
    return {
        OkCheck::RefuseNumbers({&m_strHeight}, [this] { return ParseDouble(m_strHeight) < 1.0; },
                               "Height must be at least 1 inch.", OkCheck::kLowerLimit),
        // Twice the height is kept as a whole number of half-inches.
        OkCheck::RefuseNumbers({&m_strHeight},
                               [this] { return !(ParseDouble(m_strHeight) <= kMaxHeightInches); },
                               "Height must not be greater than 99999 inches.",
                               OkCheck::kUpperLimit),
    };
}

}  // namespace ko::dlg
