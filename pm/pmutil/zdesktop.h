// The program group and its shortcut on a freedesktop desktop, in place of the Start menu's
// program folder and shell links:
//   - the group is a folder <data>/applications/<id>/ (the group name in lower case with blanks
//     as hyphens: "Korvell 2" -> "korvell-2"), a directory entry
//     <data>/desktop-directories/<id>.directory naming it, and a menu file
//     <config>/menus/applications-merged/<id>.menu that makes it a submenu of the applications
//     menu holding the entries of category "X-<Group-Name>";
//   - a shortcut is a desktop entry <group>/<description id>.desktop.
// For an administrator <data> and <config> are the system's folders, otherwise the user's.
// Every file is written to a temporary file beside it first and then renamed over it.
#pragma once

#include <vector>

#include "pm/pmutil/zstring.h"
#include "pm/pmutil/zxdg.h"

// The Desktop Entry rules for values. Every function refuses text with a control character or
// that is not UTF-8 by throwing ZCommonEx (BadParam) naming the text.
//
// A string value: backslash, line feed, tab and carriage return as \\ \n \t \r, and a leading
// blank as \s (a reader strips blanks after '=').
ZString DesktopEscapeString(const ZString& value);
// One argument of the Exec key before the string escaping: as it is when it holds no reserved
// character, else in double quotes with ", `, $ and \ preceded by a backslash; an empty
// argument is "".
ZString DesktopQuoteArgument(const ZString& argument);
// The whole Exec value: the quoted program and arguments separated by blanks, string-escaped,
// every '%' doubled (no field code is used).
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

    // The entry's text, with the given category. An Icon key is written only when the icon file
    // is an image (".png", ".svg", ".svgz", ".xpm").
    ZString Text(const ZString& category) const;
    // Writes the entry to path (atomically, mode 0644).
    void Write(const ZString& path, const ZString& category) const;

    const ZString& WorkingFolder() const { return workingFolder_; }

private:
    ZString description_;
    ZString target_;
    std::vector<ZString> arguments_;
    ZString workingFolder_;
    ZString iconFile_;
};

class ZProgramGroup {
public:
    // The folders come from the environment and the administrator test of ZUser.
    explicit ZProgramGroup(const ZString& groupName);
    ZProgramGroup(const ZString& groupName, const XdgDirs& dirs, bool admin);

    // Makes the group folder (with the missing folders above it) when nothing of that name
    // exists, and writes the directory entry and the menu file.
    void Create();
    // Writes the shortcut <group>/<id of description>.desktop. The description names a menu
    // entry: it may not be empty, hold '/' or be ".."; such a description is a BadParam.
    void AddShortcut(const ZString& description, const ZString& target,
                     const std::vector<ZString>& arguments, const ZString& workingFolder,
                     const ZString& iconFile, int iconIndex);

    const ZString& ProgramsFolder() const { return programsFolder_; }
    ZString GroupFolder() const;
    ZString DirectoryFile() const;
    ZString MenuFile() const;
    ZString ShortcutFile(const ZString& description) const;
    // "X-" and the group name with hyphens for blanks: the category its entries carry.
    ZString Category() const;

    // The texts of the directory entry and the menu file.
    ZString DirectoryText() const;
    ZString MenuText() const;

private:
    ZString groupName_;
    ZString id_;
    bool admin_;
    XdgDirs dirs_;
    ZString programsFolder_;
};
