/*
 * Text rules for desktop entries and XML, and the lookup of the user's folders. DesktopExecValue
 * chains the escaping layers in order: each word is quoted by DesktopQuoteArgument, the joined
 * line is string-escaped by DesktopEscapeString, then every '%' is doubled; the field codes come
 * last so theirs stay single. HomeFolder falls back from $HOME to AccountEntry, and UserDataFolder
 * passes its result to XdgUserFolder.
 */
#include "platform/base/desktop_text.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace ko {

namespace {

// Characters that force an Exec argument into double quotes; an empty argument is quoted as well.
constexpr std::string_view kReservedInExec = " \t\n\"'\\><~|&;$*?#()`";

}  // namespace

bool IsUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        int more = 0;
        unsigned value = 0;
        if (c < 0x80) {
            ++p;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            value = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            value = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            value = c & 0x07;
        } else {
            return false;
        }
        // Fails when fewer than more continuation bytes follow the lead.
        if (end - p <= more) return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            value = value << 6 | (p[i] & 0x3F);
        }
        // Three-byte values under 0x800 are overlong and D800 to DFFF are surrogates; four-byte
        // values under 0x10000 are overlong, and an F4 lead can still exceed the limit, e.g. F4 90
        // 80 80 gives 0x110000.
        if ((more == 2 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))) ||
            (more == 3 && (value < 0x10000 || value > 0x10FFFF))) {
            return false;
        }
        p += more + 1;
    }
    return true;
}

bool IsDesktopEntryText(std::string_view text) {
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Tab and newline fall below 0x20 and are refused too; bytes from 0x80 up are left to
        // IsUtf8.
        if (c < 0x20 || c == 0x7F) return false;
    }
    return IsUtf8(text);
}

std::string DesktopEscapeString(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\') {
            out += "\\\\";
        } else if (c == ' ' && i == 0) {
            out += "\\s";
        } else {
            out += c;
        }
    }
    return out;
}

std::string DesktopQuoteArgument(std::string_view argument) {
    if (!argument.empty() && argument.find_first_of(kReservedInExec) == std::string_view::npos) {
        return std::string(argument);
    }
    std::string out = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

std::string DesktopExecValue(std::string_view program, const std::vector<std::string>& arguments,
                             std::string_view fieldCodes) {
    std::string line = DesktopQuoteArgument(program);
    for (const std::string& argument : arguments) line += " " + DesktopQuoteArgument(argument);
    std::string out;
    // Quoting adds backslashes that this escaping then doubles: an argument a$b becomes "a\$b"
    // after quoting and "a\\$b" here.
    for (char c : DesktopEscapeString(line)) {
        out += c;
        if (c == '%') out += '%';
    }
    if (!fieldCodes.empty()) {
        out += ' ';
        out += fieldCodes;
    }
    return out;
}

std::string XmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string XdgUserFolder(const std::optional<std::string>& value, const std::string& home,
                          std::string_view belowHome) {
    // An empty or relative value counts as unset.
    if (value && !value->empty() && (*value)[0] == '/') return *value;
    if (home.empty() || home[0] != '/') return {};
    std::string folder = home;
    // The slash is added only when missing, so /home/u and /home/u/ both give
    // /home/u/.local/share.
    if (folder.back() != '/') folder += '/';
    folder += belowHome;
    return folder;
}

AccountInfo AccountEntry() {
    // sysconf gives -1 when there is no fixed limit; 16384 bytes are used then.
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // ERANGE means the buffer was too small; it doubles up to 1 MiB, after which the lookup gives
    // up with found null.
    while (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    AccountInfo info;
    if (found) {
        info.name = found->pw_name ? found->pw_name : "";
        info.home = found->pw_dir ? found->pw_dir : "";
    }
    return info;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // An unset, empty or relative $HOME falls through to the account's home.
    if (home && home[0] == '/') return home;
    std::string fromAccount = AccountEntry().home;
    if (!fromAccount.empty() && fromAccount[0] == '/') return fromAccount;
    return {};
}

std::string UserDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    return XdgUserFolder(data ? std::optional<std::string>(data) : std::nullopt, HomeFolder(),
                         ".local/share");
}

}  // namespace ko
