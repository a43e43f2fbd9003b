// Periodic timers for the sync clock: one thread per timer waking on an absolute schedule (so
// periods do not drift with the time each tick takes) while a song plays and asleep otherwise,
// and a timer that tests fire by hand.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "midi/output/midi_ports.h"

namespace ko {

class CThreadTimer : public IPeriodicTimer {
public:
    // How late each tick ran behind its scheduled time.
    using Lateness = std::vector<std::chrono::nanoseconds>;

    // Starts awake. With `lateness`, each tick's lateness is recorded there (read it after the
    // timer is gone).
    CThreadTimer(int periodMs, std::function<bool()> tick, Lateness* lateness = nullptr);
    // Stops the thread and joins it.
    ~CThreadTimer() override;

    void Wake() override;
    // How often the thread has woken, for a tick or from its sleep.
    int Wakeups() const { return m_nWakeups.load(); }

private:
    void Run();

    const std::chrono::milliseconds m_period;
    std::function<bool()> m_tick;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_bStop = false;
    bool m_bAsleep = false;
    uint64_t m_nWakeCalls = 0;
    std::atomic<int> m_nWakeups{0};
    Lateness* const m_pLateness;
    std::thread m_thread;
};

class CThreadTimerService : public IPeriodicTimerService {
public:
    int MinPeriod() const override { return 1; }
    std::unique_ptr<IPeriodicTimer> Start(int periodMs, std::function<bool()> tick) override;
};

// Timers that tick only when the test says so, on the test's thread; a sleeping timer is passed
// over. Installs itself as the program's timer service for its lifetime.
class CManualTimerService : public IPeriodicTimerService {
public:
    CManualTimerService();
    ~CManualTimerService() override;
    CManualTimerService(const CManualTimerService&) = delete;
    CManualTimerService& operator=(const CManualTimerService&) = delete;

    int MinPeriod() const override { return m_nMinPeriod; }
    std::unique_ptr<IPeriodicTimer> Start(int periodMs, std::function<bool()> tick) override;

    // Runs the tick of every live timer that is awake, `times` times.
    void Fire(int times = 1);
    int LiveTimers() const;
    // The live timers that sleep.
    int SleepingTimers() const;
    // Every tick run so far, of every timer.
    int TicksRun() const { return m_nTicksRun; }
    int LastPeriod() const { return m_nLastPeriod; }

    void SetMinPeriod(int ms) { m_nMinPeriod = ms; }
    void RefuseStarts(bool refuse) { m_bRefuse = refuse; }
    // A woken timer ticks at once, inside Wake (as a timer thread may tick the moment it wakes).
    void TickOnWake(bool tick) { m_bTickOnWake = tick; }

private:
    struct Slot {
        std::function<bool()> tick;
        bool live = true;
        bool asleep = false;
        uint64_t wakeCalls = 0;
    };
    void Tick(Slot& slot);
    class Timer;

    std::vector<std::shared_ptr<Slot>> m_slots;
    int m_nMinPeriod = 1;
    int m_nLastPeriod = 0;
    int m_nTicksRun = 0;
    bool m_bRefuse = false;
    bool m_bTickOnWake = false;
};

}  // namespace ko
