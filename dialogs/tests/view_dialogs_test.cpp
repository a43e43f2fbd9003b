// Grid Properties, the list views' option dialogs and the Master List.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "dialogs/engine/fake_host.h"
#include "dialogs/grid_props_dlg.h"
#include "dialogs/list_view_options_dlg.h"
#include "dialogs/master_list_dlg.h"

namespace ko::dlg {
namespace {

using testing::DialogDriver;
using testing::FakeDialogHost;
using G = CGridPropsDlg;

// Each preset fills width and height with two decimals. The football preset checks both hash boxes
// and the other presets clear them, while the hash position text is left alone.
TEST(GridPropsTest, PresetsFillTheSizeAndHashChecks) {
    struct Case {
        int preset;
        const char *width, *height;
        int hashes;
    };
    const Case cases[] = {
        {G::kIdGuard70x50, "840.00", "600.00", 0},   {G::kIdFootball, "3600.00", "1890.00", 1},
        {G::kIdPercussion90x50, "1080.00", "600.00", 0}, {G::kIdGuard80x50, "960.00", "600.00", 0},
        {G::kIdGuard80x55, "960.00", "660.00", 0},
    };
    FakeDialogHost host;
    CGridPropsDlg dlg;
    // Both hash boxes start checked and the first hash position is set, so each preset's effect on
    // the checks, and its leaving of the text, can be seen.
    dlg.m_bHash1 = dlg.m_bHash2 = 1;
    dlg.m_strHash1 = "1680";
    DialogDriver d = host.Open(dlg);
    for (const Case& c : cases) {
        d.Click(c.preset);
        EXPECT_EQ(d.Text(G::kIdFieldWidth), c.width);
        EXPECT_EQ(d.Text(G::kIdFieldHeight), c.height);
        EXPECT_EQ(d.Check(G::kIdHash1Check), c.hashes) << c.preset;
        EXPECT_EQ(d.Check(G::kIdHash2Check), c.hashes) << c.preset;
        EXPECT_EQ(d.Text(G::kIdHash1), "1680");  // the hash positions stay
    }
    d.ClickOk();
    // After Guard 80x55, the last preset clicked, OK stores preset 4 and its 660.00 height.
    EXPECT_EQ(dlg.m_nFieldPreset, 4);
    EXPECT_EQ(dlg.m_strFieldHeight, "660.00");
    // No message box means OK's checks accepted the preset values.
    EXPECT_TRUE(host.boxes.empty());
}

// The line checks form a grid. The first index picks the 8, 4, 2 or 1 members, and the second
// picks vertical, horizontal or dotted, as the diagonal clicks below bear out.
TEST(GridPropsTest, StepLineChecksBindRowByRow) {
    FakeDialogHost host;
    CGridPropsDlg dlg;
    DialogDriver d = host.Open(dlg);
    d.Click(G::kIdLines[0][0]);
    d.Click(G::kIdLines[1][1]);
    d.Click(G::kIdLines[2][2]);
    d.Click(G::kIdLines[3][0]);
    d.ClickOk();
    // Exactly the four clicked members are set, and the other eight stay 0.
    EXPECT_EQ(dlg.m_bVertical8 + dlg.m_bHorizontal4 + dlg.m_bDotted2 + dlg.m_bVertical1, 4);
    EXPECT_EQ(dlg.m_bHorizontal8 + dlg.m_bDotted8 + dlg.m_bVertical4 + dlg.m_bDotted4 +
                  dlg.m_bVertical2 + dlg.m_bHorizontal2 + dlg.m_bHorizontal1 + dlg.m_bDotted1,
              0);
}

// Each click toggles its check, and OK copies the states back into the members.
TEST(ListViewOptionsTest, FlagsGoInAndOut) {
    FakeDialogHost host;
    {
        CFormationViewOptionsDlg dlg;
        dlg.m_bShowNames = 1;
        DialogDriver d = host.Open(dlg);
        d.Click(CFormationViewOptionsDlg::kIdShowNames);
        d.Click(CFormationViewOptionsDlg::kIdShowShapes);
        d.ClickOk();
        EXPECT_EQ(dlg.m_bShowNames, 0);
        EXPECT_EQ(dlg.m_bShowShapes, 1);
    }
    {
        CPeopleViewOptionsDlg dlg;
        DialogDriver d = host.Open(dlg);
        d.Click(CPeopleViewOptionsDlg::kIdShowHeight);
        d.ClickOk();
        // Only the clicked Show Height ends up set; names and group start cleared.
        EXPECT_EQ(dlg.m_bShowNames + dlg.m_bShowGroup, 0);
        EXPECT_EQ(dlg.m_bShowHeight, 1);
    }
    // The step view's two radio buttons store their position, 0 or 1, in m_nPrint.
    for (int pick : {0, 1}) {
        CStepViewOptionsDlg dlg;
        DialogDriver d = host.Open(dlg);
        d.Click(pick == 0 ? CStepViewOptionsDlg::kIdAllPeople : CStepViewOptionsDlg::kIdThisPerson);
        d.ClickOk();
        EXPECT_EQ(dlg.m_nPrint, pick);
    }
}

// Opening the dialog moves the strings out of the caller's list into the list box, in their order.
// The Blit check is hidden yet still carries and returns its value, and Close ends the dialog with
// IDOK.
TEST(MasterListTest, TakesOverTheListInOrderAndKeepsTheHiddenCheck) {
    FakeDialogHost host;
    std::list<std::string> texts = {"1  Alex", "2  Sam", "3  Pat"};
    CMasterListDlg dlg;
    dlg.SetList(&texts);
    dlg.m_bBlit = 1;
    DialogDriver d = host.Open(dlg);
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(d.ListItems(CMasterListDlg::kIdList),
              (std::vector<std::string>{"1  Alex", "2  Sam", "3  Pat"}));
    EXPECT_FALSE(d.Visible(CMasterListDlg::kIdBlit));
    EXPECT_EQ(d.Check(CMasterListDlg::kIdBlit), 1);
    d.Click(CMasterListDlg::kIdClose);
    EXPECT_EQ(d.Result(), IDOK);
    EXPECT_EQ(dlg.m_bBlit, 1);
}

// For a 400x300 client and a 23-high button, the list sits at left 5 and top 33, and is 390 wide
// and 262 high. At 10x38 its size falls to 0 by 0.
TEST(MasterListTest, TheListFillsTheClientBelowTheButton) {
    struct Case {
        int w, h, button;
        ListBoxPlace place;
    };
    const Case cases[] = {
        {400, 300, 23, {5, 33, 390, 262}},
        {10, 38, 23, {5, 33, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(MasterListLayout(c.w, c.h, c.button), c.place);
}

// Opening and each resize place the list from the client size, while the Close button keeps the
// rect it had when the dialog opened.
TEST(MasterListTest, OpeningAndEveryResizeLayTheListOutAndTheButtonStays) {
    FakeDialogHost host;
    std::list<std::string> texts = {"1  Alex"};
    CMasterListDlg dlg;
    dlg.SetList(&texts);
    DialogDriver d = host.Open(dlg);
    const CRect close = d.Rect(CMasterListDlg::kIdClose);
    ASSERT_EQ(close.Height(), testing::FakeWindow::kRowHeight);
    // Opened at the window's first size, then dragged bigger, smaller, and smaller than the
    // margins: the list never gets a negative size.
    EXPECT_EQ(d.Rect(CMasterListDlg::kIdList), CRect(5, 33, 395, 295));
    struct Case {
        int w, h;
        CRect list;
    } cases[] = {
        {640, 480, CRect(5, 33, 635, 475)},
        {200, 100, CRect(5, 33, 195, 95)},
        {8, 30, CRect(5, 33, 5, 33)},
    };
    for (const Case& c : cases) {
        d.Resize(c.w, c.h);
        EXPECT_EQ(d.Rect(CMasterListDlg::kIdList), c.list) << c.w << " x " << c.h;
        EXPECT_EQ(d.Rect(CMasterListDlg::kIdClose), close);
    }
}

}  // namespace
}  // namespace ko::dlg
