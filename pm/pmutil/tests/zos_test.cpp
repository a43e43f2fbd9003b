/*
 * Tests the host helpers: operating-system kinds and their path joining, the injectable sleeper,
 * system error texts, date and time formatting, the inclusive random range, the recursive and
 * level-checked mutex guard, per-thread names and the injectable administrator test. The sleeper
 * and the administrator test are process-wide hooks, so each test that replaces one puts the old
 * one back before it ends. Several expectations depend on the host, such as the user name, the
 * effective uid and the system's error texts.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <set>
#include <thread>
#include <vector>

#include "pm/pmutil/zdatetime.h"
#include "pm/pmutil/zexcept.h"
#include "pm/pmutil/zmutex.h"
#include "pm/pmutil/zos.h"

namespace {

TEST(ZOS, KindsFromTheirNames) {
    // A default ZOS is the Windows kind; "win" and "WIN" both match, so names are compared without
    // case, and an unknown name throws ZInternalEx.
    EXPECT_EQ(ZOS().Kind(), 'W');
    EXPECT_EQ(ZOS("win").Kind(), 'W');
    EXPECT_EQ(ZOS("Unix").Kind(), 'U');
    EXPECT_EQ(ZOS::Host().PathSeparator(), '/');
    EXPECT_EQ(ZOS("WIN").PathSeparator(), '\\');
    EXPECT_THROW(ZOS("MAC"), ZInternalEx);
}

// JoinPath drops one separator when both sides have one at the joint and adds one when neither
// does. When one side is empty it returns the other unchanged. Only the kind's own separator
// counts: under WIN, "c:\dir\\" + "\\file" loses just one backslash.
TEST(ZOS, JoinPathTable) {
    struct Case {
        const char* kind;
        const char* a;
        const char* b;
        const char* joined;
    } cases[] = {
        {"WIN", "", "b", "b"},
        {"WIN", "c:\\dir", "", "c:\\dir"},
        {"WIN", "", "", ""},
        {"WIN", "c:\\dir\\", "\\file", "c:\\dir\\file"},
        {"WIN", "c:\\dir\\", "file", "c:\\dir\\file"},
        {"WIN", "c:\\dir", "\\file", "c:\\dir\\file"},
        {"WIN", "c:\\dir", "file", "c:\\dir\\file"},
        {"WIN", "c:\\dir", "sub/file", "c:\\dir\\sub/file"},  // '/' is no separator here
        {"WIN", "c:\\dir\\\\", "\\\\file", "c:\\dir\\\\\\file"},  // only one is dropped
        {"UNIX", "", "/b", "/b"},
        {"UNIX", "/a", "", "/a"},
        {"UNIX", "/opt/k/", "/main", "/opt/k/main"},
        {"UNIX", "/opt/k/", "main", "/opt/k/main"},
        {"UNIX", "/opt/k", "/main", "/opt/k/main"},
        {"UNIX", "/opt/k", "main", "/opt/k/main"},
        {"UNIX", "/", "/", "/"},
        {"UNIX", "dir", "a\\b", "dir/a\\b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZOS(c.kind).JoinPath(c.a, c.b), c.joined) << c.kind << " " << c.a << " + " << c.b;
    }
}

TEST(ZOS, SleepGoesThroughTheSleeper) {
    std::vector<int> slept;
    ZOS::Sleeper old = ZOS::SetSleeper([&](int ms) { slept.push_back(ms); });
    // Seconds become whole milliseconds by truncation: 0.0259 s gives 25, not 26.
    ZOS::Sleep(0.02);
    ZOS::Sleep(0.25);
    ZOS::Sleep(0.0259);
    ZOS::Sleep(0);
    // Restoring the old sleeper makes later tests sleep for real again.
    ZOS::SetSleeper(old);
    EXPECT_EQ(slept, (std::vector<int>{20, 250, 25, 0}));
}

TEST(ZOS, UserName) { EXPECT_FALSE(ZOS::GetUserName().empty()); }

TEST(SystemErrorText, KnownAndMissingTexts) {
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
    // An error number with no known text gives a fixed placeholder text.
    EXPECT_EQ(SystemErrorText(99999), "** No Message Description Found **");
    errno = EACCES;
    EXPECT_EQ(LastErrorText(), "Permission denied");
}

TEST(ZDateTime, FormatsAndUnsetValues) {
    EXPECT_EQ((ZDate{2026, 12, 5}).Format("%Y/%m/%d"), "2026/12/05");
    // The month abbreviation from strftime is upper-cased.
    EXPECT_EQ((ZDate{2026, 12, 5}).Format("%d %b"), "05 DEC");  // upper-cased
    // A year of 0, or an unset date, formats as empty text.
    EXPECT_EQ((ZDate{0, 1, 1}).Format("%Y"), "");
    EXPECT_EQ(ZDate{}.Format("%Y"), "");
    EXPECT_EQ(ZTime{}.Format(), "");
    EXPECT_EQ((ZTime{7, 4, 9}).Format(), "07:04:09");
    EXPECT_EQ((ZTime{0, 0, 0}).Format(), "00:00:00");
    const ZDate today = ZDate::Today();
    EXPECT_GT(today.year, 2000);
    EXPECT_GE(ZTime::Now().hour, 0);
}

TEST(ZRandom, InclusiveRange) {
    std::set<int> seen;
    // With 20000 draws, missing any one of 256 values is vanishingly unlikely, so seeing all 256
    // shows that both ends of the range are reachable.
    for (int i = 0; i < 20000; ++i) {
        int value = ZRandom(0, 255);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 255);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 256u);
    EXPECT_EQ(ZRandom(-3, -3), -3);
}

TEST(ZGuard, RecursiveAndLockOrderChecked) {
    ZThreadMutex mutex;
    {
        ZGuard outer(mutex);
        // The owning thread may lock the same mutex again without blocking.
        ZGuard inner(mutex);  // the owner may lock again
    }
    ZThreadMutex high(false, 2, "high");
    ZThreadMutex low(false, 1, "low");
    ZLevelStack levels;
    {
        // The level stack records the mutexes held; taking level 1 after level 2 throws ZFatalEx
        // instead of locking.
        ZGuard first(high, &levels);
        ASSERT_EQ(levels.size(), 1u);
        try {
            ZGuard second(low, &levels);
            FAIL() << "no exception";
        } catch (const ZFatalEx& ex) {
            EXPECT_EQ(ex.Code(), &ZErrCode::Unexpected);
            EXPECT_EQ(ex.Api(), "ZGuard::ZGuard");
            EXPECT_EQ(ex.SystemText(), "Potential Deadlock Prevented");
            EXPECT_EQ(ex.Where().back().text,
                      "Program tried to lock mux <low (1)> after mux <high (2)>");
        }
        // The refused guard leaves the stack as it was, holding only the first mutex.
        EXPECT_EQ(levels.size(), 1u);
    }
    EXPECT_TRUE(levels.empty());
    // The failed guard let go of its mutex: another thread can take it.
    std::thread other([&] { ZGuard g(low); });
    other.join();
}

TEST(ThreadRegistry, NamesTheCallingThread) {
    // A thread with no registered name reads as three spaces.
    EXPECT_EQ(CurrentThreadName(), "   ");
    std::thread worker([] {
        RegisterThreadName("WRK");
        EXPECT_EQ(CurrentThreadName(), "WRK");
        UnregisterThreadName();
        EXPECT_EQ(CurrentThreadName(), "   ");
    });
    worker.join();
    EXPECT_EQ(CurrentThreadName(), "   ");
}

TEST(ZUser, AdminTestIsInjectable) {
    // Without an override, the administrator test is whether the effective uid is 0.
    EXPECT_EQ(ZUser::IsAdmin(), geteuid() == 0);
    ZUser::AdminTest old = ZUser::SetAdminTest([] { return false; });
    EXPECT_FALSE(ZUser::IsAdmin());
    ZUser::SetAdminTest([] { return true; });
    EXPECT_TRUE(ZUser::IsAdmin());
    ZUser::SetAdminTest(old);
    ZUser me;
    EXPECT_EQ(me.Name(), ZOS::GetUserName());
    // Impersonating oneself, or no one, must not throw.
    EXPECT_NO_THROW(ZImpersonate self(&me));
    EXPECT_NO_THROW(ZImpersonate none(nullptr));
}

}  // namespace
