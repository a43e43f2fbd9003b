// The demo shows as a drill designer would march them: every member's step at most 30 inches
// (six to five) on every transition and from each count to the next, no two members' markers meeting on any step, the band on
// the field all show long, and every march mode and formation kind in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "model/demo_show.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/person.h"

namespace ko {
namespace {

TEST(DemoShow, MarchesAsADrillDesignerWould) {
    std::vector<int> bands(std::begin(kInstallerDemoBands), std::end(kInstallerDemoBands));
    bands.push_back(DemoShowOptions{}.people);  // the build's demo show
    for (int people : bands) {
        SCOPED_TRACE(people);
        CKoDoc doc;
        BuildDemoShow(doc, DemoShowOptions{people, 192, 16});
        ASSERT_EQ(doc.m_people.size(), static_cast<size_t>(people));
        EXPECT_EQ(doc.m_nLastStep, 192);
        std::set<int> modes, kinds;
        for (const auto& f : doc.m_formations) {
            kinds.insert(f->m_nKind);
            EXPECT_EQ(f->m_nPeople, people) << f->m_strName;
        }
        for (const auto& p : doc.m_people)
            for (const auto& place : p->m_places)
                if (place->m_nStep > 0) modes.insert(place->m_nMode);
        EXPECT_EQ(modes.size(), 7u);  // Float to Skew
        EXPECT_EQ(kinds.size(), 7u);  // Rectangle to Arc
        doc.InvalidateAllPositions();
        const int reach = 2 * doc.m_nShapeSize;
        std::vector<CPoint> before;
        for (int s = 0; s <= doc.m_nLastStep; ++s) {
            std::vector<CPoint> at;
            for (const auto& p : doc.m_people) {
                const CPoint here = p->GetPosition(s);
                ASSERT_NE(here, CPoint(-999, -999)) << p->m_nIdNumber << " at " << s;
                at.push_back(here);
                EXPECT_LE(p->GetStepSize(s), 30.0) << p->m_nIdNumber << " at " << s;
            }
            // The move of each count, in inches, along whatever path the march takes.
            for (size_t i = 0; s > 0 && i < at.size(); ++i)
                EXPECT_LE(std::hypot(at[i].x - before[i].x, at[i].y - before[i].y) / 2, 30.0)
                    << i + 1 << " from " << s - 1 << " to " << s;
            before = at;
            for (size_t i = 0; i < at.size(); ++i)
                for (size_t j = i + 1; j < at.size(); ++j)
                    EXPECT_FALSE(std::abs(at[i].x - at[j].x) < reach &&
                                 std::abs(at[i].y - at[j].y) < reach)
                        << i + 1 << " and " << j + 1 << " meet at " << s;
        }
    }
}

// The transitions of a round keep its length: the pictures stand 16 steps apart on average.
TEST(DemoShow, TransitionsTakeTheStepsTheirMarchingNeeds) {
    for (int people : kInstallerDemoBands) {
        SCOPED_TRACE(people);
        const std::vector<int> steps = DemoTransitionSteps(people, 16);
        ASSERT_EQ(steps.size(), 12u);
        int total = 0;
        for (int s : steps) {
            EXPECT_GE(s, 1);
            total += s;
        }
        EXPECT_EQ(total, 192);
    }
}

}  // namespace
}  // namespace ko
