// ZThreadMutex (recursive for its owner), the scoped guard ZGuard with its optional lock-order
// check, and the registry of thread names used by the log prefix.
#pragma once

#include <mutex>
#include <vector>

#include "pm/pmutil/zstring.h"

class ZThreadMutex {
public:
    // A quiet mutex writes no trace.
    explicit ZThreadMutex(bool quiet = false, int level = 0, const ZString& name = ZString());
    ZThreadMutex(const ZThreadMutex&) = delete;
    ZThreadMutex& operator=(const ZThreadMutex&) = delete;
    ~ZThreadMutex();

    void Lock();
    void UnLock();

    int Level() const { return level_; }
    const ZString& Name() const { return name_; }

    // How many mutexes exist.
    static int Count();

private:
    void Trace(const char* what) const noexcept;

    bool quiet_;
    int level_;
    ZString name_;
    std::recursive_mutex mutex_;
};

// The levels a thread holds, in the order it took them.
struct ZMutexLevel {
    int level;
    ZString name;
};
using ZLevelStack = std::vector<ZMutexLevel>;

// Locks the mutex for its lifetime. With a level stack and a mutex level above 0, taking a mutex
// of a lower level than the last one held unlocks it again and throws ZFatalEx (Unexpected,
// "Potential Deadlock Prevented").
class ZGuard {
public:
    explicit ZGuard(ZThreadMutex& mutex, ZLevelStack* levels = nullptr);
    ZGuard(const ZGuard&) = delete;
    ZGuard& operator=(const ZGuard&) = delete;
    ~ZGuard();

private:
    ZThreadMutex& mutex_;
    ZLevelStack* levels_;
};

// The thread registry: names the calling thread (replacing an earlier name) or forgets it.
void RegisterThreadName(const ZString& name);
void UnregisterThreadName();
// The calling thread's registered name, or three blanks.
ZString CurrentThreadName();
