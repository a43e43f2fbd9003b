// Reordering the people of a formation: every rule's slot order over one small show, with the
// slot arrays and every member's march settings checked after each; the travel rules' ties.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/document.h"
#include "model/people_order.h"
#include "model/testing/invariants.h"
#include "model/testing/small_shows.h"
#include "platform/base/random.h"

namespace ko {
namespace {

using test::AddLine;
using test::AddMember;
using test::SlotArraysConsistent;
using test::SlotIds;

// Appends the members, in order, to the formation.
void Assign(CFormation* f, const std::vector<CPerson*>& people) {
    for (CPerson* p : people) p->AddPlace(nullptr, f, FALSE);
}

// March settings that differ from member to member, so a member that ends up with another's
// settings (or with a fresh place's defaults) shows.
void GiveSettings(CPlace* place, int id) {
    place->m_nMode = id % 7;
    place->m_nWaitBefore = id;
    place->m_nWaitAfter = 10 + id;
    place->m_bFlex = id % 2 == 1;
    place->m_bReverse = id == 2;
    place->m_bAnchor = id == 3;
    place->m_bClockwise = id == 4;
    place->m_bEndClockwise = id == 5;
    place->m_bBeginClockwise = id == 1;
    place->m_bSimple = id % 2 == 0;
}

::testing::AssertionResult HasSettings(const CPlace* place, int id) {
    CPlace expected;
    GiveSettings(&expected, id);
    if (!place) return ::testing::AssertionFailure() << "member " << id << " has no place";
    if (place->m_nMode != expected.m_nMode || place->m_nWaitBefore != expected.m_nWaitBefore ||
        place->m_nWaitAfter != expected.m_nWaitAfter || place->m_bFlex != expected.m_bFlex ||
        place->m_bReverse != expected.m_bReverse || place->m_bAnchor != expected.m_bAnchor ||
        place->m_bClockwise != expected.m_bClockwise ||
        place->m_bEndClockwise != expected.m_bEndClockwise ||
        place->m_bBeginClockwise != expected.m_bBeginClockwise ||
        place->m_bSimple != expected.m_bSimple)
        return ::testing::AssertionFailure() << "member " << id << " lost its march settings";
    return ::testing::AssertionSuccess();
}

// A generator that returns the numbers given, then 0.
class ScriptedRandom : public IRandomPort {
public:
    explicit ScriptedRandom(std::vector<int> numbers) : m_numbers(std::move(numbers)) {}
    void Seed(uint32_t) override { ++seeds; }
    int Next() override { return m_next < m_numbers.size() ? m_numbers[m_next++] : 0; }
    int seeds = 0;

private:
    std::vector<int> m_numbers;
    size_t m_next = 0;
};

// Five members on three formations. Step 0: a line from the upper right down to the lower left,
// members 2 1 3 5 4 (x falls and y rises slot by slot). Step 8: the formation the rules reorder,
// members 3 1 5 2 4, each with its own march settings. Step 16: members 2 4 1 5 3.
struct OrderShow {
    OrderShow() {
        first = AddLine(doc, 0, CRect(2160, 720, 720, 1440));
        middle = AddLine(doc, 8, CRect(720, 2160, 2160, 2160));
        last = AddLine(doc, 16, CRect(720, 2880, 2160, 2880));
        const char* heights[] = {"72", "60", "66.5", "60", "tall"};
        for (int id = 1; id <= 5; ++id) {
            people.push_back(AddMember(doc, id));
            people.back()->m_strHeight = heights[id - 1];
        }
        Assign(first, {P(2), P(1), P(3), P(5), P(4)});
        Assign(middle, {P(3), P(1), P(5), P(2), P(4)});
        Assign(last, {P(2), P(4), P(1), P(5), P(3)});
        for (CPerson* p : people) GiveSettings(p->GetPlace(8), p->m_nIdNumber);
        doc.RecalcLastStep();
        for (CFormation* f : {first, middle, last}) f->PlacePeople(TRUE);
        doc.SetModifiedFlag(false);
    }
    CPerson* P(int id) { return people[static_cast<size_t>(id - 1)]; }

    CKoDoc doc;
    CFormation* first = nullptr;
    CFormation* middle = nullptr;
    CFormation* last = nullptr;
    std::vector<CPerson*> people;
};

TEST(PeopleOrder, EveryRuleGivesItsOrderAndKeepsEveryMembersSettings) {
    using Show = OrderShow;
    auto none = [](Show&) {};
    struct Row {
        const char* name;
        std::function<void(Show&)> setup;
        std::function<void(Show&)> rule;
        std::vector<int> expected;
        bool modified;
    } rows[] = {
        {"reverse", none, [](Show& s) { s.middle->ReversePeople(); }, {4, 2, 5, 1, 3}, false},
        {"shift", none, [](Show& s) { s.middle->ShiftPeople(); }, {1, 5, 2, 4, 3}, false},
        {"by ID", none, [](Show& s) { s.middle->SortPeopleById(); }, {1, 2, 3, 4, 5}, true},
        // Equal heights keep their order; an unreadable height counts as 0.
        {"by height", none, [](Show& s) { s.middle->SortPeopleByHeight(); }, {5, 2, 4, 3, 1}, true},
        {"by previous index", none, [](Show& s) { s.middle->SortPeopleByPreviousIndex(); },
         {2, 1, 3, 5, 4}, true},
        {"by next index", none, [](Show& s) { s.middle->SortPeopleByNextIndex(); },
         {2, 4, 1, 5, 3}, true},
        {"by previous horizontal", none,
         [](Show& s) { s.middle->SortPeopleByPreviousHorizontal(); }, {4, 5, 3, 1, 2}, true},
        {"by previous vertical", none, [](Show& s) { s.middle->SortPeopleByPreviousVertical(); },
         {2, 1, 3, 5, 4}, true},
        // Every cached position forgotten first: the keys are computed again.
        {"by previous horizontal, cold caches", [](Show& s) { s.doc.InvalidateAllPositions(); },
         [](Show& s) { s.middle->SortPeopleByPreviousHorizontal(); }, {4, 5, 3, 1, 2}, true},
        // Member 5 has no previous place: the first pass swaps 3 and 1, then stops at 3 / 5.
        {"by previous index, early stop", [](Show& s) { s.P(5)->RemovePlace(0); },
         [](Show& s) { s.middle->SortPeopleByPreviousIndex(); }, {1, 3, 5, 2, 4}, true},
        // Member 4 has no next place: member 3 moves up to it, and the pair stops the sort.
        {"by next index, early stop", [](Show& s) { s.P(4)->RemovePlace(16); },
         [](Show& s) { s.middle->SortPeopleByNextIndex(); }, {1, 5, 2, 3, 4}, true},
        {"interleave 2", none, [](Show& s) { s.middle->InterleavePeople(2); }, {4, 3, 5, 1, 2}, true},
        {"interleave 3", none, [](Show& s) { s.middle->InterleavePeople(3); }, {2, 4, 3, 1, 5}, true},
        {"interleave 1", none, [](Show& s) { s.middle->InterleavePeople(1); }, {3, 1, 5, 2, 4}, false},
        {"interleave 101", none, [](Show& s) { s.middle->InterleavePeople(101); }, {3, 1, 5, 2, 4},
         false},
        {"interleave, fewer people than groups", none,
         [](Show& s) { s.middle->InterleavePeople(6); }, {3, 1, 5, 2, 4}, false},
        // 32767 draws the count itself, which means the last slot; 0 at slot 1 puts the member
        // in slot 0 before it again, which changes nothing.
        {"shuffle", none,
         [](Show& s) {
             ScriptedRandom random({32767, 0, 16384, 6553});
             SetRandomPort(&random);
             s.middle->ShufflePeople();
             SetRandomPort(nullptr);
             EXPECT_EQ(random.seeds, 1);
         },
         {3, 1, 4, 5, 2}, true},
        {"assign to shortest distance", none, [](Show& s) { s.middle->AssignToShortestDistance(); },
         {4, 5, 3, 1, 2}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Show show;
        row.setup(show);
        row.rule(show);
        EXPECT_EQ(SlotIds(show.middle), row.expected);
        EXPECT_EQ(show.doc.IsModified(), row.modified);
        EXPECT_TRUE(SlotArraysConsistent(show.doc));
        for (CPerson* p : show.people) EXPECT_TRUE(HasSettings(p->GetPlace(8), p->m_nIdNumber));
        // Every cached slot position is what computing afresh gives.
        for (const CPlace* place : show.middle->CopyPlaces()) {
            if (place->m_ptPos == kNoPoint) continue;
            EXPECT_EQ(place->m_ptPos, CPerson::CalcSlotPosition(show.middle, place->m_nSlot))
                << "slot " << place->m_nSlot;
        }
    }
}

TEST(PeopleOrder, FirstFormationAndInPlaceRules) {
    // At the show's first step nobody has a previous place: the sorts stop at once.
    OrderShow s;
    for (auto rule : {&CFormation::SortPeopleByPreviousIndex,
                      &CFormation::SortPeopleByPreviousHorizontal,
                      &CFormation::SortPeopleByPreviousVertical}) {
        (s.first->*rule)();
        EXPECT_EQ(SlotIds(s.first), (std::vector<int>{2, 1, 3, 5, 4}));
    }
    EXPECT_TRUE(SlotArraysConsistent(s.doc));

    // Reverse and shift keep the place objects; one member is not shifted.
    const std::vector<CPlace*> before = s.middle->CopyPlaces();
    s.middle->ReversePeople();
    s.middle->ShiftPeople();
    EXPECT_EQ(s.middle->CopyPlaces(),
              (std::vector<CPlace*>{before[3], before[2], before[1], before[0], before[4]}));
    CKoDoc doc;
    CFormation* solo = AddLine(doc, 0, CRect(720, 720, 1440, 720));
    CPerson* only = AddMember(doc, 1, {solo});
    CPlace* place = only->GetPlace(0);
    solo->ShiftPeople();
    EXPECT_EQ(solo->CopyPlaces(), std::vector<CPlace*>{place});
}

// Two members on a short horizontal line at step 0 and on a vertical line crossing its middle
// at step 8: either order on the second line marches exactly as far.
struct CrossShow {
    CrossShow() {
        from = AddLine(doc, 0, CRect(1440, 720, 1800, 720));
        to = AddLine(doc, 8, CRect(1620, 540, 1620, 900));
        a = AddMember(doc, 1, {from, to});
        b = AddMember(doc, 2, {from, to});
        doc.RecalcLastStep();
        doc.SetModifiedFlag(false);
    }
    CKoDoc doc;
    CFormation* from;
    CFormation* to;
    CPerson* a;
    CPerson* b;
};

TEST(TravelRules, TiesKeepTheOrderButKeepAReversal) {
    {
        CrossShow s;
        const double a0 = s.to->GetAverageTravel();
        EXPECT_NEAR(a0, 254.558, 0.001);
        s.to->ShiftToShortestDistance();
        EXPECT_EQ(SlotIds(s.to), (std::vector<int>{1, 2}));
        EXPECT_TRUE(s.doc.IsModified());
        EXPECT_TRUE(SlotArraysConsistent(s.doc));
    }
    {
        CrossShow s;
        s.to->ReverseToShortestDistance();
        EXPECT_EQ(s.to->m_bReversed, 1);
        EXPECT_EQ(SlotIds(s.to), (std::vector<int>{1, 2}));
        EXPECT_EQ(s.a->GetPlace(8)->m_ptPos, CPoint(1620, 900));  // the line now runs upward
        EXPECT_TRUE(s.doc.IsModified());
    }
    {
        // The previous position sits on the middle of both slots: the lower slot wins.
        CrossShow s;
        s.a->GetPlace(0)->m_ptPos = CPoint(1620, 720);
        EXPECT_EQ(s.to->FindNearestSlot(s.a), 0);
        EXPECT_EQ(s.from->FindNearestSlot(s.a), -1);  // no place before step 0
    }
}

TEST(TravelRules, ShortestShiftAndDirection) {
    CKoDoc doc;
    CFormation* from = AddLine(doc, 0, CRect(720, 720, 1440, 720));
    CFormation* same = AddLine(doc, 8, CRect(720, 720, 1440, 720));
    CPerson* m1 = AddMember(doc, 1, {from});
    CPerson* m2 = AddMember(doc, 2, {from});
    CPerson* m3 = AddMember(doc, 3, {from});
    Assign(same, {m3, m1, m2});
    doc.RecalcLastStep();

    // One shift brings everyone back onto their own spot.
    same->ShiftToShortestDistance();
    EXPECT_EQ(SlotIds(same), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(same->GetAverageTravel(), 0.0);
    EXPECT_TRUE(SlotArraysConsistent(doc));

    // No travel: nothing changes, the show stays unmodified.
    doc.SetModifiedFlag(false);
    same->ShiftToShortestDistance();
    same->ReverseToShortestDistance();
    EXPECT_EQ(SlotIds(same), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(same->m_bReversed, 0);
    EXPECT_FALSE(doc.IsModified());
    // Everyone's nearest slot is their own: re-placed in the same order.
    same->AssignToShortestDistance();
    EXPECT_EQ(SlotIds(same), (std::vector<int>{1, 2, 3}));

    // The order backwards: running the line the other way is shorter, and is kept.
    same->ReversePeople();
    same->ReverseToShortestDistance();
    EXPECT_EQ(same->m_bReversed, 1);
    EXPECT_EQ(SlotIds(same), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(same->GetAverageTravel(), 0.0);

    // Reversing again would be longer: the direction stays.
    same->ReverseToShortestDistance();
    EXPECT_EQ(same->m_bReversed, 1);
    EXPECT_EQ(same->GetAverageTravel(), 0.0);
    EXPECT_TRUE(SlotArraysConsistent(doc));
}

TEST(TravelRules, MeasuresWithoutPeopleOrPreviousPlaces) {
    CKoDoc doc;
    CFormation* empty = AddLine(doc, 0, CRect(720, 720, 1440, 720));
    EXPECT_EQ(empty->GetAverageTravel(), 0.0);
    EXPECT_EQ(empty->FindNearestSlot(nullptr), -1);
    EXPECT_EQ(empty->GetTravelDistance(nullptr), 0.0);
    EXPECT_EQ(Min4(3.0, 1.0, 2.0, 4.0), 1.0);

    // More than 300 people: the search is not made.
    CFormation* from = AddLine(doc, 0, CRect(720, 720, 1440, 720));
    CFormation* big = AddLine(doc, 8, CRect(720, 1440, 1440, 1440));
    CPerson* last = nullptr;
    for (int id = 1; id <= 301; ++id) last = AddMember(doc, id, {from, big});
    EXPECT_EQ(big->FindNearestSlot(last), 0);
    big->PlacePeople(TRUE);
    EXPECT_NEAR(big->GetAverageTravel(), 720.0, 0.001);
}

TEST(PreviousCenter, CentreOfThePreviousPositions) {
    CKoDoc doc;
    CFormation* before = AddLine(doc, 0, CRect(720, 720, 1440, 720));
    CFormation* now = AddLine(doc, 8, CRect(720, 1440, 1440, 1440));
    CPerson* a = AddMember(doc, 1, {before, now});
    CPerson* b = AddMember(doc, 2, {before, now});
    CPerson* c = AddMember(doc, 3, {now});  // no previous place: left out
    (void)c;
    EXPECT_EQ(before->GetPreviousCenter(), kNoPoint);

    a->GetPlace(0)->m_ptPos = CPoint(100, 900);
    b->GetPlace(0)->m_ptPos = CPoint(300, 400);
    EXPECT_EQ(now->GetPreviousCenter(), CPoint(200, 650));
    b->RemovePlace(0);
    a->GetPlace(0)->m_ptPos = CPoint(101, 51);
    EXPECT_EQ(now->GetPreviousCenter(), CPoint(101, 51));
}

TEST(FlipToMinimumPath, ATieWithTheUnflippedShapeFlipsLeftRight) {
    CKoDoc doc;
    CFormation* from = AddLine(doc, 0, CRect(1620, 720, 1620, 1440));
    CFormation* to = AddLine(doc, 8, CRect(1440, 1080, 1800, 1080));
    CPerson* a = AddMember(doc, 1, {from, to});
    AddMember(doc, 2, {from, to});
    doc.RecalcLastStep();
    test::FakeFieldView view;
    to->FlipToMinimumPath(&view);
    EXPECT_EQ(to->m_rcPosition, CRect(1800, 1080, 1440, 1080));
    EXPECT_EQ(SlotIds(to), (std::vector<int>{1, 2}));
    EXPECT_EQ(a->GetPlace(8)->m_ptPos, CPoint(1800, 1080));
    EXPECT_TRUE(SlotArraysConsistent(doc));
}

TEST(FlipToMinimumPath, NoGainLeavesTheGeometryExactlyAsItWas) {
    CKoDoc doc;
    const std::vector<CPoint> shape = {{733, 1447}, {1001, 1609}, {1187, 1452}, {1459, 1588}};
    std::vector<CPoint> above = shape;
    for (CPoint& p : above) p.y -= 360;
    CFormation* from = test::AddPoly(doc, kindPolygon, above, 0);
    CFormation* to = test::AddPoly(doc, kindPolygon, shape, 8);
    for (int id = 1; id <= 4; ++id) AddMember(doc, id, {from, to});
    doc.RecalcLastStep();
    to->PlacePeople(TRUE);
    const double before = to->GetAverageTravel();

    std::unique_ptr<CFormation> copy(to->Clone(nullptr));
    test::FakeFieldView view;
    doc.SetModifiedFlag(false);
    to->FlipToMinimumPath(&view);
    EXPECT_EQ(to->m_points, copy->m_points);
    EXPECT_EQ(to->m_nPoints, copy->m_nPoints);
    EXPECT_EQ(to->m_rcPosition, copy->m_rcPosition);
    EXPECT_EQ(to->m_ptPivot, copy->m_ptPivot);
    EXPECT_EQ(to->m_ptPivotMarker, copy->m_ptPivotMarker);
    EXPECT_EQ(to->m_bReversed, copy->m_bReversed);
    EXPECT_EQ(to->m_dPathLength, copy->m_dPathLength);
    EXPECT_EQ(std::vector<CPoint>(to->m_samples.begin(), to->m_samples.begin() + to->m_nSamples),
              std::vector<CPoint>(copy->m_samples.begin(), copy->m_samples.begin() + copy->m_nSamples));
    EXPECT_EQ(to->GetAverageTravel(), before);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(SlotArraysConsistent(doc));
}

// The passes made one by one, as a reference.
SlotOrder BubblePassesOneByOne(const std::vector<std::optional<double>>& keys) {
    SlotOrder o(keys.size());
    for (bool any = true; any;) {
        any = false;
        for (size_t i = 0; i + 1 < o.order.size(); ++i) {
            const auto& a = keys[static_cast<size_t>(o.order[i])];
            const auto& b = keys[static_cast<size_t>(o.order[i + 1])];
            if (!a || !b) return o;
            if (*a > *b) {
                o.PutBefore(i + 1, i);
                any = true;
            }
        }
    }
    return o;
}

// What a travel rule leaves: the order and the shape, every member's position and settings,
// and every member's position on every step.
struct ShowState {
    explicit ShowState(CKoDoc& doc) : modified(doc.IsModified()) {
        for (const auto& f : doc.m_formations) {
            slots.push_back(SlotIds(f.get()));
            shapes.push_back({f->m_rcPosition.TopLeft(), f->m_rcPosition.BottomRight(), f->m_ptPivot,
                              f->m_ptPivotMarker});
            points.push_back(f->m_points);
            reversed.push_back(f->m_bReversed);
        }
        for (const auto& p : doc.m_people) {
            drawn.push_back(p->m_ptPos);
            for (const auto& place : p->m_places) modes.push_back(place->m_nMode);
        }
        for (int s = 0; s <= doc.m_nLastStep; ++s)
            for (const auto& p : doc.m_people) positions.push_back(p->GetPosition(s));
    }
    bool operator==(const ShowState&) const = default;

    bool modified;
    std::vector<std::vector<int>> slots;
    std::vector<std::vector<CPoint>> shapes, points;
    std::vector<int> reversed, modes;
    std::vector<CPoint> drawn, positions;
};

TEST(TravelRules, ARuleMadeFromItsTrialLeavesTheShowAsTheRuleRunWhole) {
    // Each rule on a show where it changes the formation, one where it ties and one where nobody
    // marches (or everyone is where the rule would put them).
    struct Rule {
        const char* name;
        void (*run)(CFormation&, IFieldView*);
        CFormation::RuleTrial (*trial)(CFormation&, IFieldView*);
    } rules[] = {
        {"shift", [](CFormation& f, IFieldView*) { f.ShiftToShortestDistance(); },
         [](CFormation& f, IFieldView*) { return f.TryShiftToShortestDistance(); }},
        {"assign", [](CFormation& f, IFieldView*) { f.AssignToShortestDistance(); },
         [](CFormation& f, IFieldView*) { return f.TryAssignToShortestDistance(); }},
        {"reverse", [](CFormation& f, IFieldView*) { f.ReverseToShortestDistance(); },
         [](CFormation& f, IFieldView*) { return f.TryReverseToShortestDistance(); }},
        {"flip", [](CFormation& f, IFieldView* v) { f.FlipToMinimumPath(v); },
         [](CFormation& f, IFieldView* v) { return f.TryFlipToMinimumPath(v); }},
    };
    struct Fixture {
        const char* name;
        // Builds the show into doc and returns the formation the rule works on.
        CFormation* (*build)(CKoDoc& doc);
    } fixtures[] = {
        {"reordered", [](CKoDoc& doc) {
             CFormation* from = AddLine(doc, 0, CRect(2160, 720, 720, 1440));
             CFormation* to = AddLine(doc, 8, CRect(720, 2160, 2160, 2160));
             std::vector<CPerson*> people;
             for (int id = 1; id <= 5; ++id) people.push_back(AddMember(doc, id, {from}));
             Assign(to, {people[2], people[0], people[4], people[1], people[3]});
             return to;
         }},
        {"tie", [](CKoDoc& doc) {
             CFormation* from = AddLine(doc, 0, CRect(1440, 720, 1800, 720));
             CFormation* to = AddLine(doc, 8, CRect(1620, 540, 1620, 900));
             AddMember(doc, 1, {from, to});
             AddMember(doc, 2, {from, to});
             return to;
         }},
        {"in place", [](CKoDoc& doc) {
             CFormation* from = AddLine(doc, 0, CRect(720, 720, 1440, 720));
             CFormation* to = AddLine(doc, 8, CRect(720, 720, 1440, 720));
             for (int id = 1; id <= 3; ++id) AddMember(doc, id, {from, to});
             return to;
         }},
    };
    for (const Rule& rule : rules)
        for (const Fixture& fixture : fixtures) {
            SCOPED_TRACE(std::string(rule.name) + ", " + fixture.name);
            CKoDoc whole, tried;
            CFormation* w = fixture.build(whole);
            CFormation* t = fixture.build(tried);
            for (CKoDoc* doc : {&whole, &tried}) {
                doc->RecalcLastStep();
                doc->SetModifiedFlag(false);
            }
            test::FakeFieldView view;
            rule.run(*w, &view);
            const CFormation::RuleTrial trial = rule.trial(*t, &view);
            // The trial changes neither the order nor the shape, nor the modified flag.
            CKoDoc fresh;
            fixture.build(fresh);
            fresh.RecalcLastStep();
            EXPECT_EQ(SlotIds(t), SlotIds(fresh.m_formations.back().get()));
            EXPECT_EQ(t->m_rcPosition, fresh.m_formations.back()->m_rcPosition);
            EXPECT_EQ(t->m_bReversed, fresh.m_formations.back()->m_bReversed);
            EXPECT_FALSE(tried.IsModified());
            trial.make();
            const ShowState made(tried);
            EXPECT_TRUE(made == ShowState(whole));
            // What the trial says is whether the rule changed the order or the shape.
            EXPECT_EQ(trial.changes, SlotIds(w) != SlotIds(fresh.m_formations.back().get()) ||
                                         w->m_rcPosition != fresh.m_formations.back()->m_rcPosition ||
                                         w->m_bReversed != fresh.m_formations.back()->m_bReversed);
            EXPECT_TRUE(SlotArraysConsistent(tried));
        }
}

TEST(BubbleSortOrder, MatchesThePassesMadeOneByOne) {
    ClassicRandom random;
    for (int round = 0; round < 3000; ++round) {
        const size_t n = static_cast<size_t>(random.Next() % 12);
        std::vector<std::optional<double>> keys(n);
        for (auto& k : keys)
            if (random.Next() % 10 != 0) k = random.Next() % 5;  // ties and some missing keys
        const SlotOrder fast = BubbleSortOrder(keys);
        const SlotOrder slow = BubblePassesOneByOne(keys);
        ASSERT_EQ(fast.order, slow.order) << "round " << round;
        ASSERT_EQ(fast.moved, slow.moved) << "round " << round;
    }
}

}  // namespace
}  // namespace ko

namespace ko {
namespace {

// The shortest shift measured by trying every shift on the formation itself: shift, re-place
// everybody and measure, as a user trying Shift People over and over would.
int ShortestShiftByTrial(CFormation* f) {
    const int count = f->m_nPeople;
    double best = f->GetAverageTravel();
    int bestShift = 0;
    for (int s = 1; s <= count; ++s) {
        f->ShiftPeople();
        f->PlacePeople(TRUE);
        const double a = f->GetAverageTravel();
        if (a < best) {
            best = a;
            bestShift = s;
        }
    }
    return bestShift;
}

// Shapes of every kind, a previous formation of members scattered at random, and members who
// come from nowhere: the shift chosen is the one the trials find.
TEST(ShiftToShortestDistance, ChoosesTheShiftThatTryingEveryShiftFinds) {
    for (int kind : {kindLine, kindRectangle, kindEllipse, kindArc}) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            CKoDoc doc;
            std::srand(seed);
            auto* before = new CDrawRect(CRect(1000, 500, 6000, 2500));
            before->m_nKind = kindRectangle;
            before->m_bFillPeople = true;
            doc.AddFormationAtStep(before, 0);
            before->RecalcOutline();
            auto* f = new CDrawRect(CRect(1500, 1800, 5200, 3600));
            f->m_nKind = kind;
            f->m_dRotation = 0.3 * seed;
            doc.AddFormationAtStep(f, 8);
            f->RecalcOutline();
            std::vector<CPerson*> people;
            for (int id = 1; id <= 23; ++id) people.push_back(AddMember(doc, id));
            for (CPerson* p : people)
                if (p->m_nIdNumber % 5 != 0) p->AddPlace(nullptr, before, FALSE);
            std::vector<CPerson*> shuffled = people;
            for (size_t i = shuffled.size(); i-- > 1;)
                std::swap(shuffled[i], shuffled[static_cast<size_t>(std::rand()) % (i + 1)]);
            Assign(f, shuffled);
            for (CPlace* place : f->CopyPlaces()) GiveSettings(place, place->m_pPerson->m_nIdNumber);
            f->PlacePeople(TRUE);

            const std::vector<int> start = SlotIds(f);
            const int shift = ShortestShiftByTrial(f);  // back at the start order after count trials
            ASSERT_EQ(SlotIds(f), start);
            f->PlacePeople(TRUE);
            f->ShiftToShortestDistance();
            std::vector<int> expected = start;
            std::rotate(expected.begin(), expected.begin() + shift % 23, expected.end());
            EXPECT_EQ(SlotIds(f), expected) << "kind " << kind << ", seed " << seed;
            for (CPlace* place : f->CopyPlaces())
                EXPECT_TRUE(HasSettings(place, place->m_pPerson->m_nIdNumber));
            EXPECT_TRUE(SlotArraysConsistent(doc));
        }
    }
}

TEST(ShiftPeople, ManyShiftsAtOnceAreOneShiftRepeated) {
    for (int shifts : {0, 1, 4, 5, 7, -2}) {
        CKoDoc doc;
        CFormation* f = AddLine(doc, 0, CRect(720, 720, 2160, 720));
        std::vector<CPerson*> people;
        for (int id = 1; id <= 5; ++id) people.push_back(AddMember(doc, id));
        Assign(f, people);
        f->ShiftPeople(shifts);
        std::vector<int> expected{1, 2, 3, 4, 5};
        if (shifts > 0) std::rotate(expected.begin(), expected.begin() + shifts % 5, expected.end());
        EXPECT_EQ(SlotIds(f), expected) << shifts;
        EXPECT_TRUE(SlotArraysConsistent(doc));
    }
}

}  // namespace
}  // namespace ko
