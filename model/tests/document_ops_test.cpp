// Document operations: parking, animation, moving the current step, step queries, songs and
// comments as the show finds them, View Options and help.
#include <gtest/gtest.h>

#include <climits>

#include "model/doc_dialogs.h"
#include "model/document.h"
#include "model/testing/small_shows.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

using test::AddMember;
using test::AddRect;
using test::FakeFieldView;

// A show with a view attached, and recorded status-bar texts.
class DocOpsTest : public ::testing::Test {
protected:
    // The view gets its document pointer before it is attached, so every notice the document sends
    // it can reach the show from the fixture's first line on.
    DocOpsTest() {
        view.doc = &doc;
        doc.AddView(&view);
    }
    // The document is told to drop the view before either member is destroyed; the view, declared
    // after the document, is destroyed first, so the document would otherwise keep a pointer to
    // it.
    ~DocOpsTest() override { doc.RemoveView(&view); }

    CKoDoc doc;
    FakeFieldView view;
    // Records every status-bar text; the step tests read pane 0 after each move.
    testing::RecordingStatus status;
};

// ---------------------------------------------------------------------------------------------
// Parking

TEST_F(DocOpsTest, FortyUnplacedPeopleParkInAColumnIn2DAndARowIn3D) {
    // Forty members in no formation, so every one of them has no position and ParkPeople must
    // place them all.
    for (int i = 1; i <= 40; ++i) AddMember(doc, i);
    struct Case {
        const char* what;
        bool threeD;
        bool withView;
        // Maps a member's index to its expected spot. In 2-D the column starts at (72, 216) and
        // steps down by 144, thirty to a column, so index 29 lands at y = 216 + 144 * 29 = 4392
        // and index 30 begins a second column at x = 216. In 3-D one row runs along y = 144 from x
        // = 216.
        CPoint (*spot)(int i);
    } cases[] = {
        {"2-D", false, true,
         [](int i) { return i < 30 ? CPoint(72, 216 + 144 * i) : CPoint(216, 216 + 144 * (i - 30)); }},
        {"no view", false, false,
         [](int i) { return i < 30 ? CPoint(72, 216 + 144 * i) : CPoint(216, 216 + 144 * (i - 30)); }},
        {"3-D", true, true, [](int i) { return CPoint(216 + 144 * i, 144); }},
    };
    // Each case parks all forty again, so a case's spots never depend on the case before it. With
    // the default shape size the marker square reaches 24 each way from the spot.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view.threeD = c.threeD;
        // Parking with no view gives the same column as the 2-D view.
        doc.ParkPeople(c.withView ? &view : nullptr);
        for (int i = 0; i < 40; ++i) {
            const CPerson& p = *doc.m_people[i];
            const CPoint spot = c.spot(i);
            EXPECT_EQ(p.m_ptPos, spot) << i;
            EXPECT_EQ(p.m_rcPosition, CRect(spot.x - 24, spot.y - 24, spot.x + 24, spot.y + 24));
        }
    }
    // The column's last spot and the next column's first.
    view.threeD = false;
    // After the 3-D case everyone is parked back into the column, which checks both edges of the
    // wrap between the two columns.
    doc.ParkPeople(&view);
    EXPECT_EQ(doc.m_people[29]->m_ptPos, CPoint(72, 4392));
    EXPECT_EQ(doc.m_people[30]->m_ptPos, CPoint(216, 216));
}

// The 3-D row wraps once x passes 7200. Index 49 sits at 216 + 144 * 49 = 7272, the last spot of
// the row. Index 50 starts a new row at y = 0, back at x = 216.
TEST_F(DocOpsTest, The3DRowWrapsBehindItself) {
    for (int i = 1; i <= 52; ++i) AddMember(doc, i);
    view.threeD = true;
    // A shape size of 10 makes the marker square 20 across, as the rectangle checked below shows:
    // 216 ± 10 and 0 ± 10.
    doc.m_nShapeSize = 10;
    doc.ParkPeople(&view);
    EXPECT_EQ(doc.m_people[49]->m_ptPos, CPoint(7272, 144));  // past 7200: the last of the row
    EXPECT_EQ(doc.m_people[50]->m_ptPos, CPoint(216, 0));
    EXPECT_EQ(doc.m_people[51]->m_ptPos, CPoint(360, 0));
    EXPECT_EQ(doc.m_people[50]->m_rcPosition, CRect(206, -10, 226, 10));
}

// The placed member takes its position from its formation, not from a parking spot. The unplaced
// one therefore gets the first spot, (72, 216), and not the second.
TEST_F(DocOpsTest, OnlyPeopleWithoutAPositionArePutOnASpot) {
    CFormation* f = AddRect(doc, 0);
    CPerson* placed = AddMember(doc, 1, {f});
    CPerson* unplaced = AddMember(doc, 2);
    placed->m_places[0]->m_ptPos = CPoint(800, 400);
    doc.ParkPeople(nullptr);
    CPoint pos;
    placed->GetPosition(pos, 0, nullptr, 0, FALSE);
    EXPECT_NE(pos.x, kNoPosition);
    EXPECT_NE(placed->m_ptPos, CPoint(72, 216));
    EXPECT_EQ(unplaced->m_ptPos, CPoint(72, 216));  // the first spot: the placed one took none
}

// Every place's cached point goes back to kNoPoint, so the next query must work the position out
// again.
TEST_F(DocOpsTest, InvalidatingForgetsEveryCachedPosition) {
    CFormation* f = AddRect(doc, 0);
    CPerson* p = AddMember(doc, 1, {f});
    p->m_places[0]->m_ptPos = CPoint(5, 5);
    doc.InvalidateAllPositions();
    EXPECT_EQ(p->m_places[0]->m_ptPos, kNoPoint);
}

// The formation at step 8 is added before the one at step 0, yet the one at step 0 is rescaled
// first, so the walk follows the document's list order, not the order the formations were added
// in.
TEST_F(DocOpsTest, EveryFormationIsRescaledInListOrder) {
    CFormation* b = AddRect(doc, 8);
    CFormation* a = AddRect(doc, 0);
    doc.ForEachFormation(&view);
    EXPECT_EQ(view.rescaled, (std::vector<CFormation*>{a, b}));
    doc.ForEachFormation(nullptr);  // no view: nothing to ask
    EXPECT_EQ(view.rescaled.size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Animation and steps

TEST_F(DocOpsTest, StartingAnimatesTheActiveFieldViewAndStoppingAnimatesThemAll) {
    // A second view is marked active. Starting animation reaches only that view, and stopping
    // reaches both.
    FakeFieldView active;
    active.doc = &doc;
    active.active = true;
    doc.AddView(&active);
    // The save-steps flag stays 0 when animation starts and when it stops, until Show Paths is on.
    // Then stopping sets the flag to 1, because the paths need the position at every step.
    doc.m_bSaveStepsToMemory = 0;
    doc.SetAnimate(TRUE);
    EXPECT_EQ(doc.m_bAnimating, 1);
    EXPECT_EQ(active.animateCalls, std::vector<bool>{true});
    EXPECT_TRUE(view.animateCalls.empty());
    EXPECT_EQ(doc.m_bSaveStepsToMemory, 0);
    doc.SetAnimate(FALSE);
    EXPECT_EQ(doc.m_bAnimating, 0);
    EXPECT_EQ(active.animateCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(view.animateCalls, std::vector<bool>{false});
    // Show Paths needs the positions of every step.
    doc.m_bShowPaths = 1;
    doc.SetAnimate(FALSE);
    EXPECT_EQ(doc.m_bSaveStepsToMemory, 1);
    doc.RemoveView(&active);
}

// Worked cases. Previous at 0 stays at 0. Next past step 24 raises the last step to 25. Going to
// -3 clamps to 0. Only Next sends hintRepaint and keeps the animation running; every other move
// sends hintAll and stops it.
TEST_F(DocOpsTest, MovingTheStepParksRedrawsAndShowsTheStep) {
    AddRect(doc, 0);
    AddRect(doc, 24);
    CPerson* loose = AddMember(doc, 1);
    doc.m_bAnimating = 1;
    struct Case {
        const char* what;
        int from;
        void (*move)(CKoDoc&);
        int step, lastStep, hint;
        bool stopsAnimation;
    } cases[] = {
        {"previous", 5, [](CKoDoc& d) { d.PreviousStep(); }, 4, 24, hintAll, true},
        {"previous at 0", 0, [](CKoDoc& d) { d.PreviousStep(); }, 0, 24, hintAll, true},
        {"next", 5, [](CKoDoc& d) { d.NextStep(); }, 6, 24, hintRepaint, false},
        {"next past the end", 24, [](CKoDoc& d) { d.NextStep(); }, 25, 25, hintRepaint, false},
        {"end", 5, [](CKoDoc& d) { d.GoToEnd(); }, 24, 24, hintAll, true},
        {"go to", 5, [](CKoDoc& d) { d.ApplyGoToStep(13); }, 13, 24, hintAll, true},
        {"go to before 0", 5, [](CKoDoc& d) { d.ApplyGoToStep(-3); }, 0, 24, hintAll, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_nCurrentStep = c.from;
        doc.m_nLastStep = 24;
        doc.m_bAnimating = 1;
        view.hints.clear();
        // The loose member is unplaced again before each move, so the parked check at the end of
        // the loop proves that every move parks people.
        loose->m_ptPos = kNoPoint;
        c.move(doc);
        EXPECT_EQ(doc.m_nCurrentStep, c.step);
        EXPECT_EQ(doc.m_nLastStep, c.lastStep);
        EXPECT_EQ(view.hints, std::vector<int>{c.hint});
        EXPECT_EQ(status.Pane(0), "Step: " + std::to_string(c.step));
        EXPECT_EQ(doc.m_bAnimating, c.stopsAnimation ? 0 : 1);
        EXPECT_EQ(loose->m_ptPos, CPoint(72, 216));  // parked
    }
}

// The scripted dialog records the step it was shown, writes its answer back into the step, and
// returns whether OK was pressed.
TEST_F(DocOpsTest, GoToStepAsksTheDialogAndAppliesOnlyOnOk) {
    struct ScriptedDialogs : IModelDialogs {
        bool RunGoToStep(int& step) override {
            shown = step;
            step = answer;
            return ok;
        }
        int shown = -1, answer = 0;
        bool ok = false;
    } dialogs;
    SetModelDialogs(&dialogs);
    CFormation* f = AddRect(doc, 0);
    CPerson* p = AddMember(doc, 1, {f});
    doc.m_nCurrentStep = 7;
    dialogs.answer = 30;
    doc.DoGoToStep();  // cancelled
    EXPECT_EQ(dialogs.shown, 7);
    EXPECT_EQ(doc.m_nCurrentStep, 7);
    EXPECT_TRUE(view.hints.empty());

    p->m_places[0]->m_ptPos = CPoint(5, 5);
    dialogs.ok = true;
    doc.DoGoToStep();
    EXPECT_EQ(doc.m_nCurrentStep, 30);
    EXPECT_EQ(p->m_places[0]->m_ptPos.x == 5, false);  // positions were forgotten
    EXPECT_EQ(status.Pane(0), "Step: 30");
    SetModelDialogs(nullptr);
}

// The formations stand at steps 0, 10 and 24. NextPictureStep looks strictly after the step, or at
// the step and after when include is TRUE, and returns -1 past the last formation. Step -5 finds
// 0. Step -1 stands for the current step.
TEST_F(DocOpsTest, StepQueriesFindFormations) {
    for (int step : {0, 10, 24}) AddRect(doc, step);
    struct Case {
        int step;
        BOOL include;
        int next;
    } cases[] = {
        {10, FALSE, 24}, {10, TRUE, 10}, {24, FALSE, -1}, {24, TRUE, 24},
        {11, TRUE, 24},  {-5, FALSE, 0}, {0, FALSE, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(doc.NextPictureStep(c.step, c.include), c.next) << c.step << " " << c.include;
    doc.m_nCurrentStep = 10;
    EXPECT_EQ(doc.NextPictureStep(-1, FALSE), 24);  // -1: the current step
    EXPECT_EQ(doc.NextPictureStep(-1, TRUE), 10);

    // With the current step at 10, HasFormationAtStep(-1) asks about step 10. HasFormationBetween
    // counts both ends, so (24, 24) is true while (11, 23) finds nothing.
    EXPECT_TRUE(doc.HasFormationAtStep(-1));
    EXPECT_TRUE(doc.HasFormationAtStep(24));
    EXPECT_FALSE(doc.HasFormationAtStep(23));
    EXPECT_TRUE(doc.HasFormationBetween(1, 10));
    EXPECT_TRUE(doc.HasFormationBetween(24, 24));
    EXPECT_FALSE(doc.HasFormationBetween(11, 23));
    EXPECT_FALSE(doc.HasFormationBetween(25, 50000));
}

// The last step is the greatest of the formation steps and each song's begin plus steps. "16 32"
// reaches 48, and the unreadable line is skipped. The huge entry stops at 65535. With no
// formations and no songs the result is 0, whatever the last step was before.
TEST_F(DocOpsTest, TheLastStepCoversFormationsAndSongs) {
    AddRect(doc, 24);
    doc.m_songs = {"16 32 a.mid", "not a song", "2147483000 2147483000 b.mid"};
    doc.RecalcLastStep();
    EXPECT_EQ(doc.m_nLastStep, 65535);  // a damaged entry counts no further than a file's steps
    doc.m_songs = {"16 32 a.mid", "not a song"};
    doc.RecalcLastStep();
    EXPECT_EQ(doc.m_nLastStep, 48);
    doc.m_songs.clear();
    doc.RecalcLastStep();
    EXPECT_EQ(doc.m_nLastStep, 24);
    doc.m_formations.clear();
    doc.m_nLastStep = 99;
    doc.RecalcLastStep();
    EXPECT_EQ(doc.m_nLastStep, 0);
}

// A save and a load keep the 65535 cap. The member in the formation still gets a position at step
// 8, and the loose member is parked on load.
TEST_F(DocOpsTest, AShowWithADamagedSongEntryLoadsAndPositionsItsPeople) {
    CFormation* f = AddRect(doc, 8);
    AddMember(doc, 1, {f});
    AddMember(doc, 2);
    doc.m_songs = {"2147483000 2147483000 huge.mid", "-2147483000 -2147483000 low.mid"};
    doc.m_nCurrentStep = 8;
    CKoDoc loaded;
    loaded.LoadShow(doc.SaveShow());
    EXPECT_EQ(loaded.m_nLastStep, 65535);
    CPoint pos;
    loaded.m_people[0]->GetPosition(pos, 8, nullptr, 0, FALSE);
    EXPECT_NE(pos.x, kNoPosition);
    EXPECT_EQ(loaded.m_people[1]->m_ptPos, CPoint(72, 216));  // parked
}

// ---------------------------------------------------------------------------------------------
// Songs and comments

TEST_F(DocOpsTest, TheSongAtAStepIsTheOneWithTheGreatestBegin) {
    // Entries read as "begin steps path". Those with a non-numeric begin or no path are skipped,
    // and the entry with a negative length covers nothing. At step 32 the second song (24 + 8) has
    // ended, so the first covers it until 48. At step 60 both entries begin and the later one, b,
    // wins; b ends at 64, where a takes over.
    doc.m_songs = {"16 32 first.mid", "24 8 second.mid", "bad 100 broken.mid", "60 10",
                   "60 10 a.mid",     "60 4 b.mid",      "80 -4 backwards.mid"};
    struct Case {
        int step;
        const char* path;
        int begin, steps;
    } cases[] = {
        {15, "", 0, 0},           {16, "first.mid", 16, 32}, {23, "first.mid", 16, 32},
        {24, "second.mid", 24, 8}, {31, "second.mid", 24, 8}, {32, "first.mid", 16, 32},
        {47, "first.mid", 16, 32}, {48, "", 0, 0},
        {60, "b.mid", 60, 4},      // equal begins: the later entry
        {63, "b.mid", 60, 4},      {64, "a.mid", 60, 10},  // b no longer covers 64
        {80, "", 0, 0},            {0, "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        int begin = -1, steps = -1;
        EXPECT_EQ(doc.GetSongAtStep(c.step, begin, steps), c.path);
        if (*c.path) {
            EXPECT_EQ(begin, c.begin);
            EXPECT_EQ(steps, c.steps);
        }
    }
    // With song playing off, no song is found, even at a step a song covers.
    doc.m_bPlaySongs = 0;
    int begin = 0, steps = 0;
    EXPECT_EQ(doc.GetSongAtStep(20, begin, steps), "");
}

// FindSong matches the begin exactly and takes the first entry with it. The path is everything
// after the second field, spaces included. When nothing matches, steps is left as it was.
TEST_F(DocOpsTest, FindSongTakesTheFirstEntryOfABegin) {
    doc.m_songs = {"bad 3 broken.mid", "0 3 x.mid", "16 32 /a b/c.mid", "16 8 later.mid"};
    int steps = -1;
    EXPECT_EQ(doc.FindSong(16, steps), "/a b/c.mid");
    EXPECT_EQ(steps, 32);
    steps = -1;
    EXPECT_EQ(doc.FindSong(17, steps), "");
    EXPECT_EQ(steps, -1);  // untouched
    EXPECT_EQ(doc.FindSong(0, steps), "x.mid");  // the broken entry does not read as begin 0
    const SongEntry song = CKoDoc::ParseSongEntry("16 32 /a b/c.mid");
    EXPECT_EQ(song.begin, 16);
    EXPECT_EQ(song.steps, 32);
    EXPECT_EQ(song.path, "/a b/c.mid");
}

// A comment is "step text" and matches only its own step. "3" has no text and so gives nothing,
// and "x junk" is not read as step 0.
TEST_F(DocOpsTest, AStepCommentIsFoundAtItsStepOnly) {
    doc.m_comments = {"12 Drum break", "x junk", "3"};
    EXPECT_EQ(doc.GetStepComment(12), "Drum break");
    EXPECT_EQ(doc.GetStepComment(1), "");
    EXPECT_EQ(doc.GetStepComment(120), "");
    EXPECT_EQ(doc.GetStepComment(11), "");
    EXPECT_EQ(doc.GetStepComment(13), "");
    EXPECT_EQ(doc.GetStepComment(3), "");
    EXPECT_EQ(doc.GetStepComment(0), "");
}

// ---------------------------------------------------------------------------------------------
// View Options and help

struct ViewOptionsScript : IModelDialogs {
    // The script installs itself on construction and removes itself on destruction. It copies the
    // values it is shown and lets each case edit them before answering OK or Cancel.
    ViewOptionsScript() { SetModelDialogs(this); }
    ~ViewOptionsScript() override { SetModelDialogs(nullptr); }
    bool RunViewOptions(CKoDoc& doc, ViewOptionsValues& values) override {
        shownTo = &doc;
        shown = values;
        if (edit) edit(values);
        return ok;
    }
    CKoDoc* shownTo = nullptr;
    ViewOptionsValues shown;
    void (*edit)(ViewOptionsValues&) = nullptr;
    bool ok = true;
};

// The stored distances are halved for display, rounded to two places: a snap of 90.25 shows as
// "45.13", an interval of 45 as "22.50". Label side 3 and print mode 2 come from the document's
// defaults. On Cancel no hint is sent and the document stays unmodified.
TEST_F(DocOpsTest, ViewOptionsShowTheDocumentsValues) {
    ViewOptionsScript script;
    doc.m_dSnapDistance = 90.25;  // 45.125 inches
    doc.m_dDefaultInterval = 45.0;
    doc.m_nPeopleSize = 77;
    doc.m_crFormationLine = 0x123456;
    doc.m_bOutlineFill3D = 1;
    script.ok = false;
    doc.DoViewOptions();
    EXPECT_EQ(script.shownTo, &doc);
    EXPECT_EQ(script.shown.m_strSnapInches, "45.13");
    EXPECT_EQ(script.shown.m_strDefaultInterval, "22.50");
    EXPECT_EQ(script.shown.m_nLetterSize, 77);
    EXPECT_EQ(script.shown.m_crFormationDefault, 0x123456u);
    EXPECT_EQ(script.shown.m_b3DOutlineFill, 1);
    EXPECT_EQ(script.shown.m_nLabelSide, 3);
    EXPECT_EQ(script.shown.m_nPrintMode, 2);
    EXPECT_TRUE(view.hints.empty());  // cancelled: nothing applied
    EXPECT_FALSE(doc.IsModified());
}

// On OK, text the user left alone keeps the stored value exactly; 45.01 would not survive a trip
// through its two-place text. Typed inches are doubled: "22.5" becomes 45 and " 3.5in" becomes 7.
// Text with no number, "abc" or "", keeps the stored value. A shape size of 3 is raised to 10, and
// Show Paths turns on the save-steps flag.
TEST_F(DocOpsTest, ViewOptionsApplyTheirValuesOnOk) {
    struct Case {
        const char* what;
        const char* snap;
        const char* interval;
        double snapAfter, intervalAfter;
    } cases[] = {
        {"unchanged text keeps the exact values", nullptr, nullptr, 90.25, 45.01},
        {"typed values are inches", "22.5", "10", 45.0, 20.0},
        {"unreadable text keeps the stored value", "abc", "", 90.25, 45.01},
        {"a number prefix reads", " 3.5in", "-2", 7.0, -4.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ViewOptionsScript script;
        // These are static because a lambda that converts to a plain function pointer cannot
        // capture the case.
        static const char* snapText;
        static const char* intervalText;
        snapText = c.snap;
        intervalText = c.interval;
        script.edit = [](ViewOptionsValues& v) {
            if (snapText) v.m_strSnapInches = snapText;
            if (intervalText) v.m_strDefaultInterval = intervalText;
            v.m_nShapeSize = 3;
            v.m_bShowPaths = 1;
            v.m_nLetterSize = 12;
            v.m_crSelected = 0xABCDEF;
        };
        doc.m_dSnapDistance = 90.25;
        doc.m_dDefaultInterval = 45.01;
        doc.m_bSaveStepsToMemory = 0;
        doc.SetModifiedFlag(false);
        view.hints.clear();
        // Each case adds a fresh unplaced member with the next id, so the check that OK parks
        // people has someone to park.
        CPerson* loose = AddMember(doc, static_cast<int>(doc.m_people.size()) + 1);
        doc.DoViewOptions();
        EXPECT_DOUBLE_EQ(doc.m_dSnapDistance, c.snapAfter);
        EXPECT_DOUBLE_EQ(doc.m_dDefaultInterval, c.intervalAfter);
        EXPECT_EQ(doc.m_nShapeSize, 10);  // at least 10
        EXPECT_EQ(doc.m_bShowPaths, 1);
        EXPECT_EQ(doc.m_bSaveStepsToMemory, 1);
        EXPECT_EQ(doc.m_nPeopleSize, 12);
        EXPECT_EQ(doc.m_crSelected, 0xABCDEFu);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(view.hints, std::vector<int>{hintAll});
        EXPECT_NE(loose->m_ptPos, kNoPoint);  // parked
    }
}

// Help is asked for with an empty topic, which opens the contents.
TEST_F(DocOpsTest, HelpOpensTheContents) {
    testing::RecordingHelp help;
    doc.ShowHelpIndex();
    EXPECT_EQ(help.requests, std::vector<std::string>{""});
}

}  // namespace
}  // namespace ko
