// Formation Properties: what the user types, to the message shown or the formation that
// results; the handlers' rules; the formation's own properties command opening the dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/engine/fake_host.h"
#include "dialogs/formation_props_dlg.h"
#include "dialogs/tests/valid_presets.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/geometry.h"

namespace ko::dlg {
namespace {

using testing::DialogDriver;
using testing::FakeDialogHost;
using F = CFormationPropsDlg;

struct PropsTest : ::testing::Test {
    CKoDoc doc;
    FakeDialogHost host;

    // The formation is placed at step 10, which the step and end-step cases rely on (end step 5
    // falls to 0, 15 is kept). Its interval starts at 45.0.
    CFormation* Add(int kind, CRect rect) {
        auto* f = new CDrawRect(rect);
        f->m_nKind = kind;
        f->m_dInterval = 45.0;
        doc.AddFormationAtStep(f, 10);
        f->RecalcOutline();
        return f;
    }
    // The dialog as the callers open it.
    static void Load(F& dlg, const CFormation& f) {
        dlg.m_nSides = 0;
        dlg.m_strStar = "0.0";
        dlg.LoadFromFormation(f);
    }
};

// A control id and the text pasted into it.
struct Typed {
    int id;
    std::string text;
};

// Each case adds a rectangle, loads it, applies any preset, pastes, and clicks OK. A message means
// one box, the dialog still open and the typed text kept. Otherwise the values are applied to the
// formation. Worked widths: 7200 wide loads as "3600"; typing 4000 at left 100 is capped at right
// 7300; a mirrored 1000..800 rectangle given 150 ends at right 700.
TEST_F(PropsTest, TypedValuesToTheMessageOrTheFormation) {
    struct Case {
        const char* name;
        CRect rect;
        std::vector<Typed> typed;
        const char* message;  // "" when OK closes the dialog
        std::function<void(const CFormation&, const F&)> check;
        std::function<void(F&)> preset;
    };
    const std::string sides = "Number of sides must either be 0, or between 3 and 50.";
    const std::string star = "Star factor must either be 0, or between 0.2 and 4.0";
    const Case cases[] = {
        {"loads half the width", CRect(0, 0, 7200, 1000), {}, "",
         [](const CFormation& f, const F& d) {
             EXPECT_EQ(d.m_strWidth, "3600");
             EXPECT_EQ(f.m_rcPosition, CRect(0, 0, 7200, 1000));
         }, nullptr},
        {"width capped", CRect(100, 0, 1100, 1000), {{F::kIdWidth, "4000"}}, "",
         [](const CFormation& f, const F&) { EXPECT_EQ(f.m_rcPosition.right, 7300); }, nullptr},
        {"same width untouched", CRect(0, 0, 7200, 1000), {{F::kIdWidth, "3600"}}, "",
         [](const CFormation& f, const F&) { EXPECT_EQ(f.m_rcPosition, CRect(0, 0, 7200, 1000)); }, nullptr},
        {"odd width kept exact", CRect(0, 0, 721, 401), {}, "",
         [](const CFormation& f, const F& d) {
             EXPECT_EQ(d.m_strWidth, "361");
             EXPECT_EQ(f.m_rcPosition, CRect(0, 0, 721, 401));
         }, nullptr},
        {"mirrored rectangle grows left", CRect(1000, 0, 800, 400), {{F::kIdWidth, "150"}}, "",
         [](const CFormation& f, const F&) { EXPECT_EQ(f.m_rcPosition.right, 700); }, nullptr},
        {"width 12 height 0", CRect(0, 0, 400, 400), {{F::kIdWidth, "12"}, {F::kIdHeight, "0"}},
         "", nullptr, nullptr},
        {"width 0 height 0", CRect(0, 0, 400, 400), {{F::kIdWidth, "0"}, {F::kIdHeight, "0"}},
         "The width and / or height must exceed 12 inches.", nullptr, nullptr},
        {"size no number", CRect(0, 0, 400, 400), {{F::kIdWidth, "x"}, {F::kIdHeight, ""}},
         "Please enter a number.", nullptr, nullptr},
        {"size empty", CRect(0, 0, 400, 400), {{F::kIdWidth, ""}, {F::kIdHeight, ""}},
         "The width and / or height must exceed 12 inches.", nullptr, nullptr},
        {"interval 10 spread", CRect(0, 0, 400, 400), {{F::kIdInterval, "10"}}, "",
         [](const CFormation& f, const F&) { EXPECT_EQ(f.m_dInterval, 20.0); },
         [](F& d) { d.m_bSpreadPeople = 1; }},
        {"interval 10 fill", CRect(0, 0, 400, 400), {{F::kIdInterval, "10"}}, "",
         [](const CFormation& f, const F& d) {
             // With fill people set, typing 10 yields "90" in the field and 180.0 on the
             // formation, and scale-to-fit is cleared.
             EXPECT_EQ(d.m_strInterval, "90");
             EXPECT_EQ(f.m_dInterval, 180.0);
             EXPECT_EQ(f.m_bScaleToFit, 0);
         },
         [](F& d) {
             d.m_bFillPeople = 1;
             d.m_bScaleToFit = 1;
         }},
        {"interval 10", CRect(0, 0, 400, 400), {{F::kIdInterval, "10"}},
         "Interval must be at least 12 inches.", nullptr, [](F& d) { d.m_bSpreadPeople = 0; }},
        {"interval too long", CRect(0, 0, 400, 400), {{F::kIdInterval, "12.00000000"}},
         "Please enter no more than 10 characters.", nullptr, nullptr},
        {"rows 60 without block", CRect(0, 0, 400, 400), {{F::kIdRows, "60"}},
         "Block rows must not be greater than 50.", nullptr, nullptr},
        {"block with 1 row", CRect(0, 0, 400, 400), {{F::kIdRows, "1"}},
         "Block rows must not be less than 2.", nullptr, [](F& d) { d.m_bBlock = 1; }},
        {"sides 4 star 0", CRect(0, 0, 400, 400), {{F::kIdSides, "4"}, {F::kIdStar, "0"}}, "",
         [](const CFormation&, const F& d) { EXPECT_EQ(d.m_nSides, 4); }, nullptr},
        {"sides 4 star 0.1", CRect(0, 0, 400, 400), {{F::kIdSides, "4"}, {F::kIdStar, "0.1"}},
         star.c_str(), nullptr, nullptr},
        {"sides 4 star 4.5", CRect(0, 0, 400, 400), {{F::kIdSides, "4"}, {F::kIdStar, "4.5"}},
         star.c_str(), nullptr, nullptr},
        {"sides 0 star 9", CRect(0, 0, 400, 400), {{F::kIdStar, "9"}}, "", nullptr, nullptr},
        {"sides 2", CRect(0, 0, 400, 400), {{F::kIdSides, "2"}}, sides.c_str(), nullptr, nullptr},
        {"sides 51", CRect(0, 0, 400, 400), {{F::kIdSides, "51"}}, sides.c_str(), nullptr, nullptr},
        {"sides before degrees", CRect(0, 0, 400, 400),
         {{F::kIdSides, "2"}, {F::kIdRotation, "360"}}, sides.c_str(), nullptr, nullptr},
        {"degrees 360", CRect(0, 0, 400, 400), {{F::kIdRotation, "360"}},
         "Degrees must be less than 360.", nullptr, nullptr},
        {"degrees 90", CRect(0, 0, 400, 400), {{F::kIdRotation, "90"}}, "",
         [](const CFormation& f, const F&) { EXPECT_EQ(f.m_dRotation, DegToRad(90.0)); }, nullptr},
        {"skew 4.5", CRect(0, 0, 400, 400), {{F::kIdSkew, "4.5"}},
         "Skew must be between 4.0 and -4.0.", nullptr, nullptr},
        {"skew -4", CRect(0, 0, 400, 400), {{F::kIdSkew, "-4"}}, "",
         [](const CFormation& f, const F&) { EXPECT_EQ(f.m_dSkew, -4.0); }, nullptr},
        {"end step before step", CRect(0, 0, 400, 400), {{F::kIdEndStep, "5"}}, "",
         [](const CFormation& f, const F& d) {
             EXPECT_EQ(d.m_nEndStep, 0);
             EXPECT_EQ(f.m_nEndStep, 0);
         }, nullptr},
        {"end step after step", CRect(0, 0, 400, 400), {{F::kIdEndStep, "15"}}, "",
         [](const CFormation& f, const F&) { EXPECT_EQ(f.m_nEndStep, 15); }, nullptr},
        {"step beyond the bound", CRect(0, 0, 400, 400), {{F::kIdStep, "30001"}},
         "Please enter an integer between 0 and 30000.", nullptr, nullptr},
        {"step not a number", CRect(0, 0, 400, 400), {{F::kIdStep, "1.5"}},
         "Please enter an integer.", nullptr, nullptr},
        {"name", CRect(0, 0, 400, 400), {{F::kIdName, "Opener"}}, "",
         [](const CFormation& f, const F&) { EXPECT_EQ(f.m_strName, "Opener"); }, nullptr},
    };
    // Each case removes its formation at the end, so the document holds one at a time.
    for (const Case& c : cases) {
        CFormation* f = Add(kindRectangle, c.rect);
        F dlg;
        Load(dlg, *f);
        // The preset runs after Load, so it overrides the loaded values.
        if (c.preset) c.preset(dlg);
        host.boxes.clear();
        DialogDriver d = host.Open(dlg);
        for (const Typed& t : c.typed) d.Paste(t.id, t.text);
        d.ClickOk();
        if (*c.message) {
            ASSERT_EQ(host.boxes.size(), 1u) << c.name;
            EXPECT_EQ(host.boxes[0].text, c.message) << c.name;
            // rfind at position 0 tests for the prefix. The "Please enter ..." messages come from
            // the exchange and carry the fixed caption; the rest come from the dialog's checks.
            const bool standard = host.boxes[0].text.rfind("Please enter", 0) == 0;
            EXPECT_EQ(host.boxes[0].caption, standard ? "Korvell" : "Formation / Prop Properties");
            EXPECT_FALSE(d.Ended()) << c.name;
            for (const Typed& t : c.typed) EXPECT_EQ(d.Text(t.id), t.text) << c.name;
        } else {
            EXPECT_TRUE(host.boxes.empty()) << c.name << ": " << host.BoxTexts().front();
            EXPECT_EQ(d.Result(), IDOK) << c.name;
            // Closing with OK does not change the formation; the values reach it only through
            // ApplyToFormation.
            dlg.ApplyToFormation(*f);
            if (c.check) c.check(*f, dlg);
        }
        doc.RemoveFormation(f);
    }
}

TEST_F(PropsTest, ShapeBlockSidesAndPivotRules) {
    CFormation* f = Add(kindRectangle, CRect(0, 0, 400, 400));
    F dlg;
    Load(dlg, *f);
    dlg.m_bFillPeople = 1;
    DialogDriver d = host.Open(dlg);
    EXPECT_TRUE(d.Enabled(F::kIdFillPeople));

    // A line disables and clears Fill People and unchecks Rectangle.
    d.Click(F::kIdLine);
    EXPECT_FALSE(d.Enabled(F::kIdFillPeople));
    EXPECT_EQ(d.Check(F::kIdFillPeople), 0);
    EXPECT_EQ(d.Check(F::kIdRectangle), 0);

    d.Click(F::kIdBlock);  // rows below 2 become 4, the shape a rectangle
    EXPECT_EQ(d.Text(F::kIdRows), "4");
    EXPECT_EQ(d.Check(F::kIdRectangle), 1);
    EXPECT_EQ(d.Check(F::kIdLine), 0);

    d.Type(F::kIdSides, "5");
    // Leaving the sides field with 5 makes the shape a closed polygon, clears Block and sets the
    // rows to "0".
    d.Leave(F::kIdSides);  // a polygon of sides: closed, no block
    EXPECT_EQ(d.Check(F::kIdClosedPolygon), 1);
    EXPECT_EQ(d.Check(F::kIdBlock), 0);
    EXPECT_EQ(d.Text(F::kIdRows), "0");
    d.Type(F::kIdStar, "2");
    d.Click(F::kIdClosedPolygon);  // keeps sides and star
    EXPECT_EQ(d.Text(F::kIdSides), "5");
    EXPECT_EQ(d.Text(F::kIdStar), "2");
    d.Click(F::kIdEllipse);  // resets them
    EXPECT_EQ(d.Text(F::kIdSides), "0");
    EXPECT_EQ(d.Text(F::kIdStar), "0.0");
    EXPECT_TRUE(d.Enabled(F::kIdFillPeople));

    // Scale-to-fit and scale-to-interval exclude each other, as do the two pivot choices below.
    d.Click(F::kIdScaleToFit);
    d.Click(F::kIdScaleToInterval);
    EXPECT_EQ(d.Check(F::kIdScaleToFit), 0);
    EXPECT_EQ(d.Check(F::kIdScaleToInterval), 1);
    d.Click(F::kIdCenterPivot);
    d.Click(F::kIdCornerPivot);
    EXPECT_EQ(d.Check(F::kIdCenterPivot), 0);
    EXPECT_EQ(d.Check(F::kIdCornerPivot), 1);
}

TEST_F(PropsTest, StepButtonsSpinsAndUnrotate) {
    CFormation* f = Add(kindLine, CRect(0, 0, 400, 400));
    F dlg;
    Load(dlg, *f);
    DialogDriver d = host.Open(dlg);
    EXPECT_FALSE(d.Enabled(F::kIdFillPeople));  // a line opens with people fill disabled
    // Starting from step 10: -8 gives 2, a second -8 stops at 0, -1 stays 0, +8 gives 8, -8 gives
    // 0, and +1 gives 1.
    const std::pair<int, const char*> steps[] = {
        {F::kIdStepMinus8, "2"}, {F::kIdStepMinus8, "0"}, {F::kIdStepMinus, "0"},
        {F::kIdStepPlus8, "8"},  {F::kIdStepMinus8, "0"}, {F::kIdStepPlus, "1"},
    };
    for (const auto& [button, text] : steps) {
        d.Click(button);
        EXPECT_EQ(d.Text(F::kIdStep), text);
    }
    d.Paste(F::kIdRotation, "359.6");
    // 359.6 spins up to 360, not 0; the next step up wraps to 0, and a step down returns to 360.
    d.Spin(F::kIdRotationSpin, true);
    EXPECT_EQ(d.Text(F::kIdRotation), "360");
    d.Spin(F::kIdRotationSpin, true);
    EXPECT_EQ(d.Text(F::kIdRotation), "0");
    d.Spin(F::kIdRotationSpin, false);
    EXPECT_EQ(d.Text(F::kIdRotation), "360");
    d.Click(F::kIdUnrotate);
    EXPECT_EQ(d.Text(F::kIdRotation), "0");
    d.Spin(F::kIdEndStepSpin, false);
    EXPECT_EQ(d.Text(F::kIdEndStep), "0");
}

TEST_F(PropsTest, OnlyAClosedUnblockedShapeKeepsItsFill) {
    struct Case {
        int shape;
        int block;
        int fill;
    };
    // Fill survives only for a rectangle, ellipse or closed polygon without Block. With Block,
    // rows are set to 4 because a block of fewer than 2 rows is refused.
    const Case cases[] = {{kindRectangle, 0, 1}, {kindRectangle, 1, 0}, {kindEllipse, 0, 1},
                          {kindClosedPolygon, 0, 1}, {kindLine, 0, 0},  {kindPolygon, 0, 0},
                          {kindCurve, 0, 0},     {kindArc, 0, 0}};
    for (const Case& c : cases) {
        CFormation* f = Add(c.shape, CRect(0, 0, 400, 400));
        F dlg;
        Load(dlg, *f);
        dlg.m_bFill = 1;
        dlg.m_bBlock = c.block;
        dlg.m_nRows = c.block ? 4 : 0;
        DialogDriver d = host.Open(dlg);
        d.ClickOk();
        EXPECT_EQ(d.Result(), IDOK);
        EXPECT_EQ(dlg.m_bFill, c.fill) << c.shape << " block " << c.block;
        doc.RemoveFormation(f);
    }
}

// The formation's own command opens the real dialog through the program's host.
TEST_F(PropsTest, EditPropertiesOpensTheDialog) {
    CFormation* f = Add(kindRectangle, CRect(0, 0, 400, 400));
    f->m_strName = "Old";
    // Nothing is queued, so the dialog is cancelled and the name is unchanged.
    f->OnEditProperties(nullptr);  // nothing queued: cancelled
    EXPECT_EQ(f->m_strName, "Old");
    host.Script([](DialogDriver& d) {
        EXPECT_EQ(d.Text(F::kIdName), "Old");
        EXPECT_EQ(d.Text(F::kIdStar), "0.0");
        d.Type(F::kIdName, "New");
        d.Type(F::kIdRotation, "45");
        // Enter closes the dialog with OK. The name and the rotation, converted to radians, then
        // reach the formation.
        d.PressEnter();
    });
    f->OnEditProperties(nullptr);
    EXPECT_EQ(f->m_strName, "New");
    EXPECT_EQ(f->m_dRotation, DegToRad(45.0));
    EXPECT_EQ(host.opened, (std::vector<int>{F::IDD, F::IDD}));
}

}  // namespace
}  // namespace ko::dlg

namespace ko::dlg {
namespace {

// Enter and a click on OK give the same result: the sides' focus-loss rule runs either way.
TEST(PropsEnterTest, EnterAppliesTheFocusedFieldsRuleFirst) {
    using F = CFormationPropsDlg;
    for (bool enter : {true, false}) {
        testing::FakeDialogHost host;
        F dlg;
        // A blocked rectangle with 4 rows gives the sides rule a block to clear.
        dlg.m_nShape = kindRectangle;
        dlg.m_bBlock = 1;
        dlg.m_nRows = 4;
        testing::ValidFormationProps(dlg);
        testing::DialogDriver d = host.Open(dlg);
        // Typing 6 leaves the focus in the sides field. Whether Enter or OK follows, its rule
        // turns the shape into a closed polygon and clears Block before the dialog closes.
        d.Type(F::kIdSides, "6");
        if (enter)
            d.PressEnter();
        else
            d.ClickOk();
        EXPECT_EQ(d.Result(), IDOK) << enter;
        EXPECT_EQ(dlg.m_nShape, kindClosedPolygon) << enter;
        EXPECT_EQ(dlg.m_bBlock, 0) << enter;
        EXPECT_EQ(dlg.m_nSides, 6) << enter;
    }
}

}  // namespace
}  // namespace ko::dlg
