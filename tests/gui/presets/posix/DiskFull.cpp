#include "DiskFull.h"

#include <csignal>

DiskFull::DiskFull() {
    // A write beyond the limit then fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit full = saved_;
    full.rlim_cur = 1;
    setrlimit(RLIMIT_FSIZE, &full);
}

DiskFull::~DiskFull() {
    setrlimit(RLIMIT_FSIZE, &saved_);
}
