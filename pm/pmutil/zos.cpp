/*
 * Supplies OS helpers for a Unix host: path joining by platform kind, user and error texts,
 * sleeping, an admin check and random numbers. Sleep and IsAdmin each read a replaceable hook
 * under one shared mutex. Tests can swap the sleeper or the admin check and get the previous one
 * back.
 */
#include "pm/pmutil/zos.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/base/desktop_text.h"
#include "platform/base/numbers.h"
#include "pm/pmutil/zexcept.h"

namespace {

// Compares after upper-casing ASCII letters in both, so "unix" and "Unix" both match "UNIX".
bool EqualsNoCase(const char* a, const char* b) {
    return ZString(ZString::UpperCase, a) == ZString(ZString::UpperCase, b);
}

std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}

ZOS::Sleeper& CurrentSleeper() {
    static ZOS::Sleeper sleeper;
    return sleeper;
}

ZUser::AdminTest& CurrentAdminTest() {
    static ZUser::AdminTest test;
    return test;
}

}  // namespace

ZOS::ZOS(const char* kindName) : kind_('W') {
    if (!kindName || EqualsNoCase(kindName, "WIN")) {
        kind_ = 'W';
    } else if (EqualsNoCase(kindName, "UNIX")) {
        kind_ = 'U';
    } else {
        ZASSERT( false );
    }
}

const ZOS& ZOS::Host() {
    static const ZOS host("UNIX");
    return host;
}

char ZOS::PathSeparator() const {
    switch (kind_) {
        case 'W':
            return '\\';
        case 'U':
        case 'O':
            return '/';
        default:
            ZASSERT( false );
    }
}

ZString ZOS::JoinPath(const ZString& a, const ZString& b) const {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const char s = PathSeparator();
    const bool aEnds = a.back() == s;
    const bool bBegins = b.front() == s;
    // Both sides carry the separator, so one is dropped: "a/" and "/b" give "a/b"; "a" and "b"
    // fall through to "a/b".
    if (aEnds && bBegins) return a + ZString(b.substr(1));
    if (aEnds || bBegins) return a + b;
    return a + s + b;
}

ZString ZOS::GetUserName() {
    ZString name(ko::AccountEntry().name);
    if (!name.empty()) return name;
    const char* user = std::getenv("USER");
    if (user && *user) return ZString(user);
    return ZString(ko::IntToStr(static_cast<long long>(geteuid())));
}

ZString ZHomeFolder() { return ZString(ko::HomeFolder()); }

void ZOS::Sleep(double seconds) {
    int ms = ko::TruncToInt(seconds * 1000.0);
    if (ms < 0) ms = 0;  // negative, NaN or out of range
    // The hook is copied under the lock and called after the lock is released, so a sleeper that
    // itself calls SetSleeper does not block on the non-recursive mutex.
    Sleeper sleeper;
    {
        std::lock_guard<std::mutex> lock(HookMutex());
        sleeper = CurrentSleeper();
    }
    // An installed sleeper is called even for 0 ms, while the real sleep is skipped then; for
    // example 0.02 s gives 20 ms and 0.0015 s gives 1 ms.
    if (sleeper) {
        sleeper(ms);
    } else if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

ZOS::Sleeper ZOS::SetSleeper(Sleeper sleeper) {
    std::lock_guard<std::mutex> lock(HookMutex());
    Sleeper old = std::move(CurrentSleeper());
    CurrentSleeper() = std::move(sleeper);
    return old;
}

namespace {

// strerror_r comes in two forms: the GNU one returns the text, the POSIX one fills the buffer.
[[maybe_unused]] const char* ErrorTextOf(const char* text, const char*) { return text; }
// Overload resolution on strerror_r's return type picks the form: a nonzero POSIX result yields
// null, which becomes an empty text below.
[[maybe_unused]] const char* ErrorTextOf(int rc, const char* buffer) { return rc == 0 ? buffer : nullptr; }

}  // namespace

ZString SystemErrorText(int code) {
    char buffer[256] = {};
    const char* text = ErrorTextOf(strerror_r(code, buffer, sizeof buffer), buffer);
    ZString result(text ? text : "");
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
    // rfind from position 0 is a prefix test, so texts that start with "Unknown error" count as
    // having no description.
    if (result.empty() || result.rfind("Unknown error", 0) == 0) {
        return ZString("** No Message Description Found **");
    }
    return result;
}

ZString LastErrorText() { return SystemErrorText(errno); }

ZUser::ZUser() : name_(ZOS::GetUserName()), uid_(geteuid()) {}

bool ZUser::IsAdmin() {
    AdminTest test;
    {
        std::lock_guard<std::mutex> lock(HookMutex());
        test = CurrentAdminTest();
    }
    // An empty test, the state until SetAdminTest installs one, falls back to the effective uid
    // being 0.
    return test ? test() : geteuid() == 0;
}

ZUser::AdminTest ZUser::SetAdminTest(AdminTest test) {
    std::lock_guard<std::mutex> lock(HookMutex());
    AdminTest old = std::move(CurrentAdminTest());
    CurrentAdminTest() = std::move(test);
    return old;
}

ZImpersonate::ZImpersonate(const ZUser* user) {
    // Throws only when the user's stored uid differs from the current effective uid; null or a
    // match does nothing.
    if (user && user->Uid() != geteuid()) {
        ZTHROW(ZRareEx, NotImplemented, "ZImpersonate::ZImpersonate", -1, "",
               "Act as user <" + user->Name() + ">");
    }
}

int ZRandom(int low, int high) {
    ZASSERT( low <= high );
    // The mutex serialises use of the shared generator, which is seeded once, at the first call,
    // from the clock's tick count.
    static std::mutex m;
    static std::mt19937 generator(static_cast<unsigned>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    std::lock_guard<std::mutex> lock(m);
    std::uniform_int_distribution<long long> pick(low, high);
    return static_cast<int>(pick(generator));
}
