// The people dialogs: People Properties (and the member's own properties command) and Marching
// Mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/engine/fake_host.h"
#include "dialogs/marching_mode_dlg.h"
#include "dialogs/people_props_dlg.h"
#include "model/document.h"
#include "model/person.h"

namespace ko::dlg {
namespace {

using testing::DialogDriver;
using testing::FakeDialogHost;
using P = CPeoplePropsDlg;
using M = CMarchingModeDlg;

// Builds a person whose circle kind, drums group, solid fill and pen width of 16 the load test
// expects to see as checked Circle, Drums, Fill and Bold, so later tests can tell each click's
// change from this preset.
void MakePerson(CPerson& p, int id) {
    p.m_nIdNumber = id;
    p.m_nKind = kindCircle;
    p.m_strName = "Alex";
    p.m_strLabel = "T";
    p.m_nGroup = groupDrums;
    p.m_logbrush.lbStyle = BS_SOLID;
    p.m_logbrush.lbColor = RGB(1, 2, 3);
    p.m_logpen.lopnColor = RGB(4, 5, 6);
    p.m_logpen.lopnWidth = CPoint(16, 16);
}

// Ids 0 and -1 both give the plain caption, while 7 is appended in parentheses; one host serves
// all cases.
TEST(PeoplePropsTest, LoadsTheMemberAndCaptionsItsId) {
    struct Case {
        int id;
        const char* caption;
    };
    const Case cases[] = {{0, "People Properties"}, {-1, "People Properties"},
                          {7, "People Properties (7)"}};
    FakeDialogHost host;
    for (const Case& c : cases) {
        CPerson person;
        MakePerson(person, c.id);
        CPeoplePropsDlg dlg;
        dlg.LoadFromPerson(person);
        DialogDriver d = host.Open(dlg);
        EXPECT_EQ(d.Caption(), c.caption);
        EXPECT_EQ(d.Text(P::kIdName), "Alex");
        EXPECT_EQ(d.Check(P::kIdCircle), 1);
        EXPECT_EQ(d.Check(P::kIdDrums), 1);
        EXPECT_EQ(d.Check(P::kIdFill), 1);
        EXPECT_EQ(d.Check(P::kIdBold), 1);
        EXPECT_EQ(dlg.m_crFillColor, RGB(1, 2, 3));
        EXPECT_EQ(dlg.m_crColor, RGB(4, 5, 6));
    }
}

// Heights are stored doubled as half inches, e.g. "65.5" gives 131 and "99999" gives 199998, while
// the typed text is kept as it was. The letter is trimmed, so "  X " stores "X" and "   " stores
// "". An empty message marks an accepted case.
TEST(PeoplePropsTest, HeightAndLetterAsStored) {
    struct Case {
        const char *height, *letter;
        const char* message;  // "" accepted
        int halfInches;
        const char* stored;
    };
    const Case cases[] = {
        {"65.5", "  X ", "", 131, "X"},
        {"1", "AB", "", 2, "AB"},
        {"0.5", "X", "Height must be at least 1 inch.", 0, ""},
        {"abc", "X", "Please enter a number.", 0, ""},
        {"65,5", "X", "Please enter a number.", 0, ""},
        {"99999", "X", "", 199998, "X"},
        {"99999.5", "X", "Height must not be greater than 99999 inches.", 0, ""},
        {"9999999999", "X", "Height must not be greater than 99999 inches.", 0, ""},
        {"9e9", "X", "Height must not be greater than 99999 inches.", 0, ""},
        {"1e300", "X", "Height must not be greater than 99999 inches.", 0, ""},
        {"70", "   ", "", 140, ""},
    };
    FakeDialogHost host;
    for (const Case& c : cases) {
        CPerson person;
        MakePerson(person, 3);
        CPeoplePropsDlg dlg;
        dlg.LoadFromPerson(person);
        // The host is shared across cases, so its boxes are cleared to leave only this case's
        // messages for BoxTexts.
        host.boxes.clear();
        DialogDriver d = host.Open(dlg);
        d.Type(P::kIdHeight, c.height);
        d.Type(P::kIdLetter, c.letter);
        // Square replaces the preset circle kind, and unchecking Bold is expected to store a pen
        // width of 1.
        d.Click(P::kIdSquare);
        d.Click(P::kIdBold);  // off
        d.ClickOk();
        // A refused case leaves the dialog open, so nothing is applied to the person.
        if (*c.message) {
            EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{c.message}) << c.height;
            EXPECT_FALSE(d.Ended());
            continue;
        }
        ASSERT_EQ(d.Result(), IDOK) << c.height;
        // Only after OK does the dialog write back to the person; the group is expected to stay at
        // the preset drums.
        dlg.ApplyToPerson(person);
        EXPECT_EQ(person.m_strHeight, c.height);
        EXPECT_EQ(person.m_nHeight, c.halfInches) << c.height;
        EXPECT_EQ(person.m_strLabel, c.stored) << "[" << c.letter << "]";
        EXPECT_EQ(person.m_nKind, kindSquare);
        EXPECT_EQ(person.m_logpen.lopnWidth.x, 1);
        EXPECT_EQ(person.m_nGroup, groupDrums);
    }
}

// A height of 0 is below the 1 inch limit, and the box that refuses it carries the caption
// "Maneuver", not the dialog's own title.
TEST(PeoplePropsTest, TheRefusalIsCaptionedManeuver) {
    FakeDialogHost host;
    CPeoplePropsDlg dlg;
    dlg.m_strHeight = "0";
    DialogDriver d = host.Open(dlg);
    d.ClickOk();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].caption, "Maneuver");
}

// OnEditProperties opens the dialog through the host, which runs the script; the caption shows the
// person's id 12, and the call returns false in both runs.
TEST(PeoplePropsTest, TheMembersOwnCommandEditsItAndMarksTheShow) {
    FakeDialogHost host;
    CKoDoc doc;
    auto* person = new CPerson();
    person->m_pDocument = &doc;
    person->m_nIdNumber = 12;
    doc.m_people.emplace_back(person);
    host.Script([](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "People Properties (12)");
        d.Type(P::kIdName, "Sam");
        d.Click(P::kIdFill);
        d.ClickOk();
    });
    EXPECT_FALSE(person->OnEditProperties(nullptr));
    EXPECT_EQ(person->m_strName, "Sam");
    EXPECT_EQ(person->m_logbrush.lbStyle, BS_SOLID);
    EXPECT_TRUE(doc.IsModified());

    // The flag is cleared first so the next check sees only what the second call did to the
    // document.
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(person->OnEditProperties(nullptr));  // cancelled: nothing changes
    EXPECT_EQ(person->m_strName, "Sam");
    EXPECT_FALSE(doc.IsModified());
}

// Each wait is first plus i times step, held at 0 below and 0xFFFF above. With before 2 and -3: 2,
// -1 becoming 0, and -4 becoming 0. With after 1 and 40000: 1, 40001, and 80001 becoming 0xFFFF.
// Each call also sets the mode and clears the anchor.
TEST(MarchingModeTest, WaitsStaggerAndNeverGoBelow0) {
    struct Case {
        int beforeFirst, beforeStep, afterFirst, afterStep;
        std::vector<int> before, after;
    };
    const Case cases[] = {
        {2, 3, 0, 0, {2, 5, 8}, {0, 0, 0}},
        {2, -3, 4, -1, {2, 0, 0}, {4, 3, 2}},
        {0, 0, 1, 40000, {0, 0, 0}, {1, 40001 > 0xFFFF ? 0xFFFF : 40001, 0xFFFF}},
    };
    for (const Case& c : cases) {
        CMarchingModeDlg dlg;
        dlg.m_nMode = modeXY;
        dlg.m_nWaitBeforeFirst = c.beforeFirst;
        dlg.m_nWaitBeforeStep = c.beforeStep;
        dlg.m_nWaitAfterFirst = c.afterFirst;
        dlg.m_nWaitAfterStep = c.afterStep;
        // Index i is the place's position in the selection, which scales the stagger.
        for (int i = 0; i < 3; ++i) {
            CPlace place;
            place.m_bAnchor = true;
            dlg.ApplyToPlace(&place, i);
            EXPECT_EQ(place.m_nWaitBefore, c.before[i]) << c.beforeStep << " #" << i;
            EXPECT_EQ(place.m_nWaitAfter, c.after[i]) << c.afterStep << " #" << i;
            EXPECT_EQ(place.m_nMode, modeXY);
            EXPECT_FALSE(place.m_bAnchor);
        }
    }
}

// Clicking an option checks the radio of its mode and clears the options of other modes; clicking
// a checked option again unchecks it. The preset Clockwise and Simple options are cleared by the
// first click because Reverse belongs to follow-leader.
TEST(MarchingModeTest, AnOptionChoosesItsModeAndClearsTheOthers) {
    FakeDialogHost host;
    CMarchingModeDlg dlg;
    dlg.m_nMode = modePivot;
    dlg.m_bClockwise = 1;
    dlg.m_bSimple = 1;
    DialogDriver d = host.Open(dlg);
    struct Action {
        int click;
        int checkedMode;            // the radio checked afterwards
        std::vector<int> checked;  // the options checked afterwards
    };
    const int options[] = {M::kIdFlex,      M::kIdAnchorFloat,     M::kIdAnchorFollow,
                           M::kIdReverse,   M::kIdClockwise,       M::kIdSimple,
                           M::kIdBeginClockwise, M::kIdEndClockwise};
    const Action actions[] = {
        {M::kIdReverse, M::kIdFollowLeader, {M::kIdReverse}},
        {M::kIdAnchorFollow, M::kIdFollowLeader, {M::kIdReverse, M::kIdAnchorFollow}},
        {M::kIdReverse, M::kIdFollowLeader, {M::kIdAnchorFollow}},  // unchecked: mode stays
        {M::kIdEndClockwise, M::kIdArcExpand, {M::kIdEndClockwise}},
        {M::kIdFlex, M::kIdFloat, {M::kIdFlex}},
        {M::kIdAnchorFloat, M::kIdFloat, {M::kIdFlex, M::kIdAnchorFloat}},
        {M::kIdSkew, M::kIdSkew, {}},
        {M::kIdSimple, M::kIdPivot, {M::kIdSimple}},
    };
    // Each step is checked against the state left by all earlier clicks, so the order of actions
    // matters.
    for (const Action& a : actions) {
        d.Click(a.click);
        EXPECT_EQ(d.Check(a.checkedMode), 1) << a.click;
        for (int id : options) {
            const bool want =
                std::find(a.checked.begin(), a.checked.end(), id) != a.checked.end();
            EXPECT_EQ(d.Check(id), want ? 1 : 0) << "after " << a.click << ": " << id;
        }
    }
}

// Disabling the anchor disables only the follow anchor. A negative first wait is refused under the
// caption "March Mode" and keeps the dialog open for the corrected retry.
TEST(MarchingModeTest, CaptionAnchorAndWaitCheck) {
    FakeDialogHost host;
    {
        CMarchingModeDlg dlg;
        dlg.m_nPersonId = 14;
        dlg.m_bAnchorEnabled = 0;
        DialogDriver d = host.Open(dlg);
        EXPECT_EQ(d.Caption(), "Marching Mode (14)");
        EXPECT_FALSE(d.Enabled(M::kIdAnchorFollow));
        EXPECT_TRUE(d.Enabled(M::kIdAnchorFloat));
        d.Type(M::kIdWaitAfterFirst, "-1");
        d.ClickOk();
        EXPECT_EQ(host.BoxTexts(),
                  std::vector<std::string>{"Wait before and wait after must not be less than 0."});
        EXPECT_EQ(host.boxes[0].caption, "March Mode");
        d.Type(M::kIdWaitAfterFirst, "0");
        d.Type(M::kIdWaitBeforeStep, "-2");  // a negative stagger is allowed
        d.ClickOk();
        EXPECT_EQ(d.Result(), IDOK);
    }
    // With no person id set, the caption names a multiple selection and the follow anchor is
    // enabled by default.
    CMarchingModeDlg dlg;
    DialogDriver d = host.Open(dlg);
    EXPECT_EQ(d.Caption(), "Marching Mode (multiple people selected)");
    EXPECT_TRUE(d.Enabled(M::kIdAnchorFollow));
}

// The place's anchor lands on the float option for a flex place and otherwise on the follow
// option, except that follow-leader mode with the anchor disabled clears both. The pivot case
// keeps the follow anchor even though the anchor is disabled.
TEST(MarchingModeTest, LoadPutsTheAnchorWhereItsModeIs) {
    struct Case {
        bool flex, anchor, enabled;
        int mode;
        int anchorFloat, anchorFollow;
    };
    const Case cases[] = {
        {true, true, true, modeFloat, 1, 0},
        {false, true, true, modeFollowLeader, 0, 1},
        {false, true, false, modeFollowLeader, 0, 0},
        {false, true, false, modePivot, 0, 1},
    };
    for (const Case& c : cases) {
        CPlace place;
        place.m_bFlex = c.flex;
        place.m_bAnchor = c.anchor;
        place.m_nMode = c.mode;
        // The place's single wait loads as the first wait, and the stagger always starts at 0.
        place.m_nWaitBefore = 3;
        CMarchingModeDlg dlg;
        dlg.m_bAnchorEnabled = c.enabled;
        dlg.LoadFromPlace(&place);
        EXPECT_EQ(dlg.m_bAnchorFloat, c.anchorFloat);
        EXPECT_EQ(dlg.m_bAnchorFollow, c.anchorFollow);
        EXPECT_EQ(dlg.m_nWaitBeforeFirst, 3);
        EXPECT_EQ(dlg.m_nWaitBeforeStep, 0);
    }
}

}  // namespace
}  // namespace ko::dlg
