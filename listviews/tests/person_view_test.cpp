// The people list: the section passes, the symbol in its square, and the commands' effect on the
// show with the slot arrays kept whole, the undo snapshot and the modified flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/comments_dlg.h"
#include "dialogs/engine/fake_host.h"
#include "dialogs/marching_mode_dlg.h"
#include "dialogs/people_props_dlg.h"
#include "listviews/person_view.h"
#include "listviews/tests/list_fakes.h"
#include "listviews/tests/list_harness.h"
#include "model/document.h"
#include "model/testing/invariants.h"
#include "model/testing/small_shows.h"
#include "platform/base/command_ids.h"
#include "platform/base/recording_dc.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

using test::AddMember;
using test::AddRect;
using test::SlotArraysConsistent;

// Builds on the list harness, whose doc, view, window, clipboards, messages, dialogs and Enabled
// check the tests reach directly.
struct Fixture : test::ListViewHarness<CPersonView> {
    using ListViewHarness::ListViewHarness;
    // Names each member "M" plus its number, so 12 becomes "M12"; the paint and print checks match
    // on that text.
    CPerson* Member(int number, int group, std::initializer_list<CFormation*> on = {}) {
        CPerson* p = AddMember(doc, number, on);
        p->m_nGroup = group;
        p->m_strName = "M" + std::to_string(number);
        return p;
    }
    // The clip is set to the window's client size first, so the view lays out and draws what that
    // window shows; painting is also what places the cards, so tests paint before reading
    // m_rcListCell or the layout fields.
    void Paint(RecordingDC* out = nullptr) {
        RecordingDC scratch(CSize(1920, 1080));
        RecordingDC& dc = out ? *out : scratch;
        dc.SetDeviceClip(CRect(0, 0, window.client.cx, window.client.cy));
        view.OnPrepareDC(&dc);
        view.OnDraw(&dc);
    }
    // The members' numbers in card order: column by column, top to bottom.
    std::vector<int> CardOrder() {
        // Members still at kCardUnplaced got no card in the last paint and are left out of the
        // order.
        std::vector<CPerson*> placed;
        for (const auto& p : doc.m_people)
            if (p->m_rcListCell.left != kCardUnplaced) placed.push_back(p.get());
        // Sorting by left, then by top within the same left, gives column-major order.
        std::sort(placed.begin(), placed.end(), [](const CPerson* a, const CPerson* b) {
            return a->m_rcListCell.left != b->m_rcListCell.left
                       ? a->m_rcListCell.left < b->m_rcListCell.left
                       : a->m_rcListCell.top < b->m_rcListCell.top;
        });
        std::vector<int> out;
        for (const CPerson* p : placed) out.push_back(p->m_nIdNumber);
        return out;
    }
};

TEST(PeopleListLayout, SectionPassesShareOneFlow) {
    struct Member {
        int number;
        int group;
    };
    struct Case {
        const char* what;
        int clientWidth;
        std::vector<Member> members;
        std::vector<int> order;
    };
    // Sections run by group number from 0 upward, and numbers ascend within each: in the first
    // case 2 and 3 (group 1) come before 1 (group 5).
    const std::vector<Case> cases = {
        {"brass before horns, numbers ascending", 100, {{3, 1}, {1, 5}, {2, 1}}, {2, 3, 1}},
        {"every group, numbered against the groups",
         100,
         {{1, 7}, {2, 6}, {3, 5}, {4, 4}, {5, 3}, {6, 2}, {7, 1}, {8, 0}},
         {8, 7, 6, 5, 4, 3, 2, 1}},
        {"empty groups leave no gap", 100, {{4, 7}, {9, 0}, {2, 7}, {5, 0}}, {5, 9, 2, 4}},
        {"a member of no section has no card", 100, {{1, 9}, {2, 2}}, {2}},
        {"the flow runs on into the next column", 500, {{1, 0}, {2, 0}, {3, 7}, {4, 7}},
         {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh show; only the client width changes, which sets how many columns
        // the flow has.
        Fixture fx({c.clientWidth, 480});
        for (const Member& m : c.members) fx.Member(m.number, m.group);
        fx.Paint();
        EXPECT_EQ(fx.CardOrder(), c.order) << c.what;
    }
    // Two columns of two (cards 200 wide): the section passes do not restart the column.
    Fixture fx({500, 480});
    // With two rows a column, 1 and 2 fill the first column, so 3, the first of group 7, opens the
    // second column at the same top as 1.
    for (auto [n, g] : {std::pair{1, 0}, {2, 0}, {3, 7}, {4, 7}}) fx.Member(n, g);
    fx.Paint();
    ASSERT_EQ(fx.view.m_nCardRows, 2);
    EXPECT_EQ(fx.doc.FindPerson(3)->m_rcListCell.top, fx.doc.FindPerson(1)->m_rcListCell.top);
    EXPECT_GT(fx.doc.FindPerson(3)->m_rcListCell.left, fx.doc.FindPerson(1)->m_rcListCell.left);
}

// Group 9 gets no section pass, so its member keeps kCardUnplaced and no point in the list's top
// strip hits it.
TEST(PeopleListLayout, NoSectionNoHit) {
    Fixture fx;
    CPerson* lost = fx.Member(1, 9);
    fx.Paint();
    EXPECT_EQ(lost->m_rcListCell.left, kCardUnplaced);
    for (int y = 0; y < 100; y += 3) EXPECT_EQ(fx.view.HitTest({20, y}), nullptr);
}

TEST(PeopleListPaint, ColumnsAndTheSymbolInItsSquare) {
    Fixture fx;
    CPerson* p = fx.Member(12, 1);
    p->m_strHeight = "66";
    p->m_rcPosition = CRect(100, 100, 150, 150);
    RecordingDC dc(CSize(1920, 1080));
    fx.Paint(&dc);
    // Read after Paint, since painting is what sets the cell.
    const CRect& r = p->m_rcListCell;
    // The symbol square is as wide as the card is high: 24.
    EXPECT_EQ(fx.view.m_nColEdge[0], 24);
    const auto rects = dc.OfKind(RecordingDC::kRectangle);
    ASSERT_EQ(rects.size(), 1u);
    // The symbol rectangle is inset 5 on each side of the 24-square at the card's left: 14 wide,
    // from left+5 to left+19.
    EXPECT_EQ(rects[0]->rect, CRect(r.left + 5, r.top + 5, r.left + 24 - 5, r.bottom - 5));
    EXPECT_EQ(p->m_rcPosition, CRect(100, 100, 150, 150));  // nothing stored changed
    for (const char* text : {"M12", "12", "Brass", "66"}) EXPECT_NE(dc.FindText(text), nullptr);

    // Everything off: the square and the number.
    fx.view.m_bShowNames = fx.view.m_bShowGroup = fx.view.m_bShowHeight = 0;
    RecordingDC bare(CSize(1920, 1080));
    fx.Paint(&bare);
    // With names, group and height off, the number is the only text drawn.
    EXPECT_EQ(bare.Texts(), (std::vector<std::string>{"12"}));
    // The cell shrinks to the square's 24 plus 4 × 8 = 32, 56 in all.
    EXPECT_EQ(fx.view.m_nCellWidth, 24 + 4 * 8);
    EXPECT_EQ(fx.window.caption, "");  // painting sets no caption
    // The caption comes from the document's view update, not from painting.
    fx.doc.UpdateAllViews(nullptr, hintRepaint, nullptr);
    EXPECT_EQ(fx.window.caption, "People view ");
}

TEST(PeopleListPaste, KeepsNumbersUnlessTaken) {
    Fixture fx;
    for (int n = 1; n <= 6; ++n) fx.Member(n, 1);
    fx.doc.FindPerson(5)->m_bSelected = 1;
    fx.doc.FindPerson(2)->m_bSelected = 1;
    // Paste stays off while the people clipboard is empty.
    EXPECT_FALSE(fx.Enabled(ID_EDIT_PASTE));
    fx.view.RunCommand(ID_EDIT_COPY);
    // Copy takes the selected members only: 2 and 5.
    ASSERT_EQ(fx.clipboards.people.size(), 2u);
    EXPECT_TRUE(fx.Enabled(ID_EDIT_PASTE));

    // Into this show both numbers are taken: 7 and 8, the lowest above the count that are free.
    fx.view.RunCommand(ID_EDIT_PASTE);
    // Six members plus the two pasted.
    ASSERT_EQ(fx.doc.m_people.size(), 8u);
    EXPECT_NE(fx.doc.FindPerson(7), nullptr);
    EXPECT_NE(fx.doc.FindPerson(8), nullptr);
    // The pasted copy stands on no formation.
    EXPECT_TRUE(fx.doc.FindPerson(8)->m_places.empty());

    // Into another show with neither number, they keep them.
    CKoDoc other;
    AddMember(other, 1);
    test::FakeListWindow window;
    CPersonView view(&other, &window);
    view.RunCommand(ID_EDIT_PASTE);
    EXPECT_NE(other.FindPerson(2), nullptr);
    EXPECT_NE(other.FindPerson(5), nullptr);
    EXPECT_EQ(other.m_people.size(), 3u);
    EXPECT_TRUE(other.IsModified());
    // The paste took an undo snapshot, so Undo brings the show back to its single member.
    other.Undo();
    EXPECT_EQ(other.m_people.size(), 1u);
}

// Each of the four members stands on both formations, so each formation starts with 4 people.
TEST(PeopleListDelete, RemovesPeopleAndEmptiesTheFormationClipboard) {
    Fixture fx;
    CFormation* f = AddRect(fx.doc, 0);
    CFormation* g = AddRect(fx.doc, 8);
    for (int n = 1; n <= 4; ++n) fx.Member(n, 1, {f, g});
    // Deleting people must leave this formation clipboard empty.
    fx.clipboards.AddFormation(std::make_unique<CDrawRect>(CRect(0, 0, 10, 10)));
    fx.doc.FindPerson(2)->m_bSelected = 1;
    fx.doc.FindPerson(3)->m_bSelected = 1;
    // The message is asked once; with no answer scripted, the delete goes ahead.
    fx.view.RunCommand(ID_EDIT_CLEAR);
    EXPECT_EQ(fx.messages.Texts(), (std::vector<std::string>{"Delete selected people?"}));
    EXPECT_EQ(fx.doc.m_people.size(), 2u);
    // Both formations drop from 4 to 2, the two deleted members' slots removed.
    EXPECT_EQ(f->m_nPeople, 2);
    EXPECT_EQ(g->m_nPeople, 2);
    EXPECT_TRUE(fx.clipboards.FormationsEmpty());
    EXPECT_TRUE(SlotArraysConsistent(fx.doc));
    fx.doc.Undo();
    EXPECT_EQ(fx.doc.m_people.size(), 4u);
    EXPECT_TRUE(SlotArraysConsistent(fx.doc));

    // No keeps everyone.
    fx.doc.m_people[0]->m_bSelected = 1;
    // Answering No to the same question leaves all four members.
    fx.messages.Answer(IDNO);
    fx.view.RunCommand(ID_EDIT_CLEAR);
    EXPECT_EQ(fx.doc.m_people.size(), 4u);
}

TEST(PeopleListMarchMode, WhenItAppliesAndTheStaggering) {
    Fixture fx;
    CFormation* f = AddRect(fx.doc, 0);
    CFormation* g = AddRect(fx.doc, 8);
    CPerson* a = fx.Member(1, 1, {f, g});
    CPerson* b = fx.Member(2, 1, {f, g});
    CPerson* c = fx.Member(3, 1, {f});
    struct Case {
        int step;
        std::vector<CPerson*> selected;
        bool enabled;
    };
    // Step 0 is refused; at step 8 nobody selected is refused; a with c is refused because c
    // stands only on the step-0 formation; a with b is allowed.
    for (const Case& k : {Case{0, {a}, false}, Case{8, {}, false}, Case{8, {a, c}, false},
                          Case{8, {a, b}, true}}) {
        for (const auto& p : fx.doc.m_people) p->m_bSelected = 0;
        for (CPerson* p : k.selected) p->m_bSelected = 1;
        fx.doc.m_nCurrentStep = k.step;
        EXPECT_EQ(fx.Enabled(ID_PEOPLE_MARCH_MODE), k.enabled) << k.step;
    }
    // The card menu offers it only where it applies.
    fx.view.OnCardMenu(c, {0, 0});
    ASSERT_EQ(fx.window.menus.size(), 1u);
    EXPECT_EQ(fx.window.menus[0].size(), 4u);
    fx.view.OnCardMenu(a, {0, 0});
    EXPECT_EQ(fx.window.menus[1][1].id, ID_PERSON_CARD_MARCH_MODE);

    // a and b are still selected from the last case; the dialog opens with the anchor off.
    fx.dialogs.PresetAs<dlg::CMarchingModeDlg>(
        [](dlg::CMarchingModeDlg& d) {
            EXPECT_EQ(d.m_bAnchorEnabled, 0);
            d.m_nMode = modePivot;
            d.m_nWaitAfterFirst = 2;
            d.m_nWaitAfterStep = 3;
        },
        IDOK);
    fx.view.RunCommand(ID_PEOPLE_MARCH_MODE);
    EXPECT_EQ(a->GetPlace(8)->m_nMode, modePivot);
    EXPECT_EQ(a->GetPlace(8)->m_nWaitAfter, 2);
    // Waits stagger: the first member waits 2 after the first count, and each next one 3 more, so
    // b waits 2 + 3 = 5.
    EXPECT_EQ(b->GetPlace(8)->m_nWaitAfter, 5);
    EXPECT_TRUE(fx.doc.IsModified());
    EXPECT_TRUE(SlotArraysConsistent(fx.doc));
}

TEST(PeopleListProperties, DoubleClickEditsThatMemberAlone) {
    Fixture fx;
    // Undo off, so the modified flag cannot come from an undo snapshot.
    fx.doc.m_bUndoEnabled = 0;
    CPerson* a = fx.Member(1, 1);
    CPerson* b = fx.Member(2, 1);
    b->m_bSelected = 1;
    fx.dialogs.PresetAs<dlg::CPeoplePropsDlg>([](dlg::CPeoplePropsDlg& d) { d.m_strName = "Kim"; },
                                              IDOK);
    // Only the clicked member is edited; a ends unselected and b keeps its selection.
    fx.view.OnCardDoubleClick(a);
    EXPECT_EQ(a->m_strName, "Kim");
    EXPECT_EQ(b->m_strName, "M2");
    EXPECT_EQ(b->m_bSelected, 1);
    EXPECT_EQ(a->m_bSelected, 0);
    EXPECT_TRUE(fx.doc.IsModified());  // also with undo off
}

TEST(PeopleListWindows, StepViewsAndTheDrillSheet) {
    Fixture fx;
    CPerson* a = fx.Member(1, 1);
    CPerson* b = fx.Member(2, 1);
    CPerson* c = fx.Member(3, 1);
    for (CPerson* p : {a, b, c}) p->m_bSelected = 1;
    EXPECT_FALSE(fx.Enabled(ID_PEOPLE_SHOW_STEPS));
    // One step view opens for each selected member, in show order.
    fx.view.RunCommand(ID_WINDOW_NEW_STEP_VIEW);
    EXPECT_EQ(fx.window.stepViews, (std::vector<CPerson*>{a, b, c}));

    // With exactly one member selected, Show Steps turns on.
    a->m_bSelected = c->m_bSelected = 0;
    b->m_strName = "Lee";
    EXPECT_TRUE(fx.Enabled(ID_PEOPLE_SHOW_STEPS));
    fx.dialogs.PresetAs<dlg::CCommentsDlg>(
        [](dlg::CCommentsDlg& d) {
            // The caption holds the member's name and, in parentheses, its number.
            EXPECT_EQ(d.m_strCaption, "Step Instructions for Lee (2)");
            EXPECT_EQ(d.m_nMode, 0);
        },
        IDOK);
    fx.view.RunCommand(ID_PEOPLE_SHOW_STEPS);
    EXPECT_EQ(fx.dialogs.opened, (std::vector<int>{dlg::CCommentsDlg::IDD}));
}

// Select All is off on a show with no people.
TEST(PeopleListSelection, SelectAllAndReset) {
    Fixture fx;
    EXPECT_FALSE(fx.Enabled(ID_PEOPLE_SELECT_ALL));
    for (int n = 1; n <= 3; ++n) fx.Member(n, 1);
    fx.view.RunCommand(ID_PEOPLE_SELECT_ALL);
    for (const auto& p : fx.doc.m_people) EXPECT_EQ(p->m_bSelected, 1);
    fx.view.RunCommand(ID_PEOPLE_RESET);
    // Reset gives every member a card again, with no paint between.
    for (const auto& p : fx.doc.m_people) EXPECT_NE(p->m_rcListCell.left, kCardUnplaced);
}

TEST(PeopleListPrinting, TwoLinesAMember) {
    Fixture fx;
    fx.doc.SetTitle("Fall.sho");
    // Group 9 has no section name, so its group prints blank.
    fx.Member(2, 9)->m_strHeight = "70";
    fx.Member(1, 0);
    fx.Paint();  // the list sorts the show's people
    int lines = 0;
    // Members print in number order, each on a text line followed by a blank line.
    EXPECT_EQ(fx.view.BuildPrintText(lines),
              "Name: M1  Group: Baton  ID: 1  Height: 60 inches\r\n\r\n"
              "Name: M2  Group:   ID: 2  Height: 70 inches\r\n\r\n");
    // Two members at two lines each give 4.
    EXPECT_EQ(lines, 4);
    // The print title is the document title followed by " List Of Band Members".
    EXPECT_EQ(fx.view.PrintTitle(), "Fall.sho List Of Band Members");
}

}  // namespace
}  // namespace ko
