// The card framework, through the formation list: layout, column widths, painting, the strict
// hit test, selection by click, Shift and band, auto-scroll, keys, hints and focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/engine/fake_host.h"
#include "listviews/format_view.h"
#include "listviews/tests/list_fakes.h"
#include "model/document.h"
#include "model/testing/small_shows.h"
#include "platform/base/accelerators.h"
#include "platform/base/recording_dc.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

using test::AddMember;
using test::AddRect;
using test::FakeListWindow;

// A formation list on a recording context: 8 pixels a character, 16 high, so a card is 24 high.
struct ListFixture {
    explicit ListFixture(CSize client = {640, 480}) {
        window.client = client;
        view.SetWindow(&window);
        RecordingDC dc;
        view.OnShowWindow(&dc);
    }
    // Paints the whole window and returns what was drawn.
    void Paint(RecordingDC* out = nullptr) {
        RecordingDC scratch(CSize(1920, 1080));
        RecordingDC& dc = out ? *out : scratch;
        dc.SetDeviceClip(CRect(0, 0, window.client.cx, window.client.cy));
        view.OnPrepareDC(&dc);
        view.OnDraw(&dc);
    }
    CFormation* Add(int step, const std::string& name) {
        CFormation* f = AddRect(doc, step);
        f->m_strName = name;
        return f;
    }
    // The centre of a card in client pixels.
    CPoint Centre(const CFormation* f) const {
        const CRect r = view.DocToClient(f->m_rcListCell);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    CKoDoc doc;
    FakeListWindow window;
    CFormatView view{&doc};
};

TEST(CardLayout, FontMeasuresTheCardHeight) {
    ListFixture fx;
    EXPECT_EQ(fx.view.m_nTextHeight, 16);
    EXPECT_EQ(fx.view.m_nCellHeight, 24);
}

// Columns are widths of the longest texts (" name ", " %d ", " kind ", " Step %d "); the cards
// fill each column from the top before the next column starts.
TEST(CardLayout, GridTable) {
    struct Case {
        int formations;
        int clientWidth;
        int columns;
        int rows;
    };
    // A card here is " Name " 6, " n " 3, " Rectangle " 11, " Step 0 " 8 characters: 224 wide.
    for (const Case& c : {Case{0, 640, 80, 0}, Case{1, 640, 2, 1}, Case{5, 480, 2, 3},
                          Case{5, 100, 1, 5}, Case{7, 700, 3, 3}}) {
        ListFixture fx({c.clientWidth, 480});
        for (int i = 0; i < c.formations; ++i) fx.Add(0, "Name");
        fx.Paint();
        SCOPED_TRACE(::testing::Message() << c.formations << " in " << c.clientWidth);
        EXPECT_EQ(fx.view.m_nCardColumns, c.columns);
        EXPECT_EQ(fx.view.m_nCardRows, c.rows);
        const int w = c.formations ? 224 : 0;
        EXPECT_EQ(fx.view.m_nCellWidth, w);
        EXPECT_EQ(fx.window.total, CSize((w + 8) * c.columns + 8, (24 + 8) * c.rows + 8));
        for (int i = 0; i < c.formations; ++i) {
            const CFormation* f = fx.doc.m_formations[i].get();
            const int col = i / c.rows, row = i % c.rows;
            EXPECT_EQ(f->m_rcListCell, CRect((w + 8) * col + 8, 32 * row + 8,
                                             (w + 8) * col + 8 + w, 32 * row + 32))
                << "card " << i;
        }
    }
}

TEST(CardLayout, ColumnWidthsFollowTheLongestTextsAndOptions) {
    ListFixture fx;
    CFormation* a = fx.Add(0, "A");
    CFormation* b = fx.Add(120, "Longer name");
    b->m_nKind = kindClosedPolygon;
    fx.Paint();
    // " Longer name " 13, " 2 " 3, " Closed Polygon "-like kind names, " Step 120 " 10.
    EXPECT_EQ(fx.view.m_nColEdge[0], 0);
    EXPECT_EQ(fx.view.m_nColEdge[1], 13 * 8);
    EXPECT_EQ(fx.view.m_nColEdge[2], 16 * 8);
    EXPECT_EQ(fx.view.m_nColEdge[4] - fx.view.m_nColEdge[3], 10 * 8);
    EXPECT_EQ(a->m_rcListCell.Width(), fx.view.m_nColEdge[4]);

    fx.view.m_bShowNames = 0;
    fx.view.m_bShowShapes = 0;
    RecordingDC dc(CSize(1920, 1080));
    fx.Paint(&dc);
    EXPECT_EQ(fx.view.m_nColEdge[1], 0);
    EXPECT_EQ(fx.view.m_nColEdge[3], fx.view.m_nColEdge[2]);
    // The number starts at the card's left edge; no name is drawn.
    const RecordingDC::Op* number = dc.FindText("1");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->points[0].x, a->m_rcListCell.left + 2);
    EXPECT_EQ(dc.FindText("A"), nullptr);
}

// A paint draws and nothing else: the status text and the caption follow the show's updates.
TEST(CardPaint, BackgroundFramesTextsStatusAndCaption) {
    testing::RecordingStatus status;
    ListFixture fx;
    fx.doc.SetTitle("Show.sho");
    fx.doc.m_crIdNumbers = RGB(0, 0, 200);
    fx.doc.m_nCurrentStep = 12;
    CFormation* f = fx.Add(8, "Block");
    f->m_bSelected = 1;
    fx.view.OnActivateView(true);
    EXPECT_EQ(status.Pane(0), "Step: 12");
    status.texts.clear();
    RecordingDC dc(CSize(1920, 1080));
    fx.Paint(&dc);
    EXPECT_TRUE(status.texts.empty());
    EXPECT_EQ(fx.window.caption, "");
    const auto fills = dc.OfKind(RecordingDC::kFill);
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills[0]->brush.color, kListBackground);
    EXPECT_EQ(fills[1]->rect, f->m_rcListCell);
    EXPECT_EQ(fills[1]->brush.color, RGB(192, 192, 192));  // selected
    // The sunken frame: black on the top and left of the card.
    const CRect& r = f->m_rcListCell;
    const auto black = dc.LinesInColor(RGB(0, 0, 0));
    EXPECT_NE(std::find(black.begin(), black.end(),
                        std::pair{CPoint(r.right, r.top), CPoint(r.left, r.top)}),
              black.end());
    const RecordingDC::Op* step = dc.FindText("Step 8");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->color, RGB(0, 0, 200));
    EXPECT_EQ(step->bkMode, TRANSPARENT);
    EXPECT_EQ(step->points[0], CPoint(r.left + fx.view.m_nColEdge[3] + 2, r.top + 4));
    fx.doc.m_nCurrentStep = 16;
    fx.doc.UpdateAllViews(nullptr, hintAll, nullptr);
    EXPECT_EQ(status.Pane(0), "Step: 16");
    EXPECT_EQ(fx.window.caption, "Formation view Show.sho");
    fx.doc.SetTitle("Renamed.sho");
    fx.doc.UpdateAllViews(nullptr, hintRepaint, nullptr);
    EXPECT_EQ(fx.window.caption, "Formation view Renamed.sho");

    // An inactive view leaves the status bar alone.
    status.texts.clear();
    fx.view.OnActivateView(false);
    fx.doc.UpdateAllViews(nullptr, hintAll, nullptr);
    fx.Paint();
    EXPECT_TRUE(status.texts.empty());
}

TEST(CardPaint, CardsOutOfSightAreNotDrawn) {
    ListFixture fx({300, 100});
    for (int i = 0; i < 20; ++i) fx.Add(i, "F");
    RecordingDC dc(CSize(1920, 1080));
    fx.Paint(&dc);
    // Rows of 32 from 8: the cards of rows 0 to 2 reach into 100 pixels, the rest are skipped.
    EXPECT_EQ(dc.FindText("Step 3"), nullptr);
    EXPECT_NE(dc.FindText("Step 2"), nullptr);
    fx.window.scroll = {0, 320};
    RecordingDC scrolled(CSize(1920, 1080));
    fx.Paint(&scrolled);
    EXPECT_EQ(scrolled.FindText("Step 2"), nullptr);
    EXPECT_NE(scrolled.FindText("Step 10"), nullptr);
}

// A click on a card's edge misses it: the test is strict on all four sides.
TEST(CardHitTest, EdgesMiss) {
    ListFixture fx;
    CFormation* f = fx.Add(0, "F");
    fx.Paint();
    const CRect r = f->m_rcListCell;
    const int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
    struct Case {
        CPoint p;
        bool hit;
    };
    for (const Case& c : {Case{{r.left, my}, false}, Case{{r.left + 1, my}, true},
                          Case{{r.right, my}, false}, Case{{r.right - 1, my}, true},
                          Case{{mx, r.top}, false}, Case{{mx, r.top + 1}, true},
                          Case{{mx, r.bottom}, false}, Case{{mx, r.bottom - 1}, true}}) {
        EXPECT_EQ(fx.view.HitTest(c.p) == f, c.hit) << c.p.x << "," << c.p.y;
    }
    // Scrolled, the client point is moved by the scroll position.
    fx.window.scroll = {5, 3};
    EXPECT_EQ(fx.view.HitTest({mx - 5, my - 3}), f);
    EXPECT_EQ(fx.view.HitTest({r.left - 5, my - 3}), nullptr);
}

TEST(CardSelection, ClickShiftClickAndEmptySpace) {
    ListFixture fx;
    CFormation* a = fx.Add(0, "A");
    CFormation* b = fx.Add(0, "B");
    CFormation* c = fx.Add(0, "C");
    fx.Paint();
    auto click = [&](CPoint p, bool shift) {
        fx.view.OnLButtonDown(p, shift);
        fx.view.OnLButtonUp(p, shift);
    };
    auto selected = [&] {
        return std::vector<int>{a->m_bSelected, b->m_bSelected, c->m_bSelected};
    };
    // An inactive view ignores clicks.
    click(fx.Centre(a), false);
    EXPECT_EQ(selected(), (std::vector<int>{0, 0, 0}));
    fx.view.OnActivateView(true);
    click(fx.Centre(a), false);
    EXPECT_EQ(selected(), (std::vector<int>{1, 0, 0}));
    click(fx.Centre(c), true);
    EXPECT_EQ(selected(), (std::vector<int>{1, 0, 1}));
    click(fx.Centre(b), false);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 0}));
    // The deselected card was repainted grown by 5, without erasing.
    CRect grown = fx.view.DocToClient(a->m_rcListCell);
    grown.InflateRect(5, 5);
    bool repainted = false;
    for (const auto& inv : fx.window.invalidations)
        repainted = repainted || (!inv.whole && inv.rect == grown && !inv.erase);
    EXPECT_TRUE(repainted);
    // Shift-click on empty space deselects everything.
    click({630, 470}, true);
    EXPECT_EQ(selected(), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(fx.window.captured);
}

TEST(CardSelection, BandSelectsTheCardsItMeets) {
    ListFixture fx({640, 480});
    std::vector<CFormation*> f;
    for (int i = 0; i < 4; ++i) f.push_back(fx.Add(0, "F"));  // 2 columns of 2
    fx.Paint();
    fx.view.OnActivateView(true);
    ASSERT_EQ(fx.view.m_nCardRows, 2);
    // From the gap left of the first card down across the two cards of column 0.
    fx.view.OnLButtonDown({2, 2}, false);
    fx.view.OnMouseMove({20, 60});
    fx.view.OnLButtonUp({20, 60}, false);
    EXPECT_EQ((std::vector<int>{f[0]->m_bSelected, f[1]->m_bSelected, f[2]->m_bSelected,
                                f[3]->m_bSelected}),
              (std::vector<int>{1, 1, 0, 0}));
    // A band begun on a card with Shift adds to the selection.
    const CPoint c3 = fx.Centre(f[3]);
    fx.view.OnLButtonDown(fx.Centre(f[2]), true);
    fx.view.OnMouseMove({c3.x + 1, c3.y + 20});
    fx.view.OnLButtonUp({c3.x + 1, c3.y + 20}, true);
    EXPECT_EQ((std::vector<int>{f[0]->m_bSelected, f[1]->m_bSelected, f[2]->m_bSelected,
                                f[3]->m_bSelected}),
              (std::vector<int>{1, 1, 1, 1}));
    // Begun beside the cards, even with Shift, it starts from nothing.
    fx.view.OnLButtonDown({c3.x, 2}, true);
    fx.view.OnMouseMove({c3.x + 1, c3.y + 20});
    fx.view.OnLButtonUp({c3.x + 1, c3.y + 20}, true);
    EXPECT_EQ((std::vector<int>{f[0]->m_bSelected, f[1]->m_bSelected, f[2]->m_bSelected,
                                f[3]->m_bSelected}),
              (std::vector<int>{0, 0, 1, 1}));
    const CPoint c2 = fx.Centre(f[2]);
    fx.view.OnLButtonDown({c2.x, 2}, false);
    fx.view.OnMouseMove({c2.x + 1, 12});
    fx.view.OnLButtonUp({c2.x + 1, 12}, false);
    EXPECT_EQ((std::vector<int>{f[0]->m_bSelected, f[1]->m_bSelected, f[2]->m_bSelected,
                                f[3]->m_bSelected}),
              (std::vector<int>{0, 0, 1, 0}));
}

// Windows sends down, up, double click, up: the last up applies no band.
TEST(CardSelection, DoubleClickStartsNoBand) {
    ListFixture fx;
    CFormation* a = fx.Add(0, "A");
    fx.Paint();
    fx.view.OnActivateView(true);
    test::MemoryClipboards clipboards;
    dlg::testing::FakeDialogHost dialogs;  // Formation Properties is cancelled
    const CPoint p = fx.Centre(a);
    fx.view.OnLButtonDown(p, false);
    fx.view.OnLButtonUp(p, false);
    fx.view.OnLButtonDblClk(p);
    fx.view.OnMouseMove({p.x + 300, p.y + 100});
    fx.view.OnLButtonUp({p.x + 300, p.y + 100}, false);
    EXPECT_EQ(a->m_bSelected, 1);
    EXPECT_FALSE(fx.view.m_bButtonDown);
}

TEST(CardSelection, DraggingOutOfTheWindowScrolls) {
    ListFixture fx({200, 100});
    for (int i = 0; i < 40; ++i) fx.Add(i, "F");
    fx.Paint();
    fx.view.OnActivateView(true);
    fx.window.scroll = {0, 200};
    fx.view.OnLButtonDown({50, 50}, false);
    struct Case {
        CPoint to;
        CPoint scroll;
    };
    // 30 above the window scrolls up by 40; 5 below by 15 (but at least 10).
    for (const Case& c : {Case{{50, -30}, {0, 160}}, Case{{50, 105}, {0, 175}}}) {
        fx.view.OnMouseMove(c.to);
        EXPECT_EQ(fx.window.scroll, c.scroll);
    }
    // The anchor moved with the contents: 50 - (160 - 200) - (175 - 160).
    EXPECT_EQ(fx.view.m_ptAnchor, CPoint(50, 75));
    EXPECT_GE(fx.window.updates, 2);
}

TEST(CardKeys, ArrowsAndPagesScrollOnRelease) {
    ListFixture fx({200, 100});
    for (int i = 0; i < 40; ++i) fx.Add(i, "F");
    fx.Paint();
    fx.window.scroll = {0, 300};
    struct Case {
        int key;
        CPoint scroll;
    };
    for (const Case& c : {Case{kKeyDown, {0, 310}}, Case{kKeyUp, {0, 300}},
                          Case{kKeyPageDown, {0, 400}}, Case{kKeyPageUp, {0, 300}},
                          Case{kKeyRight, {10, 300}}, Case{'A', {10, 300}},
                          Case{kKeyLeft, {0, 300}}}) {
        fx.view.OnKeyUp(c.key);
        EXPECT_EQ(fx.window.scroll, c.scroll) << c.key;
    }
}

// Records the hints a view receives.
class HintRecorder : public IDocView {
public:
    void OnUpdate(IDocView*, int hint, const HintObject&) override { hints.push_back(hint); }
    void OnShowReplaced() override {}
    std::vector<int> hints;
};

TEST(CardHints, WhichHintsRelayoutRepaintOrPass) {
    struct Case {
        int hint;
        bool relayout;
        bool repaint;
    };
    for (const Case& c : {Case{hintAll, true, false}, Case{hintFormation, true, false},
                          Case{hintFormationSelection, false, false},
                          Case{hintFormationsDeselected, false, false},
                          Case{hintPeopleSelection, true, false},
                          Case{hintPeopleDeselected, true, false}, Case{hintRepaint, false, true},
                          Case{hintStopAnimation, false, false}, Case{42, false, false}}) {
        ListFixture fx;
        CFormation* f = fx.Add(0, "F");
        fx.Paint();
        fx.window.invalidations.clear();
        fx.doc.UpdateAllViews(nullptr, c.hint, nullptr);
        SCOPED_TRACE(c.hint);
        EXPECT_EQ(f->m_rcListCell.left != kCardUnplaced, true);
        bool erased = false, plain = false;
        for (const auto& inv : fx.window.invalidations) (inv.erase ? erased : plain) = true;
        EXPECT_EQ(erased, c.relayout);
        EXPECT_EQ(plain, c.relayout || c.repaint);
    }
}

TEST(CardHints, FocusTellsEveryViewOfTheShow) {
    ListFixture fx;
    HintRecorder other;
    fx.doc.AddView(&other);
    fx.view.OnSetFocus();
    EXPECT_EQ(other.hints, (std::vector<int>{hintAll}));
    fx.doc.RemoveView(&other);
}

TEST(CardStatus, ProgressTextKeepsTheWaitCursorBalanced) {
    testing::RecordingStatus status;
    ListFixture fx;
    fx.doc.m_nCurrentStep = 4;
    fx.view.SetStatusText("Working...");
    EXPECT_EQ(status.Pane(0), "Working...");
    fx.view.SetStatusText("");
    EXPECT_EQ(status.Pane(0), "Step: 4");
}

}  // namespace
}  // namespace ko
