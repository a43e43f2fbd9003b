// The rules of the desktop's own files that Ko and the installer both write: the values of a
// desktop entry (the Desktop Entry rules), text in an XML file, and the user's folders of the XDG
// base-directory rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ko {

// Whether a desktop entry can hold the text as a value: well-formed UTF-8 (no overlong forms,
// surrogates or values above U+10FFFF) without a control character. The functions below expect
// such text; callers check first and refuse anything else.
bool IsUtf8(std::string_view text);
bool IsDesktopEntryText(std::string_view text);

// A string value: backslash as \\ and a leading blank as \s (a reader strips blanks after '=').
std::string DesktopEscapeString(std::string_view value);
// One argument of the Exec key before the string escaping: as it is when it holds no reserved
// character, else in double quotes with ", `, $ and \ preceded by a backslash; an empty argument
// is "".
std::string DesktopQuoteArgument(std::string_view argument);
// The whole Exec value: the quoted program and arguments separated by blanks, string-escaped,
// every '%' doubled; then the field codes, as they are (e.g. "%f").
std::string DesktopExecValue(std::string_view program, const std::vector<std::string>& arguments,
                             std::string_view fieldCodes = {});

// Text for an XML element or attribute: & < > " as entities.
std::string XmlEscape(std::string_view text);

// A user folder of the XDG rules: the variable's value when it is an absolute path, else the
// folder below the home (empty when the home is not an absolute path either).
std::string XdgUserFolder(const std::optional<std::string>& value, const std::string& home,
                          std::string_view belowHome);
// The account of the process's effective user in the password database: its name and home
// folder, each empty when there is no entry.
struct AccountInfo {
    std::string name;
    std::string home;
};
AccountInfo AccountEntry();
// The user's home folder: $HOME when it is an absolute path, else the account's home folder when
// that is one, else empty.
std::string HomeFolder();
// The user's data folder of this process: $XDG_DATA_HOME, else the home's .local/share.
std::string UserDataFolder();

}  // namespace ko
