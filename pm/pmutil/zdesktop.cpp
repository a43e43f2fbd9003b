#include "pm/pmutil/zdesktop.h"

#include <cstring>

#include "pm/pmutil/zbuffer.h"
#include "pm/pmutil/zexcept.h"
#include "pm/pmutil/zfile.h"
#include "pm/pmutil/zos.h"

namespace {

constexpr const char* kReservedInExec = " \t\n\"'\\><~|&;$*?#()`";

// True for well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsUtf8(const ZString& text) {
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
        if (end - p <= more) return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            value = value << 6 | (p[i] & 0x3F);
        }
        if ((more == 2 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))) ||
            (more == 3 && (value < 0x10000 || value > 0x10FFFF))) {
            return false;
        }
        p += more + 1;
    }
    return true;
}

// Control characters would end the line or the key; text that is not UTF-8 breaks the file.
void RefuseUnfitText(const ZString& text) {
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) {
            ZTHROW(ZCommonEx, BadParam, "DesktopEntry", 0,
                   "A control character in <" + text + ">", "Desktop entry value <" + text + ">");
        }
    }
    if (!IsUtf8(text)) {
        ZTHROW(ZCommonEx, BadParam, "DesktopEntry", 0, "Not UTF-8 text <" + text + ">",
               "Desktop entry value <" + text + ">");
    }
}

ZString XmlEscape(const ZString& text) {
    ZString out;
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

bool EndsWithNoCase(const ZString& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (text.size() < n) return false;
    return ZString(ZString::UpperCase, text.c_str() + text.size() - n) ==
           ZString(ZString::UpperCase, suffix);
}

void WriteText(const ZString& path, const ZString& text) {
    ZBuffer buffer(text.data(), text.size());
    WriteBufferToFile(buffer, path);
}

}  // namespace

ZString DesktopEscapeString(const ZString& value) {
    RefuseUnfitText(value);
    ZString out;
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

ZString DesktopQuoteArgument(const ZString& argument) {
    RefuseUnfitText(argument);
    if (!argument.empty() && argument.find_first_of(kReservedInExec) == ZString::npos) {
        return argument;
    }
    ZString out = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

ZString DesktopExecValue(const ZString& program, const std::vector<ZString>& arguments) {
    ZString line = DesktopQuoteArgument(program);
    for (const ZString& argument : arguments) line += " " + DesktopQuoteArgument(argument);
    const ZString escaped = DesktopEscapeString(line);
    ZString out;
    for (char c : escaped) {
        out += c;
        if (c == '%') out += '%';
    }
    return out;
}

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
    if (workingFolder_.empty()) {
        const long p = static_cast<long>(target_.rfind('/')) ;
        ZASSERT( p != -1 );
        workingFolder_ = p == 0 ? ZString("/") : ZString(target_.substr(0, static_cast<size_t>(p)));
    }
}

ZString ZShortcut::Text(const ZString& category) const {
    ZString text = "[Desktop Entry]\nVersion=1.5\nType=Application\n";
    text += "Name=" + DesktopEscapeString(description_) + "\n";
    text += "Comment=" + DesktopEscapeString(description_) + "\n";
    text += "Exec=" + DesktopExecValue(target_, arguments_) + "\n";
    text += "Path=" + DesktopEscapeString(workingFolder_) + "\n";
    for (const char* image : {".png", ".svg", ".svgz", ".xpm"}) {
        if (EndsWithNoCase(iconFile_, image)) {
            text += "Icon=" + DesktopEscapeString(iconFile_) + "\n";
            break;
        }
    }
    text += "Terminal=false\n";
    text += "Categories=" + DesktopEscapeString(category) + ";\n";
    return text;
}

void ZShortcut::Write(const ZString& path, const ZString& category) const {
    WriteText(path, Text(category));
}

ZProgramGroup::ZProgramGroup(const ZString& groupName)
    : ZProgramGroup(groupName, XdgDirs::FromEnvironment(), ZUser::IsAdmin()) {}

ZProgramGroup::ZProgramGroup(const ZString& groupName, const XdgDirs& dirs, bool admin)
    : groupName_(groupName), id_(DesktopFileId(groupName)), admin_(admin), dirs_(dirs) {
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

ZString ZProgramGroup::Category() const {
    ZString out = "X-";
    for (char c : groupName_) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        out += alnum ? c : '-';
    }
    return out;
}

ZString ZProgramGroup::DirectoryText() const {
    return "[Desktop Entry]\nVersion=1.5\nType=Directory\nName=" + DesktopEscapeString(groupName_) +
           "\n";
}

ZString ZProgramGroup::MenuText() const {
    return "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
           "<Menu>\n"
           "  <Name>Applications</Name>\n"
           "  <Menu>\n"
           "    <Name>" + XmlEscape(groupName_) + "</Name>\n"
           "    <Directory>" + id_ + ".directory</Directory>\n"
           "    <Include>\n"
           "      <Category>" + Category() + "</Category>\n"
           "    </Include>\n"
           "  </Menu>\n"
           "</Menu>\n";
}

void ZProgramGroup::Create() {
    const ZOS& os = ZOS::Host();
    // The user's own base folders are private when they have to be made; the system's are not.
    const char* basePermission = admin_ ? "*PROTECTED*" : "*PRIVATE*";
    CreateDirsAsNeeded(dirs_.Data(admin_), basePermission, false);
    CreateDirsAsNeeded(dirs_.Config(admin_), basePermission, false);
    CreateDirsAsNeeded(programsFolder_, "*PROTECTED*", false);
    CreateDirsAsNeeded(os.JoinPath(dirs_.Data(admin_), ZString("desktop-directories")), "*PROTECTED*",
                       false);
    CreateDirsAsNeeded(os.JoinPath(dirs_.Config(admin_), ZString("menus/applications-merged")),
                       "*PROTECTED*", false);

    const ZString group = GroupFolder();
    if (ZFile::Type(group) == ZFile::TypeNone) {
        try {
            ZFile::MakeDir(group, nullptr, nullptr);
        } catch (const ZCommonEx& ex) {
            if (ex.Code() != &ZErrCode::AlreadyExists) throw;
        }
    }
    WriteText(DirectoryFile(), DirectoryText());
    WriteText(MenuFile(), MenuText());
}

void ZProgramGroup::AddShortcut(const ZString& description, const ZString& target,
                                const std::vector<ZString>& arguments, const ZString& workingFolder,
                                const ZString& iconFile, int iconIndex) {
    if (DesktopFileId(description).empty() || description.find('/') != ZString::npos ||
        description == "..") {
        ZTHROW(ZCommonEx, BadParam, "ZProgramGroup::AddShortcut", 0,
               "Invalid shortcut name <" + description + ">", "Shortcut <" + description + ">");
    }
    ZShortcut shortcut(description, target, arguments, workingFolder, iconFile, iconIndex);
    shortcut.Write(ShortcutFile(description), Category());
}
