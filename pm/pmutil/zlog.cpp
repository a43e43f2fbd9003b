/*
 * Keeps every log channel in one locked, doubly linked list and sends every line to one shared
 * stream, whose buffer writes to a file descriptor or drops its output while none is attached. The
 * list, the stream and the standard channels are function-local statics, and Standard touches the
 * first two before making the channels so that they are destroyed after the channels, which unlink
 * from them. WriteLine builds each line outside the lock, then writes and flushes it under the
 * lock. OpenFile and CloseFile change the descriptor under that same lock. The free functions
 * locate the per-user state folder, make the log's folders, and write the run marker and failure
 * lines.
 */
#include "pm/pmutil/zlog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <streambuf>

#include "pm/pmutil/zexcept.h"
#include "pm/pmutil/zmutex.h"
#include "pm/pmutil/zos.h"

#ifndef KO_SETUP_LOG_NAME
#define KO_SETUP_LOG_NAME "korvell2/setup.log"
#endif

namespace {

// A stream buffer over a file descriptor; without one it discards what it is given.
class FdStreamBuf : public std::streambuf {
public:
    FdStreamBuf() { setp(buffer_, buffer_ + sizeof buffer_); }
    ~FdStreamBuf() override { Close(); }

    void Attach(int fd) {
        Close();
        fd_ = fd;
    }
    void Close() {
        sync();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    bool IsOpen() const { return fd_ >= 0; }

protected:
    // Empties the full buffer, then stores the character that did not fit as the first byte of the
    // now empty buffer; an eof argument only flushes. A failed write returns eof, which puts the
    // ostream into a bad state.
    int_type overflow(int_type c) override {
        if (!Flush()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Flush() ? 0 : -1; }

private:
    // Partial writes continue from where they stopped, and EINTR retries. The buffer is reset even
    // after a failure, so bytes that could not be written are dropped rather than sent again
    // later.
    bool Flush() {
        const char* p = pbase();
        size_t left = static_cast<size_t>(pptr() - pbase());
        bool ok = true;
        while (fd_ >= 0 && left > 0) {
            ssize_t n = ::write(fd_, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = false;
                break;
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
        setp(buffer_, buffer_ + sizeof buffer_);
        return ok;
    }

    char buffer_[1024];
    int fd_ = -1;
};

struct LogStream {
    FdStreamBuf buf;
    std::ostream os{&buf};
};

struct ChannelList {
    std::recursive_mutex lock;  // the log lock: held around each line and each change of the list
    ZLog* head = nullptr;
    int count = 0;
};

ChannelList& Channels() {
    // A function-local static exists before any static channel's constructor can reach it,
    // whatever the order in which files are initialised.
    static ChannelList list;
    return list;
}

LogStream& TheStream() {
    static LogStream stream;
    return stream;
}

struct StandardChannels {
    ZLog defaultChannel{"", 0};
    ZLog mutex{"ZMutex"};
    ZLog process{"ZProcess"};
    ZLog user{"ZUser"};
    ZLog sockSem{"ZSockSem"};
};

StandardChannels& Standard() {
    Channels();  // made first, so it outlives the channels
    TheStream();
    static StandardChannels channels;
    return channels;
}

}  // namespace

ZLog::ZLog(const ZString& name, int level) : level_(level), name_(name) {
    // Padding every name to 8 characters keeps the columns aligned, and Find pads the name it
    // searches for in the same way.
    if (name_.size() < 8) name_.append(8 - name_.size(), ' ');
    int pid = static_cast<int>(getpid());
    // For example, process id 12345 gives "345", and 7 gives "007".
    processText_ = ZString((pid < 0 ? -pid : pid) % 1000, "%03i");
    ChannelList& list = Channels();
    std::lock_guard<std::recursive_mutex> lock(list.lock);
    // The head is the channel linked in most recently, so its level is the one inherited.
    if (level_ == -1) level_ = list.head ? list.head->level_ : 0;
    next_ = list.head;
    if (list.head) list.head->prev_ = this;
    list.head = this;
    ++list.count;
}

ZLog::~ZLog() {
    ChannelList& list = Channels();
    std::lock_guard<std::recursive_mutex> lock(list.lock);
    if (prev_) prev_->next_ = next_;
    if (next_) next_->prev_ = prev_;
    if (list.head == this) list.head = next_;
    --list.count;
}

ZString ZLog::PrefixText(const char* levelText) const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm parts{};
    localtime_r(&now.tv_sec, &parts);
    // For example, 123456789 nanoseconds gives 123 milliseconds.
    const int ms = static_cast<int>(now.tv_nsec / 1000000);
    ZString text = fixedPrefix_.empty() ? ZString(processText_ + CurrentThreadName()) : fixedPrefix_;
    text += "|" + ZString(parts.tm_mon + 1, "%02i") + ZString(parts.tm_mday, "%02i");
    text += "|" + ZString(parts.tm_hour, "%02i") + ZString(parts.tm_min, "%02i") +
            ZString(parts.tm_sec, "%02i") + "." + ZString(ms, "%03i");
    text += "|" + name_ + "|" + ZString(levelText) + "|";
    return text;
}

std::ostream& ZLog::Prefix(const char* levelText) {
    std::ostream& os = Stream();
    os << PrefixText(levelText);
    return os;
}

void ZLog::WriteLine(const char* levelText, const ZString& text) {
    ZString line = PrefixText(levelText) + text + "\n";
    // The lock is taken only after the clock and formatting work is done, so the time spent
    // holding it stays short.
    std::lock_guard<std::recursive_mutex> lock(Channels().lock);
    std::ostream& os = Stream();
    os << line;
    os.flush();
}

ZLog& ZLog::Default() { return Standard().defaultChannel; }

ZLog* ZLog::Find(const char* name) {
    Standard();
    ZString padded(name);
    if (padded.size() < 8) padded.append(8 - padded.size(), ' ');
    ChannelList& list = Channels();
    std::lock_guard<std::recursive_mutex> lock(list.lock);
    for (ZLog* channel = list.head; channel; channel = channel->next_) {
        if (channel->name_ == padded) return channel;
    }
    return nullptr;
}

int ZLog::Count() {
    Standard();
    return Channels().count;
}

std::ostream& ZLog::Stream() { return TheStream().os; }

bool ZLog::OpenFile(const ZString& path) {
    if (path.empty()) return false;
    // Non-blocking so that a FIFO planted under the name cannot hang the run.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                    0600);
    if (fd < 0) return false;
    struct stat info {};
    // Anything that is not a regular file, such as a FIFO or a device, is refused before any line
    // is written to it.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    int flags = fcntl(fd, F_GETFL);
    // O_NONBLOCK was only needed for the open; later writes should block normally instead of
    // failing when they cannot finish at once.
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::lock_guard<std::recursive_mutex> lock(Channels().lock);
    LogStream& stream = TheStream();
    stream.os.flush();
    stream.buf.Attach(fd);
    // Clears any bad state left by a failed write to the previous descriptor, so that output
    // starts flowing again.
    stream.os.clear();
    return true;
}

void ZLog::CloseFile() {
    std::lock_guard<std::recursive_mutex> lock(Channels().lock);
    LogStream& stream = TheStream();
    stream.os.flush();
    stream.buf.Close();
    stream.os.clear();
}

bool ZLog::IsFileOpen() {
    std::lock_guard<std::recursive_mutex> lock(Channels().lock);
    return TheStream().buf.IsOpen();
}

ZString ZStateHome() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative value is ignored and the home folder is used instead.
    if (state && state[0] == '/') return ZString(state);
    ZString home = ZHomeFolder();
    if (home.empty()) return home;
    return ZOS::Host().JoinPath(home, ".local/state");
}

ZString ZDefaultLogPath() {
    ZString state = ZStateHome();
    if (state.empty()) return state;
    return ZOS::Host().JoinPath(state, KO_SETUP_LOG_NAME);
}

bool ZOpenSetupLog(const ZString& path) {
    if (path.empty() || path[0] != '/') return false;
    // Make each missing folder above the file, private to the user.
    for (size_t slash = path.find('/', 1); slash != ZString::npos; slash = path.find('/', slash + 1)) {
        ZString folder(path.substr(0, slash));
        // An existing entry of that name is accepted here; if it is not a folder, the open that
        // follows fails instead.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return ZLog::OpenFile(path);
}

void ZWriteRunStartLine() { ZLog::Default().WriteLine("0", ZString('-', 45)); }

void ZLogFailure(const char* where, const ZFatalEx& ex) noexcept {
    // Everything is caught because an exception escaping this noexcept function would terminate
    // the program.
    try {
        ZLog::Default().WriteLine("0", ZString(where) + " failed:" + ex.Format());
    } catch (...) {
        // Nothing more can be done without the log.
    }
}
