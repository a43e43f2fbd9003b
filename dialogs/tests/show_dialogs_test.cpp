// The show and document dialogs: Comments, Copy Show, Document Information, Go To Step, Paste
// Show, Step Size Check and Insert or Delete Steps.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/comments_dlg.h"
#include "dialogs/copy_show_dlg.h"
#include "dialogs/doc_info_dlg.h"
#include "dialogs/engine/fake_host.h"
#include "dialogs/go_to_step_dlg.h"
#include "dialogs/help_keywords.h"
#include "dialogs/insert_delete_steps_dlg.h"
#include "dialogs/paste_show_dlg.h"
#include "dialogs/step_size_check_dlg.h"
#include "model/document.h"
#include "model/formation.h"
#include "platform/base/testing_ports.h"

namespace ko::dlg {
namespace {

using testing::DialogDriver;
using testing::FakeDialogHost;

// Opens the dialog, types each field in turn, clicks OK; returns the box texts.
template <class Dlg>
std::vector<std::string> TypeAndOk(FakeDialogHost& host, Dlg& dlg,
                                   const std::vector<std::pair<int, std::string>>& fields) {
    // The host is shared by the callers, so old boxes are cleared before this dialog opens.
    host.boxes.clear();
    DialogDriver d = host.Open(dlg);
    for (const auto& [id, text] : fields) d.Type(id, text);
    d.ClickOk();
    // The dialog ends exactly when no box was shown: a refusal keeps it open, and an acceptance
    // closes it.
    EXPECT_EQ(d.Ended(), host.boxes.empty());
    return host.BoxTexts();
}

// The caller may replace the default caption before opening. Focus starts in the text field. Enter
// there adds a line rather than pressing OK, and pasted CRLF line ends are kept as they are in
// m_strText.
TEST(CommentsTest, CaptionFocusAndLineEnds) {
    FakeDialogHost host;
    CCommentsDlg dlg;
    EXPECT_EQ(dlg.m_strCaption, "Comments");
    dlg.m_strCaption = "Comments for Step 16";
    dlg.m_nMode = CCommentsDlg::kModeCurrentStep;
    dlg.m_strText = "Horns left\r\nDrums hold";
    DialogDriver d = host.Open(dlg);
    EXPECT_EQ(d.Caption(), "Comments for Step 16");
    EXPECT_EQ(d.Focused(), CCommentsDlg::kIdText);
    EXPECT_EQ(d.Text(CCommentsDlg::kIdText), "Horns left\r\nDrums hold");
    d.PressEnter();  // a new line, not OK
    EXPECT_FALSE(d.Ended());
    d.Paste(CCommentsDlg::kIdText, "one\r\ntwo\r\n");
    d.ClickOk();
    EXPECT_EQ(d.Result(), IDOK);
    EXPECT_EQ(dlg.m_strText, "one\r\ntwo\r\n");
}

// Each dialog is built fresh through its factory and F1 is pressed once. The Comments dialog
// chooses its keyword by mode: the default listing mode and the current-step mode ask for
// different topics. Document Information asks for none.
TEST(ShowDialogsTest, HelpKeywords) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<DialogBase>()> make;
        const char* keyword;  // nullptr: no Help
    };
    const Case cases[] = {
        {"comments listing", [] { return std::make_unique<CCommentsDlg>(); },
         "The People Show Steps Command"},
        {"comments step",
         [] {
             auto c = std::make_unique<CCommentsDlg>();
             c->m_nMode = CCommentsDlg::kModeCurrentStep;
             return c;
         },
         "The View Comments Command"},
        {"copy show", [] { return std::make_unique<CCopyShowDlg>(); }, help::kCopyShow},
        {"doc info", [] { return std::make_unique<CDocInfoDlg>(); }, nullptr},
        {"go to step", [] { return std::make_unique<CGoToStepDlg>(); }, help::kGoToStep},
        {"paste show", [] { return std::make_unique<CPasteShowDlg>(); }, help::kPasteShow},
        {"step size", [] { return std::make_unique<CStepSizeCheckDlg>(); },
         help::kStepSizeCheck},
        {"insert delete", [] { return std::make_unique<CInsertDeleteStepsDlg>(); },
         help::kInsertDeleteSteps},
    };
    FakeDialogHost host;
    for (const Case& c : cases) {
        // A new recorder is made for each case, so requests holds only that dialog's F1 request.
        ko::testing::RecordingHelp help;
        std::unique_ptr<DialogBase> dlg = c.make();
        DialogDriver d = host.Open(*dlg);
        d.PressF1();
        if (c.keyword)
            EXPECT_EQ(help.requests, std::vector<std::string>{c.keyword}) << c.name;
        else
            EXPECT_TRUE(help.requests.empty()) << c.name;
    }
}

TEST(CopyShowTest, BothStepsAtLeast0AndToAfterFrom) {
    struct Case {
        const char *from, *to, *message;
    };
    const char* refused =
        "The to step must be greater than the from step, and both must be greater than zero.";
    // The integer range 0 to 30000 is checked separately from the ordering rule: "30001" gets the
    // range text, not the refusal. A from step of 0 is allowed, but the to step must exceed it, so
    // 0/0 and 5/4 are refused.
    const Case cases[] = {
        {"0", "0", refused},
        {"0", "1", ""},
        {"-1", "5", refused},
        {"5", "4", refused},
        {"3", "-2", refused},
        {"0", "30000", ""},
        {"0", "30001", "Please enter an integer between 0 and 30000."},
    };
    FakeDialogHost host;
    for (const Case& c : cases) {
        CCopyShowDlg dlg;
        auto boxes = TypeAndOk(host, dlg, {{CCopyShowDlg::kIdFromStep, c.from},
                                           {CCopyShowDlg::kIdToStep, c.to}});
        if (*c.message) {
            EXPECT_EQ(boxes, std::vector<std::string>{c.message}) << c.from << "/" << c.to;
            // This stops the test before boxes[0] is read when no box was shown.
            ASSERT_FALSE(host.boxes.empty());
            EXPECT_EQ(host.boxes[0].caption, "Maneuver");
        } else {
            EXPECT_TRUE(boxes.empty()) << c.from << "/" << c.to;
            // On success the to step is read back as the typed integer.
            EXPECT_EQ(dlg.m_nToStep, std::stoi(c.to));
        }
    }
}

// Fields not touched in the dialog (the title) come back unchanged on OK. The multi-line contact
// keeps its CRLF both when shown and when read back.
TEST(DocInfoTest, TheEightTextsRoundTrip) {
    FakeDialogHost host;
    CDocInfoDlg dlg;
    dlg.m_strTitle = "Fall Show";
    dlg.m_strContact = "12 Main St\r\nSpringfield";
    DialogDriver d = host.Open(dlg);
    EXPECT_EQ(d.Text(CDocInfoDlg::kIdContact), "12 Main St\r\nSpringfield");
    d.Type(CDocInfoDlg::kIdDesigner, "Pat");
    d.Type(CDocInfoDlg::kIdOther, "Opener");
    d.ClickOk();
    EXPECT_EQ(d.Result(), IDOK);
    EXPECT_EQ(dlg.m_strTitle, "Fall Show");
    EXPECT_EQ(dlg.m_strDesigner, "Pat");
    EXPECT_EQ(dlg.m_strContact, "12 Main St\r\nSpringfield");
    EXPECT_EQ(dlg.m_strOther, "Opener");
}

TEST(GoToStepTest, StepAndMeasureFollowEachOther) {
    using G = CGoToStepDlg;
    FakeDialogHost host;
    CGoToStepDlg dlg;
    dlg.m_nStep = 13;
    DialogDriver d = host.Open(dlg);
    // The measure is the step divided by 4, rounded down: step 13 shows measure 3.
    EXPECT_EQ(d.Text(G::kIdMeasure), "3");
    struct Action {
        std::function<void()> act;
        const char *step, *measure;
    };
    // Measure buttons move the step by 4 per measure, and a typed measure sets the step to measure
    // times 4: 13 + 4 = 17 shows measure 4, and typed 5 gives step 20. Results below 0 clamp to 0,
    // for example 12 - 32. Results above 30000 clamp to 30000, which shows measure 7500. Leaving a
    // field applies its value to the other one.
    const Action actions[] = {
        {[&] { d.Click(G::kIdMeasurePlus); }, "17", "4"},
        {[&] { d.Type(G::kIdMeasure, "5"), d.Leave(G::kIdMeasure); }, "20", "5"},
        {[&] { d.Click(G::kIdStepMinus8); }, "12", "3"},
        {[&] { d.Click(G::kIdMeasureMinus8); }, "0", "0"},
        {[&] { d.Click(G::kIdStepMinus); }, "0", "0"},
        {[&] { d.Click(G::kIdStepPlus8); }, "8", "2"},
        {[&] { d.Click(G::kIdStepPlus); }, "9", "2"},
        {[&] { d.Click(G::kIdMeasurePlus8); }, "41", "10"},
        {[&] { d.Click(G::kIdMeasureMinus); }, "37", "9"},
        {[&] { d.Click(G::kIdStepMinus8); }, "29", "7"},
        {[&] { d.Type(G::kIdStep, "-6"), d.Leave(G::kIdStep); }, "0", "0"},
        {[&] { d.Type(G::kIdMeasure, "-2"), d.Leave(G::kIdMeasure); }, "0", "0"},
        {[&] { d.Type(G::kIdStep, "99999"), d.Leave(G::kIdStep); }, "30000", "7500"},
        {[&] { d.Type(G::kIdMeasure, "2000000000"), d.Leave(G::kIdMeasure); }, "30000", "7500"},
        {[&] { d.Click(G::kIdStepPlus); }, "30000", "7500"},
    };
    for (const Action& a : actions) {
        a.act();
        EXPECT_EQ(d.Text(G::kIdStep), a.step);
        EXPECT_EQ(d.Text(G::kIdMeasure), a.measure);
    }
    // All of this clamping happens without any box.
    EXPECT_TRUE(host.boxes.empty());
}

TEST(GoToStepTest, OkBringsTheStepIntoTheShowSilently) {
    struct Case {
        const char* typed;
        int step, measure;
    };
    // Pressing Enter on OK clamps the typed step into 0..30000 without a box, then derives the
    // measure: 21 gives 5, and 40000 gives 30000 and 7500.
    const Case cases[] = {{"-3", 0, 0}, {"21", 21, 5}, {"40000", 30000, 7500}};
    FakeDialogHost host;
    for (const Case& c : cases) {
        CGoToStepDlg dlg;
        host.boxes.clear();
        DialogDriver d = host.Open(dlg);
        d.Type(CGoToStepDlg::kIdStep, c.typed);
        d.PressEnter();
        EXPECT_EQ(d.Result(), IDOK) << c.typed;
        EXPECT_TRUE(host.boxes.empty()) << c.typed;
        EXPECT_EQ(dlg.m_nStep, c.step) << c.typed;
        EXPECT_EQ(dlg.m_nMeasure, c.measure) << c.typed;
    }
}

// DoGoToStep opens the dialog at the document's current step, and OK writes the chosen step back:
// 13 plus 8 measures of 4 steps is 45. host.opened records which dialog ids were shown.
TEST(GoToStepTest, TheDocumentGoesToTheChosenStep) {
    FakeDialogHost host;
    CKoDoc doc;
    doc.m_nCurrentStep = 13;
    host.Script([](DialogDriver& d) {
        EXPECT_EQ(d.Text(CGoToStepDlg::kIdStep), "13");
        d.Click(CGoToStepDlg::kIdMeasurePlus8);
        d.ClickOk();
    });
    doc.DoGoToStep();
    EXPECT_EQ(doc.m_nCurrentStep, 45);
    EXPECT_EQ(host.opened, std::vector<int>{CGoToStepDlg::IDD});
    doc.DoGoToStep();  // nothing queued: cancelled, the step stays
    EXPECT_EQ(doc.m_nCurrentStep, 45);
}

TEST(PasteShowTest, TheStepMustBeAShowStep) {
    struct Case {
        const char *step, *message;
    };
    // A step below 0 gets the "at least 0" text under the dialog's caption, and above 30000 gets
    // the integer range text.
    const Case cases[] = {
        {"-1", "Step must be at least 0."},
        {"0", ""},
        {"30000", ""},
        {"30001", "Please enter an integer between 0 and 30000."},
    };
    FakeDialogHost host;
    for (const Case& c : cases) {
        CPasteShowDlg dlg;
        host.boxes.clear();
        DialogDriver d = host.Open(dlg);
        d.Type(CPasteShowDlg::kIdStep, c.step);
        d.Click(CPasteShowDlg::kIdMerge);
        d.ClickOk();
        if (*c.message) {
            EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{c.message}) << c.step;
            EXPECT_EQ(host.boxes[0].caption, "Paste Formations");
            EXPECT_FALSE(d.Ended());
        } else {
            EXPECT_TRUE(host.boxes.empty()) << c.step;
            EXPECT_EQ(dlg.m_nStep, std::stoi(c.step));
            // Clicking Merge sets only the merge flag, so preserve-assignments stays at 0.
            EXPECT_EQ(dlg.m_bMergePeople, 1);
            EXPECT_EQ(dlg.m_bPreserveAssignments, 0);
        }
    }
}

TEST(StepSizeCheckTest, TheLengthMustBePositive) {
    struct Case {
        const char *length, *message;
    };
    const char* refused = "Maximum step length must be greater than 0.";
    // An empty field, zero and negatives get the range refusal under "Step Check". Text that does
    // not parse fully, such as "22.5in", gets the parse message under the program title. A leading
    // space is accepted, and the string is kept exactly as typed.
    const Case cases[] = {
        {"", refused},   {"0", refused},  {"abc", "Please enter a number."}, {"-4", refused},
        {"0.01", ""},    {" 30", ""},     {"22.5in", "Please enter a number."},
    };
    FakeDialogHost host;
    for (const Case& c : cases) {
        CStepSizeCheckDlg dlg;
        auto boxes = TypeAndOk(host, dlg, {{CStepSizeCheckDlg::kIdMaxLength, c.length}});
        if (*c.message) {
            EXPECT_EQ(boxes, std::vector<std::string>{c.message}) << c.length;
            // This compares pointers, which works because the refusing cases use the refused
            // variable itself.
            EXPECT_EQ(host.boxes[0].caption, c.message == refused ? "Step Check" : kProgramTitle);
        } else {
            EXPECT_TRUE(boxes.empty()) << c.length;
            EXPECT_EQ(dlg.m_strMaxLength, c.length);
        }
    }
}

class InsertDeleteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Formations sit at steps 16 and 32, so the first formation after at-step 10 is 16. The
        // limit of 40 lies beyond both.
        for (int step : {16, 32}) doc.AddFormationAtStep(new CDrawRect(CRect(0, 0, 720, 360)), step);
        dlg.m_pDoc = &doc;
        dlg.m_nAtStep = 10;
        dlg.m_nLimitStep = 40;
    }
    using I = CInsertDeleteStepsDlg;
    FakeDialogHost host;
    CKoDoc doc;
    CInsertDeleteStepsDlg dlg;
};

TEST_F(InsertDeleteTest, TheTargetFollowsBothWays) {
    DialogDriver d = host.Open(dlg);
    EXPECT_EQ(dlg.m_nNextStep, 16);
    EXPECT_EQ(d.Text(I::kIdTargetStep), "16");
    struct Action {
        std::function<void()> act;
        int mode;
        const char *steps, *target;
    };
    // In insert mode the target is the next formation plus the step count: 16 + 4 = 20. A target
    // below 16 switches to delete with steps = 16 - target, so 12 gives delete 4. Clicking Insert
    // gives 16 + 8 = 24. At step 17 makes 32 the next formation, so the target becomes 40. Typing
    // exactly 32 gives insert 0. After the spinner raises the steps to 1, the target field still
    // shows "32".
    const Action actions[] = {
        {[&] { d.Type(I::kIdSteps, "4"), d.Leave(I::kIdSteps); }, 0, "4", "20"},
        {[&] { d.Type(I::kIdTargetStep, "12"), d.Leave(I::kIdTargetStep); }, 1, "4", "12"},
        {[&] { d.Type(I::kIdSteps, "8"), d.Leave(I::kIdSteps); }, 1, "8", "8"},
        {[&] { d.Click(I::kIdInsert); }, 0, "8", "24"},
        {[&] { d.Type(I::kIdAtStep, "17"), d.Leave(I::kIdAtStep); }, 0, "8", "40"},
        {[&] { d.Type(I::kIdTargetStep, "32"), d.Leave(I::kIdTargetStep); }, 0, "0", "32"},
        {[&] { d.Spin(I::kIdStepsSpin, true); }, 0, "1", "32"},
    };
    for (const Action& a : actions) {
        a.act();
        EXPECT_EQ(d.Check(I::kIdInsert), a.mode == 0);
        EXPECT_EQ(d.Check(I::kIdDelete), a.mode == 1);
        EXPECT_EQ(d.Text(I::kIdSteps), a.steps);
        EXPECT_EQ(d.Text(I::kIdTargetStep), a.target);
    }
}

TEST_F(InsertDeleteTest, NoFormationAfterTheAtStep) {
    // At step 33 no formation follows, so m_nNextStep is -1 and the target no longer comes from a
    // formation.
    dlg.m_nAtStep = 33;
    DialogDriver d = host.Open(dlg);
    d.Type(I::kIdSteps, "4");
    d.Leave(I::kIdSteps);
    EXPECT_EQ(dlg.m_nNextStep, -1);
    EXPECT_EQ(d.Text(I::kIdTargetStep), "3");
}

TEST_F(InsertDeleteTest, TheChecksInOrder) {
    struct Case {
        int mode;
        const char *steps, *at, *limit, *message;
    };
    // The checks run in order: steps first, then the at step, then the limit. The second case has
    // all three wrong but shows only the steps message. Deleting 8 from the formation at 16 would
    // leave 8, below at-step 10, so it is refused.
    const Case cases[] = {
        {0, "4", "10", "40", ""},
        {0, "0", "-1", "5", "The number of steps to insert or delete must be greater than 0."},
        {0, "4", "-1", "5", "The step to insert or delete at must not be less than 0."},
        {0, "4", "10", "10",
         "The limit step for formations to shift must be greater than the step to add or delete "
         "steps."},
        {1, "6", "10", "40", ""},  // 16 - 6 = 10: back to the at step
        {1, "8", "10", "40", "You cannot delete that many steps."},
        {0, "4", "30001", "30002", "Please enter an integer between 0 and 30000."},
    };
    for (const Case& c : cases) {
        // A fresh dialog per case; the at step comes from the typed field rather than a preset.
        CInsertDeleteStepsDlg one;
        one.m_pDoc = &doc;
        one.m_nLimitStep = 40;
        host.boxes.clear();
        DialogDriver d = host.Open(one);
        d.Click(c.mode == 0 ? I::kIdInsert : I::kIdDelete);
        d.Type(I::kIdSteps, c.steps);
        d.Type(I::kIdAtStep, c.at);
        d.Type(I::kIdLimitStep, c.limit);
        d.PressEnter();  // the limit's focus-loss rule runs before the checks
        if (*c.message) {
            EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{c.message}) << c.steps << "@" << c.at;
            EXPECT_EQ(host.boxes[0].caption, "Insert or Delete Steps");
            EXPECT_FALSE(d.Ended());
        } else {
            EXPECT_TRUE(host.boxes.empty()) << c.steps << "@" << c.at;
            EXPECT_EQ(d.Result(), IDOK);
        }
    }
}

}  // namespace
}  // namespace ko::dlg
