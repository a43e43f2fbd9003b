// Align, Mirror, Reassign and Paste Formations: their radio tables and refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/align_formations_dlg.h"
#include "dialogs/engine/fake_host.h"
#include "dialogs/mirror_dlg.h"
#include "dialogs/paste_formations_dlg.h"
#include "dialogs/reassign_people_dlg.h"

namespace ko::dlg {
namespace {

using testing::DialogDriver;
using testing::FakeDialogHost;

// OK with no button clicked leaves the mode at -1. Each of the 14 ids, clicked alone, gives its
// index in the ids array as the mode.
TEST(AlignTest, EachButtonGivesItsModeAndNoneGivesMinusOne) {
    FakeDialogHost host;
    {
        CAlignFormationsDlg dlg;
        DialogDriver d = host.Open(dlg);
        d.ClickOk();
        EXPECT_EQ(d.Result(), IDOK);
        EXPECT_EQ(dlg.m_nMode, -1);
    }
    const int ids[] = {144, 145, 146, 147, 351, 243, 244, 148, 149, 150, 151, 240, 241, 242};
    for (int mode = 0; mode < 14; ++mode) {
        CAlignFormationsDlg dlg;
        DialogDriver d = host.Open(dlg);
        d.Click(ids[mode]);
        d.ClickOk();
        EXPECT_EQ(dlg.m_nMode, mode) << ids[mode];
    }
    EXPECT_TRUE(host.boxes.empty());
}

// The buttons' template order is not their id order.
TEST(ReassignTest, EachButtonGivesItsModeInTemplateOrder) {
    const int ids[] = {160, 161, 162, 163, 164, 166, 165, 144, 150, 149, 147, 146, 145, 148};
    FakeDialogHost host;
    for (int mode = 0; mode < 14; ++mode) {
        CReassignPeopleDlg dlg;
        // Both counts are preset inside their ranges so that OK is accepted for every mode.
        dlg.m_nShift = 1;
        dlg.m_nInterleave = 2;
        DialogDriver d = host.Open(dlg);
        d.Click(ids[mode]);
        d.ClickOk();
        EXPECT_EQ(d.Result(), IDOK);
        EXPECT_EQ(dlg.m_nMode, mode) << ids[mode];
    }
}

// Both counts are checked whichever rule is chosen.
TEST(ReassignTest, TheCountsRangesApplyOnEveryOk) {
    struct Case {
        int shift, interleave;
        const char* message;
    };
    // The shift must be 1 to 1000 and the interleave 2 to 100, ends included. The shift is checked
    // first, so 0/0 shows only the shift range.
    const Case cases[] = {
        {1, 2, ""},
        {1, 1, "Please enter an integer between 2 and 100."},
        {1, 101, "Please enter an integer between 2 and 100."},
        {0, 2, "Please enter an integer between 1 and 1000."},
        {1001, 2, "Please enter an integer between 1 and 1000."},
        {1000, 100, ""},
        {0, 0, "Please enter an integer between 1 and 1000."},  // the first one found
    };
    FakeDialogHost host;
    for (const Case& c : cases) {
        CReassignPeopleDlg dlg;
        dlg.m_nShift = c.shift;
        dlg.m_nInterleave = c.interleave;
        host.boxes.clear();
        DialogDriver d = host.Open(dlg);
        d.Click(165);  // Random
        d.ClickOk();
        if (*c.message) {
            EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{c.message}) << c.shift << "/" << c.interleave;
            EXPECT_FALSE(d.Ended());
        } else {
            EXPECT_TRUE(host.boxes.empty());
            EXPECT_EQ(d.Result(), IDOK);
        }
    }
}

// No mode radio starts checked. Clicking 143 gives mirrorBoth, and 247 sets the delete-original
// flag.
TEST(MirrorTest, ModeAndDeleteOriginal) {
    FakeDialogHost host;
    CMirrorDlg dlg;
    DialogDriver d = host.Open(dlg);
    EXPECT_EQ(d.Check(141) + d.Check(142) + d.Check(143), 0);
    d.Click(143);
    d.Click(247);
    d.ClickOk();
    EXPECT_EQ(dlg.m_nMode, mirrorBoth);
    EXPECT_EQ(dlg.m_bDeleteOriginal, 1);
}

TEST(PasteFormationsTest, TheStepMustBeAShowStep) {
    struct Case {
        const char* step;
        const char* message;
    };
    // These match the Paste Show cases, plus an empty field, which gets the plain integer-parse
    // text.
    const Case cases[] = {
        {"-1", "Step must be at least 0."},
        {"0", ""},
        {"30000", ""},
        {"30001", "Please enter an integer between 0 and 30000."},
        {"", "Please enter an integer."},
    };
    FakeDialogHost host;
    for (const Case& c : cases) {
        CPasteFormationsDlg dlg;
        host.boxes.clear();
        DialogDriver d = host.Open(dlg);
        d.Type(CPasteFormationsDlg::kIdStep, c.step);
        d.Click(CPasteFormationsDlg::kIdPreserve);
        d.ClickOk();
        if (*c.message) {
            ASSERT_EQ(host.boxes.size(), 1u) << c.step;
            EXPECT_EQ(host.boxes[0].text, c.message);
            // The empty field's parse error comes under a different caption from the range
            // refusals.
            EXPECT_EQ(host.boxes[0].caption, *c.step == 0 ? "Korvell" : "Paste Formations");
            EXPECT_FALSE(d.Ended());
        } else {
            EXPECT_TRUE(host.boxes.empty()) << c.step;
            EXPECT_EQ(dlg.m_nStep, std::stoi(c.step));
            // Clicking Preserve sets the preserve-assignments flag that OK reads back.
            EXPECT_EQ(dlg.m_bPreserveAssignments, 1);
        }
    }
}

}  // namespace
}  // namespace ko::dlg
