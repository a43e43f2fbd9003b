/*
 * Tests the time line strip in two layers. LayoutTimeLine turns a client rectangle and a
 * TimeLineContent into a list of marks, which these tests tell apart only by color. TimeLineStepAt
 * maps a point back to a step. Neither of those layers needs a window. The fixture tests then open
 * the time line dialog from a view through the harness and drive it with mouse, update and paint
 * calls, reading the results from the fake window, the status pane and a recording device context.
 */
#include <gtest/gtest.h>

#include <map>

#include "fieldview/koview.h"
#include "fieldview/testing/view_harness.h"
#include "fieldview/timeline.h"
#include "model/document.h"
#include "model/testing/small_shows.h"
#include "platform/base/recording_dc.h"

namespace ko {
namespace {

// 400 pixels across, so with 40 steps each step is 10 pixels wide: step 10 sits at x 100 and step
// 20 at x 200.
const CRect kWide(0, 0, 400, 30);  // depth 30: levels 0, 8, 15, 23; ticks start at 29

// Keeps the marks of one color in their original order; color is the only way these tests tell
// ticks, steps, formations and song ends apart.
std::vector<TimeLineMark> OfColor(const std::vector<TimeLineMark>& marks, COLORREF color) {
    std::vector<TimeLineMark> out;
    for (const TimeLineMark& m : marks)
        if (m.color == color) out.push_back(m);
    return out;
}

// Tick end level by step, for the ticks of a layout.
std::map<int, int> TickLevels(const CRect& client, int lastStep) {
    TimeLineContent content;
    content.lastStep = lastStep;
    std::map<int, int> levels;
    for (const TimeLineMark& m : OfColor(LayoutTimeLine(client, content), kTimeLineTickColor))
        levels[m.from.x] = m.to.y;
    return levels;
}

TEST(TimeLineLayout, FewStepsShowNoTicksButTheirMarks) {
    // Last steps 0 and 1 both draw neither ticks nor a current-step mark, even though the current
    // step equals the last step.
    for (int last : {0, 1}) {
        TimeLineContent content;
        content.lastStep = last;
        content.currentStep = last;
        content.formationSteps = {0, 0};
        // The song starts at step 0 and lasts 1 step, so with last step 1 its end lies at the far
        // edge, x 400.
        content.songs = {CKoDoc::ParseSongEntry("0 1 song.mid")};
        const auto marks = LayoutTimeLine(kWide, content);
        EXPECT_TRUE(OfColor(marks, kTimeLineTickColor).empty());
        EXPECT_TRUE(OfColor(marks, kTimeLineStepColor).empty());
        const auto formations = OfColor(marks, kTimeLineFormationColor);
        ASSERT_EQ(formations.size(), 1u);  // one mark for the step both formations share
        // With no steps the place along the strip is the platform's MulDiv failure, -1.
        const int x = last == 0 ? -1 : 0;
        EXPECT_EQ(formations[0].from, CPoint(x, 6));
        EXPECT_EQ(formations[0].to, CPoint(x, 0));
        EXPECT_EQ(formations[0].tip, CPoint(x, 16));
        EXPECT_EQ(OfColor(marks, kTimeLineSongStartColor).size(), 1u);
        const auto end = OfColor(marks, kTimeLineSongEndColor);
        ASSERT_EQ(end.size(), 1u);
        EXPECT_EQ(end[0].tip, CPoint(last == 0 ? -1 : 400, 0));
    }
}

TEST(TimeLineLayout, TicksOfAStripWithRoomForEveryStep) {
    // 16 steps over 400 pixels is 25 pixels per step; ticks run for steps 0 to 15, at x 0 to 375.
    const auto levels = TickLevels(kWide, 16);
    ASSERT_EQ(levels.size(), 16u);
    EXPECT_EQ(levels.at(0), 0);     // multiple of 16: full depth
    EXPECT_EQ(levels.at(200), 8);   // step 8: three quarters
    EXPECT_EQ(levels.at(100), 15);  // step 4: half
    // Step 12 at x 300 is a multiple of 4 but not of 8, so its tick is also half length.
    EXPECT_EQ(levels.at(300), 15);
    EXPECT_EQ(levels.at(25), 23);   // step 1: a quarter
}

TEST(TimeLineLayout, CrowdedStripTicksEveryFourthStep) {
    // 200 steps on 100 pixels.
    const CRect strip(0, 0, 100, 30);
    // With 200 steps on 100 pixels only steps 0, 4, ..., 196 get ticks, 50 in all.
    const auto levels = TickLevels(strip, 200);
    ASSERT_EQ(levels.size(), 50u);
    int full = 0, threeQuarter = 0, half = 0;
    for (auto [x, level] : levels) {
        full += level == 0;
        threeQuarter += level == 8;
        half += level == 15;
    }
    // Of those 50 steps, the multiples of 16 from 0 to 192 give 13 full ticks, the other multiples
    // of 8 give 12, and the remaining 25 are half length.
    EXPECT_EQ(full, 13);
    EXPECT_EQ(threeQuarter, 12);
    EXPECT_EQ(half, 25);
    // The current step shows at the multiple of 4 below it, with the half length.
    TimeLineContent content;
    content.lastStep = 200;
    // Step 13 rounds down to 12, which lies at 12 × 100 / 200 = 6; the arrow runs from the
    // baseline at 29 up to the half level at 15.
    content.currentStep = 13;
    const auto red = OfColor(LayoutTimeLine(strip, content), kTimeLineStepColor);
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0].from, CPoint(6, 29));
    EXPECT_EQ(red[0].to, CPoint(6, 15));
    EXPECT_TRUE(red[0].arrow);
    EXPECT_EQ(red[0].tip, CPoint(6, 29));
    EXPECT_EQ(red[0].toward, CPoint(6, 15));
}

TEST(TimeLineLayout, NoCurrentStepMarkAtStepZero) {
    TimeLineContent content;
    content.lastStep = 40;
    content.currentStep = 0;
    // At step 0 there is no current-step mark at all.
    EXPECT_TRUE(OfColor(LayoutTimeLine(kWide, content), kTimeLineStepColor).empty());
    content.currentStep = 10;
    const auto red = OfColor(LayoutTimeLine(kWide, content), kTimeLineStepColor);
    ASSERT_EQ(red.size(), 1u);
    // Step 10 sits at x 100 and, not being a multiple of 4, its mark ends at the quarter level 23.
    EXPECT_EQ(red[0].from.x, 100);
    EXPECT_EQ(red[0].to.y, 23);
}

// Every song entry gives its two marks, a damaged one too: a number that does not read is 0,
// as is one that is missing.
TEST(TimeLineLayout, EverySongEntryGivesItsMarks) {
    // The second number is a length: the end mark sits at start plus length, so 8 16 ends at step
    // 24, x 240, and 12x 4y reads 12 and 4 and ends at step 16.
    struct Case {
        const char* entry;
        int start;  // x of the begin mark on 40 steps over 400 pixels
        int end;    // x of the end mark
    } cases[] = {
        {"8 16 a.mid", 80, 240},
        {"0008    0016    a.mid", 80, 240},
        {"abc 16 a.mid", 0, 160},
        {"8 x a.mid", 80, 80},
        {"12x 4y a.mid", 120, 160},
        {"8", 80, 80},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        TimeLineContent content;
        content.lastStep = 40;
        content.songs = {CKoDoc::ParseSongEntry(c.entry)};
        const auto marks = LayoutTimeLine(kWide, content);
        const auto start = OfColor(marks, kTimeLineSongStartColor);
        const auto end = OfColor(marks, kTimeLineSongEndColor);
        ASSERT_EQ(start.size(), 1u);
        ASSERT_EQ(end.size(), 1u);
        EXPECT_EQ(start[0].from.x, c.start);
        EXPECT_EQ(end[0].from.x, c.end);
    }
}

TEST(TimeLineLayout, TallStripExchangesTheAxes) {
    // On a strip taller than it is wide, steps run down the y axis and depth runs across x: step
    // 0's tick spans x 29 to 0 at y 0, and a formation at step 8 of 16 sits at y 200.
    const CRect tall(0, 0, 30, 400);
    TimeLineContent content;
    content.lastStep = 16;
    content.formationSteps = {8};
    const auto marks = LayoutTimeLine(tall, content);
    const auto ticks = OfColor(marks, kTimeLineTickColor);
    ASSERT_EQ(ticks.size(), 16u);
    EXPECT_EQ(ticks[0].from, CPoint(29, 0));
    EXPECT_EQ(ticks[0].to, CPoint(0, 0));
    const auto formation = OfColor(marks, kTimeLineFormationColor);
    ASSERT_EQ(formation.size(), 1u);
    EXPECT_EQ(formation[0].from, CPoint(6, 200));
    EXPECT_EQ(formation[0].to, CPoint(0, 200));
}

TEST(TimeLineLayout, StepFromPoint) {
    struct Case {
        CRect client;
        CPoint point;
        int expected;
    } cases[] = {
        {kWide, {-5, 10}, 0},   {kWide, {0, 10}, 0},     {kWide, {200, 10}, 20},
        {kWide, {399, 10}, 40}, {kWide, {400, 10}, 40},  {kWide, {900, 10}, 40},
        {CRect(0, 0, 30, 400), {10, -1}, 0},  {CRect(0, 0, 30, 400), {10, 100}, 10},
        {CRect(0, 0, 30, 400), {10, 401}, 40}, {CRect(0, 0, 30, 400), {10, 0}, 7},
        {CRect(0, 0, 30, 400), {10, 400}, 7},
    };
    // With 40 steps over 400 pixels the step rounds to the nearest, so x 399 gives 40, and points
    // beyond either end clamp to 0 or 40; on the tall strip y 0 and y 400 give back the last
    // argument, 7.
    for (const Case& c : cases)
        EXPECT_EQ(TimeLineStepAt(c.client, 40, c.point, 7), c.expected)
            << c.point.x << "," << c.point.y;
}

// ---- The dialog with a show

struct TimeLineFixture : ::testing::Test, test::BasicViewHarness<test::kStatusPort> {
    void SetUp() override {
        // The show has 40 steps and stands at step 10 before the time line command opens the
        // dialog; OnSize is called once, before any test touches the strip.
        doc.m_nLastStep = 40;
        doc.m_nCurrentStep = 10;
        doc.SetTitle("Korvell 1");
        view->RunCommand(ID_VIEW_TIME_LINE);
        host.timeLine.OnSize();
    }
};

TEST_F(TimeLineFixture, DraggingPastBothEnds) {
    CTimeLineDlg& tl = host.timeLine;
    doc.m_bAnimating = 1;
    // A press stops the animation and takes mouse capture; at x 100 it selects step 10, which the
    // show already stands on.
    tl.OnLButtonDown(0, CPoint(100, 10));
    EXPECT_EQ(doc.m_bAnimating, 0);
    EXPECT_TRUE(host.timeLineWindow.captured);
    EXPECT_EQ(doc.m_nCurrentStep, 10);
    // Drags past either end clamp to step 0 and step 40, and the status pane follows.
    tl.OnMouseMove(0, CPoint(-50, 10));
    EXPECT_EQ(doc.m_nCurrentStep, 0);
    tl.OnMouseMove(0, CPoint(1000, 10));
    EXPECT_EQ(doc.m_nCurrentStep, 40);
    EXPECT_EQ(status.Pane(0), "Step: 40");
    const int focusBefore = window.focused;
    tl.OnLButtonUp(0, CPoint(1000, 10));
    EXPECT_FALSE(tl.m_bTracking);
    EXPECT_FALSE(host.timeLineWindow.captured);
    // The release ends tracking, gives the capture back and focuses the main window once.
    EXPECT_EQ(window.focused, focusBefore + 1);
    // Moves after the button is up change nothing.
    tl.OnMouseMove(0, CPoint(0, 10));
    EXPECT_EQ(doc.m_nCurrentStep, 40);
}

// A step changed in another view of the show (the formation list, whose finish tells every view)
// shows on the strip at once; telling the views of a change that moves no step repaints the
// field, not the strip.
TEST_F(TimeLineFixture, FollowsAStepChangedInAnotherView) {
    CFormation* f = test::AddRect(doc, 47);
    doc.UpdateAllViews(nullptr, hintAll, nullptr);
    ASSERT_EQ(host.timeLineWindow.showing.back().formationSteps, std::vector<int>{47});
    const size_t repaints = host.timeLineWindow.invals.size();
    doc.UpdateAllViews(nullptr, hintAll, nullptr);
    EXPECT_EQ(host.timeLineWindow.invals.size(), repaints);
    // After the move, the next update passes step 55 both as the formation's step and as the last
    // step.
    ASSERT_TRUE(doc.MoveFormationToStep(f, 55));
    doc.UpdateAllViews(nullptr, hintAll, nullptr);
    EXPECT_EQ(host.timeLineWindow.showing.back().formationSteps, std::vector<int>{55});
    EXPECT_EQ(host.timeLineWindow.showing.back().lastStep, 55);
}

TEST_F(TimeLineFixture, ShowWithoutStepsOnlyRepaints) {
    doc.m_nLastStep = 0;
    doc.m_nCurrentStep = 0;
    host.timeLineWindow.invals.clear();
    // With no steps, a press changes no step and writes no status; the strip only records one
    // repaint request, stored as true.
    host.timeLine.OnLButtonDown(0, CPoint(300, 10));
    EXPECT_EQ(doc.m_nCurrentStep, 0);
    EXPECT_TRUE(status.texts.empty());
    EXPECT_EQ(host.timeLineWindow.invals, std::vector<bool>{true});
}

TEST_F(TimeLineFixture, PaintDrawsTheMarksAndNamesTheShow) {
    // A song from step 8 lasting 16 steps and a formation at step 20: over 40 steps on 400 pixels
    // the song's ends land at x 80 and 240 and the formation at x 200.
    doc.m_songs = {"8 16 a.mid"};
    {
        auto* f = new CDrawRect(CRect(720, 360, 1440, 720));
        doc.AddFormationAtStep(f, 20);
    }
    RecordingDC dc(CSize(400, 30));
    host.timeLine.OnPaint(dc);
    EXPECT_EQ(host.timeLineWindow.text, "Time Line for  Korvell 1");
    // One tick per step, 40 in all, since the strip has room for every step.
    EXPECT_EQ(dc.LinesInColor(kTimeLineTickColor).size(), 40u);
    EXPECT_EQ(dc.LinesInColor(kTimeLineStepColor).size(), 1u);
    const auto green = dc.LinesInColor(kTimeLineFormationColor);
    ASSERT_EQ(green.size(), 1u);
    EXPECT_EQ(green[0].first, CPoint(200, 6));
    // Four arrowheads: the current step, the formation, the song's two ends.
    const auto heads = dc.OfKind(RecordingDC::kPolygon);
    ASSERT_EQ(heads.size(), 4u);
    EXPECT_EQ(heads[0]->brush.color, kTimeLineStepColor);
    // The heads come in order: the current step's head at x 100 on the baseline first, and the
    // song end's head at step 24, x 240, last.
    EXPECT_EQ(heads[0]->points[0], CPoint(100, 29));
    EXPECT_EQ(heads[3]->brush.color, kTimeLineSongEndColor);
    EXPECT_EQ(heads[3]->points[0], CPoint(240, 0));
    // An empty title leaves only the plain caption.
    doc.SetTitle("");
    host.timeLine.OnPaint(dc);
    EXPECT_EQ(host.timeLineWindow.text, "Time Line");
}

TEST_F(TimeLineFixture, UnboundStripDrawsNothingAndTakesNoClicks) {
    // With no view bound, painting records no operation, the caption stays plain and a press
    // starts no tracking.
    host.timeLine.SetView(nullptr, nullptr);
    RecordingDC dc(CSize(400, 30));
    host.timeLine.OnPaint(dc);
    EXPECT_TRUE(dc.ops.empty());
    EXPECT_EQ(host.timeLineWindow.text, "Time Line");
    host.timeLine.OnLButtonDown(0, CPoint(300, 10));
    EXPECT_FALSE(host.timeLine.m_bTracking);
}

}  // namespace
}  // namespace ko
