/*
 * Tests the error-report types: the fixed table of error codes, the text layout of a fatal
 * exception's full and user reports, the stamp taken at construction and kept by copies, the
 * assertion macro, and the ZString constructors the reports are built from. Each test builds an
 * exception directly or through ZASSERT_REMARK and compares Format or FormatForUser against a
 * literal. Any change in spacing, banner width or record order therefore fails here.
 */
#include <gtest/gtest.h>

#include <regex>

#include "pm/pmutil/zexcept.h"

namespace {

// kAllErrCodes is checked index by index, so a code inserted anywhere but the end shifts every
// later pair. Several codes carry their own name as their message.
TEST(ZErrCode, TheTwentySixCodesInOrder) {
    const char* expected[][2] = {
        {"Unexpected", "An unexpected error has occurred"},
        {"CantLoadDLL", "CantLoadDLL"},
        {"CantFindFunction", "CantFindFunction"},
        {"CantOpenFile", "The file cannot be opened"},
        {"CantDeleteFile", "The file cannot be deleted"},
        {"CantCreatePipe", "CantCreatePipe"},
        {"CantLaunchPgm", "CantLaunchPgm"},
        {"CantAccessFile", "The file cannot be accessed"},
        {"Timeout", "Operation timed out"},
        {"HostNotFound", "Network hostname not found"},
        {"DiskFull", "The output disk drive is full"},
        {"CantChangeDir", "Cannot change directory"},
        {"CantMakeDir", "Cannot create new directory"},
        {"CantRemoveDir", "Cannot remove directory"},
        {"NotImplemented", "Feature not available for this system"},
        {"LostConnection", "LostConnection"},
        {"AlreadyExists", "The File or Directory already exists"},
        {"ServMgrFailure", "ServMgrFailure"},
        {"CantModifyFile", "Cannot modify file information"},
        {"BadParam", "Invalid parameter"},
        {"CantDynAlloc", "Dynamic allocation failed"},
        {"CantAppendPDS", "Invalid open mode, cannot append data to PDS member"},
        {"DDNotAllocated", "Invalid ddname, not allocated"},
        {"ODBC", "An unexpected SQL/ODBC error has occurred"},
        {"Comm", "A communications port error has occured"},
        {"FixMe", "Temporary Error - Remove Before Shipping"},
    };
    // ASSERT rather than EXPECT stops the test on a length mismatch, so the loop never indexes
    // past the shorter array.
    ASSERT_EQ(std::size(kAllErrCodes), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_STREQ(kAllErrCodes[i]->name, expected[i][0]);
        EXPECT_STREQ(kAllErrCodes[i]->message, expected[i][1]);
    }
}

TEST(ZFatalEx, FormatLaysOutTheReport) {
    ZCommonEx ex(&ZErrCode::BadParam, "ZFile::Open", -1, "", "setup", 0, "Installing files");
    ex.AddWhere("pm/pmutil/zfile.cpp", 42, "Open file <a>");
    ex.AddWhere("stage", 0, "three");
    // A fixed stamp makes the banner exact: 25 stars, a space, the 19-character date and time, a
    // space and 25 stars give 71 characters, the width of the closing rule.
    ex.SetDateTime(ZDate{2026, 3, 7}, ZTime{9, 5, 0});
    const ZString stars25('*', 25);
    // The rc line ends with the system text, which is empty here, so it ends in ": ".
    EXPECT_EQ(ex.Format(), "\n" + stars25 + " 2026/03/07 09:05:00 " + stars25 +
                               "\nERROR [BadParam] Invalid parameter"
                               "\nZFile::Open rc=-1: "
                               "\nsetup Installing files"
                               "\npm/pmutil/zfile.cpp[42] Open file <a>"
                               "\nstage three"
                               "\n" + ZString('*', 71));
    // For the user's eyes the records are their texts alone; a record of no file is so in both.
    ex.AddWhere("", 0, "no file");
    // A record with an empty file has no prefix to drop, so it reads "no file" in both forms.
    EXPECT_EQ(ex.FormatForUser(), "\n" + stars25 + " 2026/03/07 09:05:00 " + stars25 +
                                      "\nERROR [BadParam] Invalid parameter"
                                      "\nZFile::Open rc=-1: "
                                      "\nInstalling files"
                                      "\nOpen file <a>"
                                      "\nthree"
                                      "\nno file"
                                      "\n" + ZString('*', 71));
    // The record added for the user also lands in the full report, right after "stage three" and
    // before the closing rule.
    EXPECT_NE(ex.Format().find("\nstage three\nno file\n*"), ZString::npos);
}

TEST(ZFatalEx, UnsetDateAndTimeFormatEmpty) {
    ZRareEx ex(&ZErrCode::DiskFull, "write", 28, "No space left on device", "f", 3, "Write of 9");
    // Default ZDate and ZTime format as nothing. The banner shrinks to 25 stars, three spaces and
    // 25 stars (53 characters), while the closing rule stays 71.
    ex.SetDateTime(ZDate{}, ZTime{});
    const ZString stars25('*', 25);
    EXPECT_EQ(ex.Format(), "\n" + stars25 + "   " + stars25 +
                               "\nERROR [DiskFull] The output disk drive is full"
                               "\nwrite rc=28: No space left on device"
                               "\nf[3] Write of 9"
                               "\n" + ZString('*', 71));
}

TEST(ZFatalEx, TakesTodayAndCopiesKeepEverything) {
    ZInternalEx ex(&ZErrCode::Unexpected, "api", -1, "", "f", 1, "t");
    EXPECT_EQ(ex.Version(), "1.0");
    const std::string text = ex.Format();
    // With no SetDateTime the stamp comes from the clock, so only its shape is matched.
    EXPECT_TRUE(std::regex_search(
        text, std::regex(R"(^\n\*{25} \d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} \*{25}\n)")))
        << text;
    // The copy must format identically, stamp included, and keep the same ZErrCode address, since
    // codes are compared by pointer.
    ZInternalEx copy(ex);
    EXPECT_EQ(copy.Format(), ex.Format());
    EXPECT_EQ(copy.Code(), &ZErrCode::Unexpected);
}

TEST(ZAssert, ThrowsInternalExWithItsSourceText) {
    try {
        // A false condition throws a ZInternalEx, caught through its ZFatalEx base. Its one
        // record's text starts with a newline, then file[line], then the source text rewritten as
        // "ZASSERT( cond ); // remark".
        ZASSERT_REMARK( 1 + 1 == 3, "a remark" );
        FAIL() << "no exception";
    } catch (const ZFatalEx& ex) {
        EXPECT_NE(dynamic_cast<const ZInternalEx*>(&ex), nullptr);
        ASSERT_EQ(ex.Where().size(), 1u);
        const ZExInfo& where = ex.Where()[0];
        EXPECT_EQ(where.file, "pm/pmutil/tests/zexcept_test.cpp");
        // The line is read back from the record, so the check holds wherever the macro sits in
        // this file.
        EXPECT_EQ(where.text, "\npm/pmutil/tests/zexcept_test.cpp[" + ZString(where.line, "%i") +
                                  "] ZASSERT( 1 + 1 == 3 ); // a remark");
        EXPECT_EQ(ex.SystemText(), "");
        // The user form drops the file and line but keeps the record's leading newline, which
        // leaves a blank line before the assertion text.
        const ZString forUser = ex.FormatForUser();
        EXPECT_EQ(forUser.find("zexcept_test.cpp"), ZString::npos) << forUser;
        EXPECT_NE(forUser.find("\n\nZASSERT( 1 + 1 == 3 ); // a remark\n"), ZString::npos) << forUser;
    }
    EXPECT_NO_THROW(ZASSERT( 2 > 1 ));
}

TEST(ZString, Constructors) {
    // A null char pointer yields the empty string rather than failing.
    EXPECT_EQ(ZString(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(ZString("abcdef", 3), "abc");
    EXPECT_EQ(ZString('*', 4), "****");
    EXPECT_EQ(ZString(-12, "%i"), "-12");
    EXPECT_EQ(ZString(7, "%03i"), "007");
    // The sign counts toward the width: "%03i" of -7 gives "-07", not "-007".
    EXPECT_EQ(ZString(-7, "%03i"), "-07");
    // A width narrower than the number never truncates it.
    EXPECT_EQ(ZString(1234, "%02i"), "1234");
    EXPECT_EQ(ZString(5, "%3d"), "  5");
    // Written as -2147483647 - 1 so the literal stays an int; the most negative int must format in
    // full.
    EXPECT_EQ(ZString(-2147483647 - 1, "%i"), "-2147483648");
    // A conversion other than the decimal ones shown, here %x, is refused with ZInternalEx.
    EXPECT_THROW(ZString(5, "%x"), ZInternalEx);
    EXPECT_EQ(ZString(ZString::UpperCase, "Setup.log"), "SETUP.LOG");
    EXPECT_TRUE(ZString().IsEmpty());
}

}  // namespace
