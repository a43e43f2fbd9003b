/*
 * Checks that ClassicRandom gives a fixed sequence and stays in range for any seed, and that
 * SetRandomPort changes which generator Random() returns until a null port is installed.
 */
#include <gtest/gtest.h>

#include "platform/base/random.h"

namespace ko {
namespace {

TEST(ClassicRandom, GivesTheRunTimeLibrarySequence) {
    ClassicRandom r;
    // Unseeded, as after seed 1.
    EXPECT_EQ(r.Next(), 41);
    EXPECT_EQ(r.Next(), 18467);
    EXPECT_EQ(r.Next(), 6334);
    EXPECT_EQ(r.Next(), 26500);
    r.Seed(1);
    EXPECT_EQ(r.Next(), 41);
    // Every number stays in 0 .. 32767 whatever the seed.
    r.Seed(0xFFFFFFFFu);
    for (int i = 0; i < 1000; ++i) {
        const int v = r.Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, kRandomMax);
    }
}

TEST(RandomPort, InstalledPortReplacesTheDefaultUntilRemoved) {
    ClassicRandom mine;
    mine.Seed(7);
    SetRandomPort(&mine);
    EXPECT_EQ(&Random(), &mine);
    SetRandomPort(nullptr);
    EXPECT_NE(&Random(), &mine);
}

}  // namespace
}  // namespace ko
