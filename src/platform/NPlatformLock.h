#pragma once

#include "platform/NPlatformError.h"

#include <cstddef>
#include <cstdint>

namespace nt::platform {

/// Time-outs are in milliseconds; a negative time-out waits without limit.
inline constexpr int kWaitForever = -1;

/// How a timed wait ended.
enum class WaitResult {
    Acquired, ///< the lock or count was taken
    TimedOut, ///< the time-out passed first
    Failed,   ///< the system object is broken or was never created; the last error tells why
};

namespace detail {
/// Room for a system lock object inside our own objects, so that locks need no allocation and the public
/// headers no system header. Each backend asserts that its object fits.
template <std::size_t Size> struct alignas(8) OpaqueStorage { unsigned char bytes[Size]; };
} // namespace detail

/// A re-entrant lock for short critical sections (a critical section on Windows, a recursive mutex on
/// POSIX). The owning thread may lock it again; each `Lock` or successful `TryLock` needs one `Unlock` on the
/// same thread. Cannot fail.
class RecursiveLock {
public:
    RecursiveLock() noexcept;
    ~RecursiveLock();
    RecursiveLock(const RecursiveLock&) = delete;
    RecursiveLock& operator=(const RecursiveLock&) = delete;

    /// Waits as long as it takes.
    void Lock() noexcept;

    /// One attempt without waiting: true when the calling thread now holds the lock (also when it already
    /// held it), false when another thread holds it.
    bool TryLock() noexcept;

    void Unlock() noexcept;

private:
    detail::OpaqueStorage<64> storage_;
};

/// A re-entrant mutex with a timed wait (a system mutex on Windows). A mutex whose previous owner ended
/// without unlocking it is acquired by the next waiter (`Acquired`).
class TimedMutex {
public:
    /// Unowned. When the system cannot create the mutex, `IsValid` is false and every `Lock` fails.
    TimedMutex() noexcept;
    ~TimedMutex();
    TimedMutex(const TimedMutex&) = delete;
    TimedMutex& operator=(const TimedMutex&) = delete;

    bool IsValid() const noexcept;

    /// Waits up to `timeoutMs` (0 = one try, negative = without limit).
    WaitResult Lock(int timeoutMs) noexcept;

    /// Releases one acquisition held by the calling thread.
    void Unlock() noexcept;

private:
    detail::OpaqueStorage<64> storage_;
    bool valid_ = false;
};

/// A counting semaphore with an upper bound; it has no owner, so any thread may release it.
class Semaphore {
public:
    /// `initialCount` between 0 and `maximumCount`; `maximumCount` at least 1 (up to 2147483647). When the
    /// system cannot create it, `IsValid` is false and every wait fails.
    Semaphore(int initialCount, int maximumCount) noexcept;
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    bool IsValid() const noexcept;

    /// Takes one count, waiting up to `timeoutMs` for it (0 = one try, negative = without limit).
    WaitResult Wait(int timeoutMs) noexcept;

    /// Adds `count` (at least 1) counts; fails, adding nothing, when that would pass the maximum.
    Status Release(int count = 1) noexcept;

private:
    detail::OpaqueStorage<128> storage_;
    bool valid_ = false;
};

/// A thread-local storage slot holding one pointer-sized value per thread (TlsAlloc on Windows,
/// pthread_key_create on POSIX). A thread that never set its value reads 0. Nothing is destroyed when a
/// thread ends: the values are plain numbers or borrowed pointers.
class ThreadLocalSlot {
public:
    /// Allocates the slot; when the system has no free slot, `IsValid` is false and `GetStatus` tells why.
    ThreadLocalSlot() noexcept;
    ~ThreadLocalSlot();
    ThreadLocalSlot(const ThreadLocalSlot&) = delete;
    ThreadLocalSlot& operator=(const ThreadLocalSlot&) = delete;

    bool IsValid() const noexcept { return status_.Ok(); }
    Status GetStatus() const noexcept { return status_; }

    /// The calling thread's value; 0 when it has set none or the slot is not valid.
    std::uintptr_t Get() const noexcept;

    /// Sets the calling thread's value.
    Status Set(std::uintptr_t value) noexcept;

private:
    std::uintptr_t key_ = 0;
    Status status_;
};

} // namespace nt::platform
