// Log channels: named channels that write prefixed lines to the one log stream, which the
// installer points at its log file.
#pragma once

#include <ostream>

#include "pm/pmutil/zstring.h"

class ZFatalEx;

class ZLog {
public:
    // Links the channel in at the head of the global list. Level -1 takes the level of the newest
    // existing channel, or 0 when there is none.
    explicit ZLog(const ZString& name, int level = -1);
    ZLog(const ZLog&) = delete;
    ZLog& operator=(const ZLog&) = delete;
    ~ZLog();

    int Level() const { return level_; }
    void SetLevel(int level) { level_ = level; }
    // The name padded with blanks to 8 characters.
    const ZString& PaddedName() const { return name_; }
    // Replaces the process text and thread name at the start of each line when not empty.
    void SetFixedPrefix(const ZString& prefix) { fixedPrefix_ = prefix; }

    // The start of a line: "<pid%1000><thread>|MMDD|HHMMSS.mmm|<name>|<level text>|".
    ZString PrefixText(const char* levelText) const;
    // Writes the prefix to the log stream and returns it; the caller writes the rest of the line,
    // a line feed, and flushes. WriteLine does all of that as one locked step.
    std::ostream& Prefix(const char* levelText);
    void WriteLine(const char* levelText, const ZString& text);

    // The channel made at program start with no name, and those named "ZMutex", "ZProcess",
    // "ZUser" and "ZSockSem"; Find searches every channel (null when none has that name).
    static ZLog& Default();
    static ZLog* Find(const char* name);
    // A null channel counts as level -1.
    static int LevelOf(const ZLog* channel) { return channel ? channel->level_ : -1; }
    static int Count();

    // The log stream shared by all channels; it discards everything until a file is open.
    static std::ostream& Stream();
    // Opens the log file for appending: created 0600 when missing, never through a symbolic
    // link, only a regular file. Returns false (and logs nowhere) when it cannot be opened.
    static bool OpenFile(const ZString& path);
    static void CloseFile();
    static bool IsFileOpen();

private:
    ZLog* next_ = nullptr;
    ZLog* prev_ = nullptr;
    int level_;
    ZString name_;
    ZString processText_;
    ZString fixedPrefix_;
};

// The user's state folder: $XDG_STATE_HOME when absolute, else $HOME/.local/state (the home from
// the password entry when HOME is unset or relative); empty when neither is known.
ZString ZStateHome();
// The installer's log file: the configured name inside the user's state folder.
ZString ZDefaultLogPath();
// Makes the missing folders above the log file (0700) and opens it; false when that fails, and
// the run goes on without a log.
bool ZOpenSetupLog(const ZString& path);
// The run's one line: the default channel's prefix with level "0", then 45 hyphens.
void ZWriteRunStartLine();

// Logs a failure that cannot be thrown (inside a destructor) through the default channel; never
// throws.
void ZLogFailure(const char* where, const ZFatalEx& ex) noexcept;
