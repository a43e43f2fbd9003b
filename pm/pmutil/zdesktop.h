// The program group and its shortcut on a freedesktop desktop, in place of the Start menu's
// program folder and shell links:
//   - the group is a folder <data>/applications/<id>/ (the group name in lower case with blanks
//     as hyphens: "Korvell 2" -> "korvell-2"), a directory entry
//     <data>/desktop-directories/<id>.directory naming it, and a menu file
//     <config>/menus/applications-merged/<id>.menu that makes it a submenu of the applications
//     menu holding the entries of the group's folder;
//   - a shortcut is a desktop entry <group>/<description id>.desktop.
// For an administrator <data> and <config> are the system's folders, otherwise the user's.
// Every file is written to a temporary file beside it first and then renamed over it. Below
// <data> and <config> no symbolic link is followed: a link where a folder or file of the menu
// belongs is refused (CantMakeDir for a folder), never written through.
#pragma once

#include <vector>

#include "pm/pmutil/zstring.h"
#include "pm/pmutil/zxdg.h"

class ZBuffer;

// The Desktop Entry rules for values (platform/base/desktop_text.h). Every function refuses
// text with a control character or that is not UTF-8 by throwing ZCommonEx (BadParam) naming
// the text.
ZString DesktopEscapeString(const ZString& value);
ZString DesktopQuoteArgument(const ZString& argument);
ZString DesktopExecValue(const ZString& program, const std::vector<ZString>& arguments);
// The name of a file or menu for a display name: ASCII letters and digits in lower case, every
// other run of characters one hyphen, no hyphen at either end ("Korvell 2" -> "korvell-2").
ZString DesktopFileId(const ZString& name);

// A launcher: the desktop entry that starts a program.
class ZShortcut {
public:
    // The working folder defaults to the target's folder (up to its last '/'; a target without
    // one fails an assertion); the icon file to the target. The index of an icon has no meaning
    // here and is ignored.
    ZShortcut(const ZString& description, const ZString& target,
              const std::vector<ZString>& arguments, const ZString& workingFolder,
              const ZString& iconFile, int iconIndex);

    // A Comment key for the entry; none when it is empty or the same as the name.
    void SetComment(const ZString& comment) { comment_ = comment; }

    // The entry's text, with the given categories (each followed by ';'; no Categories key
    // without one). An Icon key is written when the icon file is an image (".png", ".svg", ".svgz", ".xpm") or the name of
    // an icon of the desktop's theme (no '/' and no '.'), not for a program.
    ZString Text(const std::vector<ZString>& categories) const;
    // Writes the entry to path (atomically, mode 0644).
    void Write(const ZString& path, const std::vector<ZString>& categories) const;

    const ZString& WorkingFolder() const { return workingFolder_; }

private:
    ZString description_;
    ZString target_;
    std::vector<ZString> arguments_;
    ZString workingFolder_;
    ZString iconFile_;
    ZString comment_;
};

class ZProgramGroup {
public:
    // The folders come from the environment and the administrator test of ZUser.
    explicit ZProgramGroup(const ZString& groupName);
    ZProgramGroup(const ZString& groupName, const XdgDirs& dirs, bool admin);

    // The icon of the directory entry (an icon name of the theme), set before Create.
    void SetIcon(const ZString& icon) { icon_ = icon; }

    // Checks every folder the group, its shortcut and icons of these sizes ("16x16", "scalable")
    // are written into, without making or writing anything: a symbolic link or a file where one
    // of them belongs throws as making it would (CantMakeDir). Run before the first of them is
    // written, so that a refused installation leaves no menu half made.
    void CheckFolders(const std::vector<ZString>& iconSizes) const;
    // Makes the group folder (with the missing folders above it) when nothing of that name
    // exists, and writes the directory entry and the menu file. The menu file names the
    // group's entries by their ids, so they show in the submenu alone: they carry no category,
    // since a desktop's menu shows an entry in the menu of each main category it names.
    void Create();
    // Writes the shortcut <group>/<id of description>.desktop. The description names a menu
    // entry: it may not be empty, hold '/' or be ".."; such a description is a BadParam. The
    // comment is the entry's Comment key (none when empty or the same as the description).
    void AddShortcut(const ZString& description, const ZString& target,
                     const std::vector<ZString>& arguments, const ZString& workingFolder,
                     const ZString& iconFile, int iconIndex, const ZString& comment = ZString());
    // Writes an icon of the desktop's theme: <data>/icons/hicolor/<size>/apps/<file>, size being
    // "16x16" ... "256x256" or "scalable". The file's name may not hold '/' or be "..".
    void AddIcon(const ZString& size, const ZString& file, const ZBuffer& image);

    const ZString& ProgramsFolder() const { return programsFolder_; }
    ZString GroupFolder() const;
    ZString DirectoryFile() const;
    ZString MenuFile() const;
    ZString ShortcutFile(const ZString& description) const;
    ZString IconFile(const ZString& size, const ZString& file) const;
    // The desktop's id of a shortcut's entry: "<group id>-<description id>.desktop".
    ZString ShortcutId(const ZString& description) const;

    // The texts of the directory entry and the menu file.
    ZString DirectoryText() const;
    ZString MenuText() const;

private:
    ZString groupName_;
    ZString id_;
    ZString icon_;
    std::vector<ZString> entryIds_;  // the entries the menu file names, in order
    bool admin_;
    XdgDirs dirs_;
    ZString programsFolder_;
};
