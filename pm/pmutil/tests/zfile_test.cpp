/*
 * Tests ZFile and its helpers against a real temporary folder. It covers open-mode letters,
 * permission words and the exact modes they give files and folders, refusal to write through
 * symbolic links, the codes and where-records of failures, type lookup, folder creation,
 * whole-file replacement and the staged commit of ZFileSet. Every test runs under umask 077,
 * restored afterwards, so a created mode shows exactly which bits ZFile itself asked for. Failure
 * checks compare Code, Api, SystemText and the last record's text, pinning down each message's
 * wording.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pm/pmutil/zbuffer.h"
#include "pm/pmutil/zexcept.h"
#include "pm/pmutil/zfile.h"
#include "pm/pmutil/zperm.h"
#include "pm/pmutil/testing/pmutil_testing.h"

namespace {

namespace fs = std::filesystem;

using pmutil_testing::ModeOf;
using pmutil_testing::ReadAll;

// Sets up files through the standard library, not ZFile, so a test's starting state does not
// depend on the code under test. The temporary stream closes at the end of the statement.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A temporary folder under a restrictive umask, so that every mode a test sees was set exactly.
class ZFileTest : public ::testing::Test {
protected:
    // Under 077, anything not given an explicit mode gets no group or other bits. For example,
    // "*NULL*" later yields 0600 for files and 0700 for folders.
    void SetUp() override { oldMask_ = umask(077); }
    void TearDown() override { umask(oldMask_); }
    std::string P(const char* name) const { return (dir_ / name).string(); }

    // temp_ is declared before dir_, and members initialise in declaration order, so the folder
    // exists before dir_ reads its path.
    pmutil_testing::TempFolder temp_;
    const fs::path dir_ = temp_.Path();
    mode_t oldMask_ = 0;
};

// Writes text through a ZFile opened with the mode, and closes it.
void WriteThrough(const std::string& name, const char* mode, const std::string& text,
                  const char* permission = nullptr) {
    // Runs Open, Write and Close in order. If any step throws, the ZFile is left to its
    // destructor.
    ZFile file;
    file.Open(name.c_str(), mode, permission);
    file.Write(text.data(), text.size());
    file.Close();
}

// A requires an existing file and appends; T requires one and truncates; C requires a missing
// file. C with T or A accepts either state. Letters combine in any order and case, so "ac" on a
// missing file gives "new".
TEST_F(ZFileTest, ModeWords) {
    const std::string existing = P("existing");
    const std::string missing = P("missing");
    struct Case {
        const char* mode;
        bool exists;
        const char* result;  // the file afterwards, or null when the open fails with CantOpenFile
    } cases[] = {
        {"A", true, "oldnew"},   {"A", false, nullptr},    {"T", true, "new"},
        {"T", false, nullptr},   {"C", true, nullptr},     {"C", false, "new"},
        {"CT", true, "new"},     {"TC", false, "new"},     {"ct", true, "new"},
        {"CA", true, "oldnew"},  {"ac", false, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.exists ? " existing" : " missing"));
        const std::string& name = c.exists ? existing : missing;
        std::error_code ignored;
        // A successful create on the missing name leaves it behind, so it is removed before every
        // case.
        fs::remove(missing, ignored);
        // Rewriting "old" each round undoes the previous case's append or truncation.
        WriteText(existing, "old");
        if (c.result) {
            ASSERT_NO_THROW(WriteThrough(name, c.mode, "new"));
            EXPECT_EQ(ReadAll(name), c.result);
        } else {
            try {
                WriteThrough(name, c.mode, "new");
                ADD_FAILURE() << "no exception";
            } catch (const ZCommonEx& ex) {
                EXPECT_EQ(ex.Code(), &ZErrCode::CantOpenFile);
                // The record names the file, the mode exactly as given, and the current folder.
                EXPECT_EQ(ex.Where().back().text, "Open file <" + name + "> mode <" + c.mode +
                                                      "> from <" + ZFile::GetCurrentDir() + ">");
                EXPECT_FALSE(ex.SystemText().empty());
            }
            // A failed open never alters an existing file and never creates a missing one.
            if (c.exists) {
                EXPECT_EQ(ReadAll(existing), "old");
            } else {
                EXPECT_FALSE(fs::exists(missing));
            }
        }
    }
}

TEST_F(ZFileTest, ReadModes) {
    const std::string name = P("data");
    WriteText(name, "hello");
    ZFile file;
    file.Open(name.c_str(), "r");
    // Zero-filled so the five bytes read form a terminated string for STREQ.
    char text[16] = {};
    EXPECT_EQ(file.Read(text, sizeof text), 5u);
    EXPECT_STREQ(text, "hello");
    EXPECT_EQ(file.Read(text, sizeof text), 0u);
    // A second Open on an open ZFile is an internal error, not a common failure.
    EXPECT_THROW(file.Open(name.c_str(), "R"), ZInternalEx);  // already open
    file.Close();
    EXPECT_TRUE(file.Name().empty());

    EXPECT_THROW(file.Open(P("missing").c_str(), "R"), ZCommonEx);
    // With E, a missing file opens as empty instead of throwing, and is not created.
    file.Open(P("missing").c_str(), "RE");  // a missing file opens as empty
    EXPECT_TRUE(file.IsEmptyOpen());
    EXPECT_EQ(file.Read(text, sizeof text), 0u);
    EXPECT_NO_THROW(file.Close());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_THROW(file.Close(), ZInternalEx);  // nothing open
    EXPECT_FALSE(fs::exists(P("missing")));
}

// Bad words raise BadParam with Rc 0; Api tells which check refused them. Permission words are
// case-sensitive: "*PRIVATE*" passes, "*private*" does not. Nothing is created, and the file stays
// closed.
TEST_F(ZFileTest, BadModeAndPermissionWords) {
    const std::string name = P("f");
    struct Case {
        const char* mode;
        const char* permission;
        const char* api;
        std::string systemText;
    } cases[] = {
        {"X", nullptr, "ZFile::Open", "Invalid mode <X> for file <" + name + ">"},
        {"RA", "*PRIVATE*", "ZFile::Open", "Invalid mode <RA> for file <" + name + ">"},
        {"CT", "Q", "ZFile::SetAttributes", "Invalid permissions <Q> for file <" + name + ">"},
        // The permission is checked first.
        {"X", "*private*", "ZFile::SetAttributes",
         "Invalid permissions <*private*> for file <" + name + ">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ZFile file;
        try {
            file.Open(name.c_str(), c.mode, c.permission);
            ADD_FAILURE() << "no exception";
        } catch (const ZCommonEx& ex) {
            EXPECT_EQ(ex.Code(), &ZErrCode::BadParam);
            EXPECT_EQ(ex.Api(), c.api);
            EXPECT_EQ(ex.Rc(), 0);
            EXPECT_EQ(ex.SystemText(), c.systemText);
        }
        EXPECT_FALSE(file.IsOpen());
        EXPECT_FALSE(fs::exists(name));
    }
}

// Null, empty, letters without R, "*PROTECTED*" and "CHAS" give 0644. "*PRIVATE*" gives 0600 and
// "*PUBLIC*" gives 0664. "*NULL*" takes whatever the umask leaves. Any R letter, in either case,
// gives 0444.
TEST_F(ZFileTest, ExactModesOfCreatedFiles) {
    struct Case {
        const char* permission;
        unsigned mode;
    } cases[] = {
        {nullptr, 0644},      {"", 0644},        {"A", 0644},         {"*PROTECTED*", 0644},
        {"*PRIVATE*", 0600},  {"*PUBLIC*", 0664}, {"*NULL*", 0600},   // the umask's 077
        {"HR", 0444},         {"r", 0444},       {"CHAS", 0644},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.permission ? c.permission : "(none)");
        // A fresh name each round, because C fails on a file that exists.
        const std::string name = P(("file" + std::to_string(i++)).c_str());
        ASSERT_NO_THROW(WriteThrough(name, "C", "x", c.permission));
        EXPECT_EQ(ModeOf(name), c.mode);
        // No permission word ever sets the world-write bit.
        EXPECT_EQ(ModeOf(name) & 0002, 0u);
    }
    // Even with no umask at all, the default is never world-writable.
    umask(0);
    WriteThrough(P("open"), "C", "x", "*NULL*");
    ZFile::MakeDir(P("openDir"), "*NULL*");
    umask(077);
    EXPECT_EQ(ModeOf(P("open")), 0664u);
    EXPECT_EQ(ModeOf(P("openDir")), 0775u);

    // An existing file keeps its own mode.
    const std::string existing = P("kept");
    WriteText(existing, "old");
    fs::permissions(existing, fs::perms(0640));
    // CT on an existing file rewrites its contents but keeps 0640, ignoring "*PUBLIC*".
    WriteThrough(existing, "CT", "new", "*PUBLIC*");
    EXPECT_EQ(ModeOf(existing), 0640u);
}

TEST_F(ZFileTest, WritesNeverFollowALink) {
    const std::string target = P("target");
    WriteText(target, "keep");
    const std::string link = P("link");
    fs::create_symlink(target, link);
    // Every writing mode is refused on a link, including those that would create.
    for (const char* mode : {"A", "T", "C", "CT", "CA"}) {
        SCOPED_TRACE(mode);
        EXPECT_THROW(WriteThrough(link, mode, "evil"), ZCommonEx);
    }
    EXPECT_EQ(ReadAll(target), "keep");
    // A dangling link is not followed into a new file either.
    const std::string dangling = P("dangling");
    fs::create_symlink(P("nowhere"), dangling);
    EXPECT_THROW(WriteThrough(dangling, "CT", "evil"), ZCommonEx);
    EXPECT_FALSE(fs::exists(P("nowhere")));
    // Reading through a link is fine.
    ZFile file;
    EXPECT_NO_THROW(file.Open(link.c_str(), "R"));
}

// Writes to /dev/full fail for lack of space, which must surface as DiskFull. The test is skipped
// where that device is absent.
TEST_F(ZFileTest, WriteOnAFullDiskIsDiskFull) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ZFile file;
    file.Open("/dev/full", "A");
    try {
        file.Write("abc", 3);
        ADD_FAILURE() << "no exception";
    } catch (const ZCommonEx& ex) {
        EXPECT_EQ(ex.Code(), &ZErrCode::DiskFull);
        // The count and the file that could not be written.
        ASSERT_EQ(ex.Where().size(), 2u);
        EXPECT_EQ(ex.Where()[0].text, "Write of 3");
        EXPECT_EQ(ex.Where()[1].text, "File </dev/full>");
    }
}

// Without the second argument, deleting a missing name, or a name under a missing folder, is
// silently accepted. With true, a missing name raises CantDeleteFile.
TEST_F(ZFileTest, Delete) {
    const std::string missing = P("missing");
    EXPECT_NO_THROW(ZFile::Delete(missing.c_str()));
    EXPECT_NO_THROW(ZFile::Delete(P("missing/below").c_str()));
    try {
        ZFile::Delete(missing.c_str(), true);
        ADD_FAILURE() << "no exception";
    } catch (const ZCommonEx& ex) {
        EXPECT_EQ(ex.Code(), &ZErrCode::CantDeleteFile);
        EXPECT_EQ(ex.Where().back().text, "Tried to delete <" + missing + ">");
    }

    const std::string file = P("file");
    WriteText(file, "x");
    // Removing 0444 from a file does not stop the delete.
    fs::permissions(file, fs::perms(0444));  // read-only files are deleted too
    ZFile::Delete(file.c_str(), true);
    EXPECT_FALSE(fs::exists(file));

    // A folder where a file should be.
    const std::string folder = P("folder");
    fs::create_directory(folder);
    try {
        // A folder is refused even without the flag and is left in place.
        ZFile::Delete(folder.c_str());
        ADD_FAILURE() << "no exception";
    } catch (const ZCommonEx& ex) {
        EXPECT_EQ(ex.Code(), &ZErrCode::CantDeleteFile);
        EXPECT_EQ(ex.Where().back().text, "Tried to delete <" + folder + ">");
    }
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(ZFileTest, MakeDir) {
    // Nested folders, one level at a time, each with its exact mode.
    const std::string a = P("a");
    const std::string b = a + "/b";
    const std::string c = b + "/c";
    // MakeDir creates one level per call; each parent must already exist.
    ZFile::MakeDir(a.c_str());
    ZFile::MakeDir(b.c_str(), "*PRIVATE*");
    ZFile::MakeDir(c.c_str(), "*PUBLIC*");
    EXPECT_EQ(ModeOf(a), 0755u);
    EXPECT_EQ(ModeOf(b), 0700u);
    EXPECT_EQ(ModeOf(c), 0775u);
    ZFile::MakeDir(P("n").c_str(), "*NULL*");
    EXPECT_EQ(ModeOf(P("n")), 0700u);  // the umask's 077
    // Unlike Open, which rejects "Q", MakeDir treats any unrecognised word as "*PROTECTED*".
    ZFile::MakeDir(P("q").c_str(), "Q");  // any other word counts as protected
    EXPECT_EQ(ModeOf(P("q")), 0755u);

    WriteText(P("file"), "x");
    struct Case {
        std::string path;
        const ZErrCode* code;
    } cases[] = {
        {b, &ZErrCode::AlreadyExists},
        {P("file"), &ZErrCode::CantMakeDir},
        {P("missing/x"), &ZErrCode::CantMakeDir},
        {P("file/x"), &ZErrCode::CantMakeDir},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        try {
            ZFile::MakeDir(k.path.c_str());
            ADD_FAILURE() << "no exception";
        } catch (const ZCommonEx& ex) {
            EXPECT_EQ(ex.Code(), k.code);
            EXPECT_EQ(ex.Where().back().text, "New directory <" + k.path + ">");
        }
    }
    EXPECT_EQ(ModeOf(b), 0700u);  // an existing folder is left alone

    // A name that exists but cannot be looked at: a dangling link.
    fs::create_symlink(P("nowhere"), P("dangling"));
    // A dangling link yields a ZFatalEx from stat that is not a ZCommonEx. ZCommonEx is caught
    // first so a common failure cannot reach the last clause.
    try {
        ZFile::MakeDir(P("dangling").c_str());
        ADD_FAILURE() << "no exception";
    } catch (const ZCommonEx&) {
        ADD_FAILURE() << "not a common failure";
    } catch (const ZFatalEx& ex) {
        EXPECT_EQ(ex.Api(), "stat");
    }
    EXPECT_FALSE(fs::exists(P("nowhere")));
}

TEST_F(ZFileTest, TypeOfNames) {
    WriteText(P("file"), "x");
    fs::create_directory(P("folder"));
    fs::create_symlink(P("folder"), P("link"));
    // Empty, missing, and names below a file all give TypeNone; a link is followed to its folder.
    EXPECT_EQ(ZFile::Type(""), ZFile::TypeNone);
    EXPECT_EQ(ZFile::Type(P("missing")), ZFile::TypeNone);
    EXPECT_EQ(ZFile::Type(P("file/below")), ZFile::TypeNone);
    EXPECT_EQ(ZFile::Type(P("file")), ZFile::TypeFile);
    EXPECT_EQ(ZFile::Type(P("folder")), ZFile::TypeFolder);
    EXPECT_EQ(ZFile::Type(P("link")), ZFile::TypeFolder);
    EXPECT_EQ(ZFile::Type("/dev/null"), ZFile::TypeDevice);
    EXPECT_EQ(ZFile::Type("\\\\.\\COM1"), ZFile::TypeDevice);
}

// Lookups the system refuses, rather than answers with "no such name", raise ZRareEx instead of
// returning TypeNone.
TEST_F(ZFileTest, TypeOfAnUnreadableNameIsARareFailure) {
    // Means that refuse root too: a loop of links and a name longer than any path.
    fs::create_symlink(P("loop"), P("loop"));
    EXPECT_THROW(ZFile::Type(P("loop")), ZRareEx);
    EXPECT_THROW(ZFile::Type(std::string(8192, 'n')), ZRareEx);
    // Skipped as root, for whom a mode-000 folder still opens.
    if (geteuid() != 0) {  // root is never refused a look into a folder
        fs::create_directory(P("locked"));
        fs::permissions(P("locked"), fs::perms::none);
        EXPECT_THROW(ZFile::Type(P("locked/x")), ZRareEx);
    }
}

TEST_F(ZFileTest, CurrentDirAndAttributeLetters) {
    EXPECT_EQ(ZFile::GetCurrentDir(), fs::current_path().string());
    struct Case {
        const char* letters;
        bool ok;
        unsigned attributes;
    } cases[] = {
        {"", true, ZFile::AttrNormal},
        {"A", true, ZFile::AttrArchive},
        {"hr", true, ZFile::AttrHidden | ZFile::AttrReadOnly},
        {"CHARS", true,
         ZFile::AttrCompressed | ZFile::AttrHidden | ZFile::AttrArchive | ZFile::AttrReadOnly |
             ZFile::AttrSystem},
        {"Q", false, 99},
        {"AQ", false, 99},
        {"*PUBLIC*", false, 99},
    };
    // Letters are case-insensitive and combine as bits. On any unknown letter, or a permission
    // word, the call returns false and leaves the output at its preset 99, even when a valid
    // letter came first.
    for (const Case& c : cases) {
        unsigned attributes = 99;
        EXPECT_EQ(ZFile::SetAttributes(c.letters, attributes), c.ok) << c.letters;
        EXPECT_EQ(attributes, c.attributes) << c.letters;
    }
}

TEST_F(ZFileTest, WriteBufferToFileReplacesWhole) {
    const std::string name = P("out.bin");
    ZBuffer first("first", 5);
    // Replaces the whole file each time: mode 0644 by default, 0755 when the third argument is
    // true, and empty contents for an empty buffer.
    WriteBufferToFile(first, name);
    EXPECT_EQ(ReadAll(name), "first");
    EXPECT_EQ(ModeOf(name), 0644u);
    ZBuffer second("2nd", 3);
    WriteBufferToFile(second, name);
    EXPECT_EQ(ReadAll(name), "2nd");
    ZBuffer empty(0);
    WriteBufferToFile(empty, name);
    EXPECT_EQ(ReadAll(name), "");
    WriteBufferToFile(first, name, true);
    EXPECT_EQ(ModeOf(name), 0755u);

    // A link in the way is replaced, never written through.
    WriteText(P("target"), "keep");
    fs::create_symlink(P("target"), P("link"));
    // The link itself becomes a regular file; its target keeps "keep".
    WriteBufferToFile(second, P("link"));
    EXPECT_FALSE(fs::is_symlink(P("link")));
    EXPECT_EQ(ReadAll(P("target")), "keep");

    // Failures leave nothing behind.
    fs::create_directory(P("folder"));
    for (const std::string& bad : {P("folder"), P("missing/out.bin")}) {
        SCOPED_TRACE(bad);
        try {
            WriteBufferToFile(second, bad);
            ADD_FAILURE() << "no exception";
        } catch (const ZCommonEx& ex) {
            EXPECT_EQ(ex.Code(), &ZErrCode::CantOpenFile);
            // The record shows mode CT, the mode used to open the replacement.
            EXPECT_EQ(ex.Where().back().text,
                      "Open file <" + bad + "> mode <CT> from <" + ZFile::GetCurrentDir() + ">");
        }
    }
    EXPECT_TRUE(fs::is_directory(P("folder")));
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        (void)entry;
        ++entries;
    }
    // Counting entries proves no temporary file survives the two failed writes.
    EXPECT_EQ(entries, 4);  // out.bin, target, link, folder
}

// A set puts no file in place before its Commit; one dropped leaves every name as it was. A
// file that cannot be put in place at Commit (a folder made at its name meanwhile) makes those
// put in place before it go back: every name as it was, with its mode, and no temporary file.
TEST_F(ZFileTest, AFileSetIsPutInPlaceOnlyByItsCommit) {
    const char* names[] = {"a", "b", "c"};
    for (const char* name : names) WriteText(dir_ / name, "old");
    ZBuffer bytes("new", 3);
    // Names sorted so the listing compares regardless of directory order.
    auto entries = [&] {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    };
    {
        ZFileSet files;
        // Only "a" is staged with the third argument true.
        for (const char* name : names) files.Stage(bytes, P(name), name[0] == 'a');
        EXPECT_EQ(files.Size(), 3u);
        // Staging writes each file beside its name but touches none of the names.
        EXPECT_EQ(entries().size(), 6u);  // three temporary files beside the names
        for (const char* name : names) EXPECT_EQ(ReadAll(dir_ / name), "old");
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"a", "b", "c"}));
    for (const char* name : names) EXPECT_EQ(ReadAll(dir_ / name), "old");

    ZFileSet files;
    for (const char* name : names) files.Stage(bytes, P(name), name[0] == 'a');
    fs::remove(dir_ / "b");
    // A non-empty folder at "b" makes the rename onto that name fail during Commit.
    fs::create_directories(dir_ / "b/inside");
    try {
        files.Commit();
        ADD_FAILURE() << "no exception";
    } catch (const ZCommonEx& ex) {
        EXPECT_EQ(ex.Code(), &ZErrCode::CantOpenFile);
        EXPECT_EQ(ex.Api(), "rename");
        EXPECT_NE(ex.Format().find("<" + P("b") + ">"), ZString::npos);
    }
    // A failed Commit empties the set. "a", already placed, is restored with its 0600 mode, and
    // "c" is untouched.
    EXPECT_EQ(files.Size(), 0u);
    EXPECT_EQ(ReadAll(dir_ / "a"), "old");
    EXPECT_EQ(ModeOf(dir_ / "a"), 0600u);
    EXPECT_EQ(ReadAll(dir_ / "c"), "old");
    EXPECT_EQ(entries(), (std::vector<std::string>{"a", "b", "c"}));
    fs::remove_all(dir_ / "b");
    // The emptied set can be reused; a plain staged file lands as 0644.
    files.Stage(bytes, P("b"));
    files.Commit();
    EXPECT_EQ(ReadAll(dir_ / "b"), "new");
    EXPECT_EQ(ModeOf(dir_ / "b"), 0644u);
}

TEST_F(ZFileTest, DestructorClosesWithoutThrowing) {
    const std::string name = P("f");
    {
        ZFile file;
        // Never closed explicitly; the destructor must flush "ab" to disk.
        file.Open(name.c_str(), "C");
        file.Write("ab", 2);
    }
    EXPECT_EQ(ReadAll(name), "ab");
}

TEST_F(ZFileTest, CreateDirsAsNeeded) {
    struct Case {
        std::string path;
        bool isFile;
        // Each listed folder must also carry 0755, from "*PROTECTED*".
        std::vector<std::string> made;  // folders that exist afterwards, each 0755
    } cases[] = {
        {P("a/b/c"), false, {P("a"), P("a/b"), P("a/b/c")}},
        {P("t/u/"), false, {P("t"), P("t/u")}},
        {P("d//e"), false, {P("d"), P("d/e")}},
        {P("f/g/file.txt"), true, {P("f"), P("f/g")}},
        {P("a/b"), false, {P("a/b")}},  // an existing folder: nothing to do
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_NO_THROW(CreateDirsAsNeeded(c.path, "*PROTECTED*", c.isFile));
        for (const std::string& folder : c.made) {
            EXPECT_TRUE(fs::is_directory(folder)) << folder;
            EXPECT_EQ(ModeOf(folder), 0755u) << folder;
        }
    }
    EXPECT_FALSE(fs::exists(P("f/g/file.txt")));
    // Names without a folder to make.
    ASSERT_NO_THROW(CreateDirsAsNeeded("name.txt", "*PROTECTED*", true));
    ASSERT_NO_THROW(CreateDirsAsNeeded("/name.txt", "*PROTECTED*", true));
    ASSERT_NO_THROW(CreateDirsAsNeeded("/", "*PROTECTED*", false));
    // A file in the way, at the folder itself and above it.
    WriteText(P("plain"), "x");
    // A file at the path itself, or at a folder above it, raises CantMakeDir.
    for (const std::string& path : {P("plain"), P("plain/below")}) {
        try {
            CreateDirsAsNeeded(path, "*PROTECTED*", false);
            ADD_FAILURE() << "made " << path;
        } catch (const ZCommonEx& ex) {
            EXPECT_EQ(ex.Code(), &ZErrCode::CantMakeDir) << path;
        }
    }
    // FileExists is true for a folder as well as a file.
    EXPECT_TRUE(FileExists(P("plain")));
    EXPECT_TRUE(FileExists(P("a")));
    EXPECT_FALSE(FileExists(P("nothing")));
}

TEST_F(ZFileTest, SecurityAttributesOfThePermissionWords) {
    struct Case {
        const char* permission;
        bool active;
        unsigned dirMode;
    } cases[] = {{"*PUBLIC*", true, 0775}, {"*PROTECTED*", true, 0755}, {"*PRIVATE*", true, 0700},
                 {"*NULL*", false, 0}, {"other", true, 0755}, {nullptr, true, 0755}};
    // "*NULL*" alone is inactive, and Get returns null for it. Every other word, null included, is
    // active with a folder mode; unknown words and null fall back to 0755.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.permission ? c.permission : "none");
        const ZWinSecAttrs attrs(c.permission, nullptr);
        EXPECT_EQ(attrs.IsActive(), c.active);
        EXPECT_EQ(attrs.Get() != nullptr, c.active);
        if (c.active) {
            EXPECT_EQ(attrs.Get()->DirMode(), c.dirMode);
        }
    }
}

}  // namespace
