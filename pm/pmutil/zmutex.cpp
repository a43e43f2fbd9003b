/*
 * Wraps a recursive mutex with optional trace lines, adds a scoped guard that can enforce lock
 * order, and keeps per-thread names. ZGuard locks through ZThreadMutex::Lock. Given a level stack
 * owned by the caller, it pushes the mutex's level on entry and removes it on exit. The
 * thread-name registry is a function-local static guarded by its own quiet mutex.
 */
#include "pm/pmutil/zmutex.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <utility>

#include "pm/pmutil/zexcept.h"
#include "pm/pmutil/zlog.h"

namespace {

// Counts live ZThreadMutex objects; atomic because mutexes are built and destroyed on any thread.
std::atomic<int> g_mutexCount{0};

// Renders the pointer as fixed-width upper-case hex: with 64-bit pointers the shift runs 60, 56,
// ... 0, giving 16 digits with leading zeros kept.
ZString AddressText(const void* p) {
    static const char digits[] = "0123456789ABCDEF";
    auto value = reinterpret_cast<std::uintptr_t>(p);
    ZString text;
    for (int shift = static_cast<int>(sizeof value * 8) - 4; shift >= 0; shift -= 4) {
        text += digits[(value >> shift) & 0xF];
    }
    return text;
}

struct ThreadRegistry {
    ZThreadMutex mutex{true};
    std::vector<std::pair<std::thread::id, ZString>> names;
};

ThreadRegistry& Registry() {
    static ThreadRegistry registry;
    return registry;
}

}  // namespace

ZThreadMutex::ZThreadMutex(bool quiet, int level, const ZString& name)
    : quiet_(quiet), level_(level), name_(name) {
    ++g_mutexCount;
    Trace(" (lvl=0) being constructed");
}

ZThreadMutex::~ZThreadMutex() {
    Trace(" being destroyed");
    --g_mutexCount;
}

int ZThreadMutex::Count() { return g_mutexCount.load(); }

void ZThreadMutex::Trace(const char* what) const noexcept {
    if (quiet_) return;
    try {
        ZLog* channel = ZLog::Find("ZMutex");
        if (ZLog::LevelOf(channel) > 7) channel->WriteLine("8", "Mux " + AddressText(this) + what);
    } catch (...) {
        // A trace that cannot be written is dropped.
    }
}

void ZThreadMutex::Lock() {
    Trace(" waiting for lock...");
    mutex_.lock();
    Trace(" lock acquired");
}

void ZThreadMutex::UnLock() {
    Trace(" being unlocked");
    mutex_.unlock();
}

ZGuard::ZGuard(ZThreadMutex& mutex, ZLevelStack* levels) : mutex_(mutex), levels_(levels) {
    mutex_.Lock();
    // Without a stack, or with a level of 0 or below, the mutex is locked with no order check and
    // nothing is pushed; the destructor tests the same condition.
    if (!levels_ || mutex_.Level() <= 0) return;
    // Only a strictly lower level fails: while level 5 is the last held, taking 3 throws, while 5
    // or 7 is pushed.
    if (!levels_->empty() && mutex_.Level() < levels_->back().level) {
        const ZMutexLevel& last = levels_->back();
        // The destructor does not run when a constructor throws, so the lock taken above must be
        // released here.
        mutex_.UnLock();
        ZTHROW(ZFatalEx, Unexpected, "ZGuard::ZGuard", -1, "Potential Deadlock Prevented",
               "Program tried to lock mux <" + mutex_.Name() + " (" + ZString(mutex_.Level(), "%i") +
                   ")> after mux <" + last.name + " (" + ZString(last.level, "%i") + ")>");
    }
    levels_->push_back(ZMutexLevel{mutex_.Level(), mutex_.Name()});
}

ZGuard::~ZGuard() {
    if (levels_ && mutex_.Level() > 0) {
        // Searches from the top so the most recent entry with this level is removed;
        // std::next(it).base() is the forward iterator to that same element.
        for (auto it = levels_->rbegin(); it != levels_->rend(); ++it) {
            if (it->level == mutex_.Level()) {
                levels_->erase(std::next(it).base());
                break;
            }
        }
    }
    mutex_.UnLock();
}

void RegisterThreadName(const ZString& name) {
    ThreadRegistry& registry = Registry();
    ZGuard guard(registry.mutex);
    const auto id = std::this_thread::get_id();
    for (auto& entry : registry.names) {
        if (entry.first == id) {
            entry.second = name;
            return;
        }
    }
    registry.names.emplace_back(id, name);
}

void UnregisterThreadName() {
    ThreadRegistry& registry = Registry();
    ZGuard guard(registry.mutex);
    const auto id = std::this_thread::get_id();
    std::erase_if(registry.names, [&](const auto& entry) { return entry.first == id; });
}

ZString CurrentThreadName() {
    ThreadRegistry& registry = Registry();
    ZGuard guard(registry.mutex);
    const auto id = std::this_thread::get_id();
    for (const auto& entry : registry.names) {
        if (entry.first == id) return entry.second;
    }
    return ZString("   ");
}
