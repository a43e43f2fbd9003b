// Position descriptions, place and instruction texts, and a member's drill sheet.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/document.h"
#include "model/drill_sheet.h"
#include "model/testing/small_shows.h"

namespace ko {
namespace {

using test::AddMember;

// A formation of the kind across the 10 to 15 yard lines, from y down by `height`, on the step.
CFormation* AddAcross(CKoDoc& doc, int kind, int step, int y, int height) {
    return test::AddShape(doc, step, kind, CRect(1440, y, 2160, y + height));
}

TEST(DescribePosition, YardLinesHashLinesAndBeyondTheField) {
    struct Case {
        int x, y;
        const char* along;   // after "This position is "
        const char* across;  // after the blank line
    } cases[] = {
        {1440, 360, "on the 10 yard line to the right of the 50 yard line", "on the visitor sideline."},
        {4320, 2880, "on the 50 yard line", "on the home hash line."},
        // 100 inches past the 10 snaps to the 15; exactly 90 stays.
        {1640, 360, "80 inches to the right of the 15 yard line to the right of the 50 yard line",
         "on the visitor sideline."},
        {1620, 360, "90 inches to the left of the 10 yard line to the right of the 50 yard line",
         "on the visitor sideline."},
        {6200, 360, "40 inches to the left of the 25 yard line to the left of the 50 yard line",
         "on the visitor sideline."},
        // One inch reads "on" along the field, but not across it.
        {1442, 362, "on the 10 yard line to the right of the 50 yard line",
         "1 inches toward the home side from the visitor sideline."},
        {1444, 360, "2 inches to the left of the 10 yard line to the right of the 50 yard line",
         "on the visitor sideline."},
        // Near the 50 but not on it: no side.
        {4330, 360, "5 inches to the left of the 50 yard line", "on the visitor sideline."},
        // 320 inches past the visitor hash snaps to the home hash.
        {1440, 2260, "on the 10 yard line to the right of the 50 yard line",
         "310 inches toward the visitor side from the home hash line."},
        // End zones: the goal line's text, on both ends.
        {0, 0, "360 inches to the right of the 0 yard line to the right of the 50 yard line",
         "180 inches toward the visitor side from the visitor sideline."},
        {7920, 4140, "on the 0 yard line to the left of the 50 yard line", "on the home sideline."},
        {7800, 360, "60 inches to the right of the 0 yard line to the left of the 50 yard line",
         "on the visitor sideline."},
        {8280, 360, "180 inches to the left of the 0 yard line to the left of the 50 yard line",
         "on the visitor sideline."},
        // Beyond the home sideline: measured from it.
        {1440, 5500, "on the 10 yard line to the right of the 50 yard line",
         "680 inches toward the home side from the home sideline."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPerson::DescribePosition(c.x, c.y),
                  std::string("This position is ") + c.along + "\r\n\r\n" + c.across)
            << c.x << ", " << c.y;
    }
}

TEST(Descriptions, KindNamesAndLineCounts) {
    EXPECT_EQ(GetKindName(kindClosedPolygon), "Closed polygon");
    EXPECT_EQ(GetKindName(kindFlag), "Flag");
    EXPECT_EQ(GetKindName(11), "");
    EXPECT_EQ(GetKindName(-1), "");
    EXPECT_EQ(CountTextLines("one\r\ntwo\r\n"), 2);
    EXPECT_EQ(CountTextLines("no lines"), 0);
}

TEST(Descriptions, PlaceTextsByModeAndFlags) {
    CKoDoc doc;
    auto* f = new CDrawRect(CRect(720, 720, 1440, 720));
    f->m_nKind = kindLine;
    f->m_strName = "Opener";
    doc.AddFormationAtStep(f, 8);
    CPerson* p = AddMember(doc, 4, {f});
    CPlace* place = p->GetPlace(8);
    struct Case {
        int mode;
        bool clockwise;
        const char* phrase;
    } cases[] = {
        {modeFloat, false, "Float to"},
        {modePivot, true, "Gate turn clockwise to"},
        {modePivot, false, "Gate turn counterclockwise to"},
        {modeXY, false, "X-Y march to"},
        {modeYX, false, "Y-X march to"},
        {modeArcExpand, false, "Change the arc to"},
        {modeSkew, false, "Skew to"},
        {99, false, ""},
    };
    for (const Case& c : cases) {
        place->m_nMode = c.mode;
        place->m_bClockwise = c.clockwise;
        EXPECT_EQ(place->GetDescription(TRUE),
                  std::string(c.phrase) + " position 0 on formation 1 (Opener - Line) on step 8");
    }
    // Waits before and after; the multi-line form puts the formation on its own line.
    place->m_nMode = modeFloat;
    place->m_nWaitBefore = 2;
    place->m_nWaitAfter = 3;
    EXPECT_EQ(place->GetDescription(FALSE),
              "Wait 2 steps.  Float to position 0 on \r\n\r\nformation 1 (Opener - Line) on step 8"
              "  Wait 3 steps.  ");
}

TEST(Descriptions, StepInstructionTexts) {
    CStepInst s;
    s.m_nCount = 12;
    s.m_nSteps = 4;
    s.m_dStepSize = 45.25;  // 22.625 inches: the half rounds up
    EXPECT_EQ(s.GetDescription(45.0, FALSE),
              "On count 12, for 4 steps, wait.  Use a 22.63 inch step size.");
    s.m_bRight = true;
    EXPECT_EQ(s.GetDescription(0.0, FALSE),
              "On count 12, for 4 steps, march toward right of stands.  Use a 22.63 inch step size.");
    s.m_bLeft = true;
    s.m_bAwayFromStands = true;
    s.m_bTowardStands = true;
    s.m_dStepSize = 45.0;
    EXPECT_EQ(s.GetDescription(0.0, TRUE),
              "On count 12, for 4 steps, march toward stands.\r\n\r\nUse a 22.50 inch step size.");
    s.m_bTowardStands = false;
    EXPECT_EQ(s.GetDescription(0.0, FALSE).substr(26, 24), "march away from stands. ");
    s.m_bAwayFromStands = false;
    EXPECT_EQ(s.GetDescription(0.0, FALSE).substr(26, 29), "march toward left of stands. ");
}

// Ann and Bob start on a line on the 10 to 15 yard lines, float (Ann with Flex) and X-Y march 8
// steps toward the home side, with a comment at step 8 and an instruction of Ann's at count 4;
// then Ann alone changes an arc to a third line.
struct TwoMemberShow {
    TwoMemberShow() {
        auto line = [&](int step, int y, const char* name) {
            auto* f = new CDrawRect(CRect(1440, y, 2160, y));
            f->m_nKind = kindLine;
            f->m_strName = name;
            doc.AddFormationAtStep(f, step);
            f->RecalcOutline();
            return f;
        };
        CFormation* opener = line(0, 1080, "Opener");
        CFormation* front = line(8, 1620, "Company front");
        CFormation* last = line(16, 2160, "Closer");
        ann = AddMember(doc, 1, {opener, front, last});
        bob = AddMember(doc, 2, {opener, front});
        ann->m_strName = "Ann";
        bob->m_strName = "Bob";
        ann->GetPlace(8)->m_bFlex = true;
        bob->GetPlace(8)->m_nMode = modeXY;
        ann->GetPlace(16)->m_nMode = modeArcExpand;
        CStepInst* inst = ann->AddStepInst(4);
        inst->m_nCount = 4;
        inst->m_nSteps = 4;
        inst->m_bTowardStands = true;
        inst->m_dStepSize = 45.0;
        doc.m_comments.push_back("8 Hold the line.\r\nEyes up.");
        doc.RecalcLastStep();
    }
    CKoDoc doc;
    CPerson* ann;
    CPerson* bob;
};

TEST(DrillSheet, TwoMembersWithStepSizesCommentsNeighboursAndAnInstruction) {
    TwoMemberShow show;
    const char* const kSeparator = "-----------------------------\r\n\r\n";
    const std::string annExpected =
        std::string("Start at position 0 on \r\n\r\nformation 1 (Opener - Line) on step 0.\r\n\r\n"
                    "This position is on the 10 yard line to the right of the 50 yard line\r\n\r\n"
                    "270 inches toward the visitor side from the visitor hash line.\r\n\r\n"
                    "You are the first person on the formation.\r\n\r\n"
                    "Bob, ID 2 is after you.\r\n\r\n") +
        kSeparator +
        "On count 4, for 4 steps, march toward stands.\r\n\r\nUse a 22.50 inch step size.\r\n\r\n" +
        kSeparator +
        "Float to position 0 on \r\n\r\nformation 2 (Company front - Line) on step 8.\r\n\r\n"
        "This position is on the 10 yard line to the right of the 50 yard line\r\n\r\n"
        "on the visitor hash line.\r\n\r\n"
        "The step size for the 8 step(s) is at least 33.75 inches.\r\n"
        "You may march a curved path to maintain interval spacing.\r\n\r\n"
        "Hold the line.\r\nEyes up.\r\n\r\n"
        "You are the first person on the formation.\r\n\r\n"
        "Bob, ID 2 is after you.\r\n\r\n" +
        kSeparator +
        "Change the arc to position 0 on \r\n\r\nformation 3 (Closer - Line) on step 16.\r\n\r\n"
        "This position is on the 10 yard line to the right of the 50 yard line\r\n\r\n"
        "270 inches toward the home side from the visitor hash line.\r\n\r\n"
        "The approximate size for the 8 step(s) is > 33.75 inches.\r\n\r\n"
        "You are the only person on the formation.\r\n\r\n" +
        kSeparator;
    const std::string bobExpected =
        std::string("Start at position 1 on \r\n\r\nformation 1 (Opener - Line) on step 0.\r\n\r\n"
                    "This position is on the 20 yard line to the right of the 50 yard line\r\n\r\n"
                    "270 inches toward the visitor side from the visitor hash line.\r\n\r\n"
                    "You are after Ann, ID 1.\r\n\r\n"
                    "You are the end person on the formation.\r\n\r\n") +
        kSeparator +
        "X-Y march to position 1 on \r\n\r\nformation 2 (Company front - Line) on step 8.\r\n\r\n"
        "This position is on the 20 yard line to the right of the 50 yard line\r\n\r\n"
        "on the visitor hash line.\r\n\r\n"
        "The step size for the 8 step(s) is 33.75 inches.\r\n\r\n"
        "Hold the line.\r\nEyes up.\r\n\r\n"
        "You are after Ann, ID 1.\r\n\r\n"
        "You are the end person on the formation.\r\n\r\n" +
        kSeparator;

    // The member stands where it stood before, marker and all.
    CPoint at;
    show.ann->GetPosition(at, 12);
    const CRect marker = show.ann->m_rcPosition;
    int lines = -1;
    EXPECT_EQ(show.ann->BuildDrillSheet(lines), annExpected);
    // Place blocks 16 + 20 + 16 (with a step size and a two-line comment), the instruction 6.
    EXPECT_EQ(lines, 58);
    EXPECT_EQ(show.ann->m_ptPos, at);
    EXPECT_EQ(show.ann->m_rcPosition, marker);

    EXPECT_EQ(show.bob->BuildDrillSheet(lines), bobExpected);
    EXPECT_EQ(lines, 36);
}

TEST(DrillSheet, FollowLeaderTextsNameTheLeader) {
    CKoDoc doc;
    auto line = [&](int step, int y) { return AddAcross(doc, kindLine, step, y, 0); };
    CFormation* a = line(0, 1080);
    CFormation* c = line(1, 1260);
    CFormation* b = line(8, 1620);
    CPerson* p1 = AddMember(doc, 1, {a, c, b});
    CPerson* p2 = AddMember(doc, 2, {a, c, b});
    doc.RecalcLastStep();
    for (CPerson* p : {p1, p2}) {
        p->GetPlace(1)->m_nMode = modeFollowLeader;
        p->GetPlace(8)->m_nMode = modeFollowLeader;
    }
    p1->SetAnchor(8, FALSE);
    EXPECT_EQ(p1->GetPlace(8)->GetDescription(TRUE).substr(0, 7), "Lead to");
    EXPECT_EQ(p2->GetPlace(8)->GetDescription(TRUE).substr(0, 9), "Follow to");
    // A Follow Leader place at step 1 has no step size; later ones do.
    int lines = 0;
    const std::string sheet = p2->BuildDrillSheet(lines);
    EXPECT_EQ(sheet.find("The step size for the "), sheet.find("The step size for the 7 step(s) is "));
    EXPECT_NE(sheet.find("The step size for the 7 step(s) is "), std::string::npos);
}

TEST(DrillSheet, TheMarchLetterTMarksTheLeaderTheSheetNames) {
    // Three members march in Follow Leader from one formation onto another; the letters are
    // theirs in slot order, "T" for the leader the march is computed with, whatever anchor
    // flag is stored.
    struct Case {
        const char* what;
        bool fromClosed, toClosed;  // rectangles, else lines
        bool reverse;
        int anchored;  // the member whose place carries the anchor flag, or -1
        const char* letters;
    } cases[] = {
        {"the head leads a line", false, false, false, -1, "TLL"},
        {"an anchor flag does not lead a line", false, false, false, 1, "TLL"},
        {"reversed, the tail leads", false, false, true, -1, "RRT"},
        {"reversed, an anchor flag at the head does not lead", false, false, true, 0, "RRT"},
        {"the anchor leads a closed formation it fills", true, true, false, 1, "LTL"},
        {"the leader's T wins over reverse", true, true, true, 1, "RTR"},
        {"no anchor in a closed formation: no leader", true, true, false, -1, "LLL"},
        {"off a line the lowest slot leads", false, true, false, 2, "TLL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKoDoc doc;
        auto formation = [&](bool closed, int step, int y) {
            return AddAcross(doc, closed ? kindRectangle : kindLine, step, y, closed ? 360 : 0);
        };
        CFormation* from = formation(c.fromClosed, 0, 1080);
        CFormation* to = formation(c.toClosed, 8, 1620);
        std::vector<CPerson*> people;
        for (int i = 0; i < 3; ++i) {
            CPerson* p = AddMember(doc, i + 1, {from, to});
            p->GetPlace(8)->m_nMode = modeFollowLeader;
            p->GetPlace(8)->m_bReverse = c.reverse;
            people.push_back(p);
        }
        if (c.anchored >= 0) people[size_t(c.anchored)]->GetPlace(8)->m_bAnchor = true;
        doc.RecalcLastStep();

        std::string letters;
        for (CPerson* p : people) {
            const std::string letter = p->MarchModeText();
            letters += letter;
            EXPECT_EQ(letter == "T", p->GetPlace(8)->GetDescription(TRUE).rfind("Lead to", 0) == 0)
                << "member " << p->m_nIdNumber;
        }
        EXPECT_EQ(letters, c.letters);
        // Asking changes no stored flag.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(people[size_t(i)]->GetPlace(8)->m_bAnchor, i == c.anchored) << i;
    }
}

TEST(DrillSheet, TheLeaderNamedFollowsTheShowAsItStandsAfterPositionsWereComputed) {
    // The Marching Mode dialog changes a place before the positions are forgotten: the texts
    // ask about the show as it stands, not about what the positions were computed from.
    CKoDoc doc;
    CFormation* from = AddAcross(doc, kindRectangle, 0, 1080, 360);
    CFormation* to = AddAcross(doc, kindRectangle, 8, 1620, 360);
    std::vector<CPerson*> people;
    for (int i = 0; i < 3; ++i) people.push_back(AddMember(doc, i + 1, {from, to}));
    people[1]->GetPlace(8)->m_bAnchor = true;
    doc.RecalcLastStep();
    auto leads = [](CPerson* p) { return p->GetPlace(8)->GetDescription(TRUE).rfind("Lead to", 0) == 0; };
    for (BOOL saveSteps : {TRUE, FALSE}) {
        SCOPED_TRACE(saveSteps ? "Save Steps on" : "Save Steps off");
        doc.m_bSaveStepsToMemory = saveSteps;
        for (CPerson* p : people) p->GetPlace(8)->m_nMode = modeFollowLeader;
        doc.InvalidateAllPositions();
        for (int step = 0; step <= 8; ++step)
            for (CPerson* p : people) p->GetPosition(step);
        // The anchor leads the closed formation the group fills.
        EXPECT_FALSE(leads(people[0]));
        EXPECT_TRUE(leads(people[1]));
        // The anchor floats instead: the two left do not fill it, and the head of their line
        // (which wraps past the last slot) leads them.
        people[1]->GetPlace(8)->m_nMode = modeFloat;
        EXPECT_FALSE(leads(people[0]));
        EXPECT_TRUE(leads(people[2]));
        EXPECT_EQ(people[2]->MarchModeText(), "T");
    }
}

}  // namespace
}  // namespace ko
