// Operating-system helpers: the platform kind with its path rules, the user name, sleeping, the
// texts of system error codes, the current user, impersonation and random numbers.
#pragma once

#include <sys/types.h>

#include <functional>

#include "pm/pmutil/zstring.h"

class ZOS {
public:
    // No name or "WIN" (either case) gives 'W', "UNIX" (either case) 'U'; anything else fails an
    // assertion.
    explicit ZOS(const char* kindName = nullptr);

    // The system the library runs on: Unix.
    static const ZOS& Host();

    char Kind() const { return kind_; }
    // '\\' for Windows, '/' for Unix (and 'O').
    char PathSeparator() const;
    // b when a is empty, a when b is empty; otherwise joined with exactly one separator when both
    // sides have one, as they are when one side has it, and with a separator added when neither.
    ZString JoinPath(const ZString& a, const ZString& b) const;
    ZString JoinPath(const char* a, const char* b) const { return JoinPath(ZString(a), ZString(b)); }

    // The effective user's login name: the password entry, else $USER, else the uid as text.
    static ZString GetUserName();
    // Windows family tests; false on Unix, where no caller branches on them.
    static bool IsWin9x() { return false; }
    static bool IsWinNT() { return false; }

    // Sleeps seconds x 1000 milliseconds, truncated, through the installed sleeper.
    static void Sleep(double seconds);
    // Replaces the sleeper (it receives milliseconds); returns the previous one. An empty
    // function restores the real one.
    using Sleeper = std::function<void(int milliseconds)>;
    static Sleeper SetSleeper(Sleeper sleeper);

private:
    char kind_;
};

// The user's home folder: $HOME when absolute, else the password entry's; empty when neither.
ZString ZHomeFolder();

// The system's description of an errno value without trailing line ends, or
// "** No Message Description Found **" when it has none.
ZString SystemErrorText(int code);
// SystemErrorText of the current errno.
ZString LastErrorText();

// The user the installer runs as.
class ZUser {
public:
    ZUser();
    const ZString& Name() const { return name_; }
    uid_t Uid() const { return uid_; }

    // Whether the user may install for all users: the effective user is root, unless a test has
    // replaced the check.
    static bool IsAdmin();
    using AdminTest = std::function<bool()>;
    // Returns the previous test; an empty function restores the real one.
    static AdminTest SetAdminTest(AdminTest test);

private:
    ZString name_;
    uid_t uid_;
};

// Acting as another user. Null or the user the process runs as needs nothing; any other user
// cannot be taken on here and throws ZRareEx (NotImplemented).
class ZImpersonate {
public:
    explicit ZImpersonate(const ZUser* user);
    ZImpersonate(const ZImpersonate&) = delete;
    ZImpersonate& operator=(const ZImpersonate&) = delete;
    ~ZImpersonate() = default;
    bool IsImpersonating() const { return false; }
};

// low..high inclusive; the generator is seeded from the clock at the first call.
int ZRandom(int low, int high);
