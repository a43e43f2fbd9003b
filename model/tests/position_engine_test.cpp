// The position engine: hand-computed positions per march mode on small shows, slot layouts
// (outline, Fill, Block), step instructions, step sizes, and the property that positions depend
// neither on the order of computation nor on Save Steps To Memory.
#include <algorithm>
#include <climits>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "model/demo_show.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/person.h"
#include "model/geometry.h"
#include "model/position_engine.h"
#include "model/testing/show_generator.h"
#include "platform/base/region.h"

namespace ko {
namespace {

constexpr CPoint kNone = kNoPoint;

class EngineFixture : public ::testing::Test {
protected:
    CFormation* Add(int kind, int step, CRect rc) {
        CFormation* f = kind == kindPolygon || kind == kindCurve || kind == kindClosedPolygon
                            ? static_cast<CFormation*>(new CDrawPoly(rc))
                            : new CDrawRect(rc);
        f->m_nKind = kind;
        m_doc.AddFormationAtStep(f, step);
        f->m_rcPosition = rc;
        f->m_ptPivot = rc.TopLeft();
        f->m_dInterval = 90.0;
        f->RecalcOutline();
        return f;
    }
    // A line from (x, y) 360 long: its only member stands on (x, y).
    CFormation* Spot(int step, int x, int y) { return Add(kindLine, step, CRect(x, y, x + 360, y)); }
    CPerson* NewPerson() {
        auto p = std::make_unique<CPerson>();
        p->m_nIdNumber = static_cast<int>(m_doc.m_people.size()) + 1;
        p->m_pDocument = &m_doc;
        m_doc.m_people.push_back(std::move(p));
        return m_doc.m_people.back().get();
    }
    CPlace* Place(CPerson* p, CFormation* f, int mode = modeFloat) {
        CPlace* place = p->AddPlace(nullptr, f, FALSE);
        place->m_nMode = mode;
        return place;
    }
    // A closed square of corners (2000, 1000) .. (2400, 1400), clockwise from the top left.
    CFormation* Square(int step) {
        CFormation* f = Add(kindClosedPolygon, step, CRect(2000, 1000, 2400, 1400));
        f->m_points = {{2000, 1000}, {2400, 1000}, {2400, 1400}, {2000, 1400}};
        f->m_nPoints = f->m_nAllocPoints = 4;
        return f;
    }
    // Four members on `from`, then following the leader into `to` in the order 2, 3, 0, 1.
    std::vector<CPerson*> FourFollowing(CFormation* from, CFormation* to) {
        std::vector<CPerson*> people;
        for (int i = 0; i < 4; ++i) {
            people.push_back(NewPerson());
            Place(people.back(), from);
        }
        for (int i : {2, 3, 0, 1}) Place(people[i], to, modeFollowLeader);
        return people;
    }
    // Every formation's outline again (after a change of its people or shape).
    void Refresh() {
        for (auto& f : m_doc.m_formations) f->RecalcOutline();
        m_doc.RecalcLastStep();
        m_doc.InvalidateAllPositions();
    }
    CPoint At(CPerson* p, int step) {
        CPoint out;
        p->GetPosition(out, step);
        return out;
    }

    CKoDoc m_doc;
};

// ---- Float and the phases of a transition

TEST_F(EngineFixture, FloatAndWaitsByTable) {
    struct Row {
        const char* what;
        int waitBefore, waitAfter;
        int step;
        CPoint expected;
    } rows[] = {
        {"start", 0, 0, 0, {720, 360}},
        {"one step: MulDiv(720, 1, 16) = 45", 0, 0, 1, {765, 360}},
        {"halfway", 0, 0, 8, {1080, 360}},
        {"arrived", 0, 0, 16, {1440, 360}},
        {"before the first place", 0, 0, -1, kNone},
        {"after the last place", 0, 0, 17, kNone},
        {"waiting before", 4, 4, 4, {720, 360}},
        {"first moving step of 8", 4, 4, 5, {810, 360}},
        {"halfway of the moving steps", 4, 4, 8, {1080, 360}},
        {"waiting after", 4, 4, 12, {1440, 360}},
        {"waits fill the interval: still at the start", 10, 10, 10, {720, 360}},
        {"waits fill the interval: then at the end", 10, 10, 11, {1440, 360}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CKoDoc doc;
        m_doc.m_people.clear();
        m_doc.m_formations.clear();
        CPerson* p = NewPerson();
        Place(p, Spot(0, 720, 360));
        CPlace* to = Place(p, Spot(16, 1440, 360));
        to->m_nWaitBefore = r.waitBefore;
        to->m_nWaitAfter = r.waitAfter;
        Refresh();
        EXPECT_EQ(At(p, r.step), r.expected);
        EXPECT_EQ(p->m_ptPos, r.expected);
        EXPECT_EQ(p->m_rcPosition, CRect(r.expected.x - 24, r.expected.y - 24,
                                         r.expected.x + 24, r.expected.y + 24));
    }
}

TEST_F(EngineFixture, ResultsOffTheFieldHaveNoPosition) {
    CPerson* p = NewPerson();
    Place(p, Spot(0, 8000, 100));
    Place(p, Spot(16, 8641, 100));  // x one past the field
    CPerson* q = NewPerson();
    Place(q, Spot(0, 100, 0));
    CFormation* below = Add(kindLine, 16, CRect(100, -1, 460, -1));
    Place(q, below);
    Refresh();
    EXPECT_EQ(At(p, 16), kNone);
    EXPECT_EQ(At(p, 15), CPoint(8000 + MulDiv(641, 15, 16), 100));
    EXPECT_EQ(At(q, 16), kNone);
    EXPECT_EQ(At(q, 0), CPoint(100, 0));  // the field's edge is on it
    EXPECT_EQ(p->m_ptPos, CPoint(8601, 100));
    At(p, 16);
    EXPECT_EQ(p->m_ptPos, kNone);
}

TEST_F(EngineFixture, AnUnknownMarchModeHasNoPosition) {
    CPerson* p = NewPerson();
    Place(p, Spot(0, 720, 360));
    Place(p, Spot(16, 1440, 360), 9);
    Refresh();
    EXPECT_EQ(At(p, 8), kNone);
    EXPECT_EQ(At(p, 16), CPoint(1440, 360));
}

// ---- Pivot: the gate turn

class PivotTest : public EngineFixture {
protected:
    // Two members on a line of 360 about the pivot (1000, 1000): the second stands 360 away.
    CPerson* Build(double r0, double r1, bool clockwise, bool simple) {
        CFormation* a = Add(kindLine, 0, CRect(1000, 1000, 1360, 1000));
        CFormation* b = Add(kindLine, 16, CRect(1000, 1000, 1360, 1000));
        a->m_dRotation = r0;
        b->m_dRotation = r1;
        CPerson* first = NewPerson();
        CPerson* second = NewPerson();
        for (CPerson* p : {first, second}) {
            Place(p, a);
            CPlace* to = Place(p, b, modePivot);
            to->m_bClockwise = clockwise;
            to->m_bSimple = simple;
        }
        Refresh();
        return second;
    }
};

TEST_F(PivotTest, FullTurnBelowFourDegreesByTable) {
    const double threshold = DegToRad(4.0);
    ASSERT_EQ(threshold, kFullTurnThreshold);
    struct Row {
        const char* what;
        double r0, r1;
        bool clockwise;
        int step;
        CPoint expected;
    } rows[] = {
        {"0.05 clockwise is a full turn: a quarter", 0.0, 0.05, true, 4, {1000, 1360}},
        {"0.05 clockwise is a full turn: half", 0.0, 0.05, true, 8, {640, 1000}},
        {"-0.05 counterclockwise is a full turn back", 0.05, 0.0, false, 4, {}},
        {"no change at all turns fully too", 0.3, 0.3, false, 8, {}},
        {"exactly four degrees turns by that", 0.0, threshold, true, 8, {1360, 1013}},
        {"arrived", 0.0, 0.05, true, 16, {1000 + 360, 1000 + 18}},
    };
    for (bool simple : {true, false}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (simple ? " (simple)" : " (full)"));
            m_doc.m_people.clear();
            m_doc.m_formations.clear();
            CPerson* p = Build(r.r0, r.r1, r.clockwise, simple);
            CPoint expected = r.expected;
            if (r.step == 16) expected = CPerson::CalcSlotPosition(m_doc.m_formations[1].get(), 1);
            if (r.r0 != 0.0) {
                // Rotated by r0 first, then by the turn.
                const CPoint start = CPerson::CalcSlotPosition(m_doc.m_formations[0].get(), 1);
                const CPoint rotated = ko::TransformPoint(1360, 1000, {1000, 1000}, r.r0, 0.0, {}, false);
                ASSERT_EQ(start, rotated);
                const double turn = -kTwoPi * r.step / 16;
                expected = ko::TransformPoint(start.x, start.y, {1000, 1000}, turn, 0.0, {}, false);
            }
            EXPECT_EQ(At(p, r.step), expected);
        }
    }
}

TEST_F(EngineFixture, PivotMovesThePivotAndTheSlotTogether) {
    // A line that turns a quarter clockwise while its pivot moves 720 to the right.
    CFormation* a = Add(kindLine, 0, CRect(1000, 1000, 1360, 1000));
    CFormation* b = Add(kindLine, 16, CRect(1720, 1000, 2080, 1000));
    b->m_ptPivot = {1720, 1000};
    b->m_dRotation = 1.5707963267948966;
    CPerson* p = NewPerson();
    CPerson* q = NewPerson();
    for (CPerson* m : {p, q}) {
        Place(m, a);
        Place(m, b, modePivot)->m_bClockwise = true;
    }
    Refresh();
    // Halfway: the pivot is at (1360, 1000), the turn is pi/4.
    const double angle = 1.5707963267948966 * 8 / 16;
    EXPECT_EQ(At(q, 8), ko::TransformPoint(1720, 1000, {1360, 1000}, angle, 0.0, {}, false));
    EXPECT_EQ(At(p, 8), CPoint(1360, 1000));
    EXPECT_EQ(At(q, 16), CPoint(1720, 1360));
    // The unrotated slot positions were computed without disturbing the places' caches.
    EXPECT_EQ(q->m_places[1]->m_ptPos, CPoint(1720, 1360));
}

// ---- X-Y and Y-X

TEST_F(EngineFixture, XYAndYXByTable) {
    struct Row {
        int mode;
        CPoint to;
        int step;
        CPoint expected;
    } rows[] = {
        {modeXY, {1440, 1080}, 4, {1080, 360}},
        {modeXY, {1440, 1080}, 8, {1440, 360}},
        {modeXY, {1440, 1080}, 12, {1440, 720}},
        {modeYX, {1440, 1080}, 4, {720, 720}},
        {modeYX, {1440, 1080}, 12, {1080, 1080}},
        // A move of 10 over 16 steps stays put until it arrives (10 <= 17).
        {modeXY, {730, 360}, 15, {720, 360}},
        {modeXY, {730, 360}, 16, {730, 360}},
        // Straight up the field: the X leg has no length; 4 * 720 / 16 along the Y leg.
        {modeXY, {720, 1080}, 4, {720, 540}},
        {modeYX, {1440, 360}, 12, {1260, 360}},
        // Back up the field and toward the low x: the moves truncate toward the start.
        {modeXY, {1000, 100}, 5, {888, 360}},     // 168.75 along the X leg
        {modeXY, {1000, 100}, 11, {1000, 269}},   // 91.25 down the Y leg
        {modeYX, {100, 1000}, 5, {720, 753}},     // 393.75 along the Y leg
        {modeYX, {100, 1000}, 13, {337, 1000}},   // 383.75 along the X leg
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << r.mode << " step " << r.step);
        m_doc.m_people.clear();
        m_doc.m_formations.clear();
        CPerson* p = NewPerson();
        Place(p, Spot(0, 720, 360));
        Place(p, Spot(16, r.to.x, r.to.y), r.mode);
        Refresh();
        EXPECT_EQ(At(p, r.step), r.expected);
    }
}

// ---- Skew and Arc Expand

TEST_F(EngineFixture, SkewInterpolatesTheSkew) {
    CFormation* a = Add(kindLine, 0, CRect(1000, 1000, 1360, 1000));
    CFormation* b = Add(kindLine, 16, CRect(1000, 1000, 1360, 1000));
    b->m_dSkew = 1.0;
    CPerson* p = NewPerson();
    CPerson* q = NewPerson();
    for (CPerson* m : {p, q}) {
        Place(m, a);
        Place(m, b, modeSkew);
    }
    Refresh();
    EXPECT_EQ(At(q, 8), CPoint(1360, 1180));  // y + |1360 - 1000| * 0.5
    EXPECT_EQ(At(q, 4), CPoint(1360, 1090));
    EXPECT_EQ(At(p, 8), CPoint(1000, 1000));
    EXPECT_EQ(At(q, 16), CPoint(1360, 1360));
    EXPECT_EQ(a->m_dSkew, 0.0);
}

TEST_F(EngineFixture, ArcExpandComputesOnInterpolatedAnglesAndLeavesTheArcAlone) {
    const CRect rc(2000, 1000, 3000, 1600);
    CFormation* a = Add(kindArc, 0, rc);
    CFormation* b = Add(kindArc, 16, rc);
    a->m_dArcStart = 0.0;
    a->m_dArcEnd = 3.0;
    b->m_dArcStart = 1.0;
    b->m_dArcEnd = 2.0;
    std::vector<CPerson*> people;
    for (int i = 0; i < 5; ++i) {
        CPerson* m = NewPerson();
        Place(m, a);
        Place(m, b, modeArcExpand)->m_bBeginClockwise = true;  // start grows; end shrinks
        people.push_back(m);
    }
    Refresh();
    const std::vector<CPoint> samples(a->m_samples.begin(), a->m_samples.begin() + a->m_nSamples);
    const CPoint hs = a->m_ptArcStart, he = a->m_ptArcEnd;

    // The same positions as on an arc drawn with the halfway angles.
    CFormation* mid = Add(kindArc, 40, rc);
    mid->m_dArcStart = 0.5;
    mid->m_dArcEnd = 2.5;
    mid->m_ptArcStart = hs;
    mid->m_ptArcEnd = he;
    for (int i = 0; i < 5; ++i) {
        CPerson* m = NewPerson();
        Place(m, mid);
    }
    mid->RecalcOutline();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(At(people[i], 8), CPerson::CalcSlotPosition(mid, i));
    }
    EXPECT_EQ(a->m_ptArcStart, hs);
    EXPECT_EQ(a->m_ptArcEnd, he);
    EXPECT_EQ(std::vector<CPoint>(a->m_samples.begin(), a->m_samples.begin() + a->m_nSamples), samples);
    EXPECT_EQ(a->m_dArcStart, 0.0);
    EXPECT_EQ(a->m_dArcEnd, 3.0);
}

TEST_F(EngineFixture, ArcExpandGivesEveryMemberItsSlotWithEachStepsAngles) {
    // Many members expanding one arc together, some with waits of their own; each step of each
    // is its slot on the arc drawn with that step's angles, whatever the order of the questions
    // and with Save Steps on or off.
    struct Row {
        const char* what;
        double rotation, skew;
        bool spread;
        double interval;
    } rows[] = {
        {"plain", 0.0, 0.0, true, 90.0},
        {"rotated and skewed", 0.7, -0.4, true, 90.0},
        {"skewed, spacing capped by the interval", 0.0, 0.3, false, 40.0},
        {"rotated, wide interval", 5.9, 0.0, false, 400.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        m_doc.m_people.clear();
        m_doc.m_formations.clear();
        const CRect rc(2000, 1000, 3600, 2200);
        CFormation* a = Add(kindArc, 0, rc);
        CFormation* b = Add(kindArc, 24, rc);
        a->m_dArcStart = 0.5;
        a->m_dArcEnd = 3.0;
        b->m_dArcStart = 1.3;  // clockwise: +0.8
        b->m_dArcEnd = 2.2;    // counterclockwise: -0.8
        a->m_dRotation = r.rotation;
        a->m_dSkew = r.skew;
        a->m_ptPivot = {2500, 1400};
        a->m_bSpreadPeople = r.spread;
        a->m_dInterval = r.interval;
        std::vector<CPlace*> into;
        for (int i = 0; i < 24; ++i) {
            CPerson* m = NewPerson();
            Place(m, a);
            CPlace* to = Place(m, b, modeArcExpand);
            to->m_bBeginClockwise = true;
            to->m_nWaitBefore = i % 5 == 0 ? 3 : 0;
            to->m_nWaitAfter = i % 7 == 0 ? 2 : 0;
            into.push_back(to);
        }
        Refresh();
        for (bool saveSteps : {true, false})
            for (bool memberByMember : {false, true}) {
                SCOPED_TRACE(testing::Message() << "save " << saveSteps << " member by member " << memberByMember);
                m_doc.m_bSaveStepsToMemory = saveSteps;
                m_doc.InvalidateAllPositions();
                std::vector<std::pair<int, int>> asks;
                for (int s = 1; s < 24; ++s)
                    for (int i = 0; i < 24; ++i) asks.emplace_back(i, s);
                if (memberByMember) std::sort(asks.begin(), asks.end());
                for (auto [i, s] : asks) {
                    const int n = 24 - into[i]->m_nWaitBefore - into[i]->m_nWaitAfter;
                    const int k = std::clamp(s - into[i]->m_nWaitBefore, 0, n);
                    const double start = NormalizeAngle(0.5 + 0.8 * k / n);
                    const double end = NormalizeAngle(3.0 + -0.8 * k / n);
                    const CPoint expected =
                        k == 0 ? CPerson::CalcSlotPosition(a, i)
                        : k == n ? CPerson::CalcSlotPosition(b, i)
                                 : CPerson::CalcSlotPosition(a, i, &start, &end, &a->m_dSkew);
                    ASSERT_EQ(At(m_doc.m_people[i].get(), s), expected) << "member " << i << " step " << s;
                }
            }
    }
}

TEST(TurnBetween, ClockwisePositiveAndTheFullTurnRule) {
    EXPECT_DOUBLE_EQ(TurnBetween(0.0, 1.0, true, false), 1.0);
    EXPECT_DOUBLE_EQ(TurnBetween(0.0, 1.0, false, false), 1.0 - kTwoPi);
    EXPECT_DOUBLE_EQ(TurnBetween(1.0, 0.0, true, false), -1.0 + kTwoPi);
    EXPECT_DOUBLE_EQ(TurnBetween(1.0, 0.0, false, false), -1.0);
    EXPECT_EQ(TurnBetween(0.5, 0.5, false, false), 0.0);
    EXPECT_EQ(TurnBetween(0.5, 0.5, false, true), -kTwoPi);
    EXPECT_EQ(TurnBetween(0.5, 0.5, true, false), kTwoPi);
}

// ---- Slot layouts

TEST_F(EngineFixture, FillNumbersGridPointsInsideAndStoresThemInThePlaces) {
    // The region holds x 720..1079 and y 720..899: points on the right and bottom edges are out.
    CFormation* f = Add(kindRectangle, 0, CRect(720, 720, 1080, 900));
    f->m_bFillPeople = true;
    std::vector<CPerson*> people;
    for (int i = 0; i < 10; ++i) {
        people.push_back(NewPerson());
        Place(people.back(), f);
    }
    Refresh();
    const CPoint expected[10] = {{720, 720}, {810, 720}, {900, 720}, {990, 720}, {720, 810},
                                 {810, 810}, {900, 810}, {990, 810}, {720, 720}, {720, 720}};
    EXPECT_EQ(CPerson::CalcSlotPosition(f, 0), expected[0]);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(f->m_places[i]->m_ptPos, expected[i]) << i;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(At(people[i], 0), expected[i]) << i;

    // Rotated a quarter about its corner: the grid points turn, the overflow corner does not.
    f->m_dRotation = 1.5707963267948966;
    Refresh();
    EXPECT_EQ(At(people[1], 0), CPoint(720, 810));
    EXPECT_EQ(At(people[4], 0), CPoint(630, 720));
    EXPECT_EQ(At(people[9], 0), CPoint(720, 720));
}

TEST(FillLayout, NumbersTheGridPointsThatThePolygonRegionHolds) {
    std::mt19937 rng(5);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::vector<CPoint> pts(pick(3, 9));
        for (CPoint& p : pts) p = {pick(0, 2000), pick(0, 2000)};
        const CRect rect(pick(-200, 600), pick(-200, 600), pick(1000, 2200), pick(1000, 2200));
        const int step = pick(1, 4) * 45;
        // Every grid point of the rectangle tested one by one.
        const CRgn region(pts, WINDING);
        std::vector<CPoint> expected;
        for (int y = rect.top; y <= rect.bottom; y += step)
            for (int x = rect.left; x <= rect.right; x += step)
                if (region.PtInRegion(x, y)) expected.emplace_back(x, y);
        const int count = static_cast<int>(expected.size()) + 2;
        for (int i = 0; i < count; ++i) {
            const CPoint want = i < static_cast<int>(expected.size()) ? expected[i] : rect.TopLeft();
            ASSERT_EQ(PositionOnPath(count, i, true, pts.data(), static_cast<int>(pts.size()), 0.0,
                                     true, step, nullptr, nullptr, 0.0, {}, 0.0, rect, true, nullptr),
                      want)
                << i;
        }
    }
}

TEST_F(EngineFixture, FillOfAnInvertedRectangleUsesItsNormalisedCorner) {
    CFormation* f = Add(kindRectangle, 0, CRect(1080, 900, 720, 720));
    f->m_bFillPeople = true;
    for (int i = 0; i < 9; ++i) Place(NewPerson(), f);
    Refresh();
    EXPECT_EQ(CPerson::CalcSlotPosition(f, 0), CPoint(720, 720));
    EXPECT_EQ(CPerson::CalcSlotPosition(f, 7), CPoint(990, 810));
    EXPECT_EQ(CPerson::CalcSlotPosition(f, 8), CPoint(720, 720));
}

TEST_F(EngineFixture, BlockRowsByTable) {
    struct Row {
        const char* what;
        CRect rc;
        int people, rows;
        bool spread;
        int slot;
        CPoint expected;
    } rows[] = {
        {"spread: 3, 3, 4 - first", {720, 720, 1440, 1080}, 10, 3, true, 0, {720, 720}},
        {"spread: row 0 middle", {720, 720, 1440, 1080}, 10, 3, true, 1, {1080, 720}},
        {"spread: row 0 end", {720, 720, 1440, 1080}, 10, 3, true, 2, {1440, 720}},
        {"spread: row 1 at MulDiv(h, 1, 2)", {720, 720, 1440, 1080}, 10, 3, true, 3, {720, 900}},
        {"spread: last row holds 4", {720, 720, 1440, 1080}, 10, 3, true, 7, {960, 1080}},
        {"spread: last row end", {720, 720, 1440, 1080}, 10, 3, true, 9, {1440, 1080}},
        {"one row lies on the bottom", {720, 720, 1440, 1080}, 3, 1, true, 1, {1080, 1080}},
        {"no rows acts as one", {720, 720, 1440, 1080}, 3, 0, true, 1, {1080, 1080}},
        {"interval: 11 a row", {720, 720, 1720, 1080}, 30, 3, false, 1, {819, 720}},
        {"interval: row end at 11 * 90", {720, 720, 1720, 1080}, 30, 3, false, 10, {1710, 720}},
        {"interval: second row", {720, 720, 1720, 1080}, 30, 3, false, 11, {720, 900}},
        {"interval: last row of 8", {720, 720, 1720, 1080}, 30, 3, false, 29, {1440, 1080}},
        {"interval: a last row too long ends at the right", {720, 720, 1720, 1080}, 40, 3, false,
         39, {1720, 1080}},
        {"interval: a long last row", {720, 720, 1720, 1080}, 40, 3, false, 30, {1191, 1080}},
        {"interval: rows run left when inverted", {1720, 720, 720, 1080}, 30, 3, false, 1,
         {1621, 720}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        m_doc.m_people.clear();
        m_doc.m_formations.clear();
        CFormation* f = Add(kindRectangle, 0, r.rc);
        f->m_bBlock = 1;
        f->m_nRows = r.rows;
        f->m_bSpreadPeople = r.spread;
        for (int i = 0; i < r.people; ++i) Place(NewPerson(), f);
        Refresh();
        EXPECT_EQ(CPerson::CalcSlotPosition(f, r.slot), r.expected);
    }
}

TEST_F(EngineFixture, OutlineSlotsAreSpacedByLength) {
    // A rectangle of 360 x 180 (path 1080) with 4 people: every 270 along the closed outline.
    CFormation* f = Add(kindRectangle, 0, CRect(720, 720, 1080, 900));
    for (int i = 0; i < 4; ++i) Place(NewPerson(), f);
    // An open line of 360 with 3 people: the ends and the middle; spread off caps at interval.
    CFormation* g = Add(kindLine, 0, CRect(720, 1800, 1080, 1800));
    for (int i = 0; i < 3; ++i) Place(NewPerson(), g);
    Refresh();
    EXPECT_EQ(CPerson::CalcSlotPosition(f, 0), CPoint(720, 720));
    EXPECT_EQ(CPerson::CalcSlotPosition(f, 1), CPoint(990, 720));
    EXPECT_EQ(CPerson::CalcSlotPosition(f, 2), CPoint(1080, 900));
    EXPECT_EQ(CPerson::CalcSlotPosition(f, 3), CPoint(810, 900));
    EXPECT_EQ(CPerson::CalcSlotPosition(g, 1), CPoint(900, 1800));
    EXPECT_EQ(CPerson::CalcSlotPosition(g, 2), CPoint(1080, 1800));
    g->m_bSpreadPeople = 0;
    EXPECT_EQ(CPerson::CalcSlotPosition(g, 1), CPoint(810, 1800));
    EXPECT_EQ(CPerson::CalcSlotPosition(g, 2), CPoint(900, 1800));
}

TEST(PositionOnPath, EmptyAndShortPaths) {
    const CPoint pts[2] = {{100, 100}, {105, 100}};
    const double seg[2] = {5.0, 0.0}, cum[2] = {5.0, 0.0};
    EXPECT_EQ(PositionOnPath(3, 1, false, nullptr, 0, 0.0, true, 90, nullptr, nullptr, 0.0, {}, 0.0,
                             {}, false, nullptr),
              CPoint(0, 0));
    // A path no longer than the count gives its first point.
    EXPECT_EQ(PositionOnPath(5, 4, false, pts, 2, 5.0, true, 90, seg, cum, 0.0, {}, 0.0, {}, false,
                             nullptr),
              CPoint(100, 100));
    EXPECT_EQ(PositionOnPolyline(5, 4, pts, 2, 5.0, seg, cum), CPoint(100, 100));
    EXPECT_EQ(PositionOnPolyline(4, 3, pts, 2, 5.0, seg, cum), CPoint(105, 100));
    EXPECT_EQ(PositionOnPolyline(3, 2, nullptr, 0, 5.0, seg, cum), CPoint(0, 0));
}

TEST_F(EngineFixture, SameShapeComparesTheShapeExactly) {
    CFormation* a = Add(kindEllipse, 0, CRect(720, 720, 1440, 1080));
    CFormation* b = Add(kindEllipse, 16, CRect(720, 720, 1440, 1080));
    EXPECT_TRUE(a->IsSameShape(b));
    b->m_dRotation = 1e-12;
    EXPECT_FALSE(a->IsSameShape(b));
    b->m_dRotation = 0.0;
    b->m_bReversed = 1;
    EXPECT_FALSE(a->IsSameShape(b));
    b->m_bReversed = 0;
    b->m_ptPivot = {0, 0};  // the pivot is not part of the shape
    EXPECT_TRUE(a->IsSameShape(b));
    EXPECT_FALSE(a->IsSameShape(nullptr));
}

// ---- Step instructions

TEST_F(EngineFixture, StepInstructionRunFreezesTheTransition) {
    CPerson* p = NewPerson();
    Place(p, Spot(8, 720, 360));
    Place(p, Spot(24, 1440, 360));
    CStepInst* si = p->AddStepInst(10);
    si->m_nCount = 10;
    si->m_nSteps = 4;
    si->m_bTowardStands = true;
    si->m_dStepSize = 45.0;
    Refresh();
    struct Row {
        int step;
        CPoint returned, drawn;
    } rows[] = {
        {10, {810, 360}, {810, 360}},
        {12, {810, 360}, {810, 450}},
        {14, {810, 360}, {810, 540}},
        {15, {720 + MulDiv(720, 7, 16), 360}, {720 + MulDiv(720, 7, 16), 360}},
    };
    for (int pass = 0; pass < 2; ++pass) {  // computed, then from the cache
        for (const Row& r : rows) {
            SCOPED_TRACE(testing::Message() << "pass " << pass << " step " << r.step);
            EXPECT_EQ(At(p, r.step), r.returned);
            EXPECT_EQ(p->m_ptPos, r.drawn);
            EXPECT_EQ(p->m_rcPosition.CenterPoint(), r.drawn);
        }
    }
    // Away and right move the other way; every set flag applies.
    si->m_bTowardStands = false;
    si->m_bAwayFromStands = true;
    si->m_bRight = true;
    p->InvalidatePositions();
    At(p, 13);
    EXPECT_EQ(p->m_ptPos, CPoint(810 - 135, 360 - 135));
}

TEST_F(EngineFixture, StepInstructionsBeforeThePreviousPlaceDoNotApply) {
    CPerson* p = NewPerson();
    Place(p, Spot(8, 720, 360));
    Place(p, Spot(24, 1440, 360));
    CStepInst* si = p->AddStepInst(4);
    si->m_nCount = 4;
    si->m_nSteps = 8;
    si->m_bLeft = true;
    si->m_dStepSize = 45.0;
    Refresh();
    EXPECT_EQ(At(p, 10), CPoint(720 + MulDiv(720, 2, 16), 360));
    EXPECT_EQ(p->m_ptPos, CPoint(720 + MulDiv(720, 2, 16), 360));
}

// ---- Follow Leader

TEST_F(EngineFixture, FollowLeaderWalksTheLeadersPath) {
    CFormation* a = Add(kindLine, 0, CRect(1000, 1000, 1360, 1000));
    CFormation* b = Add(kindLine, 16, CRect(1360, 1360, 1360, 1720));
    std::vector<CPerson*> people;
    for (int i = 0; i < 3; ++i) {
        CPerson* m = NewPerson();
        Place(m, a);
        Place(m, b, modeFollowLeader);
        people.push_back(m);
    }
    Refresh();
    // Slot 0 walks the from line to its end and on to the first slot of the to line (720).
    EXPECT_EQ(At(people[0], 8), CPoint(1360, 1000));
    EXPECT_EQ(At(people[0], 12), CPoint(1360, 1180));
    EXPECT_DOUBLE_EQ(people[0]->m_places[1]->m_dPathLength, 720.0);
    // An open formation is led by the head of the group, whatever the flags say.
    people[1]->m_places[1]->m_bAnchor = true;
    EXPECT_TRUE(people[0]->LeadsFollowGroup(people[0]->m_places[1].get()));
    EXPECT_FALSE(people[1]->LeadsFollowGroup(people[1]->m_places[1].get()));
    EXPECT_FALSE(people[0]->LeadsFollowGroup(people[0]->m_places[0].get()));
    EXPECT_TRUE(people[1]->m_places[1]->m_bAnchor);
    // Slot 2 goes on along the to line to its own slot.
    EXPECT_EQ(At(people[2], 8), CPoint(1360, 1360));
    EXPECT_EQ(At(people[2], 16), CPoint(1360, 1720));
    // The step size is the path's length per step, and leaves the member where it stood.
    At(people[0], 3);
    const CPoint before = people[0]->m_ptPos;
    EXPECT_DOUBLE_EQ(people[0]->GetStepSize(16), 720.0 * 0.5 / 16);
    EXPECT_DOUBLE_EQ(people[0]->GetStepSize(1), 0.0);
    EXPECT_EQ(people[0]->m_ptPos, before);
}

TEST_F(EngineFixture, FollowLeaderIntoAFullClosedFormationStartsAtTheLowestFromSlot) {
    // Four members off a line into a square they fill, standing there in the order 2, 3, 0, 1:
    // coming from an open formation, the group is led by the member from slot 0, and the line
    // of the group starts with it.
    CFormation* a = Add(kindLine, 0, CRect(1000, 1000, 1360, 1000));
    CFormation* b = Square(16);
    const std::vector<CPerson*> people = FourFollowing(a, b);
    Refresh();
    ASSERT_EQ(CPerson::CalcSlotPosition(b, 3), CPoint(2000, 1400));
    // Member 1: from its slot to the end of the from line, then the square's slots of the
    // leader (slot 2) and its own (slot 3).
    EXPECT_EQ(At(people[1], 8), CPoint(1954, 1228));
    EXPECT_EQ(At(people[1], 12), CPoint(2364, 1386));
    EXPECT_NEAR(people[1]->m_places[1]->m_dPathLength, 1754.2710621747296, 1e-9);
    EXPECT_TRUE(people[0]->LeadsFollowGroup(people[0]->m_places[1].get()));
    EXPECT_FALSE(people[2]->LeadsFollowGroup(people[2]->m_places[1].get()));
}

TEST_F(EngineFixture, FollowLeaderOnAClosedFormationStartsAtTheAnchorAndKeepsTheFlags) {
    CFormation* a = Add(kindEllipse, 0, CRect(1000, 1000, 2000, 2000));
    CFormation* b = Add(kindEllipse, 16, CRect(1000, 1000, 2000, 2000));
    std::vector<CPerson*> people;
    for (int i = 0; i < 6; ++i) {
        CPerson* m = NewPerson();
        Place(m, a);
        Place(m, b, modeFollowLeader);
        people.push_back(m);
    }
    people[2]->m_places[1]->m_bAnchor = true;
    people[4]->m_places[1]->m_bAnchor = true;
    Refresh();
    // Same shape, different slots: member 3 (from slot 3 to slot 3) would stand still; the
    // path along the from line starts at its own place. Every position is on the field.
    for (int s = 0; s <= 16; ++s)
        for (CPerson* m : people) EXPECT_NE(At(m, s), kNone);
    // The stored anchor flags are what the designer set; the first of them leads.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(people[i]->m_places[1]->m_bAnchor, i == 2 || i == 4) << i;
        EXPECT_EQ(people[i]->LeadsFollowGroup(people[i]->m_places[1].get()), i == 2) << i;
    }
}

TEST_F(EngineFixture, FollowLeaderIntoTheSameShapeWalksTheFromLineRoundToTheNewSlot) {
    // Four members on the corners of a square (slot i on corner i, clockwise from the top left)
    // into the same square, standing there in the order 2, 3, 0, 1: each walks the from line
    // from its own corner on to the corner of its new slot, round past the line's end when it
    // has to.
    CFormation* a = Square(0);
    CFormation* b = Square(16);
    const std::vector<CPerson*> people = FourFollowing(a, b);
    Refresh();
    ASSERT_TRUE(a->IsSameShape(b));
    const CPoint corner[] = {{2000, 1000}, {2400, 1000}, {2400, 1400}, {2000, 1400}};
    for (int i = 0; i < 4; ++i) ASSERT_EQ(CPerson::CalcSlotPosition(b, i), corner[i]);
    const struct Row {
        int member, step;
        CPoint expected;
    } rows[] = {
        {0, 4, {2200, 1000}}, {0, 8, corner[1]}, {0, 12, {2400, 1200}}, {0, 16, corner[2]},
        {1, 8, corner[2]}, {1, 16, corner[3]},
        {2, 4, {2200, 1400}}, {2, 8, corner[3]}, {2, 12, {2000, 1200}}, {2, 16, corner[0]},
        {3, 8, corner[0]}, {3, 12, {2200, 1000}}, {3, 16, corner[1]},
    };
    for (const bool backwards : {false, true}) {
        Refresh();
        for (size_t r = 0; r < std::size(rows); ++r) {
            const Row& row = rows[backwards ? std::size(rows) - 1 - r : r];
            EXPECT_EQ(At(people[row.member], row.step), row.expected)
                << "member " << row.member << " step " << row.step << (backwards ? " backwards" : "");
        }
        for (CPerson* m : people) EXPECT_DOUBLE_EQ(m->m_places[1]->m_dPathLength, 800.0);
    }
}

TEST_F(EngineFixture, FollowLeaderMembersKeepTheirOwnWaitsAndTheirOwnPreviousPlace) {
    // Four members off a line (x 1000 .. 1540, 180 apart) into a line below its end (y 1360 ..
    // 1900): every path of the group is 900 long. Each member waits its own way, and the last
    // member stands on a spot in between, so it marches into the group's line from there.
    CFormation* a = Add(kindLine, 0, CRect(1000, 1000, 1540, 1000));
    CFormation* spot = Spot(8, 1900, 1900);
    CFormation* b = Add(kindLine, 16, CRect(1540, 1360, 1540, 1900));
    const struct {
        int waitBefore, waitAfter;
    } waits[] = {{0, 6}, {4, 0}, {1, 0}, {0, 0}};
    std::vector<CPerson*> people;
    for (int i = 0; i < 4; ++i) {
        CPerson* m = NewPerson();
        Place(m, a);
        if (i == 3) Place(m, spot);
        CPlace* to = Place(m, b, modeFollowLeader);
        to->m_nWaitBefore = waits[i].waitBefore;
        to->m_nWaitAfter = waits[i].waitAfter;
        people.push_back(m);
    }
    const struct Row {
        int member, step;
        CPoint expected;
    } rows[] = {
        // 10 moving steps of 90.
        {0, 5, {1450, 1000}},
        {0, 8, {1540, 1180}},
        {0, 10, {1540, 1360}},
        // Waits 4, then 12 steps of 75.
        {1, 4, {1180, 1000}},
        {1, 7, {1405, 1000}},
        {1, 10, {1540, 1090}},
        {1, 16, {1540, 1540}},
        // Waits 1, then 15 steps of 60.
        {2, 4, {1540, 1000}},
        {2, 7, {1540, 1180}},
        {2, 13, {1540, 1540}},
        // From the spot straight to its slot, 8 steps of 45.
        {3, 10, {1810, 1900}},
        {3, 12, {1720, 1900}},
    };
    // Whoever asks first, and with Save Steps To Memory on and off.
    for (const int save : {1, 0})
        for (const bool backwards : {false, true}) {
            m_doc.m_bSaveStepsToMemory = save;
            Refresh();
            for (size_t r = 0; r < std::size(rows); ++r) {
                const Row& row = rows[backwards ? std::size(rows) - 1 - r : r];
                EXPECT_EQ(At(people[row.member], row.step), row.expected)
                    << "member " << row.member << " step " << row.step << " save " << save
                    << (backwards ? " backwards" : "");
            }
            EXPECT_DOUBLE_EQ(people[1]->GetStepSize(16), 900.0 * 0.5 / 16);
            EXPECT_DOUBLE_EQ(people[3]->GetStepSize(16), 360.0 * 0.5 / 8);
        }
}

// ---- Step sizes

TEST_F(EngineFixture, StepSizesByMode) {
    struct Row {
        int mode;
        double expected;
    } rows[] = {
        {modeFloat, 720.0 * 0.5 / 16},
        {modeSkew, 720.0 * 0.5 / 16},
        {modeArcExpand, 720.0 * 0.5 / 16},
        {modeXY, (360 * 0.5 + 720 * 0.5) / 16},
        {modeYX, (360 * 0.5 + 720 * 0.5) / 16},
        {9, 0.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        m_doc.m_people.clear();
        m_doc.m_formations.clear();
        CPerson* p = NewPerson();
        Place(p, Spot(0, 720, 360));
        CPlace* to = Place(p, Spot(16, 1440, 720), r.mode);
        to->m_nWaitBefore = 4;  // waits are not subtracted
        Refresh();
        if (r.mode == modeFloat || r.mode == modeSkew || r.mode == modeArcExpand)
            EXPECT_DOUBLE_EQ(p->GetStepSize(5), PointDistance(720, 360, 1440, 720) * 0.5 / 16);
        else
            EXPECT_DOUBLE_EQ(p->GetStepSize(5), r.expected);
        EXPECT_EQ(p->GetStepSize(0), 0.0);
        EXPECT_EQ(p->GetStepSize(17), 0.0);
    }
    // Pivot: the distance from the from pivot to the to position, times the turn.
    m_doc.m_people.clear();
    m_doc.m_formations.clear();
    CPerson* p = NewPerson();
    CFormation* a = Spot(0, 720, 360);
    CFormation* b = Spot(16, 1440, 360);
    b->m_dRotation = 0.05;
    Place(p, a);
    Place(p, b, modePivot)->m_bClockwise = true;
    Refresh();
    EXPECT_DOUBLE_EQ(p->GetStepSize(8), 720.0 * 0.5 * kTwoPi / 16);
}

TEST_F(EngineFixture, SaveStepsKeepsEachStepUntilThePositionsAreInvalidated) {
    CPerson* p = NewPerson();
    CFormation* a = Spot(0, 720, 360);
    Place(p, a);
    Place(p, Spot(16, 1440, 360));
    Refresh();
    m_doc.m_bSaveStepsToMemory = 1;
    EXPECT_EQ(At(p, 8), CPoint(1080, 360));
    EXPECT_EQ(p->m_nCachedSteps, m_doc.m_nLastStep + 1);
    EXPECT_EQ(p->m_stepCache[8], CPoint(1080, 360));
    // A change without invalidation is not seen while the step is cached ...
    a->m_rcPosition.OffsetRect(0, 360);
    a->RecalcOutline();
    a->ClearPlaceCaches();
    EXPECT_EQ(At(p, 8), CPoint(1080, 360));
    // ... while with the cache off the step is computed afresh, and with it on once the
    // positions are forgotten.
    m_doc.m_bSaveStepsToMemory = 0;
    EXPECT_EQ(At(p, 8), CPoint(1080, 540));
    m_doc.m_bSaveStepsToMemory = 1;
    p->InvalidatePositions();
    EXPECT_EQ(At(p, 8), CPoint(1080, 540));
}

// ---- Placing a formation's people

TEST_F(EngineFixture, PlacePeopleSetsEveryMemberOnItsSlot) {
    CFormation* a = Add(kindLine, 0, CRect(720, 720, 1440, 720));
    CFormation* b = Add(kindLine, 16, CRect(720, 1440, 1440, 1440));
    std::vector<CPerson*> people;
    for (int i = 0; i < 3; ++i) {
        people.push_back(NewPerson());
        Place(people.back(), a);
        Place(people.back(), b);
    }
    Refresh();
    for (CPerson* m : people) At(m, 8);
    b->PlacePeople(TRUE);
    EXPECT_EQ(people[1]->m_places[0]->m_ptPos, kNone);  // forgotten by the reset
    EXPECT_EQ(people[0]->m_ptPos, CPoint(720, 1440));
    EXPECT_EQ(people[1]->m_ptPos, CPoint(1080, 1440));
    EXPECT_EQ(people[2]->m_rcPosition, CRect(1416, 1416, 1464, 1464));
    // ResetPeople forgets the caches; ClearPlaceCaches only the slots' places.
    EXPECT_EQ(people[1]->m_places[1]->m_ptPos, CPoint(1080, 1440));
    At(people[1], 0);
    b->ClearPlaceCaches();
    EXPECT_EQ(people[1]->m_places[1]->m_ptPos, kNone);
    EXPECT_EQ(people[1]->m_places[0]->m_ptPos, CPoint(1080, 720));
    a->ResetPeople();
    EXPECT_EQ(people[1]->m_places[0]->m_ptPos, kNone);
    EXPECT_EQ(At(people[1], 16), CPoint(1080, 1440));
}

TEST_F(EngineFixture, SlotsKnownFromAnotherMembersQueryFollowAnEditOfTheFormation) {
    // One member's query on a formation gives its other members' slots as well; re-placing
    // the people after an edit, as the editing commands do, leaves none of them where the
    // formation stood before.
    struct Case {
        int kind;
        bool fill, block;
    };
    for (const Case c : {Case{kindLine, false, false}, Case{kindEllipse, false, false},
                         Case{kindEllipse, true, false}, Case{kindRectangle, false, true},
                         Case{kindArc, false, false}}) {
        SCOPED_TRACE(c.kind);
        m_doc.m_people.clear();
        m_doc.m_formations.clear();
        CFormation* f = Add(c.kind, 0, CRect(1440, 1440, 2880, 2160));
        f->m_bFillPeople = c.fill;
        f->m_bBlock = c.block;
        f->m_nRows = 2;
        f->m_dRotation = 0.3;
        f->m_dSkew = 0.1;
        f->m_ptPivot = {2160, 1800};
        std::vector<CPerson*> people;
        for (int i = 0; i < 5; ++i) {
            people.push_back(NewPerson());
            Place(people.back(), f);
        }
        Refresh();
        for (bool saveSteps : {false, true}) {
            m_doc.m_bSaveStepsToMemory = saveSteps;
            At(people[0], 0);
            const CRect moved(f->m_rcPosition.left + 90, f->m_rcPosition.top + 45,
                              f->m_rcPosition.right + 90, f->m_rcPosition.bottom + 45);
            f->MoveTo(FALSE, moved, TRUE, nullptr, FALSE);
            f->m_dRotation += 0.1;
            f->RecalcOutline();
            f->PlacePeople(TRUE);
            CKoDoc fresh;
            fresh.LoadShow(m_doc.SaveShow());
            for (size_t i = 0; i < people.size(); ++i)
                EXPECT_EQ(At(people[i], 0), fresh.m_people[i]->GetPosition(0)) << i;
        }
    }
}

TEST_F(EngineFixture, StepsOffTheFieldAreComputedAfreshAfterAnEdit) {
    // A gate turn about a pivot near the edge swings the member off the field in mid-turn;
    // with Save Steps on, those steps are known to have no position only until the member's
    // positions are forgotten.
    CPerson* p = NewPerson();
    CFormation* a = Spot(0, 200, 360);
    CFormation* b = Spot(16, 200, 360);
    a->m_ptPivot = {200, 720};
    b->m_dRotation = 3.0;
    Place(p, a);
    Place(p, b, modePivot)->m_bSimple = true;
    Refresh();
    m_doc.m_bSaveStepsToMemory = 1;
    for (int s = 0; s <= 16; ++s) At(p, s);
    EXPECT_EQ(At(p, 8), kNone);
    EXPECT_EQ(At(p, 9), kNone);
    a->m_ptPivot = {720, 720};
    a->ResetPeople();
    CKoDoc fresh;
    fresh.LoadShow(m_doc.SaveShow());
    EXPECT_NE(At(p, 8), kNone);
    for (int s = 0; s <= 16; ++s) EXPECT_EQ(At(p, s), fresh.m_people[0]->GetPosition(s)) << s;
}

TEST_F(EngineFixture, StepsBeforeTheFirstPlaceAreComputedAfreshOnceAnEarlierPlaceIsAdded) {
    CPerson* p = NewPerson();
    Place(p, Spot(8, 720, 360));
    Place(p, Spot(16, 1440, 360));
    Refresh();
    m_doc.m_bSaveStepsToMemory = 1;
    for (int s = 0; s <= 16; ++s) At(p, s);
    EXPECT_EQ(At(p, 4), kNone);
    Place(p, Spot(0, 720, 720));
    EXPECT_EQ(At(p, 4), CPoint(720, 540));
    EXPECT_EQ(At(p, 12), CPoint(1080, 360));
}

// ---- Flex

TEST_F(EngineFixture, FlexStepsAFractionOfWhatIsLeftEachStep) {
    // Two members far apart (no spreading): each step covers 1 / (steps left + 1) of the rest,
    // with integer division; a wait before counts in the steps of the recursion.
    struct Row {
        int waitBefore;
        int step;
        int y;
    } rows[] = {
        {0, 1, 900}, {0, 2, 1080}, {0, 3, 1260}, {0, 4, 1441},
        {1, 1, 720}, {1, 2, 1080}, {1, 3, 1260}, {1, 4, 1441},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "wait " << r.waitBefore << " step " << r.step);
        m_doc.m_people.clear();
        m_doc.m_formations.clear();
        CFormation* a = Add(kindLine, 0, CRect(720, 720, 4320, 720));
        CFormation* b = Add(kindLine, 4, CRect(720, 1441, 4320, 1441));
        std::vector<CPerson*> people;
        for (int i = 0; i < 2; ++i) {
            people.push_back(NewPerson());
            Place(people.back(), a);
            CPlace* to = Place(people.back(), b);
            to->m_bFlex = true;
            to->m_nWaitBefore = r.waitBefore;
        }
        Refresh();
        EXPECT_EQ(At(people[0], r.step), CPoint(720, r.y));
        EXPECT_EQ(At(people[1], r.step), CPoint(4320, r.y));
    }
}

TEST_F(EngineFixture, FlexKeepsTheSettingAndOnlyItsOwnCaches) {
    CFormation* a = Add(kindLine, 0, CRect(720, 720, 2520, 720));
    CFormation* b = Add(kindLine, 16, CRect(720, 2160, 1080, 2160));  // crowded: spacing matters
    std::vector<CPerson*> people;
    for (int i = 0; i < 6; ++i) {
        people.push_back(NewPerson());
        Place(people.back(), a);
        CPlace* to = Place(people.back(), b);
        to->m_bFlex = i != 5;  // the last member floats plainly
    }
    m_doc.m_bSaveStepsToMemory = 0;
    Refresh();
    const CPoint mid = At(people[0], 8);
    EXPECT_NE(mid, kNone);
    EXPECT_EQ(m_doc.m_bSaveStepsToMemory, 0);
    // The plain member is where plain Float puts it.
    const CPoint from5 = CPerson::CalcSlotPosition(a, 5), to5 = CPerson::CalcSlotPosition(b, 5);
    EXPECT_EQ(At(people[5], 8), CPoint(from5.x + MulDiv(to5.x - from5.x, 8, 16),
                                       from5.y + MulDiv(to5.y - from5.y, 8, 16)));
    // The Flex members computed alone, afresh, agree with what the group gave them.
    std::vector<CPoint> together;
    for (int i = 0; i < 5; ++i) together.push_back(At(people[i], 8));
    for (int i = 0; i < 5; ++i) {
        m_doc.InvalidateAllPositions();
        EXPECT_EQ(At(people[i], 8), together[i]) << i;
    }
}

TEST_F(EngineFixture, FlexMembersWithTheirOwnWaitsGetWhatTheyWouldAlone) {
    // One group, its members with different waits (and one with an extra place before, so its
    // transition lies at another index): whoever asks first, each member stands where it
    // stands when it alone is asked, afresh.
    struct Row {
        int waitBefore, waitAfter;
        bool earlierPlace;
    } rows[] = {{0, 0, false}, {2, 0, false}, {0, 3, true}, {2, 0, true}, {1, 1, false},
                {0, 0, true},  {5, 5, false}, {0, 11, false}};
    CFormation* start = Spot(0, 300, 300);
    CFormation* a = Add(kindLine, 4, CRect(720, 720, 2520, 720));
    CFormation* b = Add(kindLine, 16, CRect(720, 2160, 2520, 2160));
    std::vector<CPerson*> people;
    for (const Row& r : rows) {
        people.push_back(NewPerson());
        if (r.earlierPlace) Place(people.back(), start);
        Place(people.back(), a);
    }
    // In the reverse order on b: the members meet halfway, where the group spreads them.
    for (size_t i = std::size(rows); i-- > 0;) {
        CPlace* to = Place(people[i], b);
        to->m_bFlex = true;
        to->m_nWaitBefore = rows[i].waitBefore;
        to->m_nWaitAfter = rows[i].waitAfter;
    }
    std::vector<std::vector<CPoint>> alone(people.size());
    for (const BOOL saveSteps : {FALSE, TRUE}) {
        m_doc.m_bSaveStepsToMemory = saveSteps;
        Refresh();
        for (auto& steps : alone) steps.clear();
        for (size_t i = 0; i < people.size(); ++i)
            for (int step = 4; step <= 16; ++step) {
                m_doc.InvalidateAllPositions();
                alone[i].push_back(At(people[i], step));
            }
        // Step by step, member by member, and from the last member back.
        for (int order = 0; order < 3; ++order) {
            SCOPED_TRACE(testing::Message() << "save " << saveSteps << " order " << order);
            m_doc.InvalidateAllPositions();
            std::vector<std::vector<CPoint>> together(people.size(), std::vector<CPoint>(13));
            auto ask = [&](size_t i, int step) { together[i][step - 4] = At(people[i], step); };
            if (order == 0)
                for (int step = 4; step <= 16; ++step)
                    for (size_t i = 0; i < people.size(); ++i) ask(i, step);
            else
                for (size_t n = 0; n < people.size(); ++n)
                    for (int step = 4; step <= 16; ++step) ask(order == 1 ? n : people.size() - 1 - n, step);
            EXPECT_EQ(together, alone);
        }
    }
    // Floating plainly, the two members without waits would both stand on the middle.
    EXPECT_NE(alone[0][10 - 4], alone[5][10 - 4]);
}

// The pairs of a Flex group from two slot arrays: every slot's person (by index into
// `people`, -1 for an empty slot, -2 for a place of no person) and mode on both formations.
struct CommonPlacesCase {
    const char* name;
    std::vector<std::pair<int, int>> from, to;  // (person, mode) per slot
    int fromPeople, toPeople;                   // slots in use (-1: all)
    int toMode;                                 // the mode of the place marched to
};

class CommonPlaces {
public:
    explicit CommonPlaces(int people) {
        for (int i = 0; i < people; ++i) m_people.push_back(std::make_unique<CPerson>());
    }
    // Fills a formation's slot array from (person, mode) pairs.
    CFormation* Formation(const std::vector<std::pair<int, int>>& slots, int inUse) {
        m_formations.push_back(std::make_unique<CDrawRect>(CRect(0, 0, 100, 100)));
        CFormation* f = m_formations.back().get();
        for (const auto& [person, mode] : slots) {
            if (person == -1) {
                f->m_places.push_back(nullptr);
                continue;
            }
            m_places.push_back(std::make_unique<CPlace>());
            CPlace* place = m_places.back().get();
            place->m_pPerson = person >= 0 ? m_people[static_cast<size_t>(person)].get() : nullptr;
            place->m_nMode = mode;
            place->m_pFormation = f;
            f->m_places.push_back(place);
        }
        f->m_nPeople = inUse < 0 ? static_cast<int>(slots.size()) : inUse;
        return f;
    }
    // What the pairs must be: for each from slot in use with a person, the lowest to slot in
    // use of the same person in the mode marched to.
    static void Expected(const CFormation* from, const CFormation* to, int mode,
                         std::vector<CPlace*>& fromList, std::vector<CPlace*>& toList) {
        const int fromSlots = std::min<int>(from->m_nPeople, static_cast<int>(from->m_places.size()));
        const int toSlots = std::min<int>(to->m_nPeople, static_cast<int>(to->m_places.size()));
        for (int i = 0; i < fromSlots; ++i) {
            CPlace* p = from->m_places[static_cast<size_t>(i)];
            if (!p || !p->m_pPerson) continue;
            for (int j = 0; j < toSlots; ++j) {
                CPlace* q = to->m_places[static_cast<size_t>(j)];
                if (q && q->m_pPerson == p->m_pPerson && q->m_nMode == mode) {
                    fromList.push_back(p);
                    toList.push_back(q);
                    break;
                }
            }
        }
    }
    // A place of the formation marched to in `mode` (its own slot array untouched).
    CPlace* Marker(CFormation* f, int mode) {
        m_places.push_back(std::make_unique<CPlace>());
        m_places.back()->m_pFormation = f;
        m_places.back()->m_nMode = mode;
        return m_places.back().get();
    }

    std::vector<std::unique_ptr<CPerson>> m_people;
    std::vector<std::unique_ptr<CFormation>> m_formations;
    std::vector<std::unique_ptr<CPlace>> m_places;
};

std::vector<std::pair<int, int>> Slots(std::initializer_list<int> people, int mode = modeFloat) {
    std::vector<std::pair<int, int>> slots;
    for (int p : people) slots.push_back({p, mode});
    return slots;
}

TEST(CollectCommonPlaces, PairsEachFromSlotWithTheFirstMatchingToSlotByTable) {
    const CommonPlacesCase cases[] = {
        {"same people reordered", Slots({0, 1, 2, 3}), Slots({3, 1, 0, 2}), -1, -1, modeFloat},
        {"a person on several from slots appears each time", Slots({0, 1, 0, 0}), Slots({1, 0}), -1,
         -1, modeFloat},
        {"a person on several to slots pairs with the lowest", Slots({0, 1}), Slots({1, 0, 1, 0}), -1,
         -1, modeFloat},
        {"only the mode marched to counts",
         Slots({0, 1, 2}),
         {{0, modePivot}, {1, modeFloat}, {0, modeFloat}, {2, modeXY}},
         -1, -1, modeFloat},
        {"people on one side only are left out", Slots({0, 4, 1, 5}), Slots({6, 1, 7, 0}), -1, -1,
         modeFloat},
        {"empty slots and places of no person are skipped", Slots({-1, 0, -2, 1}),
         Slots({-2, 1, -1, 0}), -1, -1, modeFloat},
        {"slots past the people in use are not read", Slots({0, 1, 2, 3}), Slots({0, 1, 2, 3}), 3,
         2, modeFloat},
        {"more people in use than slots", Slots({0, 1}), Slots({1, 0}), 9, 9, modeFloat},
        {"no people in use", Slots({0, 1}), Slots({1, 0}), 0, 0, modeFloat},
        {"nobody in common", Slots({0, 1, 2}), Slots({3, 4, 5}), -1, -1, modeFloat},
    };
    for (const CommonPlacesCase& c : cases) {
        SCOPED_TRACE(c.name);
        CommonPlaces show(8);
        CFormation* from = show.Formation(c.from, c.fromPeople);
        CFormation* to = show.Formation(c.to, c.toPeople);
        std::vector<CPlace*> fromList{nullptr}, toList{nullptr};  // emptied first
        CollectCommonPlaces(show.Marker(to, c.toMode), show.Marker(from, modeFloat), fromList, toList);
        std::vector<CPlace*> wantFrom, wantTo;
        CommonPlaces::Expected(from, to, c.toMode, wantFrom, wantTo);
        EXPECT_EQ(fromList, wantFrom);
        EXPECT_EQ(toList, wantTo);
    }
}

TEST(CollectCommonPlaces, LargeGroupsOneAfterAnotherKeepNothingOfTheLast) {
    // Groups of growing and shrinking size, each a shuffle of some of the people with some
    // doubled: what one group found must not be found for the next, which shares people with
    // it but not its to formation.
    CommonPlaces show(1200);
    std::mt19937 rng(7);
    for (int size : {700, 40, 1200, 3, 500, 1, 900}) {
        SCOPED_TRACE(size);
        std::vector<std::pair<int, int>> fromSlots, toSlots;
        for (int i = 0; i < size; ++i) {
            fromSlots.push_back({static_cast<int>(rng() % 1200), modeFloat});
            toSlots.push_back({static_cast<int>(rng() % 1200), rng() % 4 ? modeFloat : modeXY});
        }
        CFormation* from = show.Formation(fromSlots, -1);
        CFormation* to = show.Formation(toSlots, -1);
        std::vector<CPlace*> fromList, toList, wantFrom, wantTo;
        CollectCommonPlaces(show.Marker(to, modeFloat), show.Marker(from, modeFloat), fromList, toList);
        CommonPlaces::Expected(from, to, modeFloat, wantFrom, wantTo);
        EXPECT_EQ(fromList, wantFrom);
        EXPECT_EQ(toList, wantTo);
    }
}

TEST(CollectCommonPlaces, MissingPlacesOrFormationsGiveNoPairs) {
    CommonPlaces show(2);
    CFormation* f = show.Formation(Slots({0, 1}), -1);
    CPlace* on = show.Marker(f, modeFloat);
    CPlace* off = show.Marker(nullptr, modeFloat);
    for (auto [to, from] : {std::pair<CPlace*, CPlace*>{nullptr, on}, {on, nullptr}, {off, on}, {on, off}}) {
        std::vector<CPlace*> fromList{on}, toList{on};
        CollectCommonPlaces(to, from, fromList, toList);
        EXPECT_TRUE(fromList.empty());
        EXPECT_TRUE(toList.empty());
    }
}

// ---- Order and cache independence

using Table = std::vector<std::vector<std::pair<CPoint, CPoint>>>;  // [person][step]

Table Compute(CKoDoc& doc, bool saveSteps, int order, uint32_t seed) {
    doc.m_bSaveStepsToMemory = saveSteps;
    doc.InvalidateAllPositions();
    const int people = static_cast<int>(doc.m_people.size());
    const int steps = doc.m_nLastStep + 3;
    Table t(people, std::vector<std::pair<CPoint, CPoint>>(steps));
    std::vector<std::pair<int, int>> work;
    for (int s = 0; s < steps; ++s)
        for (int p = 0; p < people; ++p) work.emplace_back(p, s - 1);
    if (order == 1)
        std::sort(work.begin(), work.end());  // member by member
    else if (order == 2)
        std::shuffle(work.begin(), work.end(), std::mt19937(seed));
    else if (order == 3)
        std::reverse(work.begin(), work.end());
    for (auto [p, s] : work) {
        CPerson* person = doc.m_people[p].get();
        CPoint out;
        person->GetPosition(out, s);
        t[p][s + 1] = {out, person->m_ptPos};
    }
    return t;
}

void ExpectIndependent(CKoDoc& doc, uint32_t seed) {
    const Table reference = Compute(doc, true, 0, seed);
    const Table again = [&] {  // from the caches just filled
        Table t = reference;
        for (size_t p = 0; p < t.size(); ++p)
            for (size_t s = 0; s < t[p].size(); ++s) {
                CPoint out;
                doc.m_people[p]->GetPosition(out, static_cast<int>(s) - 1);
                t[p][s] = {out, doc.m_people[p]->m_ptPos};
            }
        return t;
    }();
    EXPECT_EQ(again, reference) << "from the cache";
    EXPECT_EQ(Compute(doc, false, 0, seed), reference) << "Save Steps off";
    EXPECT_EQ(Compute(doc, false, 1, seed), reference) << "member by member";
    EXPECT_EQ(Compute(doc, true, 1, seed), reference) << "member by member, Save Steps on";
    EXPECT_EQ(Compute(doc, true, 2, seed), reference) << "shuffled, Save Steps on";
    EXPECT_EQ(Compute(doc, false, 2, seed + 1), reference) << "shuffled, Save Steps off";
    EXPECT_EQ(Compute(doc, true, 3, seed), reference) << "backward";
}

TEST(PositionOrder, DemoShowGivesTheSamePositionsInAnyOrder) {
    CKoDoc doc;
    BuildDemoShow(doc, DemoShowOptions{});
    ExpectIndependent(doc, 7);
    // Everybody stands on the field all show long, and moves between the pictures.
    int moving = 0;
    for (auto& p : doc.m_people) {
        CPoint last = p->GetPosition(0);
        for (int s = 0; s <= doc.m_nLastStep; ++s) {
            const CPoint here = p->GetPosition(s);
            EXPECT_NE(here, kNone) << p->m_nIdNumber << " at " << s;
            moving += here != last;
            last = here;
        }
    }
    EXPECT_GT(moving, static_cast<int>(doc.m_people.size()) * doc.m_nLastStep / 2);
}

TEST(PositionOrder, GeneratedShowsGiveTheSamePositionsInAnyOrder) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        CKoDoc doc;
        test::GenerateShow(doc, seed, 21, 30, 6);
        ExpectIndependent(doc, seed);
    }
}

TEST(PositionOrder, LargerGeneratedShowsWithGroupsGiveTheSamePositionsInAnyOrder) {
    // More members on fewer formations a step: Follow Leader and Flex groups of many members,
    // whose shared work each member may be the first to ask for.
    for (uint32_t seed : {4u, 5u}) {
        SCOPED_TRACE(seed);
        CKoDoc doc;
        test::GenerateShow(doc, seed, 24, 90, 12);
        ExpectIndependent(doc, seed);
    }
}

TEST(PositionOrder, WhatMembersShareFollowsAnEditOfTheShow) {
    // Positions after an edit and an invalidation are those of the edited show read afresh,
    // whatever was computed and kept before the edit.
    CKoDoc doc;
    BuildDemoShow(doc, DemoShowOptions{});
    for (bool memberByMember : {false, true}) {
        SCOPED_TRACE(memberByMember);
        Compute(doc, true, memberByMember ? 1 : 0, 0);
        for (auto& f : doc.m_formations) {
            f->m_rcPosition.OffsetRect(27, -18);
            f->m_ptPivot = {f->m_ptPivot.x + 27, f->m_ptPivot.y - 18};
            f->m_dArcStart += 0.01;
            f->RecalcOutline();
        }
        for (auto& p : doc.m_people) {
            for (auto& place : p->m_places) place->m_bReverse = !place->m_bReverse;
            if (!p->m_places.empty()) p->m_places.back()->m_nWaitBefore += 1;
        }
        doc.InvalidateAllPositions();
        const Table edited = Compute(doc, true, memberByMember ? 0 : 1, 0);
        CKoDoc fresh;
        fresh.LoadShow(doc.SaveShow());
        EXPECT_EQ(Compute(fresh, true, 0, 0), edited);
    }
}

TEST(PositionOrder, DamagedValuesGivePositionsOrNoneButNeverFail) {
    const double bad[] = {0.0, -5.0, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN()};
    for (uint32_t seed : {11u, 12u}) {
        CKoDoc doc;
        test::GenerateShow(doc, seed, 14, 12, 5);
        int i = 0;
        for (auto& f : doc.m_formations) {
            const double v = bad[i++ % 5];
            switch (i % 6) {
            case 0: f->m_dInterval = v; break;
            case 1: f->m_dRotation = v; break;
            case 2: f->m_dSkew = v; break;
            case 3: f->m_nRows = i % 2 ? 0 : 65535; f->m_bBlock = 1; f->m_nKind = kindRectangle; break;
            case 4: f->m_rcPosition = {INT_MIN / 2, -5, INT_MAX / 2, 5}; break;
            default: f->m_nKind = 40; break;
            }
            f->m_bFillPeople = i % 3 == 0;
            f->m_dPathLength = i % 4 == 0 ? v : f->m_dPathLength;
        }
        for (auto& p : doc.m_people) {
            for (auto& place : p->m_places) {
                place->m_nWaitBefore = i % 3 == 0 ? 65535 : place->m_nWaitBefore;
                place->m_nMode = i % 7 == 0 ? 65535 : place->m_nMode;
                ++i;
            }
            for (auto& si : p->m_stepInsts) {
                si->m_nSteps = 65535;
                si->m_dStepSize = bad[i++ % 5];
            }
        }
        doc.m_songs.push_back("2000000000 2000000000 x.mid");
        doc.RecalcLastStep();
        for (bool save : {true, false}) {
            doc.m_bSaveStepsToMemory = save;
            doc.InvalidateAllPositions();
            for (int s = -1; s <= 30; ++s)
                for (auto& p : doc.m_people) {
                    const CPoint at = p->GetPosition(s);
                    EXPECT_TRUE(at == kNone || (at.x >= 0 && at.x <= 8640 && at.y >= 0 && at.y <= 8640));
                    p->GetStepSize(s);
                }
        }
    }
}

TEST(PositionOrder, ASavedShowLoadsWithTheSamePositions) {
    CKoDoc built;
    BuildDemoShow(built, DemoShowOptions{});
    const Table before = Compute(built, false, 0, 0);
    CKoDoc loaded;
    loaded.LoadShow(built.SaveShow());
    EXPECT_EQ(Compute(loaded, false, 0, 0), before);
}

TEST(PositionOrder, StepInstructionsStoredOutOfOrderAreReadInOrder) {
    // A file may hold a member's step instructions in any order: they are read in ascending
    // count, so the positions are those of the show in order, with Save Steps on and off.
    CKoDoc built;
    BuildDemoShow(built, DemoShowOptions{12, 400, 16});  // two rounds of step instructions
    const Table before = Compute(built, false, 0, 0);
    int reversed = 0;
    for (auto& p : built.m_people) {
        std::reverse(p->m_stepInsts.begin(), p->m_stepInsts.end());
        reversed += p->m_stepInsts.size() > 1;
    }
    ASSERT_GT(reversed, 0);
    CKoDoc loaded;
    loaded.LoadShow(built.SaveShow());
    for (auto& p : loaded.m_people)
        EXPECT_TRUE(std::is_sorted(p->m_stepInsts.begin(), p->m_stepInsts.end(),
                                   [](const auto& a, const auto& b) { return a->m_nCount < b->m_nCount; }))
            << p->m_nIdNumber;
    EXPECT_EQ(Compute(loaded, false, 0, 0), before);
    ExpectIndependent(loaded, 5);
}

// The show file's bytes with what computing is there to fill in (the places' cached slot
// positions, each member's current position and marker) set aside.
std::vector<uint8_t> StoredApartFromPositions(CKoDoc& doc) {
    std::vector<std::tuple<CPlace*, CPoint>> places;
    std::vector<std::tuple<CPerson*, CPoint, CRect>> people;
    for (auto& p : doc.m_people) {
        people.emplace_back(p.get(), p->m_ptPos, p->m_rcPosition);
        p->m_ptPos = kNone;
        p->m_rcPosition = {};
        for (auto& place : p->m_places) {
            places.emplace_back(place.get(), place->m_ptPos);
            place->m_ptPos = kNone;
        }
    }
    std::vector<uint8_t> bytes = doc.SaveShow();
    for (auto [place, pos] : places) place->m_ptPos = pos;
    for (auto [person, pos, rc] : people) {
        person->m_ptPos = pos;
        person->m_rcPosition = rc;
    }
    return bytes;
}

TEST(PositionOrder, ComputingChangesNothingTheShowFileStores) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        CKoDoc doc;
        if (which == 0)
            BuildDemoShow(doc, DemoShowOptions{});
        else
            test::GenerateShow(doc, 9, 21, 30, 6);
        doc.m_bSaveStepsToMemory = 0;
        const std::vector<uint8_t> before = StoredApartFromPositions(doc);
        for (bool save : {false, true}) {
            doc.m_bSaveStepsToMemory = save;
            for (auto& p : doc.m_people)
                for (int s = doc.m_nLastStep; s >= 0; --s) {
                    p->GetStepSize(s);
                    p->GetPosition(s);
                    p->LeadsFollowGroup(p->GetPlace(s));
                }
            for (auto& f : doc.m_formations) f->PlacePeople(TRUE);
        }
        doc.m_bSaveStepsToMemory = 0;
        EXPECT_EQ(StoredApartFromPositions(doc), before);
    }
}

TEST(PositionOrder, StepSizesLeaveTheMemberWhereItStands) {
    CKoDoc doc;
    BuildDemoShow(doc, DemoShowOptions{});
    for (auto& p : doc.m_people) {
        p->GetPosition(37);
        const CPoint pos = p->m_ptPos;
        const CRect marker = p->m_rcPosition;
        for (int s = 0; s <= doc.m_nLastStep; ++s) p->GetStepSize(s);
        EXPECT_EQ(p->m_ptPos, pos);
        EXPECT_EQ(p->m_rcPosition, marker);
    }
}

}  // namespace
}  // namespace ko
