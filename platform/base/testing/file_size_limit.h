// A write that fails part way, as on a full disk, for tests of what a failed write leaves: while
// the holder lives, writing a file past `bytes` fails with EFBIG (the process's file-size limit,
// with the signal it would raise ignored).
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace ko::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        struct rlimit small = old_;
        small.rlim_cur = bytes;
        oldSignal_ = signal(SIGXFSZ, SIG_IGN);
        active_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Active() const { return active_; }

private:
    struct rlimit old_ {};
    sighandler_t oldSignal_ = SIG_DFL;
    bool active_ = false;
};

}  // namespace ko::testing
