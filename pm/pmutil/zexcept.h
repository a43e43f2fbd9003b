// The library's error machinery: the static error codes, the where-records and the exception
// ZFatalEx with its three kinds, thrown by value and caught by reference.
#pragma once

#include <vector>

#include "pm/pmutil/zdatetime.h"
#include "pm/pmutil/zstring.h"

// A static pair of name and message. Codes are compared by address.
struct ZErrCode {
    const char* name;
    const char* message;

    static const ZErrCode Unexpected;
    static const ZErrCode CantLoadDLL;
    static const ZErrCode CantFindFunction;
    static const ZErrCode CantOpenFile;
    static const ZErrCode CantDeleteFile;
    static const ZErrCode CantCreatePipe;
    static const ZErrCode CantLaunchPgm;
    static const ZErrCode CantAccessFile;
    static const ZErrCode Timeout;
    static const ZErrCode HostNotFound;
    static const ZErrCode DiskFull;
    static const ZErrCode CantChangeDir;
    static const ZErrCode CantMakeDir;
    static const ZErrCode CantRemoveDir;
    static const ZErrCode NotImplemented;
    static const ZErrCode LostConnection;
    static const ZErrCode AlreadyExists;
    static const ZErrCode ServMgrFailure;
    static const ZErrCode CantModifyFile;
    static const ZErrCode BadParam;
    static const ZErrCode CantDynAlloc;
    static const ZErrCode CantAppendPDS;
    static const ZErrCode DDNotAllocated;
    static const ZErrCode ODBC;
    static const ZErrCode Comm;
    static const ZErrCode FixMe;
};

inline constexpr ZErrCode ZErrCode::Unexpected{"Unexpected", "An unexpected error has occurred"};
inline constexpr ZErrCode ZErrCode::CantLoadDLL{"CantLoadDLL", "CantLoadDLL"};
inline constexpr ZErrCode ZErrCode::CantFindFunction{"CantFindFunction", "CantFindFunction"};
inline constexpr ZErrCode ZErrCode::CantOpenFile{"CantOpenFile", "The file cannot be opened"};
inline constexpr ZErrCode ZErrCode::CantDeleteFile{"CantDeleteFile", "The file cannot be deleted"};
inline constexpr ZErrCode ZErrCode::CantCreatePipe{"CantCreatePipe", "CantCreatePipe"};
inline constexpr ZErrCode ZErrCode::CantLaunchPgm{"CantLaunchPgm", "CantLaunchPgm"};
inline constexpr ZErrCode ZErrCode::CantAccessFile{"CantAccessFile", "The file cannot be accessed"};
inline constexpr ZErrCode ZErrCode::Timeout{"Timeout", "Operation timed out"};
inline constexpr ZErrCode ZErrCode::HostNotFound{"HostNotFound", "Network hostname not found"};
inline constexpr ZErrCode ZErrCode::DiskFull{"DiskFull", "The output disk drive is full"};
inline constexpr ZErrCode ZErrCode::CantChangeDir{"CantChangeDir", "Cannot change directory"};
inline constexpr ZErrCode ZErrCode::CantMakeDir{"CantMakeDir", "Cannot create new directory"};
inline constexpr ZErrCode ZErrCode::CantRemoveDir{"CantRemoveDir", "Cannot remove directory"};
inline constexpr ZErrCode ZErrCode::NotImplemented{"NotImplemented",
                                                   "Feature not available for this system"};
inline constexpr ZErrCode ZErrCode::LostConnection{"LostConnection", "LostConnection"};
inline constexpr ZErrCode ZErrCode::AlreadyExists{"AlreadyExists",
                                                  "The File or Directory already exists"};
inline constexpr ZErrCode ZErrCode::ServMgrFailure{"ServMgrFailure", "ServMgrFailure"};
inline constexpr ZErrCode ZErrCode::CantModifyFile{"CantModifyFile", "Cannot modify file information"};
inline constexpr ZErrCode ZErrCode::BadParam{"BadParam", "Invalid parameter"};
inline constexpr ZErrCode ZErrCode::CantDynAlloc{"CantDynAlloc", "Dynamic allocation failed"};
inline constexpr ZErrCode ZErrCode::CantAppendPDS{
    "CantAppendPDS", "Invalid open mode, cannot append data to PDS member"};
inline constexpr ZErrCode ZErrCode::DDNotAllocated{"DDNotAllocated", "Invalid ddname, not allocated"};
inline constexpr ZErrCode ZErrCode::ODBC{"ODBC", "An unexpected SQL/ODBC error has occurred"};
inline constexpr ZErrCode ZErrCode::Comm{"Comm", "A communications port error has occured"};
inline constexpr ZErrCode ZErrCode::FixMe{"FixMe", "Temporary Error - Remove Before Shipping"};

// Every code, in the order they are defined.
inline constexpr const ZErrCode* kAllErrCodes[] = {
    &ZErrCode::Unexpected,     &ZErrCode::CantLoadDLL,    &ZErrCode::CantFindFunction,
    &ZErrCode::CantOpenFile,   &ZErrCode::CantDeleteFile, &ZErrCode::CantCreatePipe,
    &ZErrCode::CantLaunchPgm,  &ZErrCode::CantAccessFile, &ZErrCode::Timeout,
    &ZErrCode::HostNotFound,   &ZErrCode::DiskFull,       &ZErrCode::CantChangeDir,
    &ZErrCode::CantMakeDir,    &ZErrCode::CantRemoveDir,  &ZErrCode::NotImplemented,
    &ZErrCode::LostConnection, &ZErrCode::AlreadyExists,  &ZErrCode::ServMgrFailure,
    &ZErrCode::CantModifyFile, &ZErrCode::BadParam,       &ZErrCode::CantDynAlloc,
    &ZErrCode::CantAppendPDS,  &ZErrCode::DDNotAllocated, &ZErrCode::ODBC,
    &ZErrCode::Comm,           &ZErrCode::FixMe,
};

// Where a failure was seen: source file, line (0 when there is none) and a text.
struct ZExInfo {
    ZString file;
    int line = 0;
    ZString text;
};

class ZFatalEx {
public:
    // Takes today's date and the present time and records one where-record.
    ZFatalEx(const ZErrCode* code, const ZString& api, int rc, const ZString& systemText,
             const ZString& file, int line, const ZString& text);
    // Copies keep every field, the date and time included.
    ZFatalEx(const ZFatalEx&) = default;
    ZFatalEx& operator=(const ZFatalEx&) = default;
    virtual ~ZFatalEx();

    // The report: a star line with date and time, the code, the api with rc and system text, each
    // where-record, and a closing star line. A record without a file is its text alone.
    ZString Format() const;
    // The same report for the user's eyes: the where-records name no source file or line (an
    // assertion's text keeps its expression without them).
    ZString FormatForUser() const;

    void AddWhere(const ZString& file, int line, const ZString& text);

    const ZErrCode* Code() const { return code_; }
    const ZString& Api() const { return api_; }
    int Rc() const { return rc_; }
    const ZString& SystemText() const { return systemText_; }
    const ZString& Version() const { return version_; }
    const std::vector<ZExInfo>& Where() const { return where_; }
    const ZDate& Date() const { return date_; }
    const ZTime& Time() const { return time_; }
    void SetDateTime(const ZDate& date, const ZTime& time) {
        date_ = date;
        time_ = time;
    }

private:
    ZString Format(bool sources) const;

    const ZErrCode* code_;
    ZString api_;
    int rc_;
    ZString systemText_;
    ZString version_;
    std::vector<ZExInfo> where_;
    ZDate date_;
    ZTime time_;
};

// Failed assertions.
class ZInternalEx : public ZFatalEx {
public:
    using ZFatalEx::ZFatalEx;
};
// Operating-system failures that should not happen.
class ZRareEx : public ZFatalEx {
public:
    using ZFatalEx::ZFatalEx;
};
// Expected failures: a file cannot be opened, the disk is full, a bad parameter.
class ZCommonEx : public ZFatalEx {
public:
    using ZFatalEx::ZFatalEx;
};

// Writes "<file>[<line>] ZASSERT( <expression> );" (and " // <remark>" when given) to stderr and
// throws ZInternalEx (Unexpected, "Assertion Failed", rc -1) with that text after a line feed.
[[noreturn]] void ZAssertFailed(const char* file, int line, const char* expression,
                                const char* remark);

// Assertions stay on in every build.
#define ZASSERT(expression) \
    ((expression) ? (void)0 : ZAssertFailed(__FILE__, __LINE__, #expression, nullptr))
#define ZASSERT_REMARK(expression, remark) \
    ((expression) ? (void)0 : ZAssertFailed(__FILE__, __LINE__, #expression, (remark)))

// Throws a ZFatalEx kind with this source position as its where-record.
#define ZTHROW(Kind, code, api, rc, systemText, text) \
    throw Kind(&ZErrCode::code, (api), (rc), (systemText), __FILE__, __LINE__, (text))
