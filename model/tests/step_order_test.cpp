// Step changes keep the show's order: formations by (step, number), each member's places by step.
#include <gtest/gtest.h>

#include <vector>

#include "model/document.h"
#include "model/testing/invariants.h"
#include "model/testing/small_shows.h"

namespace ko {
namespace {

using test::AddMember;
using test::AddRect;
using test::SlotArraysConsistent;

std::vector<int> Steps(const CPerson* p) {
    std::vector<int> out;
    for (const auto& place : p->m_places) out.push_back(place->m_nStep);
    return out;
}

std::vector<int> FormationOrder(const CKoDoc& doc) {
    std::vector<int> out;
    for (const auto& f : doc.m_formations) out.push_back(f->m_nIdNumber);
    return out;
}

struct MoveCase {
    const char* name;
    int to;                      // the new step of formation 2 (step 8)
    bool moved;
    std::vector<int> order;      // formation numbers in the show's order afterwards
    std::vector<int> steps;      // member 1's place steps afterwards
    int lastStep;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveFormation : public ::testing::TestWithParam<MoveCase> {};

// Formations 1 (step 0), 2 (step 8) and 3 (step 16); member 1 on all three, member 2 on 2 only,
// member 3 on 1 and 3.
TEST_P(MoveFormation, ReinsertsTheFormationAndItsPlacesAtTheirSortedPositions) {
    const MoveCase& c = GetParam();
    CKoDoc doc;
    CFormation* f1 = AddRect(doc, 0);
    CFormation* f2 = AddRect(doc, 8);
    CFormation* f3 = AddRect(doc, 16);
    CPerson* one = AddMember(doc, 1, {f1, f2, f3});
    AddMember(doc, 2, {f2});
    AddMember(doc, 3, {f1, f3});
    doc.SetModifiedFlag(false);
    EXPECT_EQ(doc.CanMoveFormationToStep(f2, c.to), c.moved);
    EXPECT_EQ(doc.MoveFormationToStep(f2, c.to), c.moved);
    EXPECT_EQ(f2->m_nStep, c.moved ? c.to : 8);
    EXPECT_EQ(FormationOrder(doc), c.order);
    EXPECT_EQ(Steps(one), c.steps);
    EXPECT_EQ(doc.m_nLastStep, c.lastStep);
    EXPECT_EQ(doc.IsModified(), c.moved);
    EXPECT_TRUE(SlotArraysConsistent(doc));
}

INSTANTIATE_TEST_SUITE_P(
    StepOrder, MoveFormation,
    ::testing::Values(MoveCase{"Later", 24, true, {1, 3, 2}, {0, 16, 24}, 24},
                      MoveCase{"Earlier", 4, true, {1, 2, 3}, {0, 4, 16}, 16},
                      MoveCase{"FirstOfAll", 0, false, {1, 2, 3}, {0, 8, 16}, 16},
                      MoveCase{"OntoAnotherPlace", 16, false, {1, 2, 3}, {0, 8, 16}, 16},
                      MoveCase{"SameStep", 8, true, {1, 2, 3}, {0, 8, 16}, 16}),
    [](const auto& info) { return std::string(info.param.name); });

// A formation whose step a command changed in place goes back to its sorted position, after
// the formations of the same step with lower numbers.
TEST(StepOrder, ResortAfterAStepChangedInPlace) {
    CKoDoc doc;
    CFormation* f1 = AddRect(doc, 0);
    CFormation* f2 = AddRect(doc, 0);
    CFormation* f3 = AddRect(doc, 12);
    CPerson* p = AddMember(doc, 1, {f1, f3});
    f1->m_nStep = 12;
    doc.ResortFormation(f1);
    EXPECT_EQ(FormationOrder(doc), (std::vector<int>{2, 1, 3}));
    // The member now stands on two formations of step 12: its places keep ascending order.
    EXPECT_EQ(Steps(p), (std::vector<int>{12, 12}));
    f1->m_nStep = 20;
    doc.ResortFormation(f1);
    EXPECT_EQ(FormationOrder(doc), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(Steps(p), (std::vector<int>{12, 20}));
    EXPECT_EQ(doc.m_nLastStep, 20);
    EXPECT_TRUE(SlotArraysConsistent(doc));
    (void)f2;
}

}  // namespace
}  // namespace ko
