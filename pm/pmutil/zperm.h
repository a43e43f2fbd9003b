// The permission words of the files and folders the library creates, as POSIX modes:
//   "*PUBLIC*"     folders 0775, files 0664 (group may write; nothing is world-writable)
//   "*PROTECTED*"  folders 0755, files 0644 (also every other text)
//   "*PRIVATE*"    folders 0700, files 0600
//   "*NULL*"       the process umask decides, but never world write
// The modes are applied exactly, whatever the umask, and only to what a call creates. The owner is
// the user the process runs as (root stands for the system account).
#pragma once

#include <sys/types.h>

class ZUser;

class ZPermission {
public:
    // Null counts as "*PROTECTED*".
    explicit ZPermission(const char* permission);

    // Whether the text is one of the four keywords.
    static bool IsKeyword(const char* permission);

    // "*NULL*": create with 0664 / 0775 and leave the rest to the umask.
    bool UsesDefault() const { return useDefault_; }
    mode_t FileMode() const { return fileMode_; }
    mode_t DirMode() const { return dirMode_; }
    // The modes to pass when creating (the exact ones are set afterwards unless UsesDefault).
    mode_t CreateFileMode() const { return useDefault_ ? 0664 : fileMode_; }
    mode_t CreateDirMode() const { return useDefault_ ? 0775 : dirMode_; }

private:
    bool useDefault_ = false;
    mode_t fileMode_ = 0644;
    mode_t dirMode_ = 0755;
};

// The security given to what a call creates: the permission's modes for the user the process
// runs as (acting as another user is refused, see ZImpersonate). Not active for "*NULL*", where
// the object gets the default modes.
class ZWinSecAttrs {
public:
    ZWinSecAttrs(const char* permission, const ZUser* user);

    bool IsActive() const { return !modes_.UsesDefault(); }
    // The modes when active, otherwise none.
    const ZPermission* Get() const { return IsActive() ? &modes_ : nullptr; }
    const ZPermission& Modes() const { return modes_; }

private:
    ZPermission modes_;
};
