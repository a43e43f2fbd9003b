/*
 * Runs Marching Mode for one or more places. LoadFromPlace seeds the members from a place, the
 * dialog edits them, and ApplyToPlace writes them to each place in the caller's list with waits
 * that depend on the member's index. A place has one anchor flag, but the dialog shows it as two
 * checks, one under Float and one under Follow Leader, and the place's Flex flag decides which one
 * carries it. A click on a mode or an option clears the other modes' options, and ticking an
 * option selects its mode. OK refuses negative first waits.
 */
#include "dialogs/marching_mode_dlg.h"

#include <algorithm>

#include "dialogs/help_keywords.h"
#include "model/document.h"
#include "model/person.h"
#include "platform/base/numbers.h"

namespace ko::dlg {

namespace {

using C = CMarchingModeDlg;

enum Group { kCommon, kLessUsed, kWaits };

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    // OnInitDialog replaces this empty caption with one naming the person's id or saying that
    // several members are selected.
    t.caption = "";
    t.messageCaption = "March Mode";
    t.groups = {{"Common Modes", 0}, {"Less Used Modes", 1}, {"Wait Steps", 1}};
    t.controls = {
        {C::kIdFloat, Ctl::Radio, "F&loat", kCommon, kGroupStart},
        {C::kIdFlex, Ctl::Check, "Fle&x", kCommon, kSameRow},
        {C::kIdAnchorFloat, Ctl::Check, "A&nchor", kCommon, kSameRow},
        {C::kIdFollowLeader, Ctl::Radio, "Follow &Leader", kCommon},
        {C::kIdAnchorFollow, Ctl::Check, "&Anchor", kCommon, kSameRow},
        {C::kIdReverse, Ctl::Check, "&Reverse", kCommon, kSameRow},
        {C::kIdPivot, Ctl::Radio, "&Pivot", kCommon},
        {C::kIdClockwise, Ctl::Check, "&Clockwise", kCommon, kSameRow},
        {C::kIdSimple, Ctl::Check, "&Simple", kCommon, kSameRow},
        {C::kIdXY, Ctl::Radio, "&X - Y", kLessUsed},
        {C::kIdYX, Ctl::Radio, "&Y - X", kLessUsed, kSameRow},
        {C::kIdArcExpand, Ctl::Radio, "Arc &Expand", kLessUsed},
        {C::kIdBeginClockwise, Ctl::Check, "&Begin Clockwise", kLessUsed, kSameRow},
        {C::kIdEndClockwise, Ctl::Check, "En&d Clockwise", kLessUsed, kSameRow},
        {C::kIdSkew, Ctl::Radio, "S&kew", kLessUsed},
        {0, Ctl::Label, "Before:", kWaits},
        {C::kIdWaitBeforeFirst, Ctl::Edit, "&First", kWaits, kSameRow, 5},
        {C::kIdWaitBeforeStep, Ctl::Edit, "S&tep", kWaits, kSameRow, 5},
        {0, Ctl::Label, "After:", kWaits},
        {C::kIdWaitAfterFirst, Ctl::Edit, "F&irst", kWaits, kSameRow, 5},
        {C::kIdWaitAfterStep, Ctl::Edit, "St&ep", kWaits, kSameRow, 5},
    };
    t.helpId = kIdHelp;
    t.helpKeyword = help::kMarchingMode;
    return t;
}();

// The mode an option belongs to, -1 for a control that is not an option.
int OptionMode(int id) {
    // Each option maps to exactly one mode; X-Y, Y-X and Skew have no options, so they never come
    // back from this function.
    switch (id) {
    case C::kIdFlex:
    case C::kIdAnchorFloat:
        return modeFloat;
    case C::kIdAnchorFollow:
    case C::kIdReverse:
        return modeFollowLeader;
    case C::kIdClockwise:
    case C::kIdSimple:
        return modePivot;
    case C::kIdBeginClockwise:
    case C::kIdEndClockwise:
        return modeArcExpand;
    default:
        return -1;
    }
}

// The seven mode radios; together with OptionMode this decides which clicks OnNotify reacts to.
bool IsModeRadio(int id) {
    return id == C::kIdFloat || id == C::kIdFollowLeader || id == C::kIdPivot || id == C::kIdXY ||
           id == C::kIdYX || id == C::kIdArcExpand || id == C::kIdSkew;
}

}  // namespace

CMarchingModeDlg::CMarchingModeDlg() : DialogBase(kTemplate) {}

// A null place leaves every member as it was.
void CMarchingModeDlg::LoadFromPlace(const CPlace* place) {
    if (!place) return;
    m_nMode = place->m_nMode;
    m_bSimple = place->m_bSimple;
    m_bClockwise = place->m_bClockwise;
    m_bEndClockwise = place->m_bEndClockwise;
    m_bBeginClockwise = place->m_bBeginClockwise;
    m_bReverse = place->m_bReverse;
    m_bFlex = place->m_bFlex;
    m_nWaitBeforeFirst = place->m_nWaitBefore;
    m_nWaitAfterFirst = place->m_nWaitAfter;
    // A place keeps no per-member step, so these start at 0 and the place's waits become the first
    // waits.
    m_nWaitBeforeStep = 0;
    m_nWaitAfterStep = 0;
    // The single anchor flag shows under Float when the place has Flex, and under Follow Leader
    // otherwise; for example, a Flex place with an anchor gives AnchorFloat 1 and AnchorFollow 0.
    m_bAnchorFloat = place->m_bFlex ? place->m_bAnchor : 0;
    m_bAnchorFollow = place->m_bFlex ? 0 : place->m_bAnchor;
    // When the Follow anchor control is disabled, a Follow Leader place starts with that check
    // unticked.
    if (!m_bAnchorEnabled && m_nMode == modeFollowLeader) m_bAnchorFollow = 0;
}

void CMarchingModeDlg::ApplyToPlace(CPlace* place, int index) const {
    if (!place) return;
    place->m_nMode = m_nMode;
    CPerson* person = place->m_pPerson;
    // The anchor goes to this place's own step, which is not always the show's current one
    // (a card of the formation list, a cell of the step view).
    const int step = place->m_nStep;
    // The Follow anchor takes precedence over the Float anchor: SetAnchor gets FALSE for Follow
    // and TRUE for Float. With neither anchor, or with no person, only the place's own flag is
    // cleared.
    if (m_bAnchorFollow && person)
        person->SetAnchor(step, FALSE);
    else if (m_bAnchorFloat && person)
        person->SetAnchor(step, TRUE);
    else
        place->m_bAnchor = false;
    // The int check members become bools here through != 0.
    place->m_bSimple = m_bSimple != 0;
    place->m_bReverse = m_bReverse != 0;
    place->m_bFlex = m_bFlex != 0;
    place->m_bClockwise = m_bClockwise != 0;
    place->m_bEndClockwise = m_bEndClockwise != 0;
    place->m_bBeginClockwise = m_bBeginClockwise != 0;
    // Each member's wait comes from the first wait, the per-member step and its index in the
    // caller's list, so the waits stagger from one member to the next.
    place->m_nWaitBefore = StaggeredWait(m_nWaitBeforeFirst, m_nWaitBeforeStep, index);
    place->m_nWaitAfter = StaggeredWait(m_nWaitAfterFirst, m_nWaitAfterStep, index);
}

bool CMarchingModeDlg::OnInitDialog() {
    const bool focusFirst = DialogBase::OnInitDialog();
    // After the base init, the Follow anchor check is enabled or greyed according to
    // m_bAnchorEnabled.
    Window().Enable(kIdAnchorFollow, m_bAnchorEnabled != 0);
    // -1 means several members; an id of 7 gives "Marching Mode (7)".
    Window().SetCaption(m_nPersonId != -1
                            ? "Marching Mode (" + IntToStr(m_nPersonId) + ")"
                            : std::string("Marching Mode (multiple people selected)"));
    return focusFirst;
}

void CMarchingModeDlg::DeclareBindings(Bindings& b) {
    b.Radio(kIdFloat, m_nMode);
    b.Check(kIdFlex, m_bFlex);
    b.Check(kIdAnchorFloat, m_bAnchorFloat);
    b.Check(kIdAnchorFollow, m_bAnchorFollow);
    b.Check(kIdReverse, m_bReverse);
    b.Check(kIdClockwise, m_bClockwise);
    b.Check(kIdSimple, m_bSimple);
    b.Check(kIdBeginClockwise, m_bBeginClockwise);
    b.Check(kIdEndClockwise, m_bEndClockwise);
    // The wait edits carry no range; OK checks only the two first waits for negative values.
    b.Int(kIdWaitBeforeFirst, m_nWaitBeforeFirst);
    b.Int(kIdWaitBeforeStep, m_nWaitBeforeStep);
    b.Int(kIdWaitAfterFirst, m_nWaitAfterFirst);
    b.Int(kIdWaitAfterStep, m_nWaitAfterStep);
}

void CMarchingModeDlg::ClearForeignOptions() {
    // Zeroes the options of every mode except m_nMode; when m_nMode is -1, all of them are zeroed.
    if (m_nMode != modeFloat) m_bFlex = m_bAnchorFloat = 0;
    if (m_nMode != modeFollowLeader) m_bAnchorFollow = m_bReverse = 0;
    if (m_nMode != modePivot) m_bClockwise = m_bSimple = 0;
    if (m_nMode != modeArcExpand) m_bBeginClockwise = m_bEndClockwise = 0;
}

void CMarchingModeDlg::OnNotify(int id, Event event) {
    // Only clicks matter, so edits to the wait fields get no reaction here.
    if (event != Event::Clicked) return;
    const int optionMode = OptionMode(id);
    if (optionMode < 0 && !IsModeRadio(id)) return;
    // If reading the controls fails, the click changes nothing.
    if (!UpdateData(true)) return;
    // Only a ticked option moves the radio. For example, ticking Reverse while Pivot is chosen
    // selects Follow Leader and then clears Clockwise and Simple.
    if (optionMode >= 0 && Window().GetCheck(id)) m_nMode = optionMode;
    ClearForeignOptions();
    UpdateData(false);
}

std::vector<OkCheck> CMarchingModeDlg::Checks() {
    return {
        OkCheck::Refuse([this] { return m_nWaitAfterFirst < 0 || m_nWaitBeforeFirst < 0; },
                        "Wait before and wait after must not be less than 0."),
    };
}

}  // namespace ko::dlg
