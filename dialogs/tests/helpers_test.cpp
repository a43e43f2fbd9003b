// The input helpers every dialog shares: number texts, the Step Calculator, Enter Number, the
// "S" buttons' pre-fills, colour buttons and the help keywords.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/add_people_dlg.h"
#include "dialogs/align_formations_dlg.h"
#include "dialogs/animation_options_dlg.h"
#include "dialogs/engine/fake_host.h"
#include "dialogs/enter_number_dlg.h"
#include "dialogs/formation_props_dlg.h"
#include "dialogs/grid_props_dlg.h"
#include "dialogs/help_keywords.h"
#include "dialogs/maneuver_dlg.h"
#include "dialogs/mirror_dlg.h"
#include "dialogs/paste_formations_dlg.h"
#include "dialogs/reassign_people_dlg.h"
#include "dialogs/set_bitmaps_dlg.h"
#include "dialogs/song_dlg.h"
#include "dialogs/step_calculator_dlg.h"
#include "dialogs/step_instruction_dlg.h"
#include "dialogs/view_options_dlg.h"
#include "platform/base/numbers.h"
#include "platform/base/testing_ports.h"

namespace ko::dlg {
namespace {

using testing::DialogDriver;
using testing::FakeDialogHost;
using C = CStepCalculatorDlg;

// The dialogs' number texts, in the C locale and under a locale with a decimal comma.
TEST(NumberTextTest, FormatAndParseIgnoreTheLocale) {
    // Switches to a German locale, whose decimal separator is a comma, when the system has one;
    // when it does not, setlocale returns nullptr and leaves the locale as it was.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    // With the German locale there are two passes, first under it and then under "C", so every
    // expectation must hold in both; without it only one pass runs.
    for (int pass = 0; pass < (german ? 2 : 1); ++pass) {
        if (pass == 1) std::setlocale(LC_ALL, "C");
        // FormatDouble gives two decimals; 0.125 is exact in binary and rounds away from zero to
        // 0.13, for the negative value too.
        EXPECT_EQ(FormatDouble(0.125), "0.13");
        EXPECT_EQ(FormatDouble(-0.125), "-0.13");
        EXPECT_EQ(FormatDouble(2.675), "2.67");  // 2.67499999... in binary
        EXPECT_EQ(FormatDouble(22.5), "22.50");
        // FormatFixed takes the number of decimals; with 0, 22.5 rounds up to 23.
        EXPECT_EQ(FormatFixed(22.5, 0), "23");
        // ParseDouble takes the leading number and ignores what follows, so "7 word" gives 7. A
        // comma ends the number instead of acting as the decimal point, so "12,5" gives 12. Text
        // with no leading number, nan, inf, hex and an out-of-range value all give 0, and leading
        // spaces are skipped.
        const std::pair<const char*, double> parsed[] = {
            {"", 0.0},  {"abc", 0.0}, {"7 word", 7.0}, {"12,5", 12.0}, {"12.5", 12.5},
            {"nan", 0.0}, {"inf", 0.0}, {"0x10", 0.0}, {"1e999", 0.0}, {"  -3.5", -3.5},
        };
        // The text is streamed on failure so the failing entry is named.
        for (const auto& [text, value] : parsed) EXPECT_EQ(ParseDouble(text), value) << text;
    }
    // Puts the process back in the C locale so later tests do not run under the German one.
    std::setlocale(LC_ALL, "C");
    if (!german) GTEST_LOG_(INFO) << "de_DE.UTF-8 is not installed; checked in the C locale only";
}

// Gives each calculator test a host and a calculator; Fields reads the five edits in the order the
// expectation tables use.
struct CalcTest : ::testing::Test {
    FakeDialogHost host;
    C calc;
    std::vector<std::string> Fields(const DialogDriver& d) const {
        return {d.Text(C::kIdInches), d.Text(C::kIdFeet), d.Text(C::kIdYards),
                d.Text(C::kIdSteps), d.Text(C::kIdStepLength)};
    }
};

// Each recalculation rewrites the other fields; the field typed in keeps its text, and the
// rewritten fields do not recalculate in turn (else the inches would come back as "45.00").
TEST_F(CalcTest, EachFieldRecalculatesTheOthersFromWhatWasTyped) {
    // Each case types one text into one field and lists all five field texts as they should then
    // read.
    struct Case {
        int field;
        const char* typed;
        std::vector<std::string> expected;  // inches, feet, yards, steps, step length
    };
    // With a 22.5-inch step, 45 inches is 45/12 = 3.75 feet, 45/36 = 1.25 yards and 45/22.5 = 2
    // steps; 3 feet is 36 inches and 36/22.5 = 1.60 steps. Worked values show two decimals and the
    // typed field keeps its text. Text that is too small or not a number empties the worked
    // fields, and so does a step length of 0.1.
    const Case cases[] = {
        {C::kIdInches, "45", {"45", "3.75", "1.25", "2.00", "22.50"}},
        {C::kIdFeet, "3", {"36.00", "3", "1.00", "1.60", "22.50"}},
        {C::kIdYards, "1", {"36.00", "3.00", "1", "1.60", "22.50"}},
        {C::kIdSteps, "2", {"45.00", "3.75", "1.25", "2", "22.50"}},
        {C::kIdInches, "0.1", {"0.1", "", "", "", "22.50"}},    // too small: nothing
        {C::kIdInches, "abc", {"abc", "", "", "", "22.50"}},
        {C::kIdStepLength, "0.1", {"", "", "", "", "0.1"}},
    };
    // A fresh calculator for each case, so texts typed in one case do not carry over to the next.
    for (const Case& c : cases) {
        C fresh;
        fresh.SetStepLength(22.5);
        DialogDriver d = host.Open(fresh);
        // Typing alone sets off the recalculation, before any focus loss.
        d.Type(c.field, c.typed);
        EXPECT_EQ(Fields(d), c.expected) << c.field << " " << c.typed;
        d.Leave(c.field);  // the focus-loss rule recalculates the same way
        EXPECT_EQ(Fields(d), c.expected) << c.field << " " << c.typed << " left";
    }
}

TEST_F(CalcTest, AStepLengthTypedRecalculatesFromTheSteps) {
    // With two steps preset, typing a step length of 30 gives 2 × 30 = 60 inches, 60/12 = 5 feet
    // and 60/36 = 1.67 yards.
    calc.SetSteps(2.0);
    DialogDriver d = host.Open(calc);
    d.Type(C::kIdStepLength, "30");
    EXPECT_EQ(Fields(d), (std::vector<std::string>{"60.00", "5.00", "1.67", "2.00", "30"}));
}

TEST_F(CalcTest, ASpinStepsTheIntegerPartThenRecalculates) {
    // Both directions from 2.75 inches: the integer part 2 goes to 3 or 1, and the feet follow as
    // 3/12 = 0.25 and 1/12 = 0.08.
    for (bool up : {true, false}) {
        C fresh;
        fresh.SetStepLength(22.5);
        fresh.m_strInches = "2.75";
        DialogDriver d = host.Open(fresh);
        d.Spin(C::kSpinInches, up);
        EXPECT_EQ(d.Text(C::kIdInches), up ? "3" : "1");
        EXPECT_EQ(d.Text(C::kIdFeet), up ? "0.25" : "0.08");
    }
    // Checks the lower bound: 0.5 feet has integer part 0, and a step down stops at 0 instead of
    // reaching -1.
    C zero;
    zero.m_strFeet = "0.5";
    DialogDriver d = host.Open(zero);
    d.Spin(C::kSpinFeet, false);
    EXPECT_EQ(d.Text(C::kIdFeet), "0");  // floor 0
}

TEST_F(CalcTest, OkReturnsTheInchesAsTheyStand) {
    // 4 steps of 22.5 inches give 90 inches; GetInches returns the inches field's text with its
    // two decimals.
    calc.SetStepLength(22.5);
    DialogDriver d = host.Open(calc);
    d.Type(C::kIdSteps, "4");
    d.ClickOk();
    EXPECT_EQ(d.Result(), IDOK);
    EXPECT_EQ(calc.GetInches(), "90.00");
}

TEST(EnterNumberTest, OpensWithTheCallersTextsAndItsSpinHasNoFloor) {
    FakeDialogHost host;
    // Built with 10 as the amount the plus and minus buttons use, the caption and the prompt.
    CEnterNumberDlg dlg(10, "Add People", "Number:");
    DialogDriver d = host.Open(dlg);
    EXPECT_EQ(d.Caption(), "Add People");
    EXPECT_EQ(d.Text(CEnterNumberDlg::kIdPrompt), "Number:");
    EXPECT_EQ(d.Text(CEnterNumberDlg::kIdPlusN), "+ 10");
    EXPECT_EQ(d.Text(CEnterNumberDlg::kIdMinusN), "- 10");
    // The minus button takes 10 off the starting 10, giving 0.
    d.Click(CEnterNumberDlg::kIdMinus);
    EXPECT_EQ(d.Text(CEnterNumberDlg::kIdNumber), "0");
    // This spin goes below zero, unlike the calculator's.
    d.Spin(CEnterNumberDlg::kIdSpin, false);
    EXPECT_EQ(d.Text(CEnterNumberDlg::kIdNumber), "-1");
    // The trailing text makes the number invalid, so OK shows a message box and the dialog stays
    // open.
    d.Type(CEnterNumberDlg::kIdNumber, "7x");
    d.ClickOk();
    EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{"Please enter an integer."});
    EXPECT_FALSE(d.Ended());
}

// Every "S" button of the dialogs: the length it replaces and how it fills the calculator. The
// Add People one is one step without feet and yards.
TEST(StepCalcPrefillTest, EverySButtonFillsTheCalculatorItsWay) {
    // These dialogs are built only to read their templates, which list each S button with its id,
    // the edit it fills and the way it fills the calculator.
    CAddPeopleDlg addPeople;
    CAnimationOptionsDlg animation;
    CStepInstructionDlg stepInstruction;
    CFormationPropsDlg formation;
    CGridPropsDlg grid;
    CViewOptionsDlg viewOptions;
    CManeuverDlg maneuver;
    using F = StepCalcFill;
    struct Case {
        const char* dialog;
        const DialogTemplate& tpl;
        std::vector<SButtonDef> buttons;
    } cases[] = {
        {"Add People", addPeople.Template(),
         {{CAddPeopleDlg::kIdIntervalS, CAddPeopleDlg::kIdInterval, F::OneStepNoFeet}}},
        {"Animation Options", animation.Template(),
         {{CAnimationOptionsDlg::kIdStepCalc, CAnimationOptionsDlg::kIdStepSize, F::OneStep}}},
        {"Step Instruction", stepInstruction.Template(),
         {{CStepInstructionDlg::kIdStepSizeS, CStepInstructionDlg::kIdStepSize, F::OneStep}}},
        {"Formation Properties", formation.Template(),
         {{CFormationPropsDlg::kIdIntervalS, CFormationPropsDlg::kIdInterval, F::DocumentStepSize},
          {CFormationPropsDlg::kIdWidthS, CFormationPropsDlg::kIdWidth, F::DocumentStepSize},
          {CFormationPropsDlg::kIdHeightS, CFormationPropsDlg::kIdHeight, F::DocumentStepSize}}},
        {"Grid Properties", grid.Template(),
         {{CGridPropsDlg::kIdFieldWidthS, CGridPropsDlg::kIdFieldWidth, F::DocumentStepSize},
          {CGridPropsDlg::kIdFieldHeightS, CGridPropsDlg::kIdFieldHeight, F::DocumentStepSize},
          {CGridPropsDlg::kIdHash1S, CGridPropsDlg::kIdHash1, F::DocumentStepSize},
          {CGridPropsDlg::kIdHash2S, CGridPropsDlg::kIdHash2, F::DocumentStepSize}}},
        {"View Options", viewOptions.Template(),
         {{CViewOptionsDlg::kIdSnapInchesS, CViewOptionsDlg::kIdSnapInches, F::DocumentStepSize},
          {CViewOptionsDlg::kIdDefaultIntervalS, CViewOptionsDlg::kIdDefaultInterval,
           F::DocumentStepSize}}},
        {"Maneuver", maneuver.Template(),
         {{CManeuverDlg::kIdMoveInchesS, CManeuverDlg::kIdMoveInches, F::MarchDistance},
          {CManeuverDlg::kIdExpandHorzS, CManeuverDlg::kIdExpandHorz, F::MarchDistance},
          {CManeuverDlg::kIdExpandVertS, CManeuverDlg::kIdExpandVert, F::MarchDistance}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // ASSERT rather than EXPECT, so the loop below never indexes past a shorter list; the
        // order in the template counts.
        ASSERT_EQ(c.tpl.sButtons.size(), c.buttons.size());
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            EXPECT_EQ(c.tpl.sButtons[i].id, c.buttons[i].id) << i;
            EXPECT_EQ(c.tpl.sButtons[i].edit, c.buttons[i].edit) << i;
            EXPECT_EQ(c.tpl.sButtons[i].fill, c.buttons[i].fill) << i;
        }
    }
}

// The Browse buttons' file filters and default extensions, as the file dialogs show them.
TEST(BrowseButtonTest, FiltersAndExtensions) {
    // The bitmap dialog has eight Browse buttons, and all of them share one filter and one default
    // extension.
    CSetBitmapsDlg bitmaps;
    ASSERT_EQ(bitmaps.Template().browseButtons.size(), 8u);
    for (const BrowseDef& b : bitmaps.Template().browseButtons) {
        EXPECT_EQ(b.filter, "Bitmap File (*.BMP)|*.BMP;|All Files (*.*)|*.*");
        EXPECT_EQ(b.defaultExt, ".bmp");
    }
    // Built with nullptr only to read its template.
    CSongDlg song(nullptr);
    ASSERT_EQ(song.Template().browseButtons.size(), 1u);
    EXPECT_EQ(song.Template().browseButtons[0].filter,
              "MIDI File (*.MID;*.RMI)|*.MID;*.RMI|All Files (*.*)|*.*");
    EXPECT_EQ(song.Template().browseButtons[0].defaultExt, ".mid");
}

// Calls PrefillStepCalculator directly and reads the five member texts it leaves in the
// calculator.
TEST(StepCalcPrefillTest, TheThreeWaysOfFillingTheCalculator) {
    struct Case {
        StepCalcFill fill;
        const char* field;
        double stepSize;  // half-inches
        int steps;
        std::vector<std::string> expected;  // inches, feet, yards, steps, step length
    };
    // The step size is in half-inches, so 45 gives the 22.50-inch step length. OneStep takes the
    // field as the length of one step, and 30 inches is 2.50 feet and 0.83 yards; OneStepNoFeet
    // leaves feet and yards empty. MarchDistance ignores the field and takes steps times step
    // length: 8 × 22.5 = 180 inches, 15 feet, 5 yards.
    const Case cases[] = {
        {StepCalcFill::DocumentStepSize, "45", 45.0, 0, {"45", "3.75", "1.25", "2.00", "22.50"}},
        // Text that is not one number comes over as typed, and nothing is worked out from it.
        {StepCalcFill::DocumentStepSize, "abc", 45.0, 0, {"abc", "", "", "", "22.50"}},
        {StepCalcFill::DocumentStepSize, "22,75", 45.0, 0, {"22,75", "", "", "", "22.50"}},
        {StepCalcFill::OneStep, "30,5", 45.0, 0, {"30,5", "", "", "1.00", "30,5"}},
        // No step length to divide by: the steps stay empty.
        {StepCalcFill::DocumentStepSize, "45", 0.0, 0, {"45", "3.75", "1.25", "", "0.00"}},
        {StepCalcFill::OneStep, "30", 45.0, 0, {"30", "2.50", "0.83", "1.00", "30"}},
        {StepCalcFill::OneStepNoFeet, "30", 45.0, 0, {"30", "", "", "1.00", "30"}},
        {StepCalcFill::MarchDistance, "", 45.0, 8, {"180.00", "15.00", "5.00", "8.00", "22.50"}},
    };
    for (const Case& c : cases) {
        C calc;
        PrefillStepCalculator(calc, c.fill, c.field, c.stepSize, c.steps);
        EXPECT_EQ((std::vector<std::string>{calc.m_strInches, calc.m_strFeet, calc.m_strYards,
                                            calc.m_strSteps, calc.m_strStepLength}),
                  c.expected)
            << static_cast<int>(c.fill) << " " << c.field;
    }
}

TEST(SButtonTest, TheCalculatorsInchesReplaceTheFieldOnlyOnOk) {
    using F = CFormationPropsDlg;
    FakeDialogHost host;
    F dlg;
    dlg.m_strWidth = "45";
    DialogDriver d = host.Open(dlg);
    std::string stepsShown;
    // PresetAs runs the lambda on the calculator the S button opens and ends that calculator with
    // the given result; here it records the steps shown, sets 90 inches and cancels.
    host.PresetAs<C>([&](C& calc) {
        stepsShown = calc.m_strSteps;
        calc.m_strInches = "90.00";
    }, IDCANCEL);
    d.Click(F::kIdWidthS);
    // After a cancel the width keeps its text, though the calculator's inches changed.
    EXPECT_EQ(d.Text(F::kIdWidth), "45");
    EXPECT_EQ(stepsShown, "2.00");  // 45 inches at the default 22.5-inch step
    host.PresetAs<C>([](C& calc) { calc.m_strInches = "90.00"; }, IDOK);
    // The same inches with OK replace the width text exactly as the calculator holds it.
    d.Click(F::kIdWidthS);
    EXPECT_EQ(d.Text(F::kIdWidth), "90.00");
    // host.opened lists the IDs of the dialogs opened, here the calculator twice.
    EXPECT_EQ(host.opened, (std::vector<int>{C::IDD, C::IDD}));
}

TEST(ColorButtonTest, TheChooserStartsAtBlackAndCancelKeepsTheColour) {
    using F = CFormationPropsDlg;
    FakeDialogHost host;
    F dlg;
    // A colour other than black, to show that the chooser does not start from the current colour.
    dlg.m_crColor = RGB(1, 2, 3);
    DialogDriver d = host.Open(dlg);
    // nullopt answers the colour chooser as a cancel.
    host.AnswerColor(std::nullopt);
    d.Click(F::kIdColor);
    EXPECT_EQ(dlg.m_crColor, RGB(1, 2, 3));
    host.AnswerColor(RGB(200, 0, 0));
    d.Click(F::kIdColor);
    EXPECT_EQ(dlg.m_crColor, RGB(200, 0, 0));
    // colorStarts records the colour each chooser opened with: black both times, whatever the
    // current colour.
    EXPECT_EQ(host.colorStarts, (std::vector<COLORREF>{0, 0}));
}

TEST(HelpKeywordTest, EachDialogOpensItsTopic) {
    // A nullptr keyword marks a dialog without Help.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<DialogBase>()> make;
        const char* keyword;  // nullptr: no Help
    };
    // The mirror dialog's keyword depends on m_nContext; align, reassign and Enter Number have
    // none.
    const Case cases[] = {
        {"formation", [] { return std::make_unique<CFormationPropsDlg>(); },
         help::kFormationProperties},
        {"calculator", [] { return std::make_unique<C>(); }, "The Step Calculator"},
        {"mirror", [] { return std::make_unique<CMirrorDlg>(); },
         "The Edit Mirror Formation Command"},
        {"mirror show",
         [] {
             auto m = std::make_unique<CMirrorDlg>();
             m->m_nContext = CMirrorDlg::kContextShow;
             return m;
         },
         "The Edit Mirror Show Command"},
        {"paste", [] { return std::make_unique<CPasteFormationsDlg>(); }, "The Edit Paste Command"},
        {"align", [] { return std::make_unique<CAlignFormationsDlg>(); }, nullptr},
        {"reassign", [] { return std::make_unique<CReassignPeopleDlg>(); }, nullptr},
        {"number", [] { return std::make_unique<CEnterNumberDlg>(10, "A", "B"); }, nullptr},
    };
    FakeDialogHost host;
    for (const Case& c : cases) {
        // A fresh recorder for each case, so its requests should hold only this case's F1.
        ko::testing::RecordingHelp help;
        std::unique_ptr<DialogBase> dlg = c.make();
        DialogDriver d = host.Open(*dlg);
        d.PressF1();
        if (c.keyword) {
            EXPECT_EQ(help.requests, std::vector<std::string>{c.keyword}) << c.name;
            // A dialog with a topic also has the Help button in its template; one without a topic
            // has helpId 0.
            EXPECT_EQ(dlg->Template().helpId, kIdHelp) << c.name;
        } else {
            EXPECT_TRUE(help.requests.empty()) << c.name;
            EXPECT_EQ(dlg->Template().helpId, 0) << c.name;
        }
    }
}

}  // namespace
}  // namespace ko::dlg
