// Places and slot arrays, lookups, step instructions, caches, transitions, anchors, copies and
// the change of a formation's kind.
#include <functional>

#include <gtest/gtest.h>

#include "model/document.h"
#include "model/formation.h"
#include "model/person.h"
#include "model/testing/invariants.h"

namespace ko {
namespace {

using test::SlotArraysConsistent;

// Fixture whose document owns every formation and person the helpers create, so the raw pointers
// they return stay valid for the whole test.
class ShowFixture : public ::testing::Test {
protected:
    // Polygon, curve and closed polygon kinds need a CDrawPoly and every other kind a CDrawRect;
    // each formation starts on the same 720 by 360 rectangle at the origin.
    CFormation* AddFormation(int step, int kind = kindRectangle) {
        CFormation* f = kind == kindPolygon || kind == kindCurve || kind == kindClosedPolygon
                            ? static_cast<CFormation*>(new CDrawPoly(CRect(0, 0, 720, 360)))
                            : new CDrawRect(CRect(0, 0, 720, 360));
        // The kind is set before the formation is handed to the document, so AddFormationAtStep
        // sees the final kind.
        f->m_nKind = kind;
        m_doc.AddFormationAtStep(f, step);
        return f;
    }
    // The person gets its document pointer here, so operations that mark the show modified reach
    // m_doc; the returned pointer is owned by m_doc.m_people.
    CPerson* AddPerson(int id) {
        auto p = std::make_unique<CPerson>();
        p->m_nIdNumber = id;
        p->m_pDocument = &m_doc;
        m_doc.m_people.push_back(std::move(p));
        return m_doc.m_people.back().get();
    }
    // Linear search by person number; with duplicate numbers the first match wins, and nullptr is
    // returned when none matches.
    CPerson* Person(int id) {
        for (const auto& p : m_doc.m_people)
            if (p->m_nIdNumber == id) return p.get();
        return nullptr;
    }
    // The person numbers in a formation's slots, in order.
    static std::vector<int> SlotOrder(const CFormation* f) {
        // An empty slot, or a place without a person, is recorded as 0, so damaged slots still
        // show up in the compared order.
        std::vector<int> ids;
        for (const CPlace* p : f->CopyPlaces()) ids.push_back(p && p->m_pPerson ? p->m_pPerson->m_nIdNumber : 0);
        return ids;
    }
    static std::vector<int> Steps(const CPerson* p) {
        std::vector<int> steps;
        // Steps are listed in m_places order, so the expectations below also check that a person's
        // places are kept sorted by step.
        for (const auto& place : p->m_places) steps.push_back(place->m_nStep);
        return steps;
    }

    CKoDoc m_doc;
};

// Each row's operation runs on the state the earlier rows left, so a row's expected slot orders
// hold only in this sequence; all three formations are checked after every row.
TEST_F(ShowFixture, SlotOperationsKeepTheArraysConsistent) {
    CFormation* a = AddFormation(0);
    CFormation* b = AddFormation(8);
    CFormation* c = AddFormation(16);
    for (int id = 1; id <= 9; ++id) AddPerson(id);

    struct Row {
        const char* what;
        std::function<void()> op;
        std::vector<int> slotsA, slotsB, slotsC;
    };
    const Row rows[] = {
        {"append five",
         [&] {
             // A null "before" person appends, so the five people take slots 0 to 4 in the order
             // they are added.
             for (int id = 1; id <= 5; ++id) Person(id)->AddPlace(nullptr, a, FALSE);
         },
         {1, 2, 3, 4, 5}, {}, {}},
        {"insert before the third", [&] { Person(6)->AddPlace(Person(3), a, FALSE); },
         {1, 2, 6, 3, 4, 5}, {}, {}},
        {"insert before the first", [&] { Person(7)->AddPlace(Person(1), a, FALSE); },
         {7, 1, 2, 6, 3, 4, 5}, {}, {}},
        {"insert before someone not on the formation appends",
         [&] { Person(8)->AddPlace(Person(9), a, FALSE); }, {7, 1, 2, 6, 3, 4, 5, 8}, {}, {}},
        {"remove a place in the middle", [&] { Person(6)->RemovePlace(0); },
         {7, 1, 2, 3, 4, 5, 8}, {}, {}},
        {"re-adding at the same step replaces the old place",
         [&] { Person(2)->AddPlace(nullptr, a, FALSE); }, {7, 1, 3, 4, 5, 8, 2}, {}, {}},
        {"places on two more formations",
         [&] {
             // Steps 16 and 8 are filled out of order on purpose: on c, 1 and 3 are appended,
             // giving {1, 3}; on b, 3 is inserted before 1, giving {3, 1}.
             Person(1)->AddPlace(nullptr, c, FALSE);
             Person(3)->AddPlace(nullptr, c, FALSE);
             Person(1)->AddPlace(nullptr, b, FALSE);
             Person(3)->AddPlace(Person(1), b, FALSE);
         },
         {7, 1, 3, 4, 5, 8, 2}, {3, 1}, {1, 3}},
        {"remove every place of one member", [&] { Person(1)->RemovePlace(CPerson::kAllPlaces); },
         {7, 3, 4, 5, 8, 2}, {3}, {3}},
        {"remove the last slot", [&] { Person(2)->RemovePlace(0); }, {7, 3, 4, 5, 8}, {3}, {3}},
        {"remove the first slot", [&] { Person(7)->RemovePlace(0); }, {3, 4, 5, 8}, {3}, {3}},
        {"a removal at a step without a place changes nothing",
         [&] { Person(4)->RemovePlace(8); }, {3, 4, 5, 8}, {3}, {3}},
        {"a new member placed at once",
         [&] {
             // Constructing a person with a formation places it at once: it is appended to b's
             // slots without going through AddPlace. No document pointer is set here.
             auto p = std::make_unique<CPerson>(CRect(0, 0, 48, 48), b);
             p->m_nIdNumber = 10;
             m_doc.m_people.push_back(std::move(p));
         },
         {3, 4, 5, 8}, {3, 10}, {3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The operation runs before the checks, so each expectation describes the state after that
        // row.
        row.op();
        EXPECT_TRUE(SlotArraysConsistent(m_doc));
        EXPECT_EQ(SlotOrder(a), row.slotsA);
        EXPECT_EQ(SlotOrder(b), row.slotsB);
        EXPECT_EQ(SlotOrder(c), row.slotsC);
    }
    // Row "remove every place of one member" left person 1 with no places at all.
    EXPECT_TRUE(Person(1)->m_places.empty());
    // Person 3 gained places at steps 16 and then 8, yet its places come back in ascending step
    // order.
    EXPECT_EQ(Steps(Person(3)), (std::vector<int>{0, 8, 16}));
    EXPECT_TRUE(m_doc.IsModified());  // closing slots marks the show modified
}

TEST_F(ShowFixture, NewPlacesTakeTheFormationsStepNumberAndOrder) {
    CFormation* a = AddFormation(0);
    CFormation* b = AddFormation(8);
    CFormation* c = AddFormation(16);
    // Formation d at step 12 is added last, but its place is expected between steps 8 and 16, not
    // at the end.
    CFormation* d = AddFormation(12);
    CPerson* p = AddPerson(5);
    p->AddPlace(nullptr, b, FALSE);
    p->AddPlace(nullptr, c, FALSE);
    // Added third but expected at index 0, because places are ordered by step rather than by the
    // order they were added.
    CPlace* first = p->AddPlace(nullptr, a, FALSE);
    p->AddPlace(nullptr, d, FALSE);
    EXPECT_EQ(Steps(p), (std::vector<int>{0, 8, 12, 16}));
    EXPECT_TRUE(SlotArraysConsistent(m_doc));
    EXPECT_EQ(first->m_nStep, 0);
    EXPECT_EQ(first->m_nFormation, a->m_nIdNumber);
    EXPECT_EQ(first->m_pFormation, a);
    EXPECT_EQ(first->m_pPerson, p);
    EXPECT_EQ(first->m_nPersonId, 5);
    // Slot 0, because p is the only member on a.
    EXPECT_EQ(first->m_nSlot, 0);

    // Keep-existing puts a second place after the first of the same step.
    CFormation* a2 = AddFormation(0);
    // With keep-existing TRUE, a second place at step 0 goes in after the existing one.
    // GetPlace(0) still returns the earlier place.
    CPlace* extra = p->AddPlace(nullptr, a2, TRUE);
    EXPECT_EQ(p->m_places[1].get(), extra);
    EXPECT_EQ(p->GetPlace(0), first);
    // A null formation yields no place.
    EXPECT_EQ(p->AddPlace(nullptr, nullptr, FALSE), nullptr);
}

TEST_F(ShowFixture, PlaceLookups) {
    CFormation* f0 = AddFormation(0);
    CFormation* f8 = AddFormation(8);
    CFormation* f16 = AddFormation(16);
    CFormation* other = AddFormation(24);
    CPerson* p = AddPerson(1);
    CPlace* at0 = p->AddPlace(nullptr, f0, FALSE);
    CPlace* at8 = p->AddPlace(nullptr, f8, FALSE);
    CPlace* at16 = p->AddPlace(nullptr, f16, FALSE);

    EXPECT_EQ(p->GetPlace(8), at8);
    // GetPlace matches the exact step only.
    EXPECT_EQ(p->GetPlace(9), nullptr);
    EXPECT_EQ(p->GetNextPlace(0), at8);  // step 0 counts as 1
    // GetNextPlace returns the first place whose step is strictly after the argument; a place at
    // the asked step itself is not returned.
    EXPECT_EQ(p->GetNextPlace(1), at8);
    EXPECT_EQ(p->GetNextPlace(9), at16);
    EXPECT_EQ(p->GetNextPlace(17), nullptr);
    // GetPlaceAtOrBefore returns the latest place whose step is no greater than the argument, e.g.
    // 15 gives the place at 8.
    EXPECT_EQ(p->GetPlaceAtOrBefore(0), at0);
    EXPECT_EQ(p->GetPlaceAtOrBefore(15), at8);
    EXPECT_EQ(p->GetPlaceAtOrBefore(100), at16);
    EXPECT_EQ(p->GetPlaceOn(f16), at16);
    EXPECT_EQ(p->GetPlaceOn(other), nullptr);

    // A person outside the document, whose only place is at step 8.
    CPerson late;
    late.AddPlace(nullptr, f8, FALSE);
    EXPECT_EQ(late.GetPlaceAtOrBefore(7), nullptr);
    // Taking every place away before `late` goes out of scope removes its place from f8's slot
    // array.
    late.RemovePlace(CPerson::kAllPlaces);
}

TEST_F(ShowFixture, RemovingAPlaceInvalidatesFromTheStepAfterTheEarlierPlace) {
    CFormation* f0 = AddFormation(0);
    CFormation* f8 = AddFormation(8);
    CFormation* f16 = AddFormation(16);
    CPerson* p = AddPerson(1);
    p->AddPlace(nullptr, f0, FALSE);
    p->AddPlace(nullptr, f8, FALSE);
    p->AddPlace(nullptr, f16, FALSE);
    const CPoint known(1, 1);
    // Fills every cache with a known point, so the test can see exactly which entries a removal
    // forgets.
    auto fill = [&] {
        p->GrowPositionCache(30);
        std::fill(p->m_stepCache.begin(), p->m_stepCache.end(), known);
        for (const auto& place : p->m_places) place->m_ptPos = known;
        p->GrowPathPoints(4);
        std::fill(p->m_pathPoints.begin(), p->m_pathPoints.end(), known);
        // Marks the path points as in use for step 9, so the test can check that a removal resets
        // them.
        p->m_nPathPointsUsed = 4;
        p->m_nPathStep = 9;
    };
    // The first step whose cache is forgotten.
    auto firstForgotten = [&] {
        // Returns the index of the first step set back to kNoPoint, or -1 if none was.
        for (size_t i = 0; i < p->m_stepCache.size(); ++i)
            if (p->m_stepCache[i] == kNoPoint) return static_cast<int>(i);
        return -1;
    };
    fill();
    // Removing step 16 leaves step 8 as the earlier place, so the cache is forgotten from step 9
    // on; the earlier place's own cached position is kept.
    p->RemovePlace(16);
    EXPECT_EQ(firstForgotten(), 9);
    EXPECT_EQ(p->GetPlace(8)->m_ptPos, known);
    // Any removal also drops the path points, their used count and the step they were made for.
    EXPECT_EQ(p->m_pathPoints[0], kNoPoint);
    EXPECT_EQ(p->m_nPathPointsUsed, 0);
    EXPECT_EQ(p->m_nPathStep, -1);

    fill();
    // With step 8 gone the earlier place is at 0, so forgetting starts at step 1.
    p->RemovePlace(8);
    EXPECT_EQ(firstForgotten(), 1);
    EXPECT_EQ(p->GetPlace(0)->m_ptPos, known);

    fill();
    // Removing the first place leaves no earlier place, so the cache is forgotten from step 0.
    p->RemovePlace(0);
    EXPECT_EQ(firstForgotten(), 0);
    EXPECT_TRUE(SlotArraysConsistent(m_doc));
}

// An instruction covers counts from m_nCount to m_nCount + m_nSteps inclusive: {0, 4} finds step 4
// but not step 5.
TEST(StepInsts, FindWithTheStartOfItsRun) {
    struct Inst {
        int count, steps;
    };
    // `first` is the start of the run that ends with the found instruction. Walking back, an
    // earlier instruction joins the run when its count plus steps reaches the current first's
    // count minus 1. In "a run of three", 4 + 4 = 8 >= 7 and 0 + 4 = 4 >= 3.
    struct Case {
        const char* what;
        std::vector<Inst> insts;
        int step;
        int found;  // index, -1 none
        int first;  // index, -1 none
    };
    const Case cases[] = {
        {"a run of three", {{0, 4}, {4, 4}, {8, 4}}, 9, 2, 0},
        {"after a gap", {{0, 2}, {8, 4}}, 9, 1, 1},
        {"exact count", {{0, 2}, {8, 4}}, 8, 1, 1},
        {"the end of an instruction", {{0, 4}}, 4, 0, 0},
        {"past the end", {{0, 4}}, 5, -1, -1},
        {"none", {}, 3, -1, -1},
        // The walk back does not stop at a gap: a long earlier instruction that reaches the
        // first's count - 1 still begins the run.
        {"long instruction across a gap", {{0, 19}, {10, 2}, {20, 4}}, 21, 2, 0},
        {"first of an overlap", {{0, 10}, {6, 4}}, 7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPerson p;
        for (const Inst& i : c.insts) {
            p.m_stepInsts.push_back(std::make_unique<CStepInst>());
            p.m_stepInsts.back()->m_nCount = i.count;
            p.m_stepInsts.back()->m_nSteps = i.steps;
        }
        // A non-null sentinel that is never dereferenced, so the test sees FindStepInst write
        // nullptr when nothing is found.
        CStepInst* first = reinterpret_cast<CStepInst*>(1);
        CStepInst* found = p.FindStepInst(c.step, &first);
        EXPECT_EQ(found, c.found < 0 ? nullptr : p.m_stepInsts[c.found].get());
        EXPECT_EQ(first, c.first < 0 ? nullptr : p.m_stepInsts[c.first].get());
        // A null out-pointer is accepted and gives the same instruction.
        EXPECT_EQ(p.FindStepInst(c.step, nullptr), found);
    }
}

TEST(StepInsts, AddGetAndTrim) {
    CKoDoc doc;
    CPerson p;
    p.m_pDocument = &doc;
    // The new instruction's count is left at 0, so the caller must set it before the next lookup
    // by count.
    CStepInst* appended = p.AddStepInst(4);
    ASSERT_NE(appended, nullptr);
    EXPECT_EQ(appended->m_nCount, 0);  // the caller fills in the count
    EXPECT_TRUE(doc.IsModified());
    appended->m_nCount = 4;
    // Count 20 goes after 4, so this too is an append.
    p.AddStepInst(20)->m_nCount = 20;
    doc.SetModifiedFlag(false);
    // Count 12 lies between 4 and 20, so it is inserted at index 1 rather than appended.
    CStepInst* middle = p.AddStepInst(12);
    EXPECT_FALSE(doc.IsModified());  // only an append marks the show
    middle->m_nCount = 12;
    ASSERT_EQ(p.m_stepInsts.size(), 3u);
    EXPECT_EQ(p.m_stepInsts[1].get(), middle);
    // The existing instruction is found by the count set at 267 and returned; no duplicate is
    // added.
    EXPECT_EQ(p.AddStepInst(12), middle);
    EXPECT_EQ(p.GetStepInst(20), p.m_stepInsts[2].get());
    EXPECT_EQ(p.GetStepInst(21), nullptr);

    CPerson t;
    // Trimming cuts each instruction's steps so that it ends at the next instruction's count. Here
    // 0 + 10 > 6 becomes 6, 6 + 4 > 8 becomes 2, and the last instruction keeps its 1.
    for (auto [count, steps] : {std::pair{0, 10}, {6, 4}, {8, 1}}) {
        t.m_stepInsts.push_back(std::make_unique<CStepInst>());
        t.m_stepInsts.back()->m_nCount = count;
        t.m_stepInsts.back()->m_nSteps = steps;
    }
    t.TrimStepInsts();
    EXPECT_EQ(t.m_stepInsts[0]->m_nSteps, 6);
    EXPECT_EQ(t.m_stepInsts[1]->m_nSteps, 2);
    EXPECT_EQ(t.m_stepInsts[2]->m_nSteps, 1);
}

TEST(PositionCaches, GrowShrinkAndInvalidate) {
    CKoDoc doc;
    CPerson p;
    p.m_pDocument = &doc;
    // A new cache has the requested number of steps, each set to kNoPoint.
    p.GrowPositionCache(10);
    EXPECT_EQ(p.m_nCachedSteps, 10);
    ASSERT_EQ(p.m_stepCache.size(), 10u);
    EXPECT_EQ(p.m_stepCache[9], kNoPoint);
    std::fill(p.m_stepCache.begin(), p.m_stepCache.end(), CPoint(5, 5));
    // Shrinking lowers the count. Growing again keeps entries below the old count (index 3) and
    // resets the exposed ones (4 to 7) to kNoPoint, even though they had held values.
    p.GrowPositionCache(4);
    EXPECT_EQ(p.m_nCachedSteps, 4);
    p.GrowPositionCache(8);  // entries exposed again are not computed
    EXPECT_EQ(p.m_stepCache[3], CPoint(5, 5));
    EXPECT_EQ(p.m_stepCache[4], kNoPoint);
    EXPECT_EQ(p.m_stepCache[7], kNoPoint);

    std::fill(p.m_stepCache.begin(), p.m_stepCache.end(), CPoint(5, 5));
    // The invalidated range 2 to 3 is inclusive at both ends; entries on either side are kept.
    p.InvalidatePositions(2, 3);
    EXPECT_EQ(p.m_stepCache[1], CPoint(5, 5));
    EXPECT_EQ(p.m_stepCache[2], kNoPoint);
    EXPECT_EQ(p.m_stepCache[3], kNoPoint);
    EXPECT_EQ(p.m_stepCache[4], CPoint(5, 5));

    // With Save Steps To Memory off, a request to grow leaves the cache at its 8 steps.
    doc.m_bSaveStepsToMemory = 0;
    p.GrowPositionCache(100);
    EXPECT_EQ(p.m_nCachedSteps, 8);

    // Both path length arrays are sized together to the requested count.
    p.GrowPathLengths(5);
    EXPECT_EQ(p.m_nPathLengths, 5);
    EXPECT_EQ(p.m_pathSegLengths.size(), 5u);
    EXPECT_EQ(p.m_pathCumLengths.size(), 5u);
    // Zero is a valid size for the path points.
    p.GrowPathPoints(0);
    EXPECT_EQ(p.m_nPathPoints, 0);
}

TEST_F(ShowFixture, TransitionsAndResets) {
    CFormation* f0 = AddFormation(0);
    CPerson* p = AddPerson(3);
    CPlace* place = p->AddPlace(nullptr, f0, FALSE);
    place->m_nMode = modeArcExpand;
    place->m_nWaitBefore = 2;
    place->m_nWaitAfter = 3;
    place->m_bReverse = place->m_bFlex = place->m_bAnchor = true;
    place->m_bClockwise = place->m_bEndClockwise = place->m_bBeginClockwise = true;
    place->m_bSimple = true;
    place->m_ptPos = {10, 10};

    // The clipboard gets a copy of the place at step 0 with its cached position cleared; the
    // source place keeps its own position.
    p->CopyTransition(0);
    ASSERT_NE(p->m_pClipboardPlace, nullptr);
    EXPECT_EQ(p->m_pClipboardPlace->m_ptPos, kNoPoint);
    EXPECT_EQ(place->m_ptPos, CPoint(10, 10));

    p->RemovePlace(0);
    CPlace* fresh = p->AddPlace(nullptr, f0, FALSE);
    fresh->m_ptPos = {20, 20};
    // Pasting copies the transition settings onto the place at step 0 and empties the clipboard,
    // so each copy pastes only once. The target keeps its slot and formation, and its cached
    // position is forgotten.
    p->PasteTransition(0);
    EXPECT_EQ(p->m_pClipboardPlace, nullptr);
    EXPECT_EQ(fresh->m_ptPos, kNoPoint);
    EXPECT_EQ(fresh->m_nMode, modeArcExpand);
    EXPECT_EQ(fresh->m_nWaitBefore, 2);
    EXPECT_EQ(fresh->m_nWaitAfter, 3);
    EXPECT_TRUE(fresh->m_bReverse && fresh->m_bFlex && fresh->m_bAnchor && fresh->m_bSimple);
    EXPECT_TRUE(fresh->m_bClockwise && fresh->m_bEndClockwise && fresh->m_bBeginClockwise);
    EXPECT_EQ(fresh->m_nSlot, 0);
    EXPECT_EQ(fresh->m_pFormation, f0);

    // With an empty clipboard, pasting does nothing. Copying from a step without a place leaves
    // the clipboard empty.
    p->PasteTransition(0);  // nothing on the clipboard
    p->CopyTransition(5);   // no place at step 5
    EXPECT_EQ(p->m_pClipboardPlace, nullptr);

    // The clone points to the same formation and person as the original.
    std::unique_ptr<CPlace> copy = fresh->Clone();
    EXPECT_EQ(copy->m_pFormation, f0);
    EXPECT_EQ(copy->m_pPerson, p);
    EXPECT_EQ(copy->m_nMode, modeArcExpand);
    copy->m_nPersonId = 9;
    copy->m_bSelected = true;
    // Resetting returns the mode to Float and clears the anchor, direction, reverse and selection
    // flags, the waits and the person id.
    copy->ResetTransition();
    EXPECT_EQ(copy->m_nMode, modeFloat);
    EXPECT_FALSE(copy->m_bAnchor || copy->m_bReverse || copy->m_bClockwise ||
                 copy->m_bEndClockwise || copy->m_bBeginClockwise || copy->m_bSelected);
    EXPECT_EQ(copy->m_nWaitBefore + copy->m_nWaitAfter + copy->m_nPersonId, 0);
    EXPECT_TRUE(copy->m_bFlex && copy->m_bSimple);  // kept

    // A step instruction's clone keeps its count, direction flags and step size.
    CStepInst s;
    s.m_nCount = 4;
    s.m_bLeft = true;
    s.m_dStepSize = 30.0;
    auto sc = s.Clone();
    EXPECT_EQ(sc->m_nCount, 4);
    EXPECT_TRUE(sc->m_bLeft);
    EXPECT_EQ(sc->m_dStepSize, 30.0);
}

TEST_F(ShowFixture, AnchorsClearTheOtherLeadersOfTheGroup) {
    CFormation* from = AddFormation(0);
    CFormation* to = AddFormation(8);
    CFormation* elsewhere = AddFormation(8);
    // People 1 to 3 go from `from` to `to` and person 4 to `elsewhere`, all at step 8, each in
    // Follow Leader with the anchor set, so SetAnchor must pick out who shares a group.
    for (int id = 1; id <= 4; ++id) {
        CPerson* p = AddPerson(id);
        p->AddPlace(nullptr, from, FALSE);
        CPlace* t = p->AddPlace(nullptr, id == 4 ? elsewhere : to, FALSE);
        t->m_nMode = modeFollowLeader;
        t->m_bAnchor = true;
    }
    Person(3)->GetPlace(8)->m_bReverse = true;  // another group

    // Only person 2 shares person 1's formations, mode and Reverse flag, so only its anchor is
    // cleared. Person 3 differs in Reverse and person 4 in formation.
    Person(1)->SetAnchor(8, FALSE);
    EXPECT_TRUE(Person(1)->GetPlace(8)->m_bAnchor);
    EXPECT_FALSE(Person(2)->GetPlace(8)->m_bAnchor);
    EXPECT_TRUE(Person(3)->GetPlace(8)->m_bAnchor);
    EXPECT_TRUE(Person(4)->GetPlace(8)->m_bAnchor);
    // In these calls the result is 2 when the person asked about is the anchor, 1 when the asking
    // person is, and 0 when the two are in different groups.
    EXPECT_EQ(Person(2)->GetFollowRelation(Person(1)), 2);  // 1 leads
    EXPECT_EQ(Person(1)->GetFollowRelation(Person(2)), 1);
    EXPECT_EQ(Person(1)->GetFollowRelation(Person(3)), 0);

    // Flex anchors group members that march Float with the same Reverse flag.
    for (int id = 1; id <= 3; ++id) {
        // All three are switched to Float with the anchor set, so the Flex form of SetAnchor has a
        // group to act on.
        Person(id)->GetPlace(8)->m_nMode = modeFloat;
        Person(id)->GetPlace(8)->m_bAnchor = true;
    }
    // Person 1 shares person 2's group and loses its anchor; person 3 keeps its anchor because its
    // Reverse flag differs.
    Person(2)->SetAnchor(8, TRUE);
    EXPECT_FALSE(Person(1)->GetPlace(8)->m_bAnchor);
    EXPECT_TRUE(Person(2)->GetPlace(8)->m_bAnchor);
    EXPECT_TRUE(Person(3)->GetPlace(8)->m_bAnchor);

    // No previous place: nothing changes.
    Person(1)->GetPlace(8)->m_bAnchor = false;
    // Step 0 holds person 1's first place.
    Person(1)->SetAnchor(0, FALSE);
    EXPECT_TRUE(Person(1)->GetPlace(0)->m_bAnchor == false);
    EXPECT_TRUE(SlotArraysConsistent(m_doc));
}

TEST(Duplicate, CopiesTheMemberWithoutItsDrill) {
    CFormation f;
    CPerson p(CRect(10, 10, 58, 58), nullptr);
    // Every field is set to a value other than its default, so the copy shows which fields are
    // carried over and which are reset.
    p.m_nKind = kindFlag;
    p.m_logbrush.lbColor = 0xFF;
    p.m_ptPivot = {3, 4};
    p.m_dRotation = 1.0;
    p.m_dInterval = 12.0;
    p.m_bReversed = 1;
    p.m_nRows = 9;
    p.m_bArrow = true;
    p.m_nPoints = 1;
    p.m_nAllocPoints = 10;
    p.m_points = CFormation::NewPointArray(10);
    p.m_points[0] = {1, 2};
    p.m_ptPos = {34, 34};
    p.m_nGroup = groupDrums;
    p.m_strHeight = "70";
    p.m_nHeight = 140;
    p.m_strName = "Snare";
    p.m_strLabel = "S";
    p.m_nIdNumber = 12;
    p.m_bMirrorCopy = 1;
    p.m_bSelected = 1;
    p.m_rcListCell = CRect(1, 2, 3, 4);
    p.AddStepInst(0);
    p.AddPlace(nullptr, &f, FALSE);

    // The duplicate keeps the shape, appearance, group, name, list cell and selection. It gets no
    // places or step instructions, id -1, an empty label, no mirror flag, no document, no people
    // and an empty position rectangle.
    auto d = p.Duplicate();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->m_nKind, kindFlag);
    EXPECT_EQ(d->m_logbrush.lbColor, 0xFFu);
    EXPECT_EQ(d->m_ptPivot, CPoint(3, 4));
    EXPECT_EQ(d->m_dRotation, 1.0);
    EXPECT_EQ(d->m_nRows, 9);
    EXPECT_TRUE(d->m_bArrow);
    EXPECT_EQ(d->m_points, p.m_points);
    EXPECT_EQ(d->m_ptPos, CPoint(34, 34));
    EXPECT_EQ(d->m_nGroup, groupDrums);
    EXPECT_EQ(d->m_nHeight, 140);
    EXPECT_EQ(d->m_strName, "Snare");
    EXPECT_EQ(d->m_rcListCell, CRect(1, 2, 3, 4));
    EXPECT_EQ(d->m_bSelected, 1);
    EXPECT_TRUE(d->m_places.empty());
    EXPECT_TRUE(d->m_stepInsts.empty());
    EXPECT_EQ(d->m_nIdNumber, -1);
    EXPECT_EQ(d->m_strLabel, "");
    EXPECT_EQ(d->m_bMirrorCopy, 0);
    EXPECT_EQ(d->m_pDocument, nullptr);
    EXPECT_EQ(d->m_nPeople, 0);
    EXPECT_EQ(d->m_rcPosition, CRect());
    // Takes p's place off f's slot array before both locals are destroyed.
    p.RemovePlace(CPerson::kAllPlaces);
}

TEST(PersonHandles, OneHandleAtTheCentre) {
    CPerson p(CRect(10, 20, 15, 27), nullptr);
    EXPECT_EQ(p.GetHandleCount(), 1);
    // The handle is left + width / 2: 10 + 5 / 2 = 12 and 20 + 7 / 2 = 23.
    EXPECT_EQ(p.GetHandle(1), CPoint(12, 23));
    CPerson n(CRect(-5, -5, 0, 0), nullptr);
    // -5 + (0 - -5) / 2 = -5 + 2 = -3; the halving happens on the width, not on the sum of the
    // edges.
    EXPECT_EQ(n.GetHandle(1), CPoint(-3, -3));  // halves truncate toward zero
}

// ---------------------------------------------------------------------------------------------
// Change of kind

std::vector<CPoint> Samples(int n) {
    std::vector<CPoint> s;
    // Sample i is (10i, i), so each point shows which sample index it came from.
    for (int i = 0; i < n; ++i) s.push_back({i * 10, i});
    return s;
}

TEST(ConvertToKind, VerticesByOldKind) {
    struct Case {
        const char* what;
        int oldKind, newKind, samples, sides;
        size_t vertices;
    };
    // Converting from samples takes every second one: 61 samples give 31 vertices and 140 give 70.
    // Two samples stay two, a rectangle gives its 4 corners, and a regular polygon takes the given
    // sides.
    const Case cases[] = {
        {"curve to polygon", kindCurve, kindPolygon, 61, 0, 31},
        {"ellipse to polygon", kindEllipse, kindPolygon, 140, 0, 70},
        {"arc to closed polygon", kindArc, kindClosedPolygon, 5, 0, 3},
        {"two samples stay two", kindEllipse, kindCurve, 2, 0, 2},
        {"rectangle to curve", kindRectangle, kindCurve, 4, 0, 4},
        {"regular pentagon", kindRectangle, kindPolygon, 4, 5, 5},
        {"curve to curve keeps its vertices", kindCurve, kindCurve, 61, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CFormation> old;
        if (c.oldKind == kindCurve) {
            old = std::make_unique<CDrawPoly>(CRect(100, 100, 820, 460));
        } else {
            old = std::make_unique<CDrawRect>(CRect(100, 100, 820, 460));
        }
        old->m_nKind = c.oldKind;
        old->m_samples = Samples(c.samples);
        old->m_nSamples = c.samples;
        if (c.oldKind == kindCurve) {  // a curve's own vertices are not what it converts from
            old->m_points = Samples(3);
            old->m_nPoints = old->m_nAllocPoints = 3;
        }
        // A new formation is returned, owned by the caller here; the old one is left in place.
        std::unique_ptr<CFormation> made(old->ConvertToKind(c.newKind, nullptr, FALSE, c.sides, 0.0));
        ASSERT_NE(made.get(), old.get());
        EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CDrawPoly));
        EXPECT_EQ(made->m_nKind, c.newKind);
        EXPECT_EQ(static_cast<size_t>(made->m_nPoints), c.vertices);
        EXPECT_GE(made->m_nAllocPoints, made->m_nPoints);
        if (c.oldKind != kindRectangle && c.samples > 2 && c.sides == 0) {
            // Vertex i must equal sample 2i, which the indexed samples make easy to check.
            for (int i = 0; i < made->m_nPoints; ++i) EXPECT_EQ(made->m_points[i], old->m_samples[2 * i]);
        }
    }
}

TEST(ConvertToKind, RectangleCornersAndLineMidpoint) {
    CDrawRect rect(CRect(100, 100, 820, 460));
    // The corners run clockwise from the top left.
    std::unique_ptr<CFormation> poly(rect.ConvertToKind(kindClosedPolygon, nullptr, FALSE, 0, 0.0));
    ASSERT_EQ(poly->m_nPoints, 4);
    EXPECT_EQ(poly->m_points[0], CPoint(100, 100));
    EXPECT_EQ(poly->m_points[1], CPoint(820, 100));
    EXPECT_EQ(poly->m_points[2], CPoint(820, 460));
    EXPECT_EQ(poly->m_points[3], CPoint(100, 460));

    CDrawRect line(CRect(100, 100, 821, 461));
    line.m_nKind = kindLine;
    // The middle vertex is the truncated midpoint: (100 + 821) / 2 = 460 and (100 + 461) / 2 =
    // 280.
    std::unique_ptr<CFormation> curve(line.ConvertToKind(kindCurve, nullptr, FALSE, 0, 0.0));
    ASSERT_EQ(curve->m_nPoints, 3);
    EXPECT_EQ(curve->m_points[0], CPoint(100, 100));
    EXPECT_EQ(curve->m_points[1], CPoint(460, 280));
    EXPECT_EQ(curve->m_points[2], CPoint(821, 461));
}

TEST(ConvertToKind, MembersPositionAndSameKind) {
    CDrawRect small(CRect(100, 100, 150, 130));
    small.m_bBlock = 1;
    small.m_nRows = 3;
    small.m_ptPivot = {7, 8};
    small.m_dSkew = 0.5;
    small.m_bPoint = true;
    small.m_nCurveWeight = 2;
    small.m_bMirrorCopy = 1;
    small.m_strName = "Box";
    small.m_logbrush.lbColor = 0xAB;

    // For the same kind, and for kind 11, the object itself is returned, so the caller must not
    // delete it as a new formation.
    EXPECT_EQ(small.ConvertToKind(kindRectangle, nullptr, FALSE, 0, 0.0), &small);
    EXPECT_EQ(small.ConvertToKind(11, nullptr, FALSE, 0, 0.0), &small);

    // The ellipse is a CDrawRect whose rectangle grows by 72 on each side (100 - 72 = 28, 150 + 72
    // = 222). Block is cleared, the pivot marker follows the pivot, the curve weight becomes 6,
    // the mirror flag is cleared and the name is reset; the colour is kept.
    std::unique_ptr<CFormation> ellipse(small.ConvertToKind(kindEllipse, nullptr, FALSE, 0, 0.0));
    EXPECT_EQ(ellipse->GetRuntimeClass(), RUNTIME_CLASS(CDrawRect));
    EXPECT_EQ(ellipse->m_rcPosition, CRect(28, 28, 222, 202));
    EXPECT_EQ(ellipse->m_bBlock, 0);
    EXPECT_EQ(ellipse->m_nRows, 3);
    EXPECT_EQ(ellipse->m_ptPivot, CPoint(7, 8));
    EXPECT_EQ(ellipse->m_ptPivotMarker, CPoint(7, 8));
    EXPECT_EQ(ellipse->m_dSkew, 0.5);
    EXPECT_FALSE(ellipse->m_bPoint);
    EXPECT_EQ(ellipse->m_nCurveWeight, 6);
    EXPECT_EQ(ellipse->m_bMirrorCopy, 0);
    EXPECT_EQ(ellipse->m_strName, "No name");
    EXPECT_EQ(ellipse->m_logbrush.lbColor, 0xABu);

    // A line keeps the rectangle unchanged.
    std::unique_ptr<CFormation> line(small.ConvertToKind(kindLine, nullptr, FALSE, 0, 0.0));
    EXPECT_EQ(line->m_rcPosition, CRect(100, 100, 150, 130));

    CDrawRect ellipseBox(CRect(0, 0, 100, 100));
    ellipseBox.m_nKind = kindEllipse;
    ellipseBox.m_bBlock = 1;
    std::unique_ptr<CFormation> box(ellipseBox.ConvertToKind(kindRectangle, nullptr, FALSE, 0, 0.0));
    // Block survives when an ellipse becomes a rectangle, unlike the other way round.
    EXPECT_EQ(box->m_bBlock, 1);

    // A polygon's rectangle is normalised: the hexagon stands about (300, 250) with radius 200,
    // and its rectangle becomes the box of its vertices.
    CDrawRect flipped(CRect(500, 400, 100, 100));
    // Six sides about the centre (300, 250) with radius 200 put the first vertex at (500, 250).
    std::unique_ptr<CFormation> poly(flipped.ConvertToKind(kindPolygon, nullptr, FALSE, 6, 0.0));
    EXPECT_EQ(poly->m_points[0], CPoint(500, 250));
    EXPECT_EQ(poly->m_rcPosition, CRect(100, 76, 500, 423));
}

TEST_F(ShowFixture, ConvertingMovesPeopleInOrderAtTheOldStep) {
    m_doc.m_nCurrentStep = 0;  // not the formation's step
    CFormation* old = AddFormation(16, kindCurve);
    old->m_samples = Samples(61);
    old->m_nSamples = 61;
    AddFormation(0);
    CFormation* before = AddFormation(8);
    for (int id = 1; id <= 4; ++id) {
        CPerson* p = AddPerson(id);
        p->AddPlace(nullptr, before, FALSE);
        CPlace* place = p->AddPlace(nullptr, old, FALSE);
        place->m_nMode = modePivot;
        place->m_nWaitBefore = id;
        place->m_bClockwise = true;
    }
    m_doc.SetModifiedFlag(false);

    // With the document and TRUE, every member is moved from the old formation onto the new one at
    // the old step, in slot order. Each member keeps its transition settings and its earlier
    // places, and is left with an empty clipboard. The show is marked modified and its last step
    // recomputed.
    CFormation* made = old->ConvertToKind(kindPolygon, &m_doc, TRUE, 0, 0.0);
    ASSERT_NE(made, old);
    EXPECT_EQ(made->m_nStep, 16);
    EXPECT_EQ(made->m_pDocument, &m_doc);
    EXPECT_EQ(old->m_nPeople, 0);
    EXPECT_EQ(SlotOrder(made), (std::vector<int>{1, 2, 3, 4}));
    for (int id = 1; id <= 4; ++id) {
        const CPlace* place = Person(id)->GetPlace(16);
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->m_pFormation, made);
        EXPECT_EQ(place->m_nMode, modePivot);
        EXPECT_EQ(place->m_nWaitBefore, id);
        EXPECT_TRUE(place->m_bClockwise);
        EXPECT_EQ(Person(id)->m_places.size(), 2u);
        EXPECT_EQ(Person(id)->m_pClipboardPlace, nullptr);
    }
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_doc.m_nLastStep, 16);

    // The caller removes the old formation.
    auto it = std::find_if(m_doc.m_formations.begin(), m_doc.m_formations.end(),
                           [&](const auto& f) { return f.get() == old; });
    // The old formation is already empty, so erasing it leaves no slot pointing at a destroyed
    // formation.
    m_doc.m_formations.erase(it);
    EXPECT_TRUE(SlotArraysConsistent(m_doc));
}

TEST_F(ShowFixture, ConvertingSkipsDamagedSlots) {
    CFormation* old = AddFormation(8);
    CPerson* a = AddPerson(1);
    CPerson* b = AddPerson(2);
    a->AddPlace(nullptr, old, FALSE);
    b->AddPlace(nullptr, old, FALSE);
    // A damaged slot array: an empty entry inside the count.
    old->InsertPlace(old->m_nPeople, nullptr, FALSE);
    // The count is raised over the null entry that InsertPlace put at index 2.
    old->m_nPeople = 3;
    old->m_places[2] = nullptr;
    // The null slot is skipped, so only people 1 and 2 move, in their slot order.
    CFormation* made = old->ConvertToKind(kindEllipse, &m_doc, TRUE, 0, 0.0);
    EXPECT_EQ(SlotOrder(made), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace ko
