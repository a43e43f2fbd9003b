// The dialog engine through the fake host: exchange rules, notification order, the OK procedure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/engine/dialog_base.h"
#include "dialogs/engine/fake_host.h"
#include "dialogs/enter_number_dlg.h"
#include "platform/base/testing_ports.h"

namespace ko::dlg {
namespace {

using testing::DialogDriver;
using testing::FakeDialogHost;

// A dialog with one of each binding, a floor on focus loss, a silent adjustment and a question.
enum : int { kCount = 10, kLimited = 11, kName = 12, kFlag = 13, kRadioA = 14, kRadioB = 15,
             kRadioC = 16, kFloored = 17, kButton = 18, kList = 19 };

// The template is built once by an immediately invoked lambda, so it can be a const global that
// TestDlg's constructor hands to DialogBase.
const DialogTemplate kTestTemplate = [] {
    DialogTemplate t;
    // Each open records this id in host.opened: three DoModal calls in
    // DoModalMeetsTheQueuedScriptOrPresetAndCancelsWithNone record 900 three times.
    t.templateId = 900;
    t.caption = "Test";
    // Boxes raised by Checks carry messageCaption, as
    // ARefusedCheckKeepsTheDialogOpenWithItsCaption expects. The exchange's own "Please enter ..."
    // messages use a different fixed caption, as TheFirstFailureStopsTheExchangeAndFocusesItsField
    // expects.
    t.messageCaption = "Test Caption";
    // On opening, the focus goes to the first control that can take it, here kCount. kGroupStart
    // on kRadioA opens the group that kRadioB and kRadioC join, so the three are exclusive to a
    // user's click.
    t.controls = {
        {kCount, Ctl::Edit, "&Count:"},      {kLimited, Ctl::Edit, "&Limited:"},
        {kName, Ctl::Edit, "&Name:"},        {kFlag, Ctl::Check, "&Flag"},
        {kRadioA, Ctl::Radio, "&A", -1, kGroupStart}, {kRadioB, Ctl::Radio, "&B"},
        {kRadioC, Ctl::Radio, "&C"},         {kFloored, Ctl::Edit, "Fl&oored:"},
        {kButton, Ctl::Push, "&Go"},         {kList, Ctl::List, ""},
    };
    // Clicking kIdHelp, or pressing F1, sends helpKeyword to the help recorder; neither one closes
    // the dialog.
    t.helpId = kIdHelp;
    t.helpKeyword = "The Test Command";
    return t;
}();

// The members are public so that a test can set them before opening and inspect them after an
// exchange, a check or DoModal.
class TestDlg : public DialogBase {
public:
    TestDlg() : DialogBase(kTestTemplate) {}
    int m_nCount = 0;
    // Starts at 1, the low end of kLimited's 1..5 range, so a fresh dialog passes the exchange.
    int m_nLimited = 1;
    std::string m_strName;
    int m_bFlag = 0;
    // -1 means no radio is checked. The exchange reads -1 back when none is checked, and writing
    // -1 unchecks all three.
    int m_nRadio = -1;
    // Starts at 1 so the Refuse check passes unless the field is driven below 1.
    int m_nFloored = 1;
    std::vector<std::string> m_items{"one", "two"};
    int m_nSel = -1;
    // Turns on the Ask check. It is false by default, so OK asks nothing.
    bool m_bAsk = false;
    std::vector<std::string> events;  // what reached the dialog's handlers, in order

    using DialogBase::UpdateData;

protected:
    // The exchange reads in this order and stops at the first failure. With "3", "9" and "ab",
    // m_nCount becomes 3 and m_nLimited 9, but m_strName is never reached.
    void DeclareBindings(Bindings& b) override {
        b.Int(kCount, m_nCount);
        // An out-of-range value is first stored in the member and then refused, with "Please enter
        // an integer between 1 and 5." and the focus moved to the field.
        b.Int(kLimited, m_nLimited, 1, 5);
        // 4 is the most characters allowed: "abcde" is refused with "Please enter no more than 4
        // characters.", while "abcd" passes.
        b.Text(kName, m_strName, 4);
        b.Check(kFlag, m_bFlag);
        // Bound on the group's first button; the member holds the checked button's index within
        // the group, so 1 means kRadioB.
        b.Radio(kRadioA, m_nRadio);
        b.Int(kFloored, m_nFloored);
        b.List(kList, m_items, m_nSel);
    }
    // Each notification is logged as "<id> <word>" so tests can compare order. For example, a
    // click on kButton while kFloored has the focus logs "17 left" and then "18 clicked".
    void OnNotify(int id, Event event) override {
        events.push_back(std::to_string(id) + (event == Event::Changed     ? " changed"
                                               : event == Event::KillFocus ? " left"
                                               : event == Event::Clicked   ? " clicked"
                                                                           : " other"));
        // This is the floor rule, run when kFloored loses the focus.
        if (id == kFloored && event == Event::KillFocus) {
            // Reads quietly. If another field fails (for example kCount holding "x"), no box is
            // shown and nothing is written back, so the text being typed stays.
            if (!UpdateDataQuietly()) return;
            if (m_nFloored < 1) m_nFloored = 1;
            // Writes every member back. Only texts that differ are rewritten, so "0" in kFloored
            // becomes "1" and the other fields are left alone.
            UpdateData(false);
        }
    }
    // The checks run on OK in this order. Refuse shows its text with messageCaption and an OK-only
    // button, and keeps the dialog open. Adjust changes members silently. Ask shows Yes/No, and No
    // keeps the dialog open.
    std::vector<OkCheck> Checks() override {
        return {
            OkCheck::Refuse([this] { return m_nFloored < 1; }, "Floored must be at least 1."),
            OkCheck::Adjust([this] {
                // Pasting "-3" and clicking OK ends with m_nCount 0 and the field showing "0", so
                // the adjustment is written back before the dialog closes.
                if (m_nCount < 0) m_nCount = 0;
            }),
            OkCheck::Ask([this] { return m_bAsk; }, "Really?"),
        };
    }
};

// host is declared before dlg, so it is built first and destroyed last. DoModal reaches the fake
// host only while one exists; see WithNoHostEveryDialogIsCancelled.
struct EngineTest : ::testing::Test {
    FakeDialogHost host;
    TestDlg dlg;
};

// Opening writes each member into its control: 42 becomes "42", and m_nRadio 1 checks B, not A.
// Filling controls is not reported to OnNotify.
TEST_F(EngineTest, OpeningWritesEveryMemberAndFocusesTheFirstField) {
    dlg.m_nCount = 42;
    dlg.m_strName = "Ab";
    dlg.m_nRadio = 1;
    dlg.m_nSel = 1;
    DialogDriver d = host.Open(dlg);
    EXPECT_EQ(d.Text(kCount), "42");
    EXPECT_EQ(d.Text(kName), "Ab");
    EXPECT_EQ(d.Check(kRadioA), 0);
    EXPECT_EQ(d.Check(kRadioB), 1);
    EXPECT_EQ(d.ListItems(kList), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(d.ListSelection(kList), 1);
    EXPECT_EQ(d.Focused(), kCount);
    // Filling the controls is not the user's doing: no handler saw it.
    EXPECT_TRUE(dlg.events.empty());
}

TEST_F(EngineTest, IntegerTextsTheExchangeAcceptsAndRefuses) {
    struct Case {
        const char* text;
        bool accepted;
        int value;
    };
    // -2147483647 - 1 spells the lowest int, because the literal 2147483648 does not fit in int.
    // The cases show that ReadDialogInt trims whitespace and takes one sign, and that it refuses
    // inner spaces, empty text, decimals, trailing letters, a lone sign and anything outside int.
    const Case cases[] = {
        {" 42 ", true, 42}, {"\t-7", true, -7}, {"+3", true, 3},  {"0", true, 0},
        {"4 2", false, 0},  {"", false, 0},     {"5.0", false, 0}, {"abc", false, 0},
        {"-", false, 0},    {"12abc", false, 0}, {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, {"-2147483648", true, -2147483647 - 1},
        {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        int v = 0;
        // The quoted text names the failing case; the quotes make leading and trailing whitespace
        // visible.
        EXPECT_EQ(ReadDialogInt(c.text, v), c.accepted) << '"' << c.text << '"';
        if (c.accepted) { EXPECT_EQ(v, c.value) << c.text; }
    }
}

TEST_F(EngineTest, TheFirstFailureStopsTheExchangeAndFocusesItsField) {
    struct Case {
        const char* count;
        const char* limited;
        const char* name;
        const char* message;  // "" when the exchange passes
        int focus;
    };
    // Binding order decides which failure wins. With "x" and "9", kCount fails first with "Please
    // enter an integer.", even though kLimited is also out of range.
    const Case cases[] = {
        {"3", "9", "xy", "Please enter an integer between 1 and 5.", kLimited},
        {"3", "0", "xy", "Please enter an integer between 1 and 5.", kLimited},
        {"x", "9", "xy", "Please enter an integer.", kCount},
        {"3", "2", "abcde", "Please enter no more than 4 characters.", kName},
        {"3", "5", "abcd", "", 0},
    };
    for (const Case& c : cases) {
        // A fresh dialog per case keeps one case's members from leaking into the next.
        TestDlg fresh;
        DialogDriver d = host.Open(fresh);
        // Clears whatever opening produced, so only this case's exchange is counted.
        host.boxes.clear();
        d.Paste(kCount, c.count);
        d.Paste(kLimited, c.limited);
        d.Paste(kName, c.name);
        // Moves the focus away first, so the later check proves that the failed exchange moved the
        // focus back to the failing field.
        d.Focus(kFlag);
        const bool passed = fresh.UpdateData(true);
        EXPECT_EQ(passed, *c.message == 0) << c.count << "/" << c.limited << "/" << c.name;
        if (*c.message) {
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0].text, c.message);
            // The standard exchange messages use this fixed caption, not the template's
            // messageCaption.
            EXPECT_EQ(host.boxes[0].caption, "Korvell");
            EXPECT_EQ(d.Focused(), c.focus);
        }
        // What was typed stays on screen, right or wrong.
        EXPECT_EQ(d.Text(kCount), c.count);
        EXPECT_EQ(d.Text(kLimited), c.limited);
        EXPECT_EQ(d.Text(kName), c.name);
    }
}

TEST_F(EngineTest, MembersBeforeTheFailureAreUpdatedAndThoseAfterAreNot) {
    DialogDriver d = host.Open(dlg);
    d.Paste(kCount, "3");
    d.Paste(kLimited, "9");
    d.Paste(kName, "ab");
    EXPECT_FALSE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_nCount, 3);
    EXPECT_EQ(dlg.m_nLimited, 9);  // read, then refused by its range
    EXPECT_EQ(dlg.m_strName, "");  // never reached
}

TEST_F(EngineTest, WritingBackChangesOnlyDifferingTextsAndNotifiesNobody) {
    DialogDriver d = host.Open(dlg);
    d.Paste(kCount, " 7 ");
    // Drops whatever the paste reported, so the assertion below covers only the read and the
    // write-back.
    dlg.events.clear();
    ASSERT_TRUE(dlg.UpdateData(true));
    dlg.m_strName = "new";
    dlg.UpdateData(false);
    EXPECT_EQ(d.Text(kName), "new");
    // The read gives 7, and the write-back renders it as "7", which differs from " 7 ", so the
    // text is replaced. The write-back still notifies no handler.
    EXPECT_EQ(d.Text(kCount), "7");  // differs from " 7 ", so rewritten
    EXPECT_TRUE(dlg.events.empty());
}

TEST_F(EngineTest, RadioGroupsAllowNoneAndUserClicksAreExclusive) {
    DialogDriver d = host.Open(dlg);
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_nRadio, -1);
    // Clicking C and then B leaves only B checked, and B reads back as index 1.
    d.Click(kRadioC);
    d.Click(kRadioB);
    EXPECT_EQ(d.Check(kRadioC), 0);
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_nRadio, 1);
    dlg.m_nRadio = -1;
    dlg.UpdateData(false);
    EXPECT_EQ(d.Check(kRadioA) + d.Check(kRadioB) + d.Check(kRadioC), 0);
}

TEST_F(EngineTest, FocusLeavesTheFieldBeforeAClickIsHandled) {
    DialogDriver d = host.Open(dlg);
    // Type leaves the focus in kFloored, so the click below must take it away first.
    d.Type(kFloored, "0");
    dlg.events.clear();
    d.Click(kButton);
    EXPECT_EQ(dlg.events, (std::vector<std::string>{"17 left", "18 clicked"}));
    // The floor rule ran on the focus loss before the click was handled, turning "0" into "1".
    EXPECT_EQ(d.Text(kFloored), "1");
}

TEST_F(EngineTest, TypingReportsEveryKeyAndTheFieldKeepsWhatWasTyped) {
    DialogDriver d = host.Open(dlg);
    d.Focus(kName);
    dlg.events.clear();
    // Each typed character is reported as its own Changed notification, three for "abc".
    d.Type(kName, "abc");
    EXPECT_EQ(dlg.events, (std::vector<std::string>{"12 changed", "12 changed", "12 changed"}));
    EXPECT_EQ(d.Text(kName), "abc");
}

// Enter and a click on OK check the same values: the focused field's rule runs first.
TEST_F(EngineTest, EnterRunsTheFocusedFieldsRuleBeforeTheChecks) {
    // Both paths are run: Enter keeps the focus in kFloored, yet the field's focus-loss rule still
    // runs before the checks. "0" becomes 1, so Refuse never fires and the dialog ends with IDOK.
    for (bool enter : {true, false}) {
        TestDlg fresh;
        DialogDriver d = host.Open(fresh);
        host.boxes.clear();
        d.Type(kFloored, "0");
        if (enter) {
            d.PressEnter();
            EXPECT_EQ(d.Focused(), kFloored);  // Enter does not move the focus
        } else {
            d.ClickOk();
        }
        EXPECT_TRUE(host.boxes.empty()) << enter;
        EXPECT_EQ(d.Result(), IDOK);
        EXPECT_EQ(fresh.m_nFloored, 1);
    }
}

TEST_F(EngineTest, ARefusedCheckKeepsTheDialogOpenWithItsCaption) {
    DialogDriver d = host.Open(dlg);
    d.Paste(kFloored, "0");  // the field keeps the focus: its rule has not run
    // The member is set to 0 directly, so the Refuse check would fail if Esc ran any checks.
    dlg.m_nFloored = 0;
    d.PressEscape();
    EXPECT_EQ(d.Result(), IDCANCEL);  // Esc: no checks

    TestDlg second;
    DialogDriver d2 = host.Open(second);
    d2.Paste(kFloored, "0");
    // The focus change runs the floor rule, so "0" becomes "1".
    d2.Focus(kName);  // rule runs, 1
    d2.Paste(kFloored, "-3");
    // Notifying OK directly sends no focus loss, so the floor rule does not run. The exchange
    // reads -3, and Refuse fires with messageCaption and an OK-only button.
    second.Notify(kIdOk, Event::Clicked);  // OK pressed with the field still focused
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Floored must be at least 1.");
    EXPECT_EQ(host.boxes[0].caption, "Test Caption");
    EXPECT_EQ(host.boxes[0].buttons, kButtonsOk);
    EXPECT_FALSE(d2.Ended());
    EXPECT_EQ(d2.Text(kFloored), "-3");
}

// The Adjust check's change is kept after the base OK and written back to the control.
TEST_F(EngineTest, SilentAdjustmentsSurviveTheBaseOk) {
    DialogDriver d = host.Open(dlg);
    d.Paste(kCount, "-3");
    d.ClickOk();
    EXPECT_EQ(d.Result(), IDOK);
    EXPECT_EQ(dlg.m_nCount, 0);
    EXPECT_EQ(d.Text(kCount), "0");
}

TEST_F(EngineTest, AQuestionAnsweredNoKeepsTheDialogOpen) {
    dlg.m_bAsk = true;
    DialogDriver d = host.Open(dlg);
    // Queues the answer for the next box. No keeps the dialog open after one Yes/No box; the
    // second OK, answered Yes, ends it with IDOK.
    host.AnswerBox(IDNO);
    d.ClickOk();
    EXPECT_FALSE(d.Ended());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].buttons, kButtonsYesNo);
    host.AnswerBox(IDYES);
    d.ClickOk();
    EXPECT_EQ(d.Result(), IDOK);
}

// A rule run on a change or a focus loss shows nothing when the exchange fails, and writes
// nothing back: the text the user is typing stays as it is.
TEST_F(EngineTest, AChangeRuleWhoseExchangeFailsIsSilent) {
    DialogDriver d = host.Open(dlg);
    // kCount holds "x", so the quiet exchange in kFloored's rule fails before it reaches kFloored.
    // The rule returns, no box appears, and "0" is not floored.
    d.Type(kCount, "x");
    d.Type(kFloored, "0");
    d.Leave(kFloored);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(d.Text(kFloored), "0");
    EXPECT_EQ(d.Text(kCount), "x");
}

TEST_F(EngineTest, HelpButtonAndF1OpenTheKeyword) {
    // The recorder collects each keyword request made while it exists.
    ko::testing::RecordingHelp help;
    DialogDriver d = host.Open(dlg);
    d.Click(kIdHelp);
    d.PressF1();
    EXPECT_EQ(help.requests, (std::vector<std::string>{"The Test Command", "The Test Command"}));
    EXPECT_FALSE(d.Ended());
}

TEST_F(EngineTest, DoModalMeetsTheQueuedScriptOrPresetAndCancelsWithNone) {
    // With nothing queued, DoModal returns IDCANCEL.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);  // nothing queued
    // A queued script drives the opened dialog, and its OK reads "12" into m_nCount.
    host.Script([](DialogDriver& d) {
        d.Type(kCount, "12");
        d.ClickOk();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nCount, 12);
    // A preset skips the controls: it applies the lambda to the dialog as a TestDlg and returns
    // the given code, 9999.
    host.PresetAs<TestDlg>([](TestDlg& t) { t.m_nCount = 99; }, 9999);
    EXPECT_EQ(dlg.DoModal(), 9999);
    EXPECT_EQ(dlg.m_nCount, 99);
    EXPECT_EQ(host.opened, (std::vector<int>{900, 900, 900}));
}

// With no FakeDialogHost alive, DoModal returns IDCANCEL.
TEST(DialogHostTest, WithNoHostEveryDialogIsCancelled) {
    TestDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Step buttons with their rules, through Enter Number's "+" and "-".
TEST(StepButtonTest, RulesOfTheStepButtons) {
    struct Case {
        int start;
        int button;
        int expected;
    };
    using E = CEnterNumberDlg;
    // The cases show the N buttons moving by 10 (7 + N = 17, 11 - N = 1) and stopping at 0 (7 - N
    // = 0). The single minus holds 0 at 0 but takes -1 to -2, and + N at the largest int stays
    // there.
    const Case cases[] = {
        {7, E::kIdMinusN, 0}, {7, E::kIdMinus, 6},   {0, E::kIdMinus, 0},  {-1, E::kIdMinus, -2},
        {10, E::kIdMinusN, 0}, {11, E::kIdMinusN, 1}, {7, E::kIdPlusN, 17}, {7, E::kIdPlus, 8},
        {2147483647, E::kIdPlusN, 2147483647},
    };
    FakeDialogHost host;
    for (const Case& c : cases) {
        // A fresh dialog per case; ClickOk then reads the stepped field back into m_nNumber.
        E dlg(10, "Add People", "Number:");
        dlg.m_nNumber = c.start;
        DialogDriver d = host.Open(dlg);
        d.Click(c.button);
        d.ClickOk();
        EXPECT_EQ(dlg.m_nNumber, c.expected) << c.start << " button " << c.button;
    }
}

}  // namespace
}  // namespace ko::dlg

namespace ko::dlg {
namespace {

// One field per spin rule, a Browse button and a list.
enum : int { kTempo = 30, kTempoSpin = 31, kSize = 32, kSizeSpin = 33, kDegrees = 34,
             // Each spin is tied by its last template field to the edit just before it, and
             // kSameRow sets it beside that edit.
             kDegreesSpin = 35, kLength = 36, kLengthSpin = 37, kPath = 38, kBrowse = 39,
             kRows = 40 };

const DialogTemplate kRulesTemplate = [] {
    DialogTemplate t;
    t.templateId = 902;
    t.caption = "Rules";
    t.controls = {
        {kTempo, Ctl::Edit, "Tempo:"},      {kTempoSpin, Ctl::Spin, "", -1, kSameRow, 0, kTempo},
        {kSize, Ctl::Edit, "Size:"},        {kSizeSpin, Ctl::Spin, "", -1, kSameRow, 0, kSize},
        {kDegrees, Ctl::Edit, "Degrees:"},  {kDegreesSpin, Ctl::Spin, "", -1, kSameRow, 0, kDegrees},
        {kLength, Ctl::Edit, "Length:"},    {kLengthSpin, Ctl::Spin, "", -1, kSameRow, 0, kLength},
        {kPath, Ctl::Edit, "File:"},        {kBrowse, Ctl::Push, "Browse...", -1, kSameRow},
        {kRows, Ctl::List, "Rows:"},
    };
    // Worked cases: IntWrap 10..300 wraps (300 up gives 10, 10 down gives 300), and IntFloor5
    // holds 5 going down and lifts 2 up to 5. TextDegrees wraps 360 to 0 and back, rounds 12.7 up
    // to 13, and treats "abc" as 0. TextFloor0 gives 2.75 up as 3, 2.75 down as 1, 0.5 down as 0,
    // and -3 up as 0.
    t.spins = {{kTempoSpin, kTempo, SpinRule::IntWrap, 10, 300},
               {kSizeSpin, kSize, SpinRule::IntFloor5},
               {kDegreesSpin, kDegrees, SpinRule::TextDegrees},
               {kLengthSpin, kLength, SpinRule::TextFloor0}};
    // The filter and default extension are passed unchanged to the file question, as the browse
    // test records.
    t.browseButtons = {{kBrowse, kPath, "MIDI File (*.MID;*.RMI)|*.MID;*.RMI|All Files (*.*)|*.*",
                        ".mid"}};
    return t;
}();

class RulesDlg : public DialogBase {
public:
    RulesDlg() : DialogBase(kRulesTemplate) {}
    int m_nTempo = 120;
    int m_nSize = 5;
    std::string m_strDegrees = "0";
    std::string m_strLength = "0";
    std::string m_strPath;
    std::vector<std::string> m_rows{"a", "b", "c"};
    int m_nRow = -1;
    // Records m_nRow after each selection change whose exchange succeeded.
    std::vector<int> selections;

protected:
    void DeclareBindings(Bindings& b) override {
        b.Int(kTempo, m_nTempo, 10, 300);
        b.Int(kSize, m_nSize);
        b.Text(kDegrees, m_strDegrees);
        b.Text(kLength, m_strLength);
        b.Text(kPath, m_strPath);
        b.List(kRows, m_rows, m_nRow);
    }
    void OnNotify(int id, Event event) override {
        // Reads every binding, not just the list, so the selection is recorded only when the whole
        // exchange passes.
        if (id == kRows && event == Event::SelChange && UpdateData(true)) selections.push_back(m_nRow);
    }
};

TEST(SpinRuleTest, EachRuleAfterTheStep) {
    struct Case {
        int edit;
        int spin;
        const char* start;
        bool up;
        const char* expected;
    };
    const Case cases[] = {
        {kTempo, kTempoSpin, "300", true, "10"},    {kTempo, kTempoSpin, "10", false, "300"},
        {kTempo, kTempoSpin, "120", true, "121"},   {kSize, kSizeSpin, "5", false, "5"},
        {kSize, kSizeSpin, "5", true, "6"},         {kSize, kSizeSpin, "2", true, "5"},
        {kDegrees, kDegreesSpin, "360", true, "0"}, {kDegrees, kDegreesSpin, "0", false, "360"},
        {kDegrees, kDegreesSpin, "12.7", true, "13"}, {kDegrees, kDegreesSpin, "abc", true, "1"},
        {kLength, kLengthSpin, "2.75", true, "3"},  {kLength, kLengthSpin, "2.75", false, "1"},
        {kLength, kLengthSpin, "0.5", false, "0"},  {kLength, kLengthSpin, "-3", true, "0"},
    };
    FakeDialogHost host;
    for (const Case& c : cases) {
        RulesDlg dlg;
        DialogDriver d = host.Open(dlg);
        d.Paste(c.edit, c.start);
        d.Spin(c.spin, c.up);
        EXPECT_EQ(d.Text(c.edit), c.expected) << c.edit << " " << c.start << (c.up ? " up" : " down");
    }
    // No spin case raised a box, even the unreadable "abc".
    EXPECT_TRUE(host.boxes.empty());
}

TEST(SpinRuleTest, ASpinOverAnUnreadableFieldReportsItAndChangesNothing) {
    FakeDialogHost host;
    RulesDlg dlg;
    DialogDriver d = host.Open(dlg);
    d.Paste(kTempo, "fast");
    // Spinning kSize needs an exchange, and kTempo is read first. "fast" fails with "Please enter
    // an integer.", so kSize keeps "5" and kTempo keeps what was typed.
    d.Spin(kSizeSpin, true);
    EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{"Please enter an integer."});
    EXPECT_EQ(d.Text(kSize), "5");
    EXPECT_EQ(d.Text(kTempo), "fast");
}

TEST(BrowseTest, TheChosenPathReplacesTheTextAndCancelKeepsIt) {
    FakeDialogHost host;
    RulesDlg dlg;
    dlg.m_strPath = "old.mid";
    DialogDriver d = host.Open(dlg);
    // An empty answer stands for a cancelled file question: the text keeps "old.mid".
    host.AnswerFile(std::nullopt);
    d.Click(kBrowse);
    EXPECT_EQ(d.Text(kPath), "old.mid");
    host.AnswerFile("/songs/new.MID");
    d.Click(kBrowse);
    EXPECT_EQ(d.Text(kPath), "/songs/new.MID");
    ASSERT_EQ(host.filesAsked.size(), 2u);
    EXPECT_EQ(host.filesAsked[0].filter, "MIDI File (*.MID;*.RMI)|*.MID;*.RMI|All Files (*.*)|*.*");
    EXPECT_EQ(host.filesAsked[0].defaultExt, ".mid");
}

TEST(ListBindingTest, TheSelectionIsReadAndRowsAreWrittenOnlyWhenTheyChange) {
    FakeDialogHost host;
    RulesDlg dlg;
    DialogDriver d = host.Open(dlg);
    d.Select(kRows, 2);
    d.Select(kRows, 0);
    EXPECT_EQ(dlg.selections, (std::vector<int>{2, 0}));
    // Each selection change runs UpdateData(true), and the write-back of the rows left the
    // selection at 0.
    EXPECT_EQ(d.ListSelection(kRows), 0);  // writing back the rows kept the selection
    d.ClickOk();
    EXPECT_EQ(dlg.m_nRow, 0);
}

}  // namespace
}  // namespace ko::dlg

namespace ko::dlg {
namespace {

// Controls disabled or hidden when the dialog opens are still exchanged.
TEST(HiddenControlTest, DisabledAndHiddenControlsAreStillExchanged) {
    DialogTemplate t;
    t.templateId = 905;
    // 50 starts hidden and 51 disabled, leaving 52 as the first control that can take the focus.
    t.controls = {{50, Ctl::Check, "&Blit", -1, kHidden}, {51, Ctl::Edit, "&Size:", -1, kDisabled},
                  {52, Ctl::Edit, "&Name:"}};
    struct Dlg : DialogBase {
        explicit Dlg(const DialogTemplate& t) : DialogBase(t) {}
        int m_bBlit = 1;
        int m_nSize = 7;
        std::string m_strName;
        void DeclareBindings(Bindings& b) override {
            b.Check(50, m_bBlit);
            b.Int(51, m_nSize);
            b.Text(52, m_strName);
        }
    } dlg(t);
    FakeDialogHost host;
    DialogDriver d = host.Open(dlg);
    EXPECT_FALSE(d.Visible(50));
    EXPECT_FALSE(d.Enabled(51));
    EXPECT_EQ(d.Focused(), 52);  // the first control that can take the focus
    EXPECT_EQ(d.Check(50), 1);
    EXPECT_EQ(d.Text(51), "7");
    // The members are changed after opening. OK reads the controls back and restores 1 and 7, so
    // the hidden and disabled controls are read too.
    dlg.m_bBlit = 0;
    dlg.m_nSize = 0;
    d.ClickOk();
    EXPECT_EQ(dlg.m_bBlit, 1);
    EXPECT_EQ(dlg.m_nSize, 7);
}

}  // namespace
}  // namespace ko::dlg
