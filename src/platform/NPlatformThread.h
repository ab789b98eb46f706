#pragma once

#include "platform/NPlatformError.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace nt::platform {

/// The seven thread priorities, lowest first. On Windows they are the system's idle, lowest, below normal,
/// normal, above normal, highest and time-critical priorities. On POSIX each maps to a nice value of the one
/// thread (19, 10, 5, 0, -5, -10, -15); a change the system refuses for want of privilege (raising above
/// normal, or back after a lowering) is ignored and reported as success, so the thread keeps running at the
/// priority it has.
enum class ThreadPriority { Idle, Lowest, Low, Normal, High, Highest, Critical };

/// The exit code of a thread whose body let an exception escape (the exception goes no further).
inline constexpr int kExitCodeOnException = -1;

/// One system thread, created suspended: its body runs only after `Resume`.
///
/// The object and the running thread share the body and its result, so the object may be destroyed or may
/// forget its thread (`Detach`, `Terminate`) at any time without harm to the other side. Not thread-safe
/// itself: one thread at a time manages a `Thread` object.
class Thread {
public:
    using Body = std::function<int()>;

    /// No system thread yet.
    Thread() noexcept;

    /// A thread that was never resumed ends without running its body; a running thread is detached and runs
    /// on (destroy a `Thread` only after `Join` where the body uses anything that goes away with the owner).
    ~Thread();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    Thread(Thread&& other) noexcept;
    Thread& operator=(Thread&& other) noexcept;

    /// Creates the system thread, suspended; `body` runs on it after `Resume`. `stackBytes` is the size of
    /// its stack (reserved, and raised to the least the system allows), 0 for the system's default. A body
    /// that needs little asks for a small stack: some systems commit a thread's whole stack at once.
    /// Fails when the object already has a thread or the system refuses.
    Status Create(Body body, size_t stackBytes = 0);

    /// Lets a created thread run its body. Resuming a running thread does nothing.
    Status Resume() noexcept;

    /// Sets the priority, before or after `Resume` (a suspended thread takes it as it starts).
    Status SetPriority(ThreadPriority priority) noexcept;

    /// Waits up to `timeoutMs` (negative = without limit) for the body to end. True when it ended: the object
    /// then has no thread any more and `ExitCode` holds the body's result. False on a time-out, when there is
    /// no thread, when it was never resumed, or when called on the thread itself; the thread is kept and may
    /// be joined again.
    bool Join(int timeoutMs) noexcept;

    /// Forgets the thread without waiting: a suspended one ends without running its body, a running one runs
    /// on to its end and cleans up after itself.
    void Detach() noexcept;

    /// For a library that is being unloaded. On Windows the system thread is terminated at once with
    /// `exitCode` (its locks and memory are lost, as the system documents). POSIX offers no safe way to kill
    /// one thread, so there the thread is detached as by `Detach` and must notice its stop request; this is
    /// the safe choice for a build that never unloads. Either way the object has no thread afterwards and
    /// `ExitCode` is `exitCode`.
    void Terminate(int exitCode) noexcept;

    /// Whether the object has a system thread (created and not yet joined, detached or terminated).
    bool HasThread() const noexcept { return state_ != nullptr; }

    /// Whether the caller runs on this object's thread.
    bool IsCurrentThread() const noexcept;

    /// The result of the body after a successful `Join` (`kExitCodeOnException` when it threw), or the code
    /// given to `Terminate`; 0 before.
    int ExitCode() const noexcept { return exitCode_; }

    struct State;

private:
    std::shared_ptr<State> state_;
    int exitCode_ = 0;
};

/// The calling thread's system identifier.
std::uint64_t CurrentThreadId() noexcept;

/// Suspends the calling thread for `milliseconds` (0 gives up the rest of its time slice).
void SleepMilliseconds(int milliseconds) noexcept;

/// Lets another ready thread run (SwitchToThread, sched_yield).
void YieldThread() noexcept;

} // namespace nt::platform
