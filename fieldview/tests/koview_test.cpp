/*
 * Tests the field view CKoView through recording ports: the harness gives each test a show (doc),
 * a view of it, a FakeViewWindow that records invalidations, scrolls, scroll sizes and timers, a
 * host that records Time Line creation, docking and message pumps, and a wait-cursor counter. The
 * tests cover coordinate mapping and zoom, the 3-D projection, formation and people selections,
 * document hints, status text, activation and the Time Line, the command route, printing, saving
 * and the CViewCommand helper. Shows are built by pushing people and shapes straight into CKoDoc,
 * and RecordingView stands in as a second view so each test can see which hints the field view
 * broadcasts. Tests that change g_currentTool or the model dialogs put them back, directly or
 * through the command under test, before they end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "fieldview/koview.h"
#include "fieldview/testing/view_harness.h"
#include "fieldview/testing/view_probe.h"
#include "fieldview/view_command.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/doc_dialogs.h"
#include "model/formation_props.h"
#include "model/testing/small_shows.h"
#include "model/tool_kind.h"
#include "platform/base/recording_dc.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

using test::AddShape;
using test::FakeViewWindow;

// A 720 x 360 field-unit rectangle used wherever a test needs a formation but not its exact
// bounds.
constexpr CRect kRect(720, 360, 1440, 720);

// A member whose marker stands at (100, 100), with a place on each formation given.
CPerson* AddMemberWithMarker(CKoDoc& doc, int number,
                             std::initializer_list<CFormation*> on = {}) {
    auto* p = new CPerson();
    p->m_pDocument = &doc;
    p->m_nIdNumber = number;
    // A 48-unit square marker; the rubber-band test overwrites it to place members near or far.
    p->m_rcPosition = CRect(100, 100, 148, 148);
    // Pushed straight into m_people, so no document method runs and no view is told of the new
    // member.
    doc.m_people.emplace_back(p);
    // Each listed formation gives the member a place, which RemoveFixture later reads back by the
    // formation's step through GetPlace.
    for (CFormation* f : on) p->AddPlace(nullptr, f, FALSE);
    return p;
}

// A view that only records what it is told, as a second view of the show.
class RecordingView : public IDocView {
public:
    // Keeps every hint in order, so tests can compare the exact sequence a broadcast produced,
    // such as a single hintAll.
    void OnUpdate(IDocView*, int hint, const HintObject&) override { hints.push_back(hint); }
    void OnShowReplaced() override {}
    std::vector<int> hints;
};

// Each test gets a fresh doc, view, window and host; kWaitCursorPort adds the wait-cursor counter,
// while PrintStepFixture takes kServicePorts, which also supplies the status bar it reads.
struct ViewFixture : ::testing::Test, test::BasicViewHarness<test::kWaitCursorPort> {};

// ---- State and mapping

TEST_F(ViewFixture, NewViewHasTheDefaults) {
    // 8640 field units is the normal zoom width, the same value ID_VIEW_ZOOM_NORMAL restores.
    EXPECT_EQ(test::ViewProbe::ZoomWidth(*view), 8640);
    // A 7200 x 3780 field with margins of 720 across and 360 down; the title band sits below it,
    // 720 deep.
    EXPECT_EQ(test::ViewProbe::FieldRect(*view), CRect(720, 360, 7920, 4140));
    EXPECT_EQ(test::ViewProbe::TitleRect(*view), CRect(720, 4500, 7920, 5220));
    EXPECT_EQ(test::ViewProbe::PasteCount(*view), 1);
    EXPECT_TRUE(test::ViewProbe::DoubleBuffer(*view));
    EXPECT_TRUE(test::ViewProbe::ShowPositionReadout(*view));
    EXPECT_FALSE(view->m_b3DMode);
    EXPECT_FALSE(view->m_bActive);
    EXPECT_EQ(test::ViewProbe::YardOffsets(*view)[0], 0);
    // Yard offsets step by 360 units, so index 39 lies at 14040.
    EXPECT_EQ(test::ViewProbe::YardOffsets(*view)[39], 39 * 360);
    EXPECT_EQ(test::ViewProbe::TitleFont(*view), (FontSpec{144, 72, FW_NORMAL, false, "Arial"}));
    EXPECT_EQ(test::ViewProbe::PeopleFont(*view), (FontSpec{96, 48, FW_BOLD, false, "Arial"}));
    // The constructor registers the view with the show, and it is the first and only field view.
    ASSERT_EQ(doc.GetViews().size(), 1u);
    EXPECT_EQ(doc.FieldViews().front(), view.get());
}

TEST_F(ViewFixture, OnePixelIsOneFieldUnitOnAFieldSizedScreen) {
    for (CPoint p : {CPoint(0, 0), CPoint(1, 1), CPoint(4320, 2160), CPoint(8639, 4319)}) {
        // At the harness's default screen the 8640-unit zoom width fills exactly 8640 pixels, so
        // both directions are the identity.
        EXPECT_EQ(view->DocToClient(p), p);
        EXPECT_EQ(view->ClientToDoc(p), p);
    }
    window.scroll = CPoint(100, 50);
    // The scroll position is subtracted on the way to the client, so document (100, 50) lands on
    // the client origin.
    EXPECT_EQ(view->DocToClient(CPoint(100, 50)), CPoint(0, 0));
    EXPECT_EQ(view->ClientToDoc(CPoint(0, 0)), CPoint(100, 50));
    // Scroll sizes are the whole 8640 x 4320 field at this one-to-one scale.
    EXPECT_EQ(view->ScrollSizes(), CSize(8640, 4320));
}

TEST_F(ViewFixture, MappingOnAFullHdScreen) {
    window.screen = CSize(1920, 1080);
    // Two ninths of a pixel per unit: the height is what is left of the width's scale.
    EXPECT_EQ(view->DocToClient(CPoint(8640, 4320)), CPoint(1920, 960));
    // The inverse: 1920 * 9 / 2 = 8640 and 960 * 9 / 2 = 4320; the field's 4320 depth takes 960 of
    // the screen's 1080 rows.
    EXPECT_EQ(view->ClientToDoc(CPoint(1920, 960)), CPoint(8640, 4320));
    // Every pixel goes to field units and back to itself, also when scrolled.
    for (CPoint scroll : {CPoint(0, 0), CPoint(37, 11)}) {
        window.scroll = scroll;
        for (int x = 0; x < 60; ++x)
            for (int y : {0, 7, 19, 1079}) {
                const CPoint p(x, y);
                // Pixels are 4.5 units, so rounding must bring each one back; x from 0 to 59 runs
                // through the 2-pixel, 9-unit cycle many times.
                ASSERT_EQ(view->DocToClient(view->ClientToDoc(p)), p) << x << "," << y;
            }
    }
    // At this scale the scroll sizes follow the screen, not the mapped field.
    EXPECT_EQ(view->ScrollSizes(), CSize(1920, 1080));
    // A rectangle comes back normalised.
    window.scroll = CPoint(0, 0);
    // (0, 0)-(900, 900) times 2/9 is (0, 0)-(200, 200), whichever corner comes first.
    EXPECT_EQ(view->DocToClient(CRect(900, 900, 0, 0)), CRect(0, 0, 200, 200));
}

TEST_F(ViewFixture, PreparedContextKeepsThePrintPage) {
    RecordingDC printer(CSize(4800, 6400));
    printer.SetPrinting(true);
    CPrintInfo info;
    // OnPrepareDC copies the page number from the print info into the view.
    info.m_nCurPage = 3;
    window.scroll = CPoint(500, 500);
    view->OnPrepareDC(&printer, &info);
    EXPECT_EQ(test::ViewProbe::PrintPage(*view), 3);
    EXPECT_EQ(printer.GetViewportOrg(), CPoint(0, 0));  // printing ignores the scroll
    // A printing DC stretches the 8640-unit width onto the 4800-dot page.
    EXPECT_EQ(printer.LPtoDP(CPoint(8640, 0)), CPoint(4800, 0));
}

TEST_F(ViewFixture, InitialUpdateMakesFontsSizesAndTheTimeLine) {
    doc.m_nIdSize = 30;
    doc.m_nPeopleSize = 40;
    RecordingView other;
    doc.AddView(&other);
    view->OnInitialUpdate();
    // The fonts come from the show's sizes: height twice the size and width equal to it, 30 giving
    // 60 by 30 and 40 giving 80 by 40.
    EXPECT_EQ(test::ViewProbe::IdFont(*view), (FontSpec{60, 30, 0, false, ""}));
    EXPECT_EQ(test::ViewProbe::PeopleFont(*view), (FontSpec{80, 40, 0, false, ""}));
    // The initial update resets the scroll sizes to the field at normal zoom.
    EXPECT_EQ(window.scrollSizes.back(), CSize(8640, 4320));
    // The other view receives exactly one hintAll.
    EXPECT_EQ(other.hints, std::vector<int>{hintAll});
    EXPECT_EQ(host.created, 1);
    EXPECT_EQ(host.timeLine.m_pView, view.get());
    EXPECT_EQ(host.timeLine.m_pDocument, &doc);
    // Maximising is only posted here; OnMaximizeChildFrame later carries it out and docks the
    // strip again.
    EXPECT_EQ(window.maximizePosts, 1);
    // Later initial updates (zoom, View Options) only repeat the first three steps.
    view->OnInitialUpdate();
    EXPECT_EQ(host.created, 1);
    EXPECT_EQ(window.maximizePosts, 1);
    view->OnMaximizeChildFrame();
    EXPECT_EQ(window.maximized, 1);
    EXPECT_EQ(host.docked, 2);  // once when made, once with the frame maximised
}

TEST_F(ViewFixture, SecondViewOfAShowMakesNoTimeLine) {
    // The fixture's view is already registered with doc, so this one is the show's second.
    CKoView second(&doc, &window);
    host.shown = false;
    second.OnInitialUpdate();
    // With the strip hidden, the second view's initial update still creates none.
    EXPECT_EQ(host.created, 0);
}

// ---- Zoom

TEST_F(ViewFixture, ZoomInStopsAtTheMinimumWithScrollCompensation) {
    // 3456 is one 864-unit step above the minimum, so one zoom-in reaches 2592 and the next is
    // refused.
    test::ViewProbe::ZoomWidth(*view) = 3456;
    ASSERT_TRUE(view->CanZoomIn());
    view->RunCommand(ID_VIEW_ZOOM_IN);
    EXPECT_EQ(test::ViewProbe::ZoomWidth(*view), 2592);
    EXPECT_FALSE(view->CanZoomIn());
    // Scroll sizes 21600 x 10800 become 28800 x 14400: half the width's growth, a quarter of
    // the height's.
    ASSERT_EQ(window.scrolls.size(), 1u);
    // (28800 - 21600) / 2 = 3600 across and (14400 - 10800) / 4 = 900 down, keeping the view
    // roughly centred.
    EXPECT_EQ(window.scrolls[0], CSize(3600, 900));
    // Redraw is turned off around the scroll and back on, so the jump is painted once.
    EXPECT_EQ(window.redraw, (std::vector<bool>{false, true}));
    EXPECT_EQ(window.scrollSizes.back(), CSize(28800, 14400));
    view->RunCommand(ID_VIEW_ZOOM_IN);
    EXPECT_EQ(test::ViewProbe::ZoomWidth(*view), 2592);
    // At the minimum the command leaves the zoom as it is and does not scroll.
    EXPECT_EQ(window.scrolls.size(), 1u);
}

TEST_F(ViewFixture, ZoomInOnAShallowFieldScrollsOnlyAcross) {
    // One unit shallower than 3600: zoom-in then scrolls only across, and zooming back out scrolls
    // up.
    test::ViewProbe::FieldRect(*view) = CRect(720, 360, 7920, 3959);  // 3599 deep
    view->RunCommand(ID_VIEW_ZOOM_IN);
    ASSERT_EQ(window.scrolls.size(), 1u);
    EXPECT_EQ(window.scrolls[0].cy, 0);
    EXPECT_GT(window.scrolls[0].cx, 0);
    view->RunCommand(ID_VIEW_ZOOM_OUT);
    EXPECT_LT(window.scrolls.back().cy, 0);
}

TEST_F(ViewFixture, ZoomIn3DScrollsHalfTheHeightsGrowth) {
    view->m_b3DMode = true;
    test::ViewProbe::ZoomWidth(*view) = 3456;
    view->RunCommand(ID_VIEW_ZOOM_IN);
    // In 3-D the height's 3600 growth is halved, not quartered: 1800.
    EXPECT_EQ(window.scrolls.at(0), CSize(3600, 1800));
}

TEST_F(ViewFixture, ZoomOutStopsAtTheMaximum) {
    // 25056 is one 864-unit step below the maximum 25920.
    test::ViewProbe::ZoomWidth(*view) = 25056;
    ASSERT_TRUE(view->CanZoomOut());
    view->RunCommand(ID_VIEW_ZOOM_OUT);
    // Width 2880 - 2979 = -99 halves to -49; height 1440 - 1490 = -50 quartered gives -12, both
    // truncated.
    EXPECT_EQ(test::ViewProbe::ZoomWidth(*view), 25920);
    EXPECT_FALSE(view->CanZoomOut());
    // 2979 x 1490 become 2880 x 1440; divisions toward zero.
    EXPECT_EQ(window.scrolls.at(0), CSize(-49, -12));
    view->RunCommand(ID_VIEW_ZOOM_OUT);
    EXPECT_EQ(test::ViewProbe::ZoomWidth(*view), 25920);
    EXPECT_EQ(window.scrolls.size(), 1u);
}

TEST_F(ViewFixture, ZoomNormalDoesNotScroll) {
    test::ViewProbe::ZoomWidth(*view) = 12960;
    // Zoom Normal sets 8640 directly and skips the centring scroll that the stepwise zooms apply.
    view->RunCommand(ID_VIEW_ZOOM_NORMAL);
    EXPECT_EQ(test::ViewProbe::ZoomWidth(*view), 8640);
    EXPECT_TRUE(window.scrolls.empty());
    EXPECT_EQ(window.scrollSizes.back(), CSize(8640, 4320));
}

TEST_F(ViewFixture, ScrollingRecomputesAndRepaints) {
    RecordingView other;
    doc.AddView(&other);
    // A non-zero scroll returns true, updates the window once and sends the other view one
    // hintAll.
    EXPECT_TRUE(view->OnScrollBy(CSize(10, 0)));
    EXPECT_EQ(window.updates, 1);
    EXPECT_EQ(other.hints, std::vector<int>{hintAll});
    // A zero scroll returns false and tells no other view.
    EXPECT_FALSE(view->OnScrollBy(CSize(0, 0)));
    EXPECT_EQ(other.hints.size(), 1u);
}

// ---- 3-D

TEST_F(ViewFixture, ProjectionKeepsTheNearEdgeAndTheCentreLine) {
    // With m_b3DMode off, projection returns the point as given.
    EXPECT_EQ(view->ProjectPoint(CPoint(720, 360)), CPoint(720, 360));  // flat: unchanged
    view->m_b3DMode = true;
    const int b = test::ViewProbe::FieldRect(*view).bottom;  // 4140
    const int cx = 4320;
    // On the near edge the depth term is zero, so every x stays put.
    for (int x : {0, 720, 4000, 8640}) EXPECT_EQ(view->ProjectPoint(CPoint(x, b)), CPoint(x, b));
    for (int y : {0, 360, 2000, b}) EXPECT_EQ(view->ProjectPoint(CPoint(cx, y)).x, cx);
    // D = 3400 behind the near edge the height is halved: 2400 / 6800 * 3400 = 1200.
    EXPECT_EQ(view->ProjectPoint(CPoint(cx, b - 3400)), CPoint(cx, b - 1200));
    // x moves toward the centre: (720 - 4320) / 6800 * 3400 + 4320.
    EXPECT_EQ(view->ProjectPoint(CPoint(720, b - 3400)).x, 2520);
}

TEST_F(ViewFixture, ProjectionOfPointsAtTheEyeStaysDefined) {
    view->m_b3DMode = true;
    const int b = test::ViewProbe::FieldRect(*view).bottom;
    // s = dy + D is 0 here, and negative beyond: no division by zero, a finite point.
    const CPoint atEye = view->ProjectPoint(CPoint(1000, b + 3400));
    // With s = 0 the result is b + 2400 * 3400, that is b + 8160000, a finite value rather than a
    // division fault.
    EXPECT_EQ(atEye.y, b + 2400 * 3400);
    const CPoint beyond = view->ProjectPoint(CPoint(1000, b + 9000));
    EXPECT_GT(beyond.y, b);
    doc.m_n3DDepth = 0;
    EXPECT_EQ(view->ProjectPoint(CPoint(100, b)), CPoint(4320, b));
    doc.m_n3DDepth = 1700;
    doc.m_n3DHeight = 1200;
    // Far off the field x saturates at the coordinate limit, on its own side, rather than
    // overflowing there or in what draws it.
    const CPoint far = view->ProjectPoint(CPoint(2000000000, b + 20000));
    EXPECT_EQ(far.x, kMaxCoordinate);
    EXPECT_EQ(view->ProjectPoint(CPoint(-2000000000, b + 20000)).x, -kMaxCoordinate);
}

TEST_F(ViewFixture, Toggling3DEmptiesBothSelectionsAndParks) {
    CFormation* f = AddShape(doc, 0, kindRectangle, kRect);
    CPerson* p = AddMemberWithMarker(doc, 1);
    doc.m_selection.push_back(f);
    view->m_peopleSelection.push_back(p);
    view->On3DMode();
    EXPECT_TRUE(view->m_b3DMode);
    EXPECT_TRUE(doc.m_selection.empty());
    EXPECT_TRUE(view->m_peopleSelection.empty());
    // Toggling into 3-D repositions members; this one lands at y = 144.
    EXPECT_EQ(p->m_ptPos.y, 144);  // parked in the 3-D row
    // One whole-window invalidation without erase.
    EXPECT_EQ(window.WholeInvals(false), 1);
    view->m_peopleSelection.push_back(p);
    // Leaving 3-D empties the people selection again.
    view->On3DMode();
    EXPECT_FALSE(view->m_b3DMode);
    EXPECT_TRUE(view->m_peopleSelection.empty());
}

// ---- Selections

TEST_F(ViewFixture, FormationCountsAsSelectedOnlyOnTheCurrentStep) {
    CFormation* here = AddShape(doc, 0, kindRectangle, kRect);
    CFormation* later = AddShape(doc, 8, kindRectangle, kRect);
    // false replaces the selection and true adds to it; AddShape's second argument is the
    // formation's step and the show is at step 0.
    view->SelectFormation(here, false);
    view->SelectFormation(later, true);
    EXPECT_TRUE(view->IsSelectedFormation(here));
    EXPECT_FALSE(view->IsSelectedFormation(later));
    EXPECT_EQ(view->SelectedFormationsOnStep(), std::vector<CFormation*>{here});
    // Selecting again adds nothing twice.
    view->SelectFormation(later, true);
    // doc.m_selection holds both formations, though only the one on step 0 counts as selected.
    EXPECT_EQ(doc.m_selection.size(), 2u);
    // Selecting null without adding empties the selection.
    view->SelectFormation(nullptr, false);
    EXPECT_TRUE(doc.m_selection.empty());
}

TEST_F(ViewFixture, DeselectingAndPeople) {
    CFormation* f = AddShape(doc, 0, kindRectangle, kRect);
    CPerson* p = AddMemberWithMarker(doc, 1);
    CPerson* q = AddMemberWithMarker(doc, 2);
    view->SelectFormation(f, false);
    view->DeselectFormation(f);
    EXPECT_TRUE(doc.m_selection.empty());
    view->SelectPerson(p, false);
    view->SelectPerson(q, true);
    EXPECT_TRUE(view->IsSelectedPerson(q));
    view->SelectPerson(q, false);
    // Re-selecting q without adding drops p and leaves q alone.
    EXPECT_EQ(view->m_peopleSelection, std::vector<CPerson*>{q});
    view->DeselectPerson(q);
    EXPECT_TRUE(view->m_peopleSelection.empty());
    view->SelectPerson(p, false);
    // RemovePerson also takes the person out of the people selection.
    view->RemovePerson(p);
    EXPECT_TRUE(view->m_peopleSelection.empty());
}

TEST_F(ViewFixture, RubberBandsSelectWhatTheyMeetOnTheCurrentStep) {
    window.screen = CSize(1920, 1080);  // pixels are 4.5 field units
    CFormation* inside = AddShape(doc, 0, kindRectangle, CRect(900, 900, 1800, 1350));
    CFormation* outside = AddShape(doc, 0, kindRectangle, CRect(5000, 3000, 6000, 3500));
    CFormation* later = AddShape(doc, 8, kindRectangle, CRect(900, 900, 1800, 1350));
    CPerson* near = AddMemberWithMarker(doc, 1);
    near->m_rcPosition = CRect(1000, 1000, 1048, 1048);
    CPerson* far = AddMemberWithMarker(doc, 2);
    far->m_rcPosition = CRect(7000, 3000, 7048, 3048);
    doc.m_selection = {outside};
    // Pixels (190, 190)-(420, 320) are field units (855, 855)-(1890, 1440).
    view->SelectFormationsWithinRect(CRect(420, 320, 190, 190), true);
    EXPECT_EQ(doc.m_selection, (std::vector<CFormation*>{outside, inside}));
    view->SelectFormationsWithinRect(CRect(190, 190, 420, 320), false);
    // Without adding, the band replaces the selection; later lies under the band too but is on
    // step 8.
    EXPECT_EQ(doc.m_selection, std::vector<CFormation*>{inside});
    EXPECT_FALSE(view->IsSelectedFormation(later));
    view->SelectPeopleWithinRect(CRect(190, 190, 420, 320), false);
    // The near marker at 1000-1048 falls inside 855-1890; the far one at 7000 does not.
    EXPECT_EQ(view->m_peopleSelection, std::vector<CPerson*>{near});
    view->SelectPerson(far, true);
    view->SelectPeopleWithinRect(CRect(190, 190, 420, 320), false);
    // A band without adding drops far, which was added by hand.
    EXPECT_EQ(view->m_peopleSelection, std::vector<CPerson*>{near});
}

TEST_F(ViewFixture, CloneSelectionCopiesIntoTheShow) {
    CFormation* f = AddShape(doc, 0, kindRectangle, kRect);
    doc.m_selection = {f};
    // Cloning adds a second formation to the show while the original stays selected.
    view->CloneSelection();
    EXPECT_EQ(doc.m_formations.size(), 2u);
    EXPECT_EQ(doc.m_selection, std::vector<CFormation*>{f});
}

TEST_F(ViewFixture, AutoSelectSingleFormation) {
    doc.m_nCurrentStep = 16;
    CFormation* only = AddShape(doc, 0, kindRectangle, kRect);
    view->AutoSelectSingleFormation();
    // With one formation in the whole show it is chosen even though it sits on step 0 and the show
    // is at 16.
    EXPECT_EQ(doc.m_selection, std::vector<CFormation*>{only});  // whatever its step

    CFormation* onStep = AddShape(doc, 16, kindRectangle, kRect);
    doc.m_selection = {only};
    view->AutoSelectSingleFormation();
    // Exactly one formation on the current step replaces the selection.
    EXPECT_EQ(doc.m_selection, std::vector<CFormation*>{onStep});

    // A second formation on step 16 leaves no single one to choose.
    AddShape(doc, 16, kindRectangle, kRect);
    doc.m_selection = {only};
    view->AutoSelectSingleFormation();
    EXPECT_EQ(doc.m_selection, std::vector<CFormation*>{only});  // left alone
}

struct RemoveFixture : ViewFixture {
    // Member initialisers run after the harness base, so doc already exists when the three shapes
    // and the member are added.
    CFormation* a = AddShape(doc, 0, kindRectangle, kRect);
    CFormation* b = AddShape(doc, 8, kindRectangle, kRect);
    CFormation* c = AddShape(doc, 16, kindRectangle, kRect);
    CPerson* p = AddMemberWithMarker(doc, 1, {a, b, c});
    // Registered in SetUp, so removals can be checked for the hintAll they broadcast.
    RecordingView other;

    void SetUp() override {
        doc.AddView(&other);
        // The place after the removed one pivots, so a removal can be seen turning it to float;
        // the show then stands at step 8, on b.
        p->GetPlace(16)->m_nMode = modePivot;
        doc.m_nCurrentStep = 8;
    }
};

TEST_F(RemoveFixture, RemovingASelectedFormationTakesItsPlaces) {
    doc.m_selection = {b};
    view->RemoveFormation(b);
    // The member loses its place on b, b counts no people, and the next place falls back from
    // pivot to float.
    EXPECT_EQ(p->GetPlace(8), nullptr);
    EXPECT_EQ(b->m_nPeople, 0);
    EXPECT_EQ(p->GetPlace(16)->m_nMode, modeFloat);
    EXPECT_NE(p->GetPlace(0), nullptr);
    EXPECT_TRUE(doc.m_selection.empty());
    EXPECT_EQ(other.hints, std::vector<int>{hintAll});
}

TEST_F(RemoveFixture, RemovingAnUnselectedFormationOnlyRecomputes) {
    doc.m_selection = {a};
    // b is not selected, so its places and the pivot stay, yet one hintAll is still broadcast.
    view->RemoveFormation(b);
    EXPECT_NE(p->GetPlace(8), nullptr);
    EXPECT_EQ(p->GetPlace(16)->m_nMode, modePivot);
    EXPECT_EQ(doc.m_selection, std::vector<CFormation*>{a});
    EXPECT_EQ(other.hints, std::vector<int>{hintAll});
}

TEST_F(RemoveFixture, TheDocumentRemovesThroughTheView) {
    doc.m_selection = {b};
    // CKoDoc::RemoveFormation goes through the view with the same effects and leaves the show two
    // formations.
    doc.RemoveFormation(b);
    EXPECT_EQ(p->GetPlace(8), nullptr);
    EXPECT_EQ(p->GetPlace(16)->m_nMode, modeFloat);
    EXPECT_TRUE(doc.m_selection.empty());
    EXPECT_EQ(doc.m_formations.size(), 2u);
}

// ---- Hints

TEST_F(RemoveFixture, HintFormationsDeselected) {
    doc.m_selection = {b};
    // The show's own selection: nothing.
    view->OnUpdate(nullptr, hintFormationsDeselected, &doc.m_selection);
    EXPECT_EQ(doc.m_selection, std::vector<CFormation*>{b});
    EXPECT_TRUE(window.invals.empty());
    // Another list: each entry repainted and removed.
    std::vector<CFormation*> list{b};
    // A separate list: each entry is deselected and loses its places, and the list itself is left
    // intact.
    view->OnUpdate(nullptr, hintFormationsDeselected, &list);
    EXPECT_TRUE(doc.m_selection.empty());
    EXPECT_EQ(p->GetPlace(8), nullptr);
    EXPECT_EQ(list, std::vector<CFormation*>{b});
    // None: the selection emptied and the window erased.
    doc.m_selection = {a};
    window.invals.clear();
    view->OnUpdate(nullptr, hintFormationsDeselected, nullptr);
    EXPECT_TRUE(doc.m_selection.empty());
    EXPECT_EQ(window.WholeInvals(true), 1);
}

TEST_F(RemoveFixture, HintPeopleDeselected) {
    CPerson* q = AddMemberWithMarker(doc, 2);
    view->m_peopleSelection = {p, q};
    // Passing the view's own selection as the payload changes nothing and repaints nothing.
    view->OnUpdate(nullptr, hintPeopleDeselected, &view->m_peopleSelection);
    EXPECT_EQ(view->m_peopleSelection.size(), 2u);
    EXPECT_TRUE(window.invals.empty());
    // Another view's list: only a rescale, recompute and repaint per entry.
    std::vector<CPerson*> list{p};
    view->OnUpdate(nullptr, hintPeopleDeselected, &list);
    EXPECT_EQ(view->m_peopleSelection.size(), 2u);
    EXPECT_NE(p->GetPlace(8), nullptr);
    EXPECT_EQ(other.hints, std::vector<int>{hintAll});
    // No payload empties the people selection and erases the whole window once.
    view->OnUpdate(nullptr, hintPeopleDeselected, nullptr);
    EXPECT_TRUE(view->m_peopleSelection.empty());
    EXPECT_EQ(window.WholeInvals(true), 1);
}

TEST_F(RemoveFixture, HintsReadOnlyThePayloadTheyExpect) {
    // Hint 1 repaints what the person covers, as InvalObj does.
    window.invals.clear();
    view->InvalObj(p);
    view->OnUpdate(nullptr, hintFormation, p);
    ASSERT_EQ(window.invals.size(), 2u);
    ASSERT_TRUE(window.invals[1].rect.has_value());
    // The hint repaints exactly the rectangle InvalObj chose for the person.
    EXPECT_EQ(window.invals[1].rect, window.invals[0].rect);
    // A people list where formations are expected is no formation list: the hint acts as it
    // does with nothing, and no person is taken for a formation.
    doc.m_selection = {b};
    std::vector<CPerson*> people{p};
    view->OnUpdate(nullptr, hintFormationsDeselected, &people);
    EXPECT_TRUE(doc.m_selection.empty());
    EXPECT_NE(p->GetPlace(8), nullptr);
    view->m_peopleSelection = {p};
    std::vector<CFormation*> formations{b};
    // A formation list for the people hint likewise acts as no payload, emptying the people
    // selection.
    view->OnUpdate(nullptr, hintPeopleDeselected, &formations);
    EXPECT_TRUE(view->m_peopleSelection.empty());
    // A rectangle where a formation is expected repaints nothing.
    window.invals.clear();
    view->OnUpdate(nullptr, hintFormation, CRect(0, 0, 10, 10));
    EXPECT_TRUE(window.invals.empty());
}

TEST_F(ViewFixture, OtherHints) {
    RecordingView other;
    doc.AddView(&other);
    view->OnUpdate(nullptr, hintAll, nullptr);
    // hintAll invalidates the whole window once without erase.
    EXPECT_EQ(window.WholeInvals(false), 1);
    view->OnUpdate(nullptr, hintRepaint, nullptr);
    // hintRepaint also passes a hintAll on to the other view.
    EXPECT_EQ(other.hints, std::vector<int>{hintAll});
    view->OnUpdate(nullptr, 6, nullptr);
    // Hints 6 and 9 add no invalidation, as the total of 3 shows.
    view->OnUpdate(nullptr, 9, nullptr);
    EXPECT_EQ(window.invals.size(), 3u);  // hint all, and the repaint's own and its hint all

    doc.m_bAnimating = 1;
    doc.m_bSongPlaying = 1;
    // Stop Animation kills the animation timer, clears both playback flags and stops the host's
    // sync once.
    view->OnUpdate(nullptr, hintStopAnimation, nullptr);
    EXPECT_EQ(window.killedTimers, std::vector<int>{kAnimationTimer});
    EXPECT_EQ(doc.m_bAnimating, 0);
    EXPECT_EQ(doc.m_bSongPlaying, 0);
    EXPECT_EQ(host.syncStops, 1);
}

TEST_F(ViewFixture, InvalObjWidensBySelectionAndMargin) {
    CFormation* f = AddShape(doc, 0, kindRectangle, CRect(1000, 1000, 2000, 1500));
    view->InvalObj(f);
    ASSERT_EQ(window.invals.size(), 1u);
    // The formation's 1000-2000 by 1000-1500 grows by 100 on every side, repainted without erase.
    EXPECT_EQ(*window.invals[0].rect, CRect(900, 900, 2100, 1600));
    EXPECT_FALSE(window.invals[0].erase);
    // The active view makes room for the handles of a selected formation.
    view->m_bActive = true;
    doc.m_selection = {f};
    window.invals.clear();
    view->InvalObj(f);
    // The handles widen it to 104 or 105 units per side instead of 100.
    EXPECT_EQ(*window.invals[0].rect, CRect(896, 895, 2105, 1604));
    // With the rotate tool, the pivot and its marker too.
    g_currentTool = toolRotate;
    f->m_ptPivot = CPoint(1500, 1250);
    f->m_ptPivotMarker = CPoint(3000, 1250);
    window.invals.clear();
    view->InvalObj(f);
    ASSERT_EQ(window.invals.size(), 3u);
    // The pivot (1500, 1250) plus or minus 72 gives 1428-1572 by 1178-1322; the marker at 3000
    // gets the same box.
    EXPECT_EQ(*window.invals[1].rect, CRect(1428, 1178, 1572, 1322));
    EXPECT_EQ(*window.invals[2].rect, CRect(2928, 1178, 3072, 1322));
    g_currentTool = toolFormationSelect;
}

TEST_F(ViewFixture, FormationPropertiesRepaintTheWholeWindow) {
    // A dialog whose OK keeps every value.
    struct KeepValues : IModelDialogs {
        bool RunFormationProps(FormationPropsValues&) override { return true; }
    } dialog;
    // The dialog is installed globally and cleared right after, so it does not outlive this stack
    // frame.
    SetModelDialogs(&dialog);
    CFormation* f = AddShape(doc, 0, kindRectangle, CRect(1000, 1000, 2000, 1500));
    window.invals.clear();
    f->OnEditProperties(view.get());
    SetModelDialogs(nullptr);
    // An accepted properties dialog ends in one erasing whole-window invalidation rather than the
    // formation's rectangle.
    EXPECT_EQ(window.WholeInvals(true), 1);
}

// ---- Status bar

TEST_F(ViewFixture, WaitCursorIsBalancedAfterProgressTexts) {
    testing::RecordingStatus status;
    // Each progress text raises the wait-cursor depth by one, and each empty text lowers it.
    for (int i = 0; i < 3; ++i) view->SetStatusText("Aligning...");
    EXPECT_EQ(wait.depth, 3);
    for (int i = 0; i < 3; ++i) view->SetStatusText("");
    EXPECT_EQ(wait.depth, 0);
    // An extra empty text does not take the depth below zero.
    view->SetStatusText("");
    EXPECT_EQ(wait.depth, 0);
    EXPECT_EQ(status.Pane(0), "Step: 0");
    // Seven calls with two pumps each make 14.
    EXPECT_EQ(host.pumps, 14);  // before and after each text
}

TEST_F(ViewFixture, StatusTextWithoutAStatusBar) {
    testing::RecordingStatus status;
    host.statusBar = false;
    doc.m_bAnimating = 1;
    // Without a status bar this call stops the animation and erases the window, but writes no
    // text, leaves the wait cursor alone and pumps no messages.
    view->SetStatusText("Sorting...", true);
    EXPECT_EQ(doc.m_bAnimating, 0);
    EXPECT_EQ(window.WholeInvals(true), 1);
    EXPECT_TRUE(status.texts.empty());
    EXPECT_EQ(wait.depth, 0);
    EXPECT_EQ(host.pumps, 0);
}

TEST_F(ViewFixture, StepStatusOnlyFromTheActiveView) {
    testing::RecordingStatus status;
    doc.m_nCurrentStep = 12;
    view->UpdateStepStatus();
    // An inactive view writes no step text.
    EXPECT_TRUE(status.texts.empty());
    view->m_bActive = true;
    view->UpdateStepStatus();
    EXPECT_EQ(status.Pane(0), "Step: 12");
}

// ---- Window events and the Time Line

TEST_F(ViewFixture, ActivationRedrawsSelectionsAndDeactivationStopsPlayback) {
    CFormation* f = AddShape(doc, 0, kindRectangle, kRect);
    doc.m_selection = {f};
    // Activation repaints the one selected formation.
    view->OnActivateView(true);
    EXPECT_TRUE(view->m_bActive);
    EXPECT_EQ(window.invals.size(), 1u);
    doc.m_bAnimating = 1;
    doc.m_bSongPlaying = 1;
    // Deactivation stops playback and the host's sync as hintStopAnimation does.
    view->OnActivateView(false);
    EXPECT_FALSE(view->m_bActive);
    EXPECT_EQ(doc.m_bAnimating, 0);
    EXPECT_EQ(doc.m_bSongPlaying, 0);
    EXPECT_EQ(host.syncStops, 1);
}

TEST_F(ViewFixture, FocusBindsTheShownTimeLine) {
    CKoDoc other;
    CKoView second(&other, &window);
    host.shown = true;
    // Focus binds the shown strip to the focused view and its show and raises the strip once.
    second.OnSetFocus();
    EXPECT_EQ(host.timeLine.m_pView, &second);
    EXPECT_EQ(host.timeLine.m_pDocument, &other);
    EXPECT_EQ(host.raised, 1);
    // RefreshTimeLine binds the strip back to the fixture's view and doc.
    view->RefreshTimeLine();
    EXPECT_EQ(host.timeLine.m_pView, view.get());
    EXPECT_EQ(host.timeLine.m_pDocument, &doc);
}

TEST_F(ViewFixture, ClosingOneOfTwoViewsKeepsTheTimeLineSafe) {
    view->OnInitialUpdate();
    // Both views share doc and the fake window.
    auto second = std::make_unique<CKoView>(&doc, &window);
    second->OnInitialUpdate();
    ASSERT_TRUE(host.shown);
    // A new view binds the strip to itself before it has a show.
    EXPECT_EQ(host.timeLine.m_pView, second.get());
    EXPECT_EQ(host.timeLine.m_pDocument, nullptr);
    view->OnSetFocus();
    ASSERT_EQ(host.timeLine.m_pView, view.get());
    // OnDestroy runs before the object is freed, as a real window close would.
    view->OnDestroy();
    view.reset();
    EXPECT_TRUE(host.shown);
    // The strip stays shown and undestroyed while another view is open.
    EXPECT_EQ(host.destroyed, 0);
    // The strip no longer points at the closed view; a click on it does nothing.
    EXPECT_EQ(host.timeLine.m_pView, nullptr);
    EXPECT_EQ(host.timeLine.m_pDocument, nullptr);
    host.timeLine.OnLButtonDown(0, CPoint(200, 10));
    EXPECT_FALSE(host.timeLine.m_bTracking);
    second->OnSetFocus();
    EXPECT_EQ(host.timeLine.m_pView, second.get());
    second->OnDestroy();
    // Closing the last view hides and destroys the strip.
    EXPECT_FALSE(host.shown);
    EXPECT_EQ(host.destroyed, 1);
}

TEST_F(ViewFixture, LastViewOfOneOfTwoShowsKeepsTheTimeLine) {
    host.shown = true;
    // With two shows open, closing this show's last view keeps the strip.
    host.documents = 2;
    view->OnDestroy();
    EXPECT_TRUE(host.shown);
}

TEST_F(ViewFixture, TimeLineCommandHidesAndShows) {
    // The command toggles: the first run shows and binds the strip, the second destroys it.
    view->RunCommand(ID_VIEW_TIME_LINE);
    EXPECT_TRUE(view->IsTimeLineChecked());
    EXPECT_EQ(host.timeLine.m_pView, view.get());
    view->RunCommand(ID_VIEW_TIME_LINE);
    EXPECT_FALSE(view->IsTimeLineChecked());
    EXPECT_EQ(host.destroyed, 1);
}

TEST_F(ViewFixture, EscapeShowIdsAndReadout) {
    g_currentTool = toolRectangle;
    view->RunCommand(ID_CANCEL_EDIT);
    // Escape releases mouse capture, cancels the tool on the host and returns to formation select.
    EXPECT_EQ(window.captureReleases, 1);
    EXPECT_EQ(host.toolCancels, 1);
    EXPECT_EQ(g_currentTool, toolFormationSelect);
    view->RunCommand(ID_VIEW_SHOW_IDS);
    EXPECT_TRUE(view->IsShowIdsChecked());
    // Show IDs is a view setting and does not mark the show modified.
    EXPECT_FALSE(doc.IsModified());
    view->RunCommand(ID_VIEW_SHOW_IDS);
    EXPECT_FALSE(view->IsShowIdsChecked());
    view->RunCommand(ID_VIEW_POSITION_READOUT);
    // The readout starts on, so one command turns it off.
    EXPECT_FALSE(test::ViewProbe::ShowPositionReadout(*view));
}

// ---- The view's own command map, reached through a route as the window's menus reach it

TEST_F(ViewFixture, ViewCommandsRunAndUpdateThroughTheRoute) {
    // A route over the view alone, as the window's menus use.
    const CommandRoute route({view.get()});
    // Zoom in to the minimum: the command greys out there and a further one is dropped.
    while (route.Update(ID_VIEW_ZOOM_IN).m_bEnabled) ASSERT_TRUE(route.Execute(ID_VIEW_ZOOM_IN));
    EXPECT_EQ(test::ViewProbe::ZoomWidth(*view), kZoomMin);
    EXPECT_FALSE(route.Execute(ID_VIEW_ZOOM_IN));
    EXPECT_TRUE(route.Update(ID_VIEW_ZOOM_OUT).m_bEnabled);
    EXPECT_TRUE(route.Execute(ID_VIEW_ZOOM_NORMAL));
    EXPECT_EQ(test::ViewProbe::ZoomWidth(*view), kZoomNormal);

    struct Toggle {
        int id;
        bool (*on)(const CKoView&);
    } toggles[] = {
        {ID_VIEW_3D, [](const CKoView& v) { return v.m_b3DMode; }},
        {ID_VIEW_SHOW_IDS, [](const CKoView& v) { return v.IsShowIdsChecked(); }},
        {ID_VIEW_POSITION_READOUT,
         [](const CKoView& v) { return test::ViewProbe::ShowPositionReadout(v); }},
        {ID_VIEW_TIME_LINE, [](const CKoView& v) { return v.IsTimeLineChecked(); }},
    };
    for (const Toggle& t : toggles) {
        const bool before = t.on(*view);
        // The check state read through the route must follow the view's own state, both before and
        // after the command runs.
        EXPECT_EQ(route.Update(t.id).m_nCheck, before ? 1 : 0) << t.id;
        ASSERT_TRUE(route.Execute(t.id)) << t.id;
        EXPECT_NE(t.on(*view), before) << t.id;
        EXPECT_EQ(route.Update(t.id).m_nCheck, before ? 0 : 1) << t.id;
    }

    g_currentTool = toolRectangle;
    EXPECT_TRUE(route.Execute(ID_CANCEL_EDIT));
    EXPECT_EQ(g_currentTool, toolFormationSelect);
    // What the view does not answer goes on along the route.
    EXPECT_FALSE(view->HasCommandHandler(ID_FILE_SAVE));
}

TEST_F(ViewFixture, PrintCommandsOfferEveryPageAndStopPlayback) {
    testing::RecordingPrinter printer;
    // Formations on steps 0, 16 and 40: three pictures, 40 pages by steps, one for the current
    // step.
    for (int step : {0, 16, 40}) AddShape(doc, step, kindRectangle, kRect);
    doc.RecalcLastStep();
    doc.SetTitle("Halftime");
    struct Case {
        int mode;
        int pages;
    } cases[] = {{printPictures, 3}, {printSteps, 40}, {printCurrentStep, 1}};
    const CommandRoute route({view.get()});
    for (const Case& c : cases) {
        doc.m_nPrintMode = c.mode;
        doc.m_bAnimating = 1;
        ASSERT_TRUE(route.Execute(ID_FILE_PRINT)) << c.mode;
        EXPECT_EQ(doc.m_bAnimating, 0) << c.mode;
        ASSERT_FALSE(printer.jobs.empty());
        const auto& job = printer.jobs.back();
        EXPECT_EQ(job.title, "Halftime");
        EXPECT_EQ(job.pages, c.pages) << c.mode;
        ASSERT_EQ(job.ops.size(), static_cast<size_t>(c.pages)) << c.mode;
        for (size_t ops : job.ops) EXPECT_GT(ops, 0u) << c.mode;  // no blank page
    }
    // By pictures the show stays at the last page's step.
    doc.m_nPrintMode = printPictures;
    ASSERT_TRUE(route.Execute(ID_FILE_PRINT_PREVIEW));
    EXPECT_TRUE(printer.jobs.back().preview);
    EXPECT_EQ(doc.m_nCurrentStep, 40);
    // A show with no formation still prints one page.
    CKoDoc empty;
    CKoView emptyView(&empty, &window);
    ASSERT_TRUE(CommandRoute({&emptyView}).Execute(ID_FILE_PRINT));
    // Even a show with no formation prints one page.
    EXPECT_EQ(printer.jobs.back().pages, 1);
}

// Printing by steps or pictures leaves the show at the last page's step: once the job or the
// preview ends, the step text, the Time Line and the other views of the show say so, and Next
// Step goes on from there.
struct PrintStepFixture : ::testing::Test, test::BasicViewHarness<test::kServicePorts> {};

TEST_F(PrintStepFixture, EveryDisplayShowsTheStepPrintingLeft) {
    // Notes how far the Time Line and the other view had been told when the pages were done.
    struct Printer : testing::RecordingPrinter {
        // Called from both print paths once the base has recorded the pages, to snapshot how much
        // had been told so far.
        std::function<void()> done;
        bool Print(IPrintable& p, const std::string& t) override {
            const bool printed = RecordingPrinter::Print(p, t);
            done();
            return printed;
        }
        void PrintPreview(IPrintable& p, const std::string& t) override {
            RecordingPrinter::PrintPreview(p, t);
            done();
        }
    } printer;
    for (int step : {0, 16, 40}) AddShape(doc, step, kindRectangle, kRect);
    doc.RecalcLastStep();
    RecordingView list;
    doc.AddView(&list);
    view->m_bActive = true;
    host.shown = true;  // the Time Line bar
    size_t timeLineTold = 0;
    size_t listTold = 0;
    // The snapshot marks the pages being done; the checks below require the Time Line and the
    // other view to be told again after it.
    printer.done = [&] {
        timeLineTold = host.timeLineWindow.invals.size();
        listTold = list.hints.size();
    };
    struct Case {
        const char* name;
        int id;
        int mode;
        bool accept;  // the print dialog's answer
        int step;     // where the show stands afterwards
    } cases[] = {
        {"print by steps", ID_FILE_PRINT, printSteps, true, 39},
        {"preview by steps", ID_FILE_PRINT_PREVIEW, printSteps, true, 39},
        {"print by pictures", ID_FILE_PRINT, printPictures, true, 40},
        {"preview by pictures", ID_FILE_PRINT_PREVIEW, printPictures, true, 40},
        {"print cancelled", ID_FILE_PRINT, printSteps, false, 26},
        {"current step", ID_FILE_PRINT_PREVIEW, printCurrentStep, true, 26},
    };
    const CommandRoute route({view.get()});
    // Each case starts at step 26 with the last step 40; by steps ends at 39, by pictures at 40,
    // and a cancelled print or the current step stays at 26.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.m_nPrintMode = c.mode;
        printer.accept = c.accept;
        doc.m_nLastStep = 40;  // as Next Step may have raised it
        doc.SetCurrentStep(26);
        view->UpdateStepStatus();
        ASSERT_TRUE(route.Execute(c.id));
        EXPECT_EQ(doc.m_nCurrentStep, c.step);
        EXPECT_EQ(status.Pane(0), StepStatusText(c.step));
        // Only when the step moved must both displays have been told after the pages were done.
        if (c.step != 26) {
            EXPECT_GT(host.timeLineWindow.invals.size(), timeLineTold);
            ASSERT_GT(list.hints.size(), listTold);
            EXPECT_EQ(list.hints.back(), hintAll);
        }
        // Next Step goes on from wherever printing left the show.
        ASSERT_TRUE(route.Execute(ID_ANIMATE_NEXT_STEP));
        EXPECT_EQ(doc.m_nCurrentStep, c.step + 1);
    }
    doc.RemoveView(&list);
}

// Saving takes the show's end back to its last formation, and a current step past it with it:
// the step text, the Time Line and the other views follow. Writing the undo snapshot to its
// file leaves the show where it is.
TEST_F(PrintStepFixture, SavingPastTheShowsEndLeavesEveryDisplayAtTheStepItTakes) {
    AddShape(doc, 20, kindRectangle, kRect);
    doc.RecalcLastStep();
    RecordingView list;
    doc.AddView(&list);
    view->m_bActive = true;
    host.shown = true;  // the Time Line bar
    view->RefreshTimeLine();
    doc.SetCurrentStep(20);
    // Ten Next Steps from 20 push the last step to 30.
    for (int i = 0; i < 10; ++i) doc.NextStep();  // as Next Step takes the show past its end
    ASSERT_EQ(doc.m_nLastStep, 30);
    doc.m_bUndoEnabled = 1;
    // The undo snapshot goes to a file, not memory.
    doc.m_bUndoToMemory = 0;
    const size_t told = list.hints.size();
    // Writing the undo snapshot neither moves the step nor tells the other view.
    doc.SaveUndo();
    EXPECT_EQ(doc.m_nCurrentStep, 30);
    EXPECT_EQ(status.Pane(0), "Step: 30");
    EXPECT_EQ(list.hints.size(), told);

    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("ko-save-step-" + std::to_string(::getpid()) + ".sho");
    ASSERT_TRUE(doc.OnSaveDocument(path.string()));
    std::filesystem::remove(path);
    // Saving cuts the end back to the last formation at 20 and pulls the current step from 30 down
    // with it.
    EXPECT_EQ(doc.m_nCurrentStep, 20);
    EXPECT_EQ(doc.m_nLastStep, 20);
    EXPECT_EQ(status.Pane(0), "Step: 20");
    ASSERT_FALSE(host.timeLineWindow.showing.empty());
    EXPECT_EQ(host.timeLineWindow.showing.back().currentStep, 20);
    EXPECT_EQ(host.timeLineWindow.showing.back().lastStep, 20);
    ASSERT_GT(list.hints.size(), told);
    EXPECT_EQ(list.hints.back(), hintAll);

    // A show none of whose views is the active one, saved as Ko asks about each show on its way
    // out, leaves the step text to the active view's show; its views still follow.
    for (int i = 0; i < 5; ++i) doc.NextStep();
    view->m_bActive = false;
    // Pane 0 holds another show's text, which this save must not overwrite.
    status.SetPaneText(0, "Step: 3");  // the active view's show
    const size_t toldBefore = list.hints.size();
    ASSERT_TRUE(doc.OnSaveDocument(path.string()));
    std::filesystem::remove(path);
    EXPECT_EQ(doc.m_nCurrentStep, 20);
    EXPECT_EQ(status.Pane(0), "Step: 3");
    EXPECT_GT(list.hints.size(), toldBefore);
    EXPECT_EQ(host.timeLineWindow.showing.back().currentStep, 20);
    doc.RemoveView(&list);
}

// ---- The command pattern

TEST_F(ViewFixture, CommandRefusesWithTheCommandsCaption) {
    testing::ScriptedMessages messages;
    doc.m_bAnimating = 1;
    {
        // kAutoSelect with no formation in the show: the constructor stops the animation and the
        // selection stays empty.
        CViewCommand cmd(*view, "Formation Properties", CViewCommand::kAutoSelect);
        EXPECT_EQ(doc.m_bAnimating, 0);
        ASSERT_TRUE(cmd.SelectedFormations().empty());
        // The refusal text is shown under the command's name, OK only, no icon, and the show is
        // not modified.
        cmd.Refuse(kRefuseFormations);
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "To use this command, first select one or more formations.");
    EXPECT_EQ(messages.shown[0].caption, "Formation Properties");
    EXPECT_EQ(messages.shown[0].icon, kIconNone);
    EXPECT_EQ(messages.shown[0].buttons, kButtonsOk);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_STREQ(RefusalText(kRefuseFormationsWithPeople),
                 "To use this command, first select one or more formations with people on them.");
}

TEST_F(ViewFixture, CommandAutoSelectsThenChanges) {
    testing::RecordingStatus status;
    testing::ScriptedMessages messages;
    // The scripted box answers Yes to the next question.
    messages.Answer(IDYES);
    CFormation* f = AddShape(doc, 0, kindRectangle, kRect);
    RecordingView other;
    doc.AddView(&other);
    {
        CViewCommand cmd(*view, "Align", CViewCommand::kAutoSelect);
        // With one formation in the show, kAutoSelect selects it.
        EXPECT_EQ(cmd.SelectedFormations(), std::vector<CFormation*>{f});
        EXPECT_TRUE(cmd.AskYesNo("Continue?"));
        // BeginChange with a text takes an undo snapshot, raises the wait cursor and writes the
        // text.
        cmd.BeginChange("Aligning...");
        EXPECT_EQ(wait.depth, 1);
        EXPECT_EQ(status.Pane(0), "Aligning...");
        EXPECT_TRUE(doc.HasUndoSnapshot());
        cmd.Finish();
    }
    // After Finish and the end of the scope, the wait cursor is down, the step text is back, the
    // show is modified and hintAll reached the other view.
    EXPECT_EQ(wait.depth, 0);
    EXPECT_EQ(status.Pane(0), "Step: 0");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(other.hints.back(), hintAll);
    EXPECT_EQ(messages.shown.at(0).caption, "Align");
}

TEST_F(ViewFixture, CommandThatKeepsPlaybackLeavesTheAnimationAndTheTimeLine) {
    host.shown = true;
    // Without kKeepPlayback the constructor stops the animation and repaints the Time Line; with
    // it, neither happens.
    for (const int options : {CViewCommand::kNone, CViewCommand::kKeepPlayback}) {
        SCOPED_TRACE(options);
        const bool keeps = options == CViewCommand::kKeepPlayback;
        doc.m_bAnimating = 1;
        host.timeLineWindow.invals.clear();
        CViewCommand cmd(*view, "Nudge", options);
        EXPECT_EQ(doc.m_bAnimating, keeps ? 1 : 0);
        EXPECT_EQ(host.timeLineWindow.invals.empty(), keeps);
    }
}

TEST_F(ViewFixture, CommandFinishesDifferInWhatTheyRedoAndTell) {
    // Which finish, whether a member without a place is parked (positions re-worked), and
    // whether the other view is told the command's hint.
    enum Variant { kFinish, kRedraw, kRedrawOthers, kModifiedOnly };
    struct Case {
        const char* name;
        Variant variant;
        bool parks;
        bool tellsOther;
    };
    const Case cases[] = {
        {"Finish", kFinish, true, true},
        {"FinishRedraw", kRedraw, false, true},
        {"FinishRedraw but one view", kRedrawOthers, false, false},
        {"FinishModifiedOnly", kModifiedOnly, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKoDoc show;
        CKoView fieldView(&show, &window);
        RecordingView other;
        show.AddView(&other);
        CPerson* loose = AddMemberWithMarker(show, 1);
        // The member has no place on any formation, so a finish that reworks positions moves it
        // from (5, 5).
        loose->m_ptPos = CPoint(5, 5);
        {
            CViewCommand cmd(fieldView, c.name);
            cmd.BeginChange();
            // Cleared after BeginChange, so only what the finish sends is counted.
            other.hints.clear();
            switch (c.variant) {
            case kFinish: cmd.Finish(hintRepaint); break;
            case kRedraw: cmd.FinishRedraw(hintRepaint); break;
            // Naming the other view here leaves it out of the command's hint.
            case kRedrawOthers: cmd.FinishRedraw(hintRepaint, &other); break;
            case kModifiedOnly: cmd.FinishModifiedOnly(); break;
            }
        }
        EXPECT_TRUE(show.IsModified());
        EXPECT_EQ(loose->m_ptPos != CPoint(5, 5), c.parks);
        EXPECT_EQ(std::count(other.hints.begin(), other.hints.end(), hintRepaint),
                  c.tellsOther ? 1 : 0);
        show.RemoveView(&other);
    }
}

TEST_F(ViewFixture, CommandWithoutProgressTextLeavesTheStatusBar) {
    testing::RecordingStatus status;
    {
        CViewCommand cmd(*view, "Center Pivot", CViewCommand::kKeepPlayback);
        // BeginChange without a text still takes the undo snapshot, but writes no status text and
        // pumps nothing.
        cmd.BeginChange();
        EXPECT_TRUE(doc.HasUndoSnapshot());
        cmd.FinishModifiedOnly();
    }
    EXPECT_TRUE(status.texts.empty());
    EXPECT_EQ(host.pumps, 0);
    {
        // Phases of their own texts: each ends with the step text, and the finish adds none.
        CViewCommand cmd(*view, "Delete");
        cmd.BeginChange();
        cmd.ShowProgress("Deleting formations...");
        EXPECT_EQ(wait.depth, 1);
        // EndProgress puts the step text back, so the status bar sees two texts: the progress,
        // then the step.
        cmd.EndProgress();
        cmd.FinishModifiedOnly();
    }
    ASSERT_EQ(status.texts.size(), 2u);
    EXPECT_EQ(status.Pane(0), "Step: 0");
    EXPECT_EQ(wait.depth, 0);
}

TEST_F(ViewFixture, CommandLeftHalfWayEndsTheWaitCursor) {
    {
        CViewCommand cmd(*view, "Sort");
        // A command that began with a text but is destroyed without any finish must still take the
        // wait cursor back to zero.
        cmd.BeginChange("Sorting...", false);
    }
    EXPECT_EQ(wait.depth, 0);
}

}  // namespace
}  // namespace ko
