#include "setup/install.h"

#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <vector>

#include "platform/base/app_icon.h"
#include "pm/pmutil/zbuffer.h"
#include "pm/pmutil/zdesktop.h"
#include "pm/pmutil/zfile.h"
#include "pm/pmutil/zlog.h"
#include "pm/pmutil/zos.h"

#ifndef SETUP_MAKER_ADDRESS
#define SETUP_MAKER_ADDRESS "www.vendrix.example"
#endif

namespace setup {

namespace {

constexpr const char* kErrorCaption = "Error Detected";

constexpr const char* kOpeningA =
    "An error occurred while installing Korvell\n"
    "If you are using Windows 2000 or XP, It may be necessary to login as an administrator in "
    "order to install this program.\n"
    "If you are already logged in as admin, The following information should help resolve the "
    "problem:\n"
    "The following information should help resolve the problem:\n";
constexpr const char* kOpeningB =
    "An error occurred while installing Korvell\n"
    "If you are using Windows 2000, 2003, or XP, It is necessary to login as an administrator in "
    "order to install this program.\n"
    "If you are already logged in as admin, The following information should help resolve the "
    "problem:\n"
    "The following information should help resolve the problem:\n";
constexpr const char* kOpeningC =
    "An error occurred while installing Korvell\n"
    "If you are using Windows 2000 or XP, It is necessary to login as an administrator in order "
    "to install this program.\n"
    "If you are already logged in as admin, The following information should help resolve the "
    "problem:\n";

// Runs one stage; any failure comes back as a ZFatalEx kind (anything else the stage throws is
// turned into one, so no stage can end the program).
std::optional<ZFatalEx> Guarded(const std::function<void()>& stage) {
    try {
        stage();
        return std::nullopt;
    } catch (const ZFatalEx& ex) {
        return ex;
    } catch (const std::bad_alloc&) {
        return ZRareEx(&ZErrCode::CantDynAlloc, "operator new", -1, "", __FILE__, __LINE__,
                       "Memory for the installation");
    } catch (const std::exception& ex) {
        return ZRareEx(&ZErrCode::Unexpected, "std::exception", -1, ZString(ex.what()), __FILE__,
                       __LINE__, "Installation step");
    }
}

// The wait cursor for a scope, restored however the scope ends.
class WaitCursor {
public:
    explicit WaitCursor(InstallPage& page) : page_(page) { page_.BeginWaitCursor(); }
    ~WaitCursor() { page_.EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    InstallPage& page_;
};

// Whether the path is the folder or below it (both normalised).
bool IsInside(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.size() <= folder.size()) return false;
    return path.compare(0, folder.size(), folder) == 0 &&
           (folder.back() == '/' || path[folder.size()] == '/');
}

// An icon of the payload into the desktop's icon theme ("48x48/korvell.png").
void InstallIcon(ZProgramGroup& group, const PayloadEntry& icon) {
    const std::string name = icon.name;
    const size_t slash = name.find('/');
    ZASSERT_REMARK( slash != std::string::npos && icon.blockSize >= 4,
                    ("Payload icon <" + name + ">").c_str() );
    ZBuffer buffer(icon.block, icon.blockSize);
    buffer.Expand(0);
    group.AddIcon(ZString(name.substr(0, slash)), ZString(name.substr(slash + 1)), buffer);
}

}  // namespace

std::string MakerAddress() { return SETUP_MAKER_ADDRESS; }

std::string DefaultDestination(SetupEnv& env) {
    if (env.IsAdmin()) return "/opt/Korvell2";
    const ZString data = env.Folders().userData;
    if (data.empty()) return "/opt/Korvell2";
    return ZOS::Host().JoinPath(data, ZString("Korvell2"));
}

ZString NormalizeDestination(const std::string& text, const std::string& current,
                             const std::string& home) {
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    const std::string trimmed = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    if (trimmed.empty()) {
        ZTHROW(ZCommonEx, BadParam, "NormalizeDestination", 0, "An empty destination",
               "Destination <" + ZString(text) + ">");
    }
    DesktopEscapeString(ZString(trimmed));  // refuses what a shortcut could not name
    std::string expanded = trimmed;
    if (trimmed == "~" || trimmed.rfind("~/", 0) == 0) {
        // The home folder, as a shell reads it.
        if (home.empty() || home[0] != '/') {
            ZTHROW(ZCommonEx, BadParam, "NormalizeDestination", 0, "No home folder for <~>",
                   "Destination <" + ZString(text) + ">");
        }
        expanded = home + trimmed.substr(1);
    }
    std::filesystem::path path(expanded);
    if (path.is_relative()) path = std::filesystem::path(current) / path;
    std::string normal = path.lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return ZString(normal);
}

void CheckPayload(const Payload& payload) {
    auto check = [](const PayloadEntry& entry) {
        try {
            ZCheckBlock(entry.block, entry.block ? entry.blockSize : 0);
        } catch (const ZFatalEx& ex) {
            throw ZCommonEx(&ZErrCode::Unexpected, ex.Api(), ex.Rc(), ex.SystemText(), "", 0,
                            "The installer is damaged: its payload entry <" + ZString(entry.name) +
                                "> cannot be expanded. Nothing has been installed or changed; "
                                "download the installer again.");
        }
    };
    for (size_t i = 0; i < payload.count; ++i) check(payload.entries[i]);
    for (size_t i = 0; i < payload.iconCount; ++i) check(payload.icons[i]);
}

void StageResourceFile(const Payload& payload, const std::string& resourceName, const ZString& path,
                       bool overwrite, ZFileSet& files) {
    const PayloadEntry* entry = payload.Find(resourceName);
    if (!entry) {
        ZTHROW(ZCommonEx, CantOpenFile, "FindResource", 0, "No payload entry <" + resourceName + ">",
               "Payload entry <" + ZString(resourceName) + ">");
    }
    // Every block holds its size and a stream; an empty one is as damaged as a shorter one.
    ZASSERT_REMARK( entry->blockSize >= 4, ("Payload entry <" + resourceName + ">").c_str() );
    ZBuffer buffer(entry->block, entry->blockSize);
    buffer.Expand(0);
    if (overwrite || !FileExists(path)) files.Stage(buffer, path, entry->executable);
}

void ExtractResourceFile(const Payload& payload, const std::string& resourceName,
                         const ZString& path, bool overwrite) {
    ZFileSet file;
    StageResourceFile(payload, resourceName, path, overwrite, file);
    file.Commit();
}

std::string InstallErrorText(InstallMessage which, const ZFatalEx& ex, const std::string& address) {
    const char* opening = which == InstallMessage::A   ? kOpeningA
                          : which == InstallMessage::B ? kOpeningB
                                                       : kOpeningC;
    // The user reads the report without the program's source positions (the log keeps them).
    return opening + ex.FormatForUser() + "\nIf the problem cannot be resolved, contact\nVendrix (" +
           address + ") for additional assistance";
}

InstallSequence::InstallSequence(SetupEnv& env, const Payload& payload, InstallPage& page,
                                 std::string makerAddress)
    : env_(env), payload_(payload), page_(page), address_(std::move(makerAddress)) {}

void InstallSequence::ShowError(InstallMessage which, const ZFatalEx& ex) {
    ZLog::Default().WriteLine("E", "Installation failed:" + ex.Format());
    env_.MessageBox(InstallErrorText(which, ex, address_), kErrorCaption, MsgIcon::Error,
                    MsgButtons::Ok);
}

void InstallSequence::ExtractFile(const std::string& name, bool overwrite, ZFileSet& files) {
    page_.SetMinor(name);
    page_.Repaint();
    page_.SetProgress(0);
    StageResourceFile(payload_, name, ZOS::Host().JoinPath(destination_, ZString(name)), overwrite,
                      files);
    for (int percent = 0; percent <= 100; percent += 10) {
        page_.SetProgress(percent);
        page_.Repaint();
        env_.Sleep(0.02);
    }
}

InstallResult InstallSequence::Run(const std::string& destination) {
    InstallResult result;
    result.destination = destination;

    // 1. The page.
    if (auto failure = Guarded([&] {
            WaitCursor wait(page_);
            page_.SetCaption(std::string("Installing ") + kProductName + "...");
            page_.SetMajor("");
            page_.SetMinor("");
            page_.Repaint();
        })) {
        ShowError(InstallMessage::A, *failure);
    }

    // The payload is checked whole before anything is made or written: a damaged installer
    // changes nothing, so an upgrade never leaves new files mixed with old ones.
    if (auto failure = Guarded([&] { CheckPayload(payload_); })) {
        ShowError(InstallMessage::B, *failure);
        result.outcome = InstallOutcome::FilesFailed;
        return result;
    }

    // 2. The folders.
    if (auto failure = Guarded([&] {
            page_.SetMajor("Creating Directories...");
            page_.Repaint();
            const XdgDirs folders = env_.Folders();
            destination_ = NormalizeDestination(destination, env_.CurrentFolder(), folders.home);
            result.destination = destination_;
            // The user's data folder and the folders above it, when they have to be made, are
            // private as the desktop's rules ask; the destination and the folders below are not.
            if (!env_.IsAdmin() && IsInside(destination_, folders.userData)) {
                CreateDirsAsNeeded(folders.userData, "*PRIVATE*", false);
            }
            CreateDirsAsNeeded(destination_, "*PROTECTED*", false);
        })) {
        ZLog::Default().WriteLine("E", "Destination failed:" + failure->Format());
        env_.MessageBox(
            "The directory entered was an invalid one.  Please run the installation again and "
            "specify a valid directory.",
            "Invalid Directory", MsgIcon::Error, MsgButtons::Ok);
        result.outcome = InstallOutcome::FolderFailed;
        return result;
    }

    // 3. The files, all or nothing: each is written whole beside the file it replaces, and only
    // when every one is written do they take the old ones' places, which go only when all are in
    // place; so an upgrade that fails (a full disk, a file that cannot be replaced) leaves every
    // installed file as it was and removes what it wrote. A file that fails stops the
    // installation: the program group would name a program that may not be there.
    if (auto failure = Guarded([&] {
            page_.SetMajor("Copying Files...");
            page_.Repaint();
            ZFileSet files;
            for (size_t i = 0; i < payload_.count; ++i) {
                ExtractFile(payload_.entries[i].name, true, files);
            }
            files.Commit();
        })) {
        ShowError(InstallMessage::B, *failure);
        result.outcome = InstallOutcome::FilesFailed;
        return result;
    }

    // 4. The program group and its shortcut.
    if (auto failure = Guarded([&] {
            page_.SetMinor("");
            page_.ShowProgress(false);
            page_.Repaint();
            page_.SetMajor("Creating Program Groups and Icons");
            page_.Repaint();
            const PayloadEntry* main = payload_.MainProgram();
            ZASSERT( main != nullptr );
            ZProgramGroup group(kGroupName, env_.Folders(), env_.IsAdmin());
            group.SetIcon(ko::kAppIconName);
            // Every folder of the menu and the icons is checked before the first is written.
            std::vector<ZString> iconSizes;
            for (size_t i = 0; i < payload_.iconCount; ++i) {
                const std::string name = payload_.icons[i].name;
                iconSizes.push_back(ZString(name.substr(0, name.find('/'))));
            }
            group.CheckFolders(iconSizes);
            group.Create();
            for (size_t i = 0; i < payload_.iconCount; ++i) InstallIcon(group, payload_.icons[i]);
            group.AddShortcut(kShortcutName, ZOS::Host().JoinPath(destination_, ZString(main->name)),
                              {}, destination_, ko::kAppIconName, 0, kShortcutComment);
            env_.Sleep(0.25);
            page_.SetMajor(
                "Installation is complete.  To start Korvell, click the Windows Start button at "
                "the lower left of your screen, click on the Programs folder, and select Korvell.");
            page_.SetMinor("Press CLOSE to exit");
            page_.MarkCompleted();
            page_.Repaint();
        })) {
        ShowError(InstallMessage::C, *failure);
        result.outcome = InstallOutcome::GroupFailed;
        return result;
    }
    ZLog::Default().WriteLine("I", "Installed into <" + destination_ + ">");
    result.outcome = InstallOutcome::Completed;
    return result;
}

}  // namespace setup
