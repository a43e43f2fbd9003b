// The timer thread of the song clock: its ticks come on the schedule, never before it, and it
// stops at once when it goes, however long its period.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "midi/output/sync_timer.h"

namespace ko {
namespace {

TEST(ThreadTimer, TicksNeverComeBeforeTheirTimeAndStopWithTheTimer) {
    std::atomic<int> ticks{0};
    CThreadTimer::Lateness lateness;
    {
        CThreadTimer timer(5, [&ticks] { ++ticks; }, &lateness);
        // Generous: a loaded machine may be slow, but the ticks must come.
        for (int i = 0; i < 2000 && ticks.load() < 20; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const int stopped = ticks.load();
    ASSERT_GE(stopped, 20);
    ASSERT_EQ(lateness.size(), static_cast<size_t>(stopped));
    for (const auto& late : lateness) EXPECT_GE(late.count(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ticks.load(), stopped);  // the thread is gone with the timer
}

TEST(ThreadTimer, ATimerWithALongPeriodStopsWithoutWaitingForIt) {
    int ticks = 0;
    {
        CThreadTimer timer(3600 * 1000, [&ticks] { ++ticks; });
    }  // would hang for an hour if the stop waited for the period
    EXPECT_EQ(ticks, 0);
}

}  // namespace
}  // namespace ko
