#pragma once

// A write that fails part way, without root: while a FileSizeLimit lives, this process
// may not make any regular file longer than `bytes` (RLIMIT_FSIZE), and SIGXFSZ is
// ignored, so the write that would pass the limit fails with EFBIG ("File too large")
// after the bytes that fit, as on a disk that fills up. Pipes, terminals and devices
// are not limited, so the test's own output goes on.

#include <csignal>

#include <sys/resource.h>

namespace tilemint::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
    bool ok_ = false;
};

} // namespace tilemint::testing
