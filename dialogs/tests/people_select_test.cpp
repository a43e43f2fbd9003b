// Add People, Step Instruction and the two selection dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/add_people_dlg.h"
#include "dialogs/engine/fake_host.h"
#include "dialogs/people_props_dlg.h"
#include "dialogs/select_by_march_mode_dlg.h"
#include "dialogs/select_people_dlg.h"
#include "dialogs/step_instruction_dlg.h"
#include "model/person.h"

namespace ko::dlg {
namespace {

using testing::DialogDriver;
using testing::FakeDialogHost;
using A = CAddPeopleDlg;

// Each case types an interval and a people count, may click Scale To Fit or Insert Into Show, then
// presses OK. A non-empty message means exactly that one box is shown and the dialog stays open.
// An empty message means no box is shown and the result is IDOK.
TEST(AddPeopleTest, TheChecksInOrder) {
    struct Case {
        const char *interval, *people;
        int scale, insert, fill;
        const char* message;  // "" accepted
        // Cases that leave this out test against the full room, so only the outline's capacity or
        // Scale To Fit's 500 can refuse them.
        int room = kMaxFormationPeople;  // what the formation can still take
    };
    const char* capacity80 =
        "Number of people must be between 1 and 80.  Choose scale to fit, to add more people to "
        "this formation.";
    const char* upTo500 = "Number of people must be between 1 and 500.";
    const char* room3 =
        "Number of people must be between 1 and 3.  A formation can hold at most 65535 people.";
    const char* full = "This formation holds 65535 people, the most a formation can hold.";
    // Reading the table: "4" with room 3 gets the room3 text plain, with Scale To Fit, or with
    // Fill Formation. Room 0 refuses even one person. "11.9" and an empty interval both get the
    // minimum-interval text, but "12abc" gets the number-parse text. So an empty field counts as
    // too small rather than unreadable.
    const Case cases[] = {
        // The formation's room bounds the outline's capacity and Scale To Fit's 500, not the
        // people inserted into the show (the command checks each formation they join).
        {"22.5", "3", 0, 0, 0, "", 3},
        {"22.5", "4", 0, 0, 0, room3, 3},
        {"22.5", "81", 0, 0, 0, capacity80, 80},
        {"22.5", "4", 1, 0, 0, room3, 3},
        {"22.5", "4", 0, 0, 1, room3, 3},
        {"22.5", "1", 0, 0, 0, full, 0},
        {"22.5", "1", 1, 0, 0, full, 0},
        {"22.5", "300", 0, 1, 0, "", 0},
        {"22.5", "80", 0, 0, 0, ""},
        {"22.5", "81", 0, 0, 0, capacity80},
        {"22.5", "0", 0, 0, 0, capacity80},
        {"22.5", "500", 1, 0, 0, ""},
        {"22.5", "501", 1, 0, 0, upTo500},
        {"22.5", "0", 1, 0, 0, upTo500},
        {"22.5", "300", 0, 1, 0, ""},
        {"22.5", "300", 0, 0, 1, ""},
        {"11.9", "10", 0, 0, 0, "Interval must be at least 12."},
        {"", "10", 0, 0, 0, "Interval must be at least 12."},
        {"12abc", "10", 0, 0, 0, "Please enter a number."},
    };
    FakeDialogHost host;
    for (const Case& c : cases) {
        CAddPeopleDlg dlg;
        // The path length is fixed for every case, so the outline's capacity stays the same
        // throughout. With interval 22.5 that capacity is the 80 named in capacity80.
        dlg.m_dPathLength = 3600.0;
        dlg.m_bFillFormation = c.fill;
        dlg.m_nRoom = c.room;
        // One host serves every case, so its boxes are cleared first and BoxTexts sees only this
        // case's boxes.
        host.boxes.clear();
        DialogDriver d = host.Open(dlg);
        d.Type(A::kIdInterval, c.interval);
        d.Type(A::kIdPeople, c.people);
        if (c.scale) d.Click(A::kIdScaleToFit);
        if (c.insert) d.Click(A::kIdInsertIntoShow);
        d.ClickOk();
        if (*c.message) {
            EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{c.message})
                << c.interval << " " << c.people;
            // rfind with position 0 is a prefix test. Parse errors ("Please enter ...") come under
            // the program title, and range refusals come under the dialog's own caption.
            EXPECT_EQ(host.boxes[0].caption,
                      std::string(c.message).rfind("Please enter", 0) == 0 ? kProgramTitle
                                                                            : "Add People");
            EXPECT_FALSE(d.Ended());
        } else {
            EXPECT_TRUE(host.boxes.empty()) << c.interval << " " << c.people;
            EXPECT_EQ(d.Result(), IDOK);
        }
    }
}

// Minus buttons never go below 1: 7 - 10 and 11 - 10 both give "1", while 12 - 10 gives "2". Plus
// buttons add normally: 7 + 10 gives "17".
TEST(AddPeopleTest, CountButtonsStopAt1) {
    struct Case {
        int start, button;
        const char* result;
    };
    const Case cases[] = {
        {7, A::kIdMinus10, "1"}, {1, A::kIdMinus, "1"},    {2, A::kIdMinus, "1"},
        {7, A::kIdPlus10, "17"}, {7, A::kIdPlus, "8"},     {0, A::kIdPlus, "1"},
        {11, A::kIdMinus10, "1"}, {12, A::kIdMinus10, "2"},
    };
    FakeDialogHost host;
    for (const Case& c : cases) {
        CAddPeopleDlg dlg;
        dlg.m_nPeople = c.start;
        DialogDriver d = host.Open(dlg);
        d.Click(c.button);
        EXPECT_EQ(d.Text(A::kIdPeople), c.result) << c.start << " " << c.button;
    }
}

// Both starting states are tried, and each is clicked once, so the enabling rule is checked on and
// off in both directions. Near Id is enabled only while the box is checked. Scale To Fit, Space To
// Fit and Interval are enabled only while it is clear.
TEST(AddPeopleTest, InsertIntoShowAndNearIdEnableEachOther) {
    FakeDialogHost host;
    for (int insert : {0, 1}) {
        CAddPeopleDlg dlg;
        dlg.m_bInsertIntoShow = insert;
        DialogDriver d = host.Open(dlg);
        for (int round = 0; round < 2; ++round) {
            const bool on = d.Check(A::kIdInsertIntoShow) != 0;
            EXPECT_EQ(d.Enabled(A::kIdNearId), on);
            EXPECT_EQ(d.Enabled(A::kIdScaleToFit), !on);
            EXPECT_EQ(d.Enabled(A::kIdSpaceToFit), !on);
            EXPECT_EQ(d.Enabled(A::kIdInterval), !on);
            d.Click(A::kIdInsertIntoShow);
        }
    }
}

// Properties opens a nested people-properties dialog on the embedded m_person. The script queued
// with host.Script drives that nested dialog when it opens.
TEST(AddPeopleTest, PropertiesEditTheEmbeddedMember) {
    FakeDialogHost host;
    CAddPeopleDlg dlg;
    dlg.m_person.m_strName = "New";
    DialogDriver d = host.Open(dlg);
    host.Script([](DialogDriver& props) {
        EXPECT_EQ(props.Text(CPeoplePropsDlg::kIdName), "New");
        props.Type(CPeoplePropsDlg::kIdName, "Horn line");
        props.Click(CPeoplePropsDlg::kIdHorns);
        props.ClickOk();
    });
    d.Click(A::kIdProperties);
    EXPECT_EQ(dlg.m_person.m_strName, "Horn line");
    EXPECT_EQ(dlg.m_person.m_nGroup, groupHorns);
    // No script is queued for this second open, so the nested dialog ends without OK and m_person
    // keeps the edited name.
    d.Click(A::kIdProperties);  // cancelled: unchanged
    EXPECT_EQ(dlg.m_person.m_strName, "Horn line");
}

// The step size is checked first: the all-bad case reports only the step message. An empty size is
// accepted and applies as 0. "4320" is the largest size accepted, and "1e300" is refused as too
// large rather than as unreadable.
TEST(StepInstructionTest, TheChecksInOrder) {
    using S = CStepInstructionDlg;
    struct Case {
        const char *size, *count, *steps, *message;
    };
    const Case cases[] = {
        {"-1", "0", "8", "Step must be at least 0.0 inches."},
        {"", "0", "8", ""},
        {"22.5", "-1", "8", "Count must be at least 0."},
        {"22.5", "0", "0", "Number of steps must be at least 1."},
        {"-1", "-1", "0", "Step must be at least 0.0 inches."},
        {"22.5", "4", "30001", "Please enter an integer between 0 and 30000."},
        {"4320", "0", "8", ""},
        {"4320.01", "0", "8", "Step must not be greater than 4320.0 inches."},
        {"1e300", "0", "8", "Step must not be greater than 4320.0 inches."},
    };
    FakeDialogHost host;
    for (const Case& c : cases) {
        CStepInstructionDlg dlg;
        host.boxes.clear();
        DialogDriver d = host.Open(dlg);
        d.Type(S::kIdStepSize, c.size);
        d.Type(S::kIdCount, c.count);
        d.Type(S::kIdSteps, c.steps);
        d.ClickOk();
        if (*c.message) {
            EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{c.message}) << c.size;
            EXPECT_EQ(host.boxes[0].caption, "Step Instruction");
        } else {
            EXPECT_TRUE(host.boxes.empty()) << c.size;
            CStepInst inst;
            // The preset 45 shows that Apply overwrites the size. The dialog shows half of the
            // stored value, so typed 4320 is stored as 8640.
            inst.m_dStepSize = 45.0;
            dlg.ApplyToStepInst(&inst);
            EXPECT_EQ(inst.m_dStepSize, *c.size ? 8640.0 : 0.0) << c.size;
        }
    }
}

// Load halves the stored size and shows two decimals, so 45 appears as "22.50". Apply doubles it
// back, so "30" is stored as 60. The Up box maps to away-from-stands and the Down box to
// toward-stands. Left, count and steps pass through unchanged.
TEST(StepInstructionTest, LoadAndApplyMapOneToOne) {
    CStepInst inst;
    inst.m_nCount = 4;
    inst.m_nSteps = 8;
    inst.m_dStepSize = 45.0;
    inst.m_bAwayFromStands = true;
    inst.m_bLeft = true;
    CStepInstructionDlg dlg;
    dlg.LoadFromStepInst(&inst);
    EXPECT_EQ(dlg.m_strStepSize, "22.50");
    EXPECT_EQ(dlg.m_bUp, 1);
    EXPECT_EQ(dlg.m_bDown, 0);
    EXPECT_EQ(dlg.m_bLeft, 1);
    dlg.m_strStepSize = "30";
    dlg.m_bUp = 0;
    dlg.m_bDown = 1;
    CStepInst out;
    dlg.ApplyToStepInst(&out);
    EXPECT_EQ(out.m_nCount, 4);
    EXPECT_EQ(out.m_nSteps, 8);
    EXPECT_EQ(out.m_dStepSize, 60.0);
    EXPECT_TRUE(out.m_bTowardStands);
    EXPECT_FALSE(out.m_bAwayFromStands);
    EXPECT_TRUE(out.m_bLeft);
    EXPECT_FALSE(out.m_bRight);
}

TEST(SelectDialogsTest, TheModeRadiosAreInMarchModeOrder) {
    // The radio ids are listed in mode order: clicking ids[mode] must yield m_nMode == mode.
    const int ids[] = {155, 154, 161, 236, 237, 189, 249};
    FakeDialogHost host;
    for (int mode = 0; mode < 7; ++mode) {
        CSelectByMarchModeDlg dlg;
        DialogDriver d = host.Open(dlg);
        d.Click(ids[mode]);
        d.Click(CSelectByMarchModeDlg::kIdTail);
        d.ClickOk();
        EXPECT_EQ(dlg.m_nMode, mode);
        EXPECT_EQ(dlg.m_bTail, 1);
    }
}

// Clicking one entry of kIdGroups sets only the matching m_bGroup index. The typed id range is
// read back as integers on OK.
TEST(SelectDialogsTest, GroupChecksInGroupOrder) {
    FakeDialogHost host;
    for (int g = 0; g < 8; ++g) {
        CSelectPeopleDlg dlg;
        DialogDriver d = host.Open(dlg);
        d.Click(CSelectPeopleDlg::kIdGroups[g]);
        d.Type(CSelectPeopleDlg::kIdIdFrom, "3");
        d.Type(CSelectPeopleDlg::kIdIdTo, "40");
        d.ClickOk();
        for (int i = 0; i < 8; ++i) EXPECT_EQ(dlg.m_bGroup[i], i == g ? 1 : 0) << g;
        EXPECT_EQ(dlg.m_nIdFrom, 3);
        EXPECT_EQ(dlg.m_nIdTo, 40);
    }
}

}  // namespace
}  // namespace ko::dlg
