/*
 * Writes freedesktop menu files: a desktop entry for each shortcut, a .directory file for the
 * group, and a merged .menu file that lists the group's entries, plus icons under the hicolor
 * theme. Every value written into an entry passes RefuseUnfitText before it is escaped. Folders
 * below the data and config bases are reached through FolderBelow, which opens them part by part
 * without following links and writes files through the descriptor it holds. ZProgramGroup picks
 * the user or system bases by admin. Create makes the folders and writes the directory and menu
 * files. AddShortcut writes an entry and rewrites the menu when the group folder's entries change.
 * CheckFolders runs the same walks without making anything.
 */
#include "pm/pmutil/zdesktop.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/base/desktop_text.h"
#include "pm/pmutil/zbuffer.h"
#include "pm/pmutil/zexcept.h"
#include "pm/pmutil/zfile.h"
#include "pm/pmutil/zos.h"
#include "pm/pmutil/zperm.h"

namespace {

// Control characters would end the line or the key; text that is not UTF-8 breaks the file.
void RefuseUnfitText(const ZString& text) {
    // Only desktop-entry text passes; a refusal names a control character when the text is UTF-8,
    // and names the encoding otherwise.
    if (ko::IsDesktopEntryText(text)) return;
    if (ko::IsUtf8(text)) {
        ZTHROW(ZCommonEx, BadParam, "DesktopEntry", 0,
               "A control character in <" + text + ">", "Desktop entry value <" + text + ">");
    }
    ZTHROW(ZCommonEx, BadParam, "DesktopEntry", 0, "Not UTF-8 text <" + text + ">",
           "Desktop entry value <" + text + ">");
}

// Compares the last n characters upper-cased, so "Logo.PNG" ends with ".png".
bool EndsWithNoCase(const ZString& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (text.size() < n) return false;
    return ZString(ZString::UpperCase, text.c_str() + text.size() - n) ==
           ZString(ZString::UpperCase, suffix);
}

// A folder below one of the desktop's base folders, opened part by part without following a
// symbolic link below the base (the base itself is taken as the user has it). Missing parts are
// made with the permission's modes; when only checking (no permission), the walk ends at the
// first missing part, which the installation would make, and nothing is made.
class FolderBelow {
public:
    // The base is opened like any path, following links; a missing base ends a check with fd_ at
    // -1. In check mode the modes are passed along but never applied, since nothing is made.
    FolderBelow(const ZString& base, const ZString& below, const char* permission) : path_(base) {
        do {
            fd_ = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        } while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0 && !permission && errno == ENOENT) return;
        if (fd_ < 0) Fail("open", errno, false);
        const ZPermission modes(permission ? permission : "*PROTECTED*");
        size_t start = 0;
        // Parts are split on '/', and empty parts are skipped, so "a//b/" enters a, then b. The
        // loop also stops once a check finds a part missing.
        while (start < below.size() && fd_ >= 0) {
            size_t end = below.find('/', start);
            if (end == ZString::npos) end = below.size();
            const ZString part(below.substr(start, end - start));
            start = end + 1;
            if (part.empty()) continue;
            // path_ grows one part at a time, so a failure names the folder being entered.
            path_ = ZOS::Host().JoinPath(path_, part);
            Enter(part, modes, permission != nullptr);
        }
    }
    // Checks the folder without making anything: a symbolic link or a file where one of its
    // parts belongs fails as it would when made.
    static void Check(const ZString& base, const ZString& below) {
        FolderBelow checked(base, below, nullptr);
    }
    ~FolderBelow() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderBelow(const FolderBelow&) = delete;
    FolderBelow& operator=(const FolderBelow&) = delete;

    int Fd() const { return fd_; }
    const ZString& Path() const { return path_; }
    // The path of a file in the folder, for reports.
    ZString PathOf(const ZString& name) const { return ZOS::Host().JoinPath(path_, name); }

private:
    void Enter(const ZString& part, const ZPermission& modes, bool make) {
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        // O_NOFOLLOW refuses a link as the last component, and each part is opened alone, so no
        // link below the base is followed.
        int next = ::openat(fd_, part.c_str(), flags);
        bool made = false;
        // A check stops at the first missing part and makes nothing.
        if (next < 0 && errno == ENOENT && !make) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        if (next < 0 && errno == ENOENT) {
            // EEXIST means the folder appeared between openat and mkdirat; the second openat takes
            // it either way.
            if (::mkdirat(fd_, part.c_str(), modes.CreateDirMode()) == 0) {
                made = true;
            } else if (errno != EEXIST) {
                Fail("mkdir", errno, false);
            }
            next = ::openat(fd_, part.c_str(), flags);
        }
        // fstatat without following links tells a symbolic link apart from a file or another
        // failure, so the report can say so.
        if (next < 0) {
            const int err = errno;
            struct stat info {};
            const bool link = ::fstatat(fd_, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                              S_ISLNK(info.st_mode);
            Fail("openat", err, link);
        }
        // Only a folder made here gets its mode set; fchmod sets the exact mode, which the umask
        // may have narrowed at mkdirat. A folder that already existed keeps its own mode.
        if (made && !modes.UsesDefault() && ::fchmod(next, modes.DirMode()) != 0) {
            const int err = errno;
            ::close(next);
            Fail("fchmod", err, false);
        }
        ::close(fd_);
        fd_ = next;
    }

    // Fail can run inside the constructor, where the destructor does not run, so the descriptor is
    // closed here before throwing.
    [[noreturn]] void Fail(const char* api, int err, bool link) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        const ZString where = "New directory <" + path_ + ">";
        if (link) {
            ZTHROW(ZCommonEx, CantMakeDir, api, err,
                   "A symbolic link stands where a folder of the menu belongs; it is not followed",
                   where);
        }
        ZTHROW(ZCommonEx, CantMakeDir, api, err, SystemErrorText(err), where);
    }

    ZString path_;
    int fd_ = -1;
};

void WriteText(const FolderBelow& folder, const ZString& name, const ZString& text) {
    // The file is named relative to the folder descriptor; the joined path is used only in
    // reports.
    ZBuffer buffer(text.data(), text.size());
    WriteBufferToFileAt(folder.Fd(), name.c_str(), folder.PathOf(name), buffer);
}

// A plain file name: not empty, no '/', not "." or "..".
bool IsPlainName(const ZString& name) {
    return !name.empty() && name.find('/') == ZString::npos && name != "." && name != "..";
}

}  // namespace

ZString DesktopEscapeString(const ZString& value) {
    RefuseUnfitText(value);
    return ZString(ko::DesktopEscapeString(value));
}

ZString DesktopQuoteArgument(const ZString& argument) {
    RefuseUnfitText(argument);
    return ZString(ko::DesktopQuoteArgument(argument));
}

ZString DesktopExecValue(const ZString& program, const std::vector<ZString>& arguments) {
    RefuseUnfitText(program);
    std::vector<std::string> plain;
    for (const ZString& argument : arguments) {
        RefuseUnfitText(argument);
        plain.push_back(argument);
    }
    return ZString(ko::DesktopExecValue(program, plain));
}

// Keeps ASCII letters and digits lower-cased and turns each run of other bytes into one hyphen,
// with none leading or trailing: "My App 2!" gives "my-app-2", and "!!!" gives empty text.
ZString DesktopFileId(const ZString& name) {
    ZString out;
    bool pendingHyphen = false;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) {
            pendingHyphen = !out.empty();
            continue;
        }
        if (pendingHyphen) out += '-';
        pendingHyphen = false;
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return out;
}

ZShortcut::ZShortcut(const ZString& description, const ZString& target,
                     const std::vector<ZString>& arguments, const ZString& workingFolder,
                     const ZString& iconFile, int /*iconIndex*/)
    : description_(description), target_(target), arguments_(arguments),
      workingFolder_(workingFolder), iconFile_(iconFile.empty() ? target : iconFile) {
    // With no working folder, the target's parent is used: "/opt/app/run" gives "/opt/app" and
    // "/run" gives "/". A target without '/' yields npos, read as -1, and fails the assertion.
    if (workingFolder_.empty()) {
        const long p = static_cast<long>(target_.rfind('/')) ;
        ZASSERT( p != -1 );
        workingFolder_ = p == 0 ? ZString("/") : ZString(target_.substr(0, static_cast<size_t>(p)));
    }
}

ZString ZShortcut::Text(const std::vector<ZString>& categories) const {
    ZString text = "[Desktop Entry]\nVersion=1.4\nType=Application\n";
    text += "Name=" + DesktopEscapeString(description_) + "\n";
    // A comment equal to the name adds nothing, so it is left out.
    if (!comment_.empty() && comment_ != description_) {
        text += "Comment=" + DesktopEscapeString(comment_) + "\n";
    }
    text += "Exec=" + DesktopExecValue(target_, arguments_) + "\n";
    text += "Path=" + DesktopEscapeString(workingFolder_) + "\n";
    // An Icon line is written only for a bare theme name, with no '/' or '.', or for a file with
    // an image extension. The icon defaults to the target, so "/opt/app/run" writes none and
    // "/x/app.png" writes one.
    bool icon = iconFile_.find('/') == ZString::npos && iconFile_.find('.') == ZString::npos &&
                !iconFile_.empty();
    for (const char* image : {".png", ".svg", ".svgz", ".xpm"}) {
        if (EndsWithNoCase(iconFile_, image)) icon = true;
    }
    if (icon) text += "Icon=" + DesktopEscapeString(iconFile_) + "\n";
    text += "Terminal=false\n";
    if (!categories.empty()) {
        text += "Categories=";
        // Each category is followed by ';', the last one included.
        for (const ZString& category : categories) text += DesktopEscapeString(category) + ";";
        text += "\n";
    }
    return text;
}

void ZShortcut::Write(const ZString& path, const std::vector<ZString>& categories) const {
    const ZString text = Text(categories);
    WriteBufferToFile(ZBuffer(text.data(), text.size()), path);
}

ZProgramGroup::ZProgramGroup(const ZString& groupName)
    : ZProgramGroup(groupName, XdgDirs::FromEnvironment(), ZUser::IsAdmin()) {}

ZProgramGroup::ZProgramGroup(const ZString& groupName, const XdgDirs& dirs, bool admin)
    : groupName_(groupName), id_(DesktopFileId(groupName)), admin_(admin), dirs_(dirs) {
    // An empty base gives an empty programs folder, which fails the first assertion below.
    const ZString& data = dirs_.Data(admin_);
    ZString progDir;
    if (!data.empty()) progDir = ZOS::Host().JoinPath(data, ZString("applications"));
    ZASSERT( ! progDir.IsEmpty() );
    ZASSERT( ! dirs_.Config(admin_).IsEmpty() );
    ZASSERT( ! id_.IsEmpty() );
    RefuseUnfitText(groupName_);
    programsFolder_ = progDir;
}

ZString ZProgramGroup::GroupFolder() const { return ZOS::Host().JoinPath(programsFolder_, id_); }

ZString ZProgramGroup::DirectoryFile() const {
    return ZOS::Host().JoinPath(dirs_.Data(admin_), ZString("desktop-directories/" + id_ + ".directory"));
}

ZString ZProgramGroup::MenuFile() const {
    return ZOS::Host().JoinPath(dirs_.Config(admin_),
                                ZString("menus/applications-merged/" + id_ + ".menu"));
}

ZString ZProgramGroup::ShortcutFile(const ZString& description) const {
    return ZOS::Host().JoinPath(GroupFolder(), ZString(DesktopFileId(description) + ".desktop"));
}

ZString ZProgramGroup::ShortcutId(const ZString& description) const {
    return id_ + "-" + DesktopFileId(description) + ".desktop";
}

ZString ZProgramGroup::IconFile(const ZString& size, const ZString& file) const {
    return ZOS::Host().JoinPath(dirs_.Data(admin_),
                                ZString("icons/hicolor/" + size + "/apps/" + file));
}

ZString ZProgramGroup::DirectoryText() const {
    ZString text = "[Desktop Entry]\nVersion=1.4\nType=Directory\nName=" +
                   DesktopEscapeString(groupName_) + "\n";
    if (!icon_.empty()) text += "Icon=" + DesktopEscapeString(icon_) + "\n";
    return text;
}

ZString ZProgramGroup::MenuText() const {
    // Menu readers know the DTD by its public identifier and fetch nothing; the system literal
    // that XML asks for after it names the DTD's file.
    ZString text =
        "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\" \"menu-1.0.dtd\">\n"
        "<Menu>\n"
        "  <Name>Applications</Name>\n"
        "  <Menu>\n"
        "    <Name>" + ZString(ko::XmlEscape(groupName_)) + "</Name>\n"
        "    <Directory>" + id_ + ".directory</Directory>\n"
        "    <Include>\n";
    // Each entry is named by its desktop id, the group id and the file name, as EntriesOf builds
    // it.
    for (const ZString& entry : entryIds_) {
        text += "      <Filename>" + ZString(ko::XmlEscape(entry)) + "</Filename>\n";
    }
    text += "    </Include>\n"
            "  </Menu>\n"
            "</Menu>\n";
    return text;
}

namespace {

// The entries in a group's folder, by their desktop ids, in order of their names.
std::vector<ZString> EntriesOf(const FolderBelow& folder, const ZString& groupId) {
    std::vector<ZString> ids;
    // fdopendir takes ownership of the descriptor and closedir closes it, so a duplicate is used
    // and the folder keeps its own. A folder that cannot be read gives an empty list.
    const int fd = ::dup(folder.Fd());
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0) ::close(fd);
        return ids;
    }
    while (const dirent* e = ::readdir(dir)) {
        const ZString name(e->d_name);
        // Only visible names longer than ".desktop" that end with it and are fit text are listed.
        if (name.size() > 8 && name[0] != '.' && name.compare(name.size() - 8, 8, ".desktop") == 0 &&
            ko::IsDesktopEntryText(name)) {
            ids.push_back(groupId + "-" + name);
        }
    }
    ::closedir(dir);
    // Sorting makes the comparison in AddShortcut independent of readdir's order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

// Each folder that Create or AddIcon would make is walked without making anything, so a link or a
// file in its place fails before anything is written.
void ZProgramGroup::CheckFolders(const std::vector<ZString>& iconSizes) const {
    const ZString& data = dirs_.Data(admin_);
    const ZString& config = dirs_.Config(admin_);
    FolderBelow::Check(data, ZString("applications/" + id_));
    FolderBelow::Check(data, ZString("desktop-directories"));
    FolderBelow::Check(config, ZString("menus/applications-merged"));
    for (const ZString& size : iconSizes) {
        // A size such as ".." or "a/b" could leave the icon folder, so only a plain name is
        // accepted.
        if (!IsPlainName(size)) {
            ZTHROW(ZCommonEx, BadParam, "ZProgramGroup::CheckFolders", 0,
                   "Invalid icon size <" + size + ">", "Icon size <" + size + ">");
        }
        FolderBelow::Check(data, ZString("icons/hicolor/" + size + "/apps"));
    }
}

void ZProgramGroup::Create() {
    // The user's own base folders are private when they have to be made; the system's are not.
    const char* basePermission = admin_ ? "*PROTECTED*" : "*PRIVATE*";
    const ZString& data = dirs_.Data(admin_);
    const ZString& config = dirs_.Config(admin_);
    CreateDirsAsNeeded(data, basePermission, false);
    CreateDirsAsNeeded(config, basePermission, false);
    FolderBelow group(data, ZString("applications/" + id_), "*PROTECTED*");
    // Shortcuts already in the group folder stay in the menu, so running Create again keeps the
    // earlier entries.
    entryIds_ = EntriesOf(group, id_);
    FolderBelow directories(data, ZString("desktop-directories"), "*PROTECTED*");
    WriteText(directories, ZString(id_ + ".directory"), DirectoryText());
    FolderBelow menus(config, ZString("menus/applications-merged"), "*PROTECTED*");
    WriteText(menus, ZString(id_ + ".menu"), MenuText());
}

void ZProgramGroup::AddShortcut(const ZString& description, const ZString& target,
                                const std::vector<ZString>& arguments, const ZString& workingFolder,
                                const ZString& iconFile, int iconIndex, const ZString& comment) {
    // The name must give a non-empty id and hold no '/'; "!!!" gives an empty id and is refused.
    if (DesktopFileId(description).empty() || description.find('/') != ZString::npos ||
        description == "..") {
        ZTHROW(ZCommonEx, BadParam, "ZProgramGroup::AddShortcut", 0,
               "Invalid shortcut name <" + description + ">", "Shortcut <" + description + ">");
    }
    ZShortcut shortcut(description, target, arguments, workingFolder, iconFile, iconIndex);
    shortcut.SetComment(comment);
    FolderBelow group(dirs_.Data(admin_), ZString("applications/" + id_), "*PROTECTED*");
    WriteText(group, ZString(DesktopFileId(description) + ".desktop"), shortcut.Text({}));
    // The menu file names the new entry too.
    const std::vector<ZString> entries = EntriesOf(group, id_);
    // The menu is rewritten only when the list of entries changed; rewriting an existing shortcut
    // leaves the menu as it is.
    if (entries != entryIds_) {
        entryIds_ = entries;
        FolderBelow menus(dirs_.Config(admin_), ZString("menus/applications-merged"), "*PROTECTED*");
        WriteText(menus, ZString(id_ + ".menu"), MenuText());
    }
}

void ZProgramGroup::AddIcon(const ZString& size, const ZString& file, const ZBuffer& image) {
    if (!IsPlainName(size) || !IsPlainName(file)) {
        ZTHROW(ZCommonEx, BadParam, "ZProgramGroup::AddIcon", 0,
               "Invalid icon <" + size + "/" + file + ">", "Icon <" + file + ">");
    }
    // The base is made first, since FolderBelow makes only the parts below it.
    CreateDirsAsNeeded(dirs_.Data(admin_), admin_ ? "*PROTECTED*" : "*PRIVATE*", false);
    FolderBelow apps(dirs_.Data(admin_), ZString("icons/hicolor/" + size + "/apps"), "*PROTECTED*");
    WriteBufferToFileAt(apps.Fd(), file.c_str(), apps.PathOf(file), image);
}
