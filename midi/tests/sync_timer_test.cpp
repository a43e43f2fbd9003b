// The timer thread of the song clock: its ticks come on the schedule, never before it, it sleeps
// without waking while no song plays, and it stops at once when it goes, however long its
// period.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "midi/output/midi_engine.h"
#include "midi/output/sync_timer.h"
#include "platform/base/post_queue.h"

namespace ko {
namespace {

TEST(ThreadTimer, TicksNeverComeBeforeTheirTimeAndStopWithTheTimer) {
    std::atomic<int> ticks{0};
    CThreadTimer::Lateness lateness;
    {
        CThreadTimer timer(5, [&ticks] { ++ticks; return true; }, &lateness);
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
        CThreadTimer timer(3600 * 1000, [&ticks] { ++ticks; return true; });
    }  // would hang for an hour if the stop waited for the period
    EXPECT_EQ(ticks, 0);
}

// Waits (generously: a loaded machine may be slow) until `done` holds; false if it never does.
template <class Done>
bool WaitFor(Done done) {
    for (int i = 0; i < 4000 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

// Long enough for dozens of 1 ms periods: a timer that woke would be seen.
constexpr auto kQuiet = std::chrono::milliseconds(100);

TEST(ThreadTimer, ATickThatAsksToSleepStopsTheWakeupsUntilWake) {
    std::atomic<int> ticks{0};
    std::atomic<bool> sleepy{true};
    CThreadTimer timer(1, [&] { return ++ticks < 3 || !sleepy.load(); });
    ASSERT_TRUE(WaitFor([&] { return ticks.load() == 3; }));
    const int woken = timer.Wakeups();
    EXPECT_EQ(woken, 3);
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(timer.Wakeups(), woken);
    EXPECT_EQ(ticks.load(), 3);

    sleepy = false;
    timer.Wake();
    ASSERT_TRUE(WaitFor([&] { return ticks.load() >= 10; }));
}

TEST(ThreadTimer, AWakeDuringATickWinsOverTheTicksSleep) {
    std::atomic<int> ticks{0};
    CThreadTimer* self = nullptr;
    std::atomic<bool> ready{false};
    CThreadTimer timer(1, [&] {
        if (!ready.load()) return true;
        // The first tick asks to sleep, but a start came while it ran.
        if (++ticks == 1) self->Wake();
        return false;
    });
    self = &timer;
    ready = true;
    ASSERT_TRUE(WaitFor([&] { return ticks.load() >= 2; }));
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(ticks.load(), 2);  // the second asked to sleep, and nothing woke it
}

// The thread timers of the program's syncs, each kept where a test can count its wakeups.
class ObservedThreadTimers : public IPeriodicTimerService {
public:
    ObservedThreadTimers() { SetSyncTimers(this); }
    ~ObservedThreadTimers() override { SetSyncTimers(nullptr); }
    int MinPeriod() const override { return 1; }
    std::unique_ptr<IPeriodicTimer> Start(int periodMs, std::function<bool()> tick) override {
        auto timer = std::make_unique<CThreadTimer>(periodMs, std::move(tick));
        last = timer.get();
        return timer;
    }
    CThreadTimer* last = nullptr;
};

TEST(ThreadTimer, TheSyncsTimerDoesNotWakeWhileNoSongPlays) {
    ObservedThreadTimers timers;
    CPostQueue queue;
    SyncState* sync = AsSync(CreateSync(nullptr, {&queue, 1}, 0, 1));
    ASSERT_NE(sync, nullptr);
    ASSERT_NE(timers.last, nullptr);
    CThreadTimer& timer = *timers.last;
    // Made stopped: one period, then asleep.
    ASSERT_TRUE(WaitFor([&] { return timer.Wakeups() >= 1; }));
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(timer.Wakeups(), 1);

    StartSync(sync);
    ASSERT_TRUE(WaitFor([&] { return timer.Wakeups() >= 20; }));
    ASSERT_TRUE(WaitFor([&] { return g_syncClockRunning.load() == 1; }));
    StopSync(sync);
    // The first period after the stop tells the view, and is the last.
    ASSERT_TRUE(WaitFor([&] { return g_syncClockRunning.load() == 0; }));
    const int stopped = timer.Wakeups();
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(timer.Wakeups(), stopped);
    DestroySync(sync);
    queue.Dispatch();
}

}  // namespace
}  // namespace ko
