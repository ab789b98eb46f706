#pragma once

// A full disk for the tests of writers: while a `DiskFull` lives, no file of this process grows beyond
// one byte, so every save fails as it does on a full disk ("Probably disk full."), also for a process
// that may write anywhere. Reading is not touched.

#include <sys/resource.h>

class DiskFull {
public:
    DiskFull();
    ~DiskFull();
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    rlimit saved_{};
};
