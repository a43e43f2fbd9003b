// Periodic timers for the sync clock: one thread per timer waking on an absolute schedule (so
// periods do not drift with the time each tick takes), and a timer that tests fire by hand.
#pragma once

#include <chrono>
#include <condition_variable>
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

    // With `lateness`, each tick's lateness is recorded there (read it after the timer is gone).
    CThreadTimer(int periodMs, std::function<void()> tick, Lateness* lateness = nullptr);
    // Stops the thread and joins it.
    ~CThreadTimer() override;

private:
    void Run();

    const std::chrono::milliseconds m_period;
    std::function<void()> m_tick;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_bStop = false;
    Lateness* const m_pLateness;
    std::thread m_thread;
};

class CThreadTimerService : public IPeriodicTimerService {
public:
    int MinPeriod() const override { return 1; }
    std::unique_ptr<IPeriodicTimer> Start(int periodMs, std::function<void()> tick) override;
};

// Timers that tick only when the test says so, on the test's thread. Installs itself as the
// program's timer service for its lifetime.
class CManualTimerService : public IPeriodicTimerService {
public:
    CManualTimerService();
    ~CManualTimerService() override;
    CManualTimerService(const CManualTimerService&) = delete;
    CManualTimerService& operator=(const CManualTimerService&) = delete;

    int MinPeriod() const override { return m_nMinPeriod; }
    std::unique_ptr<IPeriodicTimer> Start(int periodMs, std::function<void()> tick) override;

    // Runs every live timer's tick `times` times.
    void Fire(int times = 1);
    int LiveTimers() const;
    int LastPeriod() const { return m_nLastPeriod; }

    void SetMinPeriod(int ms) { m_nMinPeriod = ms; }
    void RefuseStarts(bool refuse) { m_bRefuse = refuse; }

private:
    struct Slot {
        std::function<void()> tick;
        bool live = true;
    };
    class Timer;

    std::vector<std::shared_ptr<Slot>> m_slots;
    int m_nMinPeriod = 1;
    int m_nLastPeriod = 0;
    bool m_bRefuse = false;
};

}  // namespace ko
