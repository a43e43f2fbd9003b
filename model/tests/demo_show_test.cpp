// The demo shows as a drill designer would march them, for bands of 8 to 1000: a picture about
// every 16 steps up to the steps asked, every member's step at most 30 inches (six to five) on
// every transition and from each count to the next, no two members' markers meeting on any
// step, the band on the field all show long, and every march mode and formation kind in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/demo_show.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/person.h"

namespace ko {
namespace {

// The bands of the installer's demo shows, the build's, and larger ones up to a thousand, over
// one round of pictures or several (the later rounds go over the closed shapes again).
struct Band {
    int people;
    int steps;
};
std::vector<Band> Bands() {
    std::vector<Band> bands;
    for (int people : kInstallerDemoBands) bands.push_back({people, 192});
    bands.push_back({DemoShowOptions{}.people, 192});  // the build's demo show
    for (Band b : {Band{48, 1000}, Band{100, 192}, Band{300, 400}, Band{1000, 192}})
        bands.push_back(b);
    return bands;
}

// The members whose markers meet at the positions: a sweep along x.
std::vector<std::pair<size_t, size_t>> Meetings(const std::vector<CPoint>& at, int reach) {
    std::vector<size_t> order(at.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&at](size_t a, size_t b) { return at[a].x < at[b].x; });
    std::vector<std::pair<size_t, size_t>> meet;
    for (size_t i = 0; i < order.size(); ++i)
        for (size_t j = i + 1; j < order.size() && at[order[j]].x - at[order[i]].x < reach; ++j)
            if (std::abs(at[order[i]].y - at[order[j]].y) < reach)
                meet.emplace_back(std::min(order[i], order[j]), std::max(order[i], order[j]));
    return meet;
}

TEST(DemoShow, MarchesAsADrillDesignerWould) {
    for (const Band band : Bands()) {
        const int people = band.people;
        SCOPED_TRACE(people);
        CKoDoc doc;
        BuildDemoShow(doc, DemoShowOptions{people, band.steps, 16});
        ASSERT_EQ(doc.m_people.size(), static_cast<size_t>(people));
        // A picture about every 16 steps up to the steps asked.
        const DemoRounds rounds = DemoTransitionSteps(people, 16);
        const int longest = std::max(*std::max_element(rounds.first.begin(), rounds.first.end()),
                                     *std::max_element(rounds.later.begin(), rounds.later.end()));
        EXPECT_LE(doc.m_nLastStep, band.steps);
        EXPECT_GT(doc.m_nLastStep + longest, band.steps);
        EXPECT_NEAR(static_cast<double>(doc.m_formations.size()), doc.m_nLastStep / 16.0 + 1, 1.0);
        if (band.steps == 192) {
            EXPECT_EQ(doc.m_nLastStep, 192);
        }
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
            for (const auto& [i, j] : Meetings(at, reach))
                ADD_FAILURE() << i + 1 << " and " << j + 1 << " meet at " << s;
        }
    }
}

// The transitions of a round, the first and the later ones alike, keep its length: the
// pictures stand 16 steps apart on average.
TEST(DemoShow, TransitionsTakeTheStepsTheirMarchingNeeds) {
    for (const Band band : Bands()) {
        const DemoRounds rounds = DemoTransitionSteps(band.people, 16);
        for (bool later : {false, true}) {
            SCOPED_TRACE(std::to_string(band.people) + (later ? " later" : " first"));
            const std::vector<int>& steps = later ? rounds.later : rounds.first;
            ASSERT_EQ(steps.size(), later ? 7u : 12u);  // a later round: the closed shapes
            int total = 0;
            for (int s : steps) {
                EXPECT_GE(s, 1);
                total += s;
            }
            EXPECT_EQ(total, 16 * static_cast<int>(steps.size()));
        }
    }
}

}  // namespace
}  // namespace ko
