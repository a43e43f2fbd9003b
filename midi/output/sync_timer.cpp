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

}  // namespace

IPeriodicTimerService& SyncTimers() { return *g_timers; }
void SetSyncTimers(IPeriodicTimerService* service) {
    g_timers = service ? service : &g_threadTimers;
}

CThreadTimer::CThreadTimer(int periodMs, std::function<void()> tick, Lateness* lateness)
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

void CThreadTimer::Run() {
    // The song clock wants to wake on time: a real-time priority where the system grants it
    // (it is refused to ordinary users, and then the thread runs as any other), and no timer
    // slack (an ordinary thread's sleeps otherwise end up to 50 us late on purpose).
    sched_param param{};
    param.sched_priority = std::max(1, sched_get_priority_min(SCHED_FIFO));
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    using Clock = std::chrono::steady_clock;
    const Clock::duration early =
        std::min<Clock::duration>(kWakeEarly, Clock::duration(m_period) / 10);
    Clock::time_point next = Clock::now() + m_period;
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        // Asleep on the absolute schedule until a little before the period ends, then awake
        // for the rest: the time the system takes to wake the thread is spent before the
        // deadline instead of after it.
        if (m_wake.wait_until(guard, next - early, [this] { return m_bStop; })) return;
        guard.unlock();
        Clock::time_point now = Clock::now();
        while (now < next) {
            CpuRelax();
            now = Clock::now();
        }
        if (m_pLateness) m_pLateness->push_back(now - next);
        m_tick();
        next += m_period;
        // After a long stall (a suspended machine) the lost periods are not run back to back.
        if (Clock::now() - next > m_period * kMaxCatchUp) next = Clock::now() + m_period;
        guard.lock();
    }
}

std::unique_ptr<IPeriodicTimer> CThreadTimerService::Start(int periodMs,
                                                           std::function<void()> tick) {
    if (periodMs <= 0 || !tick) return nullptr;
    return std::make_unique<CThreadTimer>(periodMs, std::move(tick));
}

// ---- Manual timers

class CManualTimerService::Timer : public IPeriodicTimer {
public:
    explicit Timer(std::shared_ptr<Slot> slot) : m_slot(std::move(slot)) {}
    ~Timer() override { m_slot->live = false; }

private:
    std::shared_ptr<Slot> m_slot;
};

CManualTimerService::CManualTimerService() { SetSyncTimers(this); }
CManualTimerService::~CManualTimerService() { SetSyncTimers(nullptr); }

std::unique_ptr<IPeriodicTimer> CManualTimerService::Start(int periodMs,
                                                           std::function<void()> tick) {
    if (m_bRefuse || periodMs <= 0 || !tick) return nullptr;
    m_nLastPeriod = periodMs;
    auto slot = std::make_shared<Slot>();
    slot->tick = std::move(tick);
    m_slots.push_back(slot);
    return std::make_unique<Timer>(slot);
}

void CManualTimerService::Fire(int times) {
    for (int i = 0; i < times; ++i) {
        const std::vector<std::shared_ptr<Slot>> slots = m_slots;
        for (const auto& slot : slots)
            if (slot->live) slot->tick();
    }
}

int CManualTimerService::LiveTimers() const {
    int n = 0;
    for (const auto& slot : m_slots) n += slot->live ? 1 : 0;
    return n;
}

}  // namespace ko
