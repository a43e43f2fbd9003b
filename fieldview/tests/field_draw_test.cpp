/*
 * Checks the field painter by drawing into a RecordingDC and inspecting the recorded lines, texts
 * and fills. RecalcFieldRect first lays out the field and title rectangles from the show;
 * DrawField, DrawGrid or OnDraw then paint into them. FieldDrawTest holds the shared inputs: the
 * rectangles, 40 yard positions 360 units apart, fonts, print flags, a saved screen mapping and a
 * PerspectiveView. It packs them into a FieldPaintState on every call to State(), so a change to
 * these members between calls takes effect. Lines matches pens exactly, so tests pick out each
 * kind of line by its colour and width.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "fieldview/field_draw.h"
#include "platform/base/numbers.h"
#include "platform/base/recording_dc.h"

namespace ko {
namespace {

using Op = RecordingDC::Op;

// A view with the field view's perspective.
class PerspectiveView : public IFieldView {
public:
    explicit PerspectiveView(const CRect& field) : m_field(field) {}
    void RemoveFormation(CFormation*) override {}
    void RemovePerson(CPerson*) override {}
    bool IsSelectedPerson(const CPerson*) const override { return false; }
    void InvalObj(CFormation*) override {}
    bool Is3DMode() const override { return threeD; }
    bool IsActive() const override { return true; }
    void Animate() override {}
    void RescaleFormation(CFormation*) override {}
    // With H = 2400 and D = 3400, a point dy above the bottom edge B is drawn toward the centre
    // column by D/(dy+D) and lifted to B - H*dy/(dy+D); the corner (720, 360) of the default field
    // gives dy 3780, s 7180 and (2615, 2877), while points on the bottom edge stay where they are.
    CPoint ProjectPoint(CPoint p) const override {
        const double H = 2400.0, D = 3400.0, B = m_field.bottom;
        const int cx = (m_field.right - m_field.left) / 2 + m_field.left;
        const double dy = B - p.y, s = dy + D;
        CPoint out(p.x, TruncToInt(B - TruncToInt(H / s * dy)));
        if (p.x != cx) out.x = TruncToInt((p.x - cx) / s * D + cx);
        return out;
    }
    bool threeD = false;

private:
    // A reference to the fixture's field, so the projection follows each RecalcFieldRect.
    const CRect& m_field;
};

class FieldDrawTest : public ::testing::Test {
protected:
    // A device 8640 by 4320 with equal window and viewport extents, so logical and device units
    // coincide; each yard entry i is 360 * i.
    FieldDrawTest() : view(field), dc({8640, 4320}) {
        for (int i = 0; i < 40; ++i) yards[i] = 360 * i;
        dc.SetMapMode(MM_ISOTROPIC);
        dc.SetWindowExt(8640, 4320);
        dc.SetViewportExt(8640, 4320);
    }
    FieldPaintState State() {
        return FieldPaintState{field, title, yards, view.threeD, printing, page,
                               &titleFont, &yardFont, saved, &view};
    }
    void Field() {
        RecalcFieldRect(doc, field, title);
        DrawField(dc, doc, State(), dc.GetClipBox());
    }
    std::vector<std::pair<CPoint, CPoint>> Lines(const PenSpec& pen) const {
        std::vector<std::pair<CPoint, CPoint>> out;
        for (const Op& op : dc.ops)
            if (op.kind == RecordingDC::kLine && op.pen == pen)
                out.emplace_back(op.points[0], op.points[1]);
        return out;
    }
    // Keeps only vertical lines, and sorts their x so the result can be compared against Range.
    std::vector<int> Xs(const std::vector<std::pair<CPoint, CPoint>>& lines) const {
        std::vector<int> xs;
        for (const auto& l : lines)
            if (l.first.x == l.second.x) xs.push_back(l.first.x);
        std::sort(xs.begin(), xs.end());
        return xs;
    }

    CKoDoc doc;
    CRect field, title;
    std::array<int, 40> yards{};
    bool printing = false;
    int page = 1;
    FontSpec titleFont{144, 72, FW_NORMAL};
    FontSpec yardFont{144, 72, FW_NORMAL};
    SavedScreenMapping saved;
    PerspectiveView view;
    RecordingDC dc;
    const PenSpec pen8{PS_SOLID, 1, 0};
};

// Inclusive of to when the steps land on it exactly.
std::vector<int> Range(int from, int to, int step) {
    std::vector<int> v;
    for (int x = from; x <= to; x += step) v.push_back(x);
    return v;
}

TEST_F(FieldDrawTest, DefaultFieldLinesNumbersAndHashes) {
    Field();
    EXPECT_EQ(field, CRect(720, 360, 7920, 4140));
    EXPECT_EQ(title, CRect(720, 4500, 7920, 5220));
    const auto lines8 = Lines(pen8);
    EXPECT_EQ(Xs(lines8), Range(1080, 7560, 360));  // 19 yard lines, goal lines not drawn
    std::vector<int> ys;
    for (const auto& l : lines8)
        if (l.first.y == l.second.y && l.first.x == 720) ys.push_back(l.first.y);
    EXPECT_EQ(ys, Range(720, 3960, 360));
    // Numbers 5 .. 50 .. 5 above and below, centred on their lines.
    std::multiset<std::string> texts;
    for (const Op* op : dc.OfKind(RecordingDC::kText)) texts.insert(op->text);
    EXPECT_EQ(texts.size(), 38u);
    EXPECT_EQ(texts.count("50"), 2u);
    EXPECT_EQ(texts.count("5"), 4u);
    const Op* fifty = dc.FindText("50");
    ASSERT_NE(fifty, nullptr);
    // The two-character "50", 144 wide in a 72-wide font, starts 72 left of the 4320 line and one
    // 144-high font above the top edge.
    EXPECT_EQ(fifty->points[0], CPoint(4320 - 72, 360 - 144));
    EXPECT_EQ(fifty->font, yardFont);
    // Hash marks 72 wide at 1620 and 2880, each after a break in the field colour.
    const auto hashes = Lines({PS_SOLID, 1, doc.m_crHash});
    const auto breaks = Lines({PS_SOLID, 1, doc.m_crField});
    ASSERT_EQ(breaks.size(), 38u);
    // The field-colour break is 112 wide, wider than the 72-wide hash drawn over it at 4284..4356;
    // 19 lines with 2 hash rows each give 38 breaks.
    EXPECT_EQ(breaks[0], std::make_pair(CPoint(4320 - 56, 1620), CPoint(4320 + 56, 1620)));
    EXPECT_NE(std::find(hashes.begin(), hashes.end(),
                        std::make_pair(CPoint(4284, 2880), CPoint(4356, 2880))),
              hashes.end());
    size_t breakAt = 0, hashAt = 0;
    for (size_t i = 0; i < dc.ops.size(); ++i) {
        if (dc.ops[i].pen.color == doc.m_crField && !breakAt) breakAt = i;
        if (dc.ops[i].points.size() == 2 && dc.ops[i].points[0] == CPoint(4284, 1620)) hashAt = i;
    }
    EXPECT_LT(breakAt, hashAt);
}

TEST_F(FieldDrawTest, NarrowFieldIsCentredWithoutNumbers) {
    doc.m_dFieldWidth = 3600.0;
    Field();
    // A width of 3600 centres the field on 4320, giving 2520..6120, with 9 interior lines and no
    // numbers.
    EXPECT_EQ(field, CRect(2520, 360, 6120, 4140));
    EXPECT_TRUE(dc.OfKind(RecordingDC::kText).empty());
    EXPECT_EQ(Xs(Lines(pen8)), Range(2880, 5760, 360));
    // Damaged sizes stay on the field.
    doc.m_dFieldWidth = std::nan("");
    doc.m_dFieldHeight = 1e30;
    RecalcFieldRect(doc, field, title);
    // A NaN width and a 1e30 height collapse the field to the point at the middle of the top edge.
    EXPECT_EQ(field, CRect(4320, 360, 4320, 360));
}

TEST_F(FieldDrawTest, FinerLinesAndCentredRows) {
    doc.m_bVertical4 = doc.m_bVertical2 = doc.m_bVertical1 = 1;
    doc.m_bHorizontal4 = 1;
    Field();
    const auto v4 = Xs(Lines({PS_SOLID, 1, doc.m_crLines4}));
    // The 4-step lines lie midway between the 8-step ones, 180 inside each goal line, which gives
    // 20 lines.
    EXPECT_EQ(v4.front(), 900);
    EXPECT_EQ(v4.back(), 7740);
    EXPECT_EQ(v4.size(), 20u);
    const auto v1 = Xs(Lines({PS_SOLID, 1, doc.m_crLines1}));
    // Each of the 20 intervals also holds 7 one-step lines and 3 two-step lines.
    EXPECT_EQ(v1.size(), 20u * 7);
    EXPECT_EQ(Xs(Lines({PS_SOLID, 1, doc.m_crLines2})).size(), 20u * 3);
    // Rows from the middle with Center Horizontal: one through cy = 2250.
    dc.Clear();
    doc.m_bCenterHorizontal = 1;
    Field();
    std::set<int> ys;
    for (const auto& l : Lines(pen8))
        if (l.first.x == 720 && l.second.x == 7920) ys.insert(l.first.y);
    // cy = (360 + 4140) / 2 = 2250, and rows go outward from it every 360, from 450 to 4050.
    EXPECT_EQ(ys, (std::set<int>{450, 810, 1170, 1530, 1890, 2250, 2610, 2970, 3330, 3690, 4050}));
}

TEST_F(FieldDrawTest, FourStepRowsOnTheScreenKeepToTheClipBox) {
    doc.m_bHorizontal4 = 1;
    dc.SetDeviceClip(CRect(0, 1000, 8640, 2000));
    RecalcFieldRect(doc, field, title);
    DrawField(dc, doc, State(), dc.GetClipBox());
    std::vector<int> ys;
    for (const auto& l : Lines({PS_SOLID, 1, doc.m_crLines4})) ys.push_back(l.first.y);
    // On screen only the 4-step rows inside the clip band 1000..2000 are drawn.
    EXPECT_EQ(ys, (std::vector<int>{1260, 1620, 1980}));
    dc.Clear();
    dc.SetPrinting(true);
    doc.m_bPrintColor = 1;
    DrawField(dc, doc, State(), dc.GetClipBox());
    // Printing ignores the screen clip and draws all ten rows.
    EXPECT_EQ(Lines({PS_SOLID, 1, doc.m_crLines4}).size(), 10u);
}

TEST_F(FieldDrawTest, BoldLinesExceptIn3D) {
    doc.m_bBold8 = 1;
    doc.m_crHash = RGB(9, 9, 9);
    Field();
    // Bold applies to the 19 yard lines and the 10 rows, and to all 38 hash marks.
    EXPECT_EQ(Lines({PS_SOLID, 20, 0}).size(), 19u + 10u);
    EXPECT_EQ(Lines({PS_SOLID, 20, doc.m_crHash}).size(), 38u);
    dc.Clear();
    view.threeD = true;
    Field();
    EXPECT_TRUE(Lines({PS_SOLID, 20, 0}).empty());
    EXPECT_FALSE(Lines(pen8).empty());
}

TEST_F(FieldDrawTest, ThreeDDrawsTheOutlineAndOnlyEightStepLines) {
    view.threeD = true;
    doc.m_bVertical4 = doc.m_bVertical2 = doc.m_bVertical1 = 1;
    doc.m_bHorizontal4 = doc.m_bHorizontal2 = doc.m_bHorizontal1 = 1;
    Field();
    for (const Op& op : dc.ops) {
        if (op.kind == RecordingDC::kLine) {
            // In 3D the 4-step lines are left out even though they are turned on.
            EXPECT_NE(op.pen.color, doc.m_crLines4);
        }
    }
    const auto lines = Lines(pen8);
    // The outline first: the far edge projected toward the horizon, the near edge in place.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].first, view.ProjectPoint({720, 360}));
    EXPECT_EQ(lines[1].second, CPoint(7920, 4140));
    // Numbers only below the field.
    for (const Op* op : dc.OfKind(RecordingDC::kText)) {
        // In 3D the numbers appear only below the field, 72 under its near edge: 19 of them.
        EXPECT_EQ(op->points[0].y, 4140 + 72);
    }
    EXPECT_EQ(dc.OfKind(RecordingDC::kText).size(), 19u);
}

TEST_F(FieldDrawTest, SnapDotsAboveTwelveUnitsOnly) {
    RecalcFieldRect(doc, field, title);
    doc.m_dSnapDistance = 12.0;
    DrawGrid(dc, doc, field, dc.GetClipBox());
    // A snap distance of 12 draws no dots; anything above 12 does.
    EXPECT_TRUE(dc.ops.empty());
    doc.m_dSnapDistance = 12.5;
    DrawGrid(dc, doc, field, dc.GetClipBox());
    EXPECT_FALSE(dc.ops.empty());
    EXPECT_EQ(dc.ops[0].color, doc.m_crLines8);
    doc.m_dSnapDistance = std::nan("");
    dc.Clear();
    DrawGrid(dc, doc, field, dc.GetClipBox());
    EXPECT_TRUE(dc.ops.empty());
    EXPECT_EQ(GetGridOrigin(doc, field), CPoint(0, 0));
    // A damaged show's distance beyond the field: one dot, at the middle of the top edge.
    doc.m_dSnapDistance = 2e300;
    DrawGrid(dc, doc, field, dc.GetClipBox());
    // The origin is half the field width modulo the snap distance, here 3600, so the single dot
    // lands at 720 + 3600 on the top edge.
    EXPECT_EQ(GetGridOrigin(doc, field), CPoint(3600, 0));
    ASSERT_EQ(dc.ops.size(), 1u);
    EXPECT_EQ(dc.ops[0].points[0], CPoint(4320, 360));
}

TEST_F(FieldDrawTest, GridOriginPutsALineThroughTheCentre) {
    RecalcFieldRect(doc, field, title);
    struct Case {
        double snap;
        int center;
        CPoint origin;
    } cases[] = {{90.0, 0, {0, 0}}, {90.0, 1, {0, 0}}, {100.0, 1, {0, 90}},
                 {100.0, 0, {0, 0}}, {70.0, 1, {30, 0}}, {0.5, 1, {0, 0}}};
    for (const Case& c : cases) {
        doc.m_dSnapDistance = c.snap;
        doc.m_bCenterHorizontal = c.center;
        EXPECT_EQ(GetGridOrigin(doc, field), c.origin) << c.snap;
    }
}

TEST_F(FieldDrawTest, PagesAndTheirSteps) {
    EXPECT_EQ(PrintPageCount(doc), 1);  // pictures, none: one page at step 0
    EXPECT_EQ(PrintStepForPage(doc, 1), 0);
    for (int step : {40, 0, 16, 16}) {
        auto* f = new CDrawRect(CRect(0, 0, 360, 360));
        f->m_nKind = kindRectangle;
        doc.AddFormationAtStep(f, step);
    }
    doc.RecalcLastStep();
    // Steps 40, 0, 16 and 16 make three distinct pictures, 0, 16 and 40, one page each.
    EXPECT_EQ(PrintPageCount(doc), 3);
    EXPECT_EQ(PrintStepForPage(doc, 1), 0);
    EXPECT_EQ(PrintStepForPage(doc, 2), 16);
    EXPECT_EQ(PrintStepForPage(doc, 3), 40);
    // A page past the last picture maps to step 0.
    EXPECT_EQ(GetPictureStep(doc, 4), 0);
    doc.m_nPrintMode = printSteps;
    doc.m_nLastStep = 40;
    EXPECT_EQ(PrintPageCount(doc), 40);
    // In printSteps mode page n prints step n - 1.
    EXPECT_EQ(PrintStepForPage(doc, 40), 39);
    doc.m_nLastStep = 0;
    EXPECT_EQ(PrintPageCount(doc), 1);  // never nothing
    doc.m_nPrintMode = printCurrentStep;
    doc.SetCurrentStep(7);
    EXPECT_EQ(PrintPageCount(doc), 1);
    EXPECT_EQ(PrintStepForPage(doc, 1), 7);
}

TEST_F(FieldDrawTest, ScreenPaintInOrder) {
    doc.m_comments.push_back("0 Opening set");
    doc.m_songs.push_back("0 32 fight.mid");
    doc.m_strInfo[7] = "Fall Show";
    doc.m_strInfo[0] = "Central High";
    doc.m_strInfo[4] = "Pat Lee";
    doc.m_strInfo[5] = "pat@example.com";
    auto* f = new CDrawRect(CRect(1000, 1000, 2000, 2000));
    f->m_nKind = kindRectangle;
    doc.AddFormationAtStep(f, 0);
    f->m_logpen.lopnColor = RGB(1, 2, 3);
    f->RecalcOutline();
    dc.SetDeviceClip(CRect(0, 0, 8640, 6000));
    FieldPaintState state = State();
    OnDraw(dc, doc, state);
    ASSERT_GE(dc.ops.size(), 2u);
    EXPECT_EQ(dc.ops[0].kind, RecordingDC::kFill);
    // A grey background fill comes first, then the field fill in the field colour.
    EXPECT_EQ(dc.ops[0].color, RGB(192, 192, 192));
    EXPECT_EQ(dc.ops[1].rect, field);
    EXPECT_EQ(dc.ops[1].color, doc.m_crField);
    // The title line joins the step, the song file named for that step and the step's comment.
    const Op* step = dc.FindText("Step 0: Song: fight.mid\r\nOpening set");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->rect, title);
    EXPECT_EQ(step->font, titleFont);
    const Op* info = dc.FindText("Title: Fall Show\r\nClient: Central High\r\nDesigner: Pat Lee\r\n"
                                 "pat@example.com");
    ASSERT_NE(info, nullptr);
    // The info block sits directly below the title, from 5220 to 5940.
    EXPECT_EQ(info->rect, CRect(720, 5220, 7920, 5940));
    // The borders come before the show, the show last.
    size_t frame = 0, show = 0;
    for (size_t i = 0; i < dc.ops.size(); ++i) {
        if (dc.ops[i].pen.color == RGB(127, 127, 127) && !frame) frame = i;
        if (dc.ops[i].pen.color == RGB(1, 2, 3)) show = i;
    }
    EXPECT_GT(frame, 0u);
    EXPECT_GT(show, frame);
    EXPECT_EQ(saved.viewportExt, CSize(8640, 4320));
    EXPECT_FALSE(printing);
    // The info block waits while animating.
    dc.Clear();
    doc.m_bAnimating = 1;
    OnDraw(dc, doc, state);
    // While the show is animating the info block is not drawn.
    EXPECT_EQ(dc.FindText(info->text), nullptr);
}

TEST_F(FieldDrawTest, BlackAndWhitePrintingByPictures) {
    doc.m_crField = RGB(0, 128, 0);
    doc.m_crLines8 = RGB(255, 255, 255);
    doc.m_crIdNumbers = RGB(255, 255, 0);
    for (int s : {0, 16}) {
        auto* f = new CDrawRect(CRect(1000, 1000, 2000, 2000));
        f->m_nKind = kindRectangle;
        doc.AddFormationAtStep(f, s);
        f->RecalcOutline();
    }
    saved.viewportExt = CSize(1000, 500);
    saved.viewportOrg = CPoint(-100, -50);
    dc.SetPrinting(true);
    page = 2;
    FieldPaintState state = State();
    OnDraw(dc, doc, state);
    // Page 2 selects the second picture, step 16, and makes it the current step.
    EXPECT_EQ(doc.m_nCurrentStep, 16);  // the page's picture
    // The saved origin scaled by the device extents over the saved extents: -100 * 8640 / 1000 and
    // -50 * 4320 / 500.
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(-864, -432));
    // In black and white, fills are white, texts are black and every line is either white or
    // black, with no grey background or borders.
    for (const Op& op : dc.ops) {
        EXPECT_NE(op.color, RGB(192, 192, 192));
        EXPECT_NE(op.pen.color, RGB(127, 127, 127));  // no borders
        if (op.kind == RecordingDC::kFill) {
            EXPECT_EQ(op.color, RGB(255, 255, 255));
        }
        if (op.kind == RecordingDC::kText) {
            EXPECT_EQ(op.color, RGB(0, 0, 0));
        }
        if (op.kind == RecordingDC::kLine && op.pen.color != RGB(255, 255, 255)) {
            EXPECT_EQ(op.pen.color, RGB(0, 0, 0));
        }
    }
    // The outline is drawn when printing; the formation in black.
    EXPECT_FALSE(Lines({PS_SOLID, 1, 0}).empty());
}

}  // namespace
}  // namespace ko
