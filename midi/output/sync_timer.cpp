#include "midi/output/sync_timer.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>

#include <algorithm>
#include <utility>

namespace ko {

namespace {

CThreadTimerService g_threadTimers;
IPeriodicTimerService* g_timers = &g_threadTimers;

// A tick that runs this many periods late gives up catching up and takes the schedule from now.
constexpr int kMaxCatchUp = 5;

// How long before its tick the timer thread wakes and waits awake (at most a tenth of a period).
constexpr std::chrono::microseconds kWakeEarly{300};

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// While a song plays the clock wants to wake on time: a real-time priority where the system
// grants it (it is refused to ordinary users, and then the thread runs as any other). Asleep it
// is an ordinary thread again.
void SetSongPriority(bool playing) {
    sched_param param{};
    if (playing) {
        param.sched_priority = std::max(1, sched_get_priority_min(SCHED_FIFO));
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    } else {
        pthread_setschedparam(pthread_self(), SCHED_OTHER, &param);
    }
}

}  // namespace

IPeriodicTimerService& SyncTimers() { return *g_timers; }
void SetSyncTimers(IPeriodicTimerService* service) {
    g_timers = service ? service : &g_threadTimers;
}

CThreadTimer::CThreadTimer(int periodMs, std::function<bool()> tick, Lateness* lateness)
    : m_period(periodMs), m_tick(std::move(tick)), m_pLateness(lateness),
      m_thread([this] { Run(); }) {}

CThreadTimer::~CThreadTimer() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bStop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CThreadTimer::Wake() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_nWakeCalls;
        m_bAsleep = false;
    }
    m_wake.notify_all();
}

void CThreadTimer::Run() {
    // No timer slack: an ordinary thread's sleeps otherwise end up to 50 us late on purpose.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    using Clock = std::chrono::steady_clock;
    const Clock::duration early =
        std::min<Clock::duration>(kWakeEarly, Clock::duration(m_period) / 10);
    bool songPriority = false;
    Clock::time_point next = Clock::now() + m_period;
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        if (m_bAsleep) {
            // No song: asleep without a deadline, until woken or stopped.
            if (songPriority) SetSongPriority(songPriority = false);
            m_wake.wait(guard, [this] { return m_bStop || !m_bAsleep; });
            ++m_nWakeups;
            if (m_bStop) return;
            next = Clock::now() + m_period;
        }
        if (!songPriority) SetSongPriority(songPriority = true);
        // Asleep on the absolute schedule until a little before the period ends, then awake
        // for the rest: the time the system takes to wake the thread is spent before the
        // deadline instead of after it.
        if (m_wake.wait_until(guard, next - early, [this] { return m_bStop; })) return;
        ++m_nWakeups;
        const uint64_t wakeCalls = m_nWakeCalls;
        guard.unlock();
        Clock::time_point now = Clock::now();
        while (now < next) {
            CpuRelax();
            now = Clock::now();
        }
        if (m_pLateness) m_pLateness->push_back(now - next);
        const bool more = m_tick();
        next += m_period;
        // After a long stall (a suspended machine) the lost periods are not run back to back.
        if (Clock::now() - next > m_period * kMaxCatchUp) next = Clock::now() + m_period;
        guard.lock();
        // A Wake that came while the tick ran wins over the tick's wish to sleep.
        if (!more && wakeCalls == m_nWakeCalls) m_bAsleep = true;
    }
}

std::unique_ptr<IPeriodicTimer> CThreadTimerService::Start(int periodMs,
                                                           std::function<bool()> tick) {
    if (periodMs <= 0 || !tick) return nullptr;
    return std::make_unique<CThreadTimer>(periodMs, std::move(tick));
}

// ---- Manual timers

class CManualTimerService::Timer : public IPeriodicTimer {
public:
    Timer(CManualTimerService& service, std::shared_ptr<Slot> slot)
        : m_service(service), m_slot(std::move(slot)) {}
    ~Timer() override { m_slot->live = false; }
    void Wake() override {
        ++m_slot->wakeCalls;
        m_slot->asleep = false;
        if (m_service.m_bTickOnWake) m_service.Tick(*m_slot);
    }

private:
    CManualTimerService& m_service;
    std::shared_ptr<Slot> m_slot;
};

CManualTimerService::CManualTimerService() { SetSyncTimers(this); }
CManualTimerService::~CManualTimerService() { SetSyncTimers(nullptr); }

std::unique_ptr<IPeriodicTimer> CManualTimerService::Start(int periodMs,
                                                           std::function<bool()> tick) {
    if (m_bRefuse || periodMs <= 0 || !tick) return nullptr;
    m_nLastPeriod = periodMs;
    auto slot = std::make_shared<Slot>();
    slot->tick = std::move(tick);
    m_slots.push_back(slot);
    return std::make_unique<Timer>(*this, slot);
}

void CManualTimerService::Tick(Slot& slot) {
    const uint64_t wakeCalls = slot.wakeCalls;
    ++m_nTicksRun;
    const bool more = slot.tick();
    if (!more && wakeCalls == slot.wakeCalls) slot.asleep = true;
}

void CManualTimerService::Fire(int times) {
    for (int i = 0; i < times; ++i) {
        const std::vector<std::shared_ptr<Slot>> slots = m_slots;
        for (const auto& slot : slots)
            if (slot->live && !slot->asleep) Tick(*slot);
    }
}

int CManualTimerService::LiveTimers() const {
    int n = 0;
    for (const auto& slot : m_slots) n += slot->live ? 1 : 0;
    return n;
}

int CManualTimerService::SleepingTimers() const {
    int n = 0;
    for (const auto& slot : m_slots) n += slot->live && slot->asleep ? 1 : 0;
    return n;
}

}  // namespace ko
