// The decimal fields of every dialog: text that names a value that is not finite ("nan",
// "inf", a number beyond the largest double) is refused with the field's own message, never
// read as 0; a number beyond the range gets the message of the field's limit on its side. Text
// that is more than one number ("22,75") is refused as the class library refuses it, never cut
// to its leading number.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/add_people_dlg.h"
#include "dialogs/animation_options_dlg.h"
#include "dialogs/engine/fake_host.h"
#include "dialogs/formation_props_dlg.h"
#include "dialogs/grid_props_dlg.h"
#include "dialogs/maneuver_dlg.h"
#include "dialogs/people_props_dlg.h"
#include "dialogs/step_calculator_dlg.h"
#include "dialogs/step_instruction_dlg.h"
#include "dialogs/step_size_check_dlg.h"
#include "dialogs/tests/valid_presets.h"
#include "dialogs/view_options_dlg.h"
#include "model/wintypes.h"

namespace ko::dlg {
namespace {

using testing::DialogDriver;
using testing::FakeDialogHost;

TEST(DialogNumbers, TextThatIsNotAFiniteNumber) {
    struct Case {
        const char* text;
        bool finite;
        double value;  // what the dialogs read when it is finite
    };
    const Case cases[] = {
        {"22.5", true, 22.5},     {"", true, 0.0},           {"abc", true, 0.0},
        {"12 feet", true, 12.0},  {"1e-999", true, 0.0},     {"0e999", true, 0.0},
        {"0.000e400", true, 0.0}, {"1e308", true, 1e308},    {"0.001e310", true, 1e307},
        {"nan", false, 0.0},      {"NaN(1)", false, 0.0},    {" -nan", false, 0.0},
        {"inf", false, 0.0},      {"+Infinity", false, 0.0}, {"\t-INF", false, 0.0},
        {"1e999", false, 0.0},    {"-1e999", false, 0.0},    {"1.8e308", false, 0.0},
        {"123456e305", false, 0.0},
    };
    for (const Case& c : cases) {
        double value = -1.0;
        EXPECT_EQ(ReadDialogDouble(c.text, value), c.finite) << c.text;
        if (c.finite) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
    // Which side of the range a number beyond it lies on.
    const std::pair<const char*, DecimalText> sides[] = {
        {"1e999", DecimalText::AboveTheRange},   {"+1e400", DecimalText::AboveTheRange},
        {" 1.8e308", DecimalText::AboveTheRange}, {"-1e999", DecimalText::BelowTheRange},
        {"\t-123456e305", DecimalText::BelowTheRange}, {"-nan", DecimalText::NotANumber},
        {"-1e-999", DecimalText::Finite},       {"-1e308", DecimalText::Finite},
    };
    for (const auto& [text, side] : sides) {
        double value = 0.0;
        EXPECT_EQ(ClassifyDialogDouble(text, value), side) << text;
    }
}

// A dialog preset with values every check accepts, a decimal field of it, the message its
// checks give, and a text the field accepts; the messages of its upper and lower limits where
// the field has a check of its own for them (a number beyond the range on that side gets it).
struct NumberField {
    const char* name;
    std::function<std::unique_ptr<DialogBase>()> make;
    int id;
    const char* message;
    const char* valid;
    const char* above = nullptr;
    const char* below = nullptr;
};

template <class D>
std::function<std::unique_ptr<DialogBase>()> Make(std::function<void(D&)> preset) {
    return [preset] {
        auto d = std::make_unique<D>();
        preset(*d);
        return std::unique_ptr<DialogBase>(std::move(d));
    };
}

void ValidManeuver(CManeuverDlg& d) {
    ManeuverContext c;
    c.m_nCurrentStep = 16;
    c.m_formations = {{kindLine, 4}};
    d.SetContext(c);
    d.m_nSteps = 8;
    d.m_nStepOfShow = 24;
    d.m_bFloat = 1;
    d.m_nCurrentStep = 16;
    d.m_nCopyEvery = 1;
    d.m_nFormations = 1;
    d.m_nChoosePeople = chooseAll;
    d.m_strMoveInches = "0.0";
}

void ValidViewOptions(CViewOptionsDlg& d) {
    testing::ValidViewOptions(d);
    d.m_strSnapInches = "24";
    d.m_bSnapOnMove = 1;
}

const std::vector<NumberField>& NumberFields() {
    using A = CAnimationOptionsDlg;
    using F = CFormationPropsDlg;
    using M = CManeuverDlg;
    using V = CViewOptionsDlg;
    static const std::vector<NumberField> fields = {
        {"AnimationStepSize", Make<A>([](A& d) { d.m_nTempo = 120; }), A::kIdStepSize,
         "Step size must be at least 12 inches.", "22.5"},
        {"FormationWidth", Make<F>(testing::ValidFormationProps), F::kIdWidth,
         "The width and / or height must exceed 12 inches.", "300"},
        {"FormationHeight", Make<F>(testing::ValidFormationProps), F::kIdHeight,
         "The width and / or height must exceed 12 inches.", "300"},
        {"FormationInterval", Make<F>(testing::ValidFormationProps), F::kIdInterval,
         "Interval must be at least 12 inches.", "24"},
        {"FormationStar", Make<F>(testing::ValidFormationProps), F::kIdStar,
         "Star factor must either be 0, or between 0.2 and 4.0", "1.5"},
        {"FormationSkew", Make<F>(testing::ValidFormationProps), F::kIdSkew,
         "Skew must be between 4.0 and -4.0.", "1", "Skew must be between 4.0 and -4.0.",
         "Skew must be between 4.0 and -4.0."},
        {"FormationRotation", Make<F>(testing::ValidFormationProps), F::kIdRotation,
         "Degrees must be less than 360.", "90", "Degrees must be less than 360."},
        {"PersonHeight", Make<CPeoplePropsDlg>([](CPeoplePropsDlg&) {}), CPeoplePropsDlg::kIdHeight,
         "Height must be at least 1 inch.", "60", "Height must not be greater than 99999 inches."},
        {"AddPeopleInterval",
         Make<CAddPeopleDlg>([](CAddPeopleDlg& d) {
             d.m_bScaleToFit = 1;
             d.m_nPeople = 4;
         }),
         CAddPeopleDlg::kIdInterval, "Interval must be at least 12.", "24"},
        {"StepInstructionStepSize",
         Make<CStepInstructionDlg>([](CStepInstructionDlg& d) { d.m_nSteps = 8; }),
         CStepInstructionDlg::kIdStepSize, "Step must be at least 0.0 inches.", "22.5",
         "Step must not be greater than 4320.0 inches."},
        {"StepSizeCheckMaximum", Make<CStepSizeCheckDlg>([](CStepSizeCheckDlg&) {}),
         CStepSizeCheckDlg::kIdMaxLength, "Maximum step length must be greater than 0.", "30"},
        {"ViewDefaultInterval", Make<V>(ValidViewOptions), V::kIdDefaultInterval,
         "Interval must be at least 12 inches.", "24"},
        {"ViewSnapInches", Make<V>(ValidViewOptions), V::kIdSnapInches,
         "Snap must be at least 12 inches.", "24", "Snap must be at most 4320.00 inches."},
        {"ManeuverMoveInches", Make<M>(ValidManeuver), M::kIdMoveInches,
         "Number of inches to move must not be less than 0.", "10"},
        // Leaving the field empties an amount that is not a number above 0.
        {"ManeuverSkewAmount",
         Make<M>([](M& d) {
             ValidManeuver(d);
             d.m_bFloat = 0;
             d.m_bSkew = 1;
         }),
         M::kIdSkewAmount, "Skew amount must be non-zero for skew maneuver.", "2"},
    };
    return fields;
}

class NumberFieldTable : public ::testing::TestWithParam<NumberField> {};

TEST_P(NumberFieldTable, RefusesAValueThatIsNotFinite) {
    const NumberField& f = GetParam();
    {
        SCOPED_TRACE(f.valid);
        FakeDialogHost host;
        std::unique_ptr<DialogBase> dlg = f.make();
        DialogDriver d = host.Open(*dlg);
        d.Type(f.id, f.valid);
        d.ClickOk();
        EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{});
        EXPECT_EQ(d.Result(), IDOK);
    }
    const char* above = f.above ? f.above : f.message;
    const char* below = f.below ? f.below : f.message;
    std::vector<std::pair<const char*, const char*>> refused = {
        {"nan", f.message},  {"-NaN", f.message},   {"inf", f.message}, {"-infinity", f.message},
        {"1e999", above},    {"1e400", above},      {"-1e999", below},  {"-1e400", below},
    };
    // A number too large to be finite is told the limit a large finite one is told.
    if (f.above) refused.push_back({"1e308", f.above});
    for (const auto& [text, message] : refused) {
        SCOPED_TRACE(text);
        FakeDialogHost host;
        std::unique_ptr<DialogBase> dlg = f.make();
        DialogDriver d = host.Open(*dlg);
        d.Type(f.id, text);
        d.ClickOk();
        EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{message});
        EXPECT_FALSE(d.Ended());
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, NumberFieldTable, ::testing::ValuesIn(NumberFields()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every decimal field of the dialogs, preset so that its checks take `number`; the same number
// with a decimal comma, and a whole number with a fraction, for the texts it refuses.
struct DecimalField {
    const char* name;
    std::function<std::unique_ptr<DialogBase>()> make;
    int id;
    const char* number = "22.75";
    const char* comma = "22,75";
};

const std::vector<DecimalField>& DecimalFields() {
    using A = CAnimationOptionsDlg;
    using C = CStepCalculatorDlg;
    using F = CFormationPropsDlg;
    using G = CGridPropsDlg;
    using M = CManeuverDlg;
    using V = CViewOptionsDlg;
    const auto anim = Make<A>([](A& d) { d.m_nTempo = 120; });
    const auto calc = Make<C>([](C& d) { d.SetStepLength(22.5); });
    const auto props = Make<F>(testing::ValidFormationProps);
    const auto grid = Make<G>([](G&) {});
    const auto maneuver = Make<M>(ValidManeuver);
    const auto skewing = Make<M>([](M& d) {
        ValidManeuver(d);
        d.m_bFloat = 0;
        d.m_bSkew = 1;
        d.m_strSkewAmount = "1";
        // What a skew amount above 0 clears is clear already.
        d.m_strMoveInches.clear();
        d.m_nCopyEvery = 0;
    });
    const auto view = Make<V>(ValidViewOptions);
    static const std::vector<DecimalField> fields = {
        {"AnimationStepSize", anim, A::kIdStepSize},
        {"CalculatorInches", calc, C::kIdInches},
        {"CalculatorFeet", calc, C::kIdFeet},
        {"CalculatorYards", calc, C::kIdYards},
        {"CalculatorSteps", calc, C::kIdSteps},
        {"CalculatorStepLength", calc, C::kIdStepLength},
        {"FieldWidth", grid, G::kIdFieldWidth},
        {"FieldHeight", grid, G::kIdFieldHeight},
        {"FieldHash1", grid, G::kIdHash1},
        {"FieldHash2", grid, G::kIdHash2},
        {"FormationWidth", props, F::kIdWidth},
        {"FormationHeight", props, F::kIdHeight},
        {"FormationInterval", props, F::kIdInterval},
        {"FormationStar", props, F::kIdStar},
        {"FormationSkew", props, F::kIdSkew, "2.75", "2,75"},
        {"FormationRotation", props, F::kIdRotation, "12.5", "12,5"},
        {"PersonHeight", Make<CPeoplePropsDlg>([](CPeoplePropsDlg&) {}),
         CPeoplePropsDlg::kIdHeight},
        {"AddPeopleInterval",
         Make<CAddPeopleDlg>([](CAddPeopleDlg& d) {
             d.m_bScaleToFit = 1;
             d.m_nPeople = 4;
         }),
         CAddPeopleDlg::kIdInterval, "30.5", "30,5"},
        {"StepInstructionStepSize",
         Make<CStepInstructionDlg>([](CStepInstructionDlg& d) { d.m_nSteps = 8; }),
         CStepInstructionDlg::kIdStepSize},
        {"StepSizeCheckMaximum", Make<CStepSizeCheckDlg>([](CStepSizeCheckDlg&) {}),
         CStepSizeCheckDlg::kIdMaxLength},
        {"ViewDefaultInterval", view, V::kIdDefaultInterval},
        {"ViewSnapInches", view, V::kIdSnapInches},
        {"ManeuverMoveInches", maneuver, M::kIdMoveInches},
        {"ManeuverSkewAmount", skewing, M::kIdSkewAmount, "2.75", "2,75"},
        {"ManeuverExpandFactor", maneuver, M::kIdExpandFactor},
        {"ManeuverExpandHorizontal", maneuver, M::kIdExpandHorz},
        {"ManeuverExpandVertical", maneuver, M::kIdExpandVert},
    };
    return fields;
}

// The texts of the dialog's edits.
std::vector<std::string> EditTexts(const DialogBase& dlg, const DialogDriver& d) {
    std::vector<std::string> texts;
    for (const ControlDef& c : dlg.Template().controls)
        if (c.kind == Ctl::Edit) texts.push_back(d.Text(c.id));
    return texts;
}

class DecimalFieldTable : public ::testing::TestWithParam<DecimalField> {};

TEST_P(DecimalFieldTable, TakesOnlyTextThatIsOneNumber) {
    const DecimalField& f = GetParam();
    // The same under a locale whose numbers have a decimal comma, where it is installed.
    std::vector<const char*> locales = {"C"};
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) locales.push_back("de_DE.UTF-8");
    for (const char* locale : locales) {
        std::setlocale(LC_ALL, locale);
        SCOPED_TRACE(locale);
        const std::string number = f.number;
        for (const std::string& taken : {number, " " + number + " "}) {
            SCOPED_TRACE("taken: '" + taken + "'");
            FakeDialogHost host;
            std::unique_ptr<DialogBase> dlg = f.make();
            DialogDriver d = host.Open(*dlg);
            d.Type(f.id, taken);
            d.ClickOk();
            EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{});
            EXPECT_EQ(d.Result(), IDOK);
        }
        std::vector<const char*> refusedTexts = {f.comma, "22 1/2", "1.2.3"};
        // A number that is not finite goes to a field's own checks (the table above); a field
        // without them refuses it as text that is not a number, never reading it as 0.
        const auto& own = NumberFields();
        if (std::none_of(own.begin(), own.end(),
                         [&f](const NumberField& n) { return std::string(n.name) == f.name; }))
            refusedTexts.insert(refusedTexts.end(), {"nan", "-inf", "1e999"});
        for (const char* refused : refusedTexts) {
            SCOPED_TRACE(std::string("refused: ") + refused);
            FakeDialogHost host;
            std::unique_ptr<DialogBase> dlg = f.make();
            DialogDriver d = host.Open(*dlg);
            const std::vector<std::string> before = EditTexts(*dlg, d);
            d.Paste(f.id, refused);
            const std::vector<std::string> typed = EditTexts(*dlg, d);
            d.ClickOk();
            ASSERT_EQ(host.BoxTexts(), std::vector<std::string>{"Please enter a number."});
            EXPECT_EQ(host.boxes[0].caption, "Korvell");
            EXPECT_FALSE(d.Ended());
            EXPECT_EQ(d.Focused(), f.id);
            // OK changed no text, and nothing was worked out from the leading number meanwhile.
            EXPECT_EQ(EditTexts(*dlg, d), typed);
            EXPECT_EQ(d.Text(f.id), refused);
            size_t changed = 0;
            for (size_t i = 0; i < typed.size(); ++i) changed += typed[i] != before[i];
            EXPECT_LE(changed, 1u);
        }
    }
    std::setlocale(LC_ALL, "C");
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DecimalFieldTable, ::testing::ValuesIn(DecimalFields()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ko::dlg
