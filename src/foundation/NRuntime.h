#pragma once

#include "foundation/threads/NLock.h"
#include "foundation/threads/NSynchronizer.h"
#include "foundation/time/NRandom.h"
#include "platform/NPlatformLock.h"

#include <atomic>
#include <vector>

/// One step of start-up and shut-down that a higher layer owns, such as its registry, font list or socket
/// library. Both functions may be null.
struct NRuntimeHook {
    /// For reports: the owner and the object, such as "NEncoding::Registry".
    const char* name;
    /// Builds the owner's library-wide object. An exception means the step did not start.
    void (*start)();
    /// Tears it down; runs only after `start` succeeded.
    void (*stop)();
};

/// The library's library-wide state with its start-up and shut-down order.
///
/// It owns the library's global lock, the shared random states, the unloading flag and the outcome of the
/// socket library's start-up. Higher layers hand in their own steps as hooks, explicitly (a static library
/// drops objects that would register themselves): `Start` runs them in the order they were added, `Stop` in
/// the reverse order, and a hook added while the runtime runs starts at once and stops first. The hooks stay
/// added, so the runtime can be stopped and started again, for a library that is unloaded and loaded again.
///
/// Neither `Start` nor `Stop` lets an exception out, so both may run from static construction and
/// destruction. The library's host entry starts `Get()` when the library is loaded and stops it when it is
/// unloaded; tests may make runtimes of their own.
class NRuntime {
public:
    /// Whether the socket library's start-up has run and how it ended.
    enum class SocketStartup { NotRun, Succeeded, Failed };

    /// The runtime of this library, made at its first use.
    static NRuntime& Get() noexcept;

    /// Not started; the own state is already usable: the global lock, seeded random states.
    NRuntime() noexcept;
    /// Stops a runtime that still runs.
    ~NRuntime();

    NRuntime(const NRuntime&) = delete;
    NRuntime& operator=(const NRuntime&) = delete;

    /// Adds a hook (once: a hook with the same functions is not added again). While the runtime runs, also
    /// from within another hook's start, the hook starts at once; one added by a hook's stop starts with the
    /// next `Start`.
    void AddHook(const NRuntimeHook& hook) noexcept;

    /// Resets the own state (the global lock back to the own lock, fresh random seeds, not unloading, the
    /// socket start-up not run), then starts every hook in order. A hook that fails is left out of the
    /// shut-down and the others still start: an `NException` quietly, a foreign exception reported as
    /// "SYSTEM EXCEPTION! NRuntime::Start". True when every hook started. Does nothing but return true when
    /// already running.
    bool Start() noexcept;
    /// Stops the started hooks in reverse order of starting (a foreign exception is reported as "SYSTEM
    /// EXCEPTION! NRuntime::Stop" and the rest still stop). Does nothing when not running.
    void Stop() noexcept;
    bool IsRunning() const noexcept;

    // The global lock: the event machinery and the window system serialise on it.

    /// The library's global lock: its own `NLock` unless a host of the family has handed in its lock.
    NSynchronizer& GlobalLock() noexcept { return *globalLock_.load(std::memory_order_acquire); }
    /// Makes `lock` the global lock; null goes back to the own lock. Called before other threads use it.
    void SetGlobalLock(NSynchronizer* lock) noexcept;
    /// The lock this runtime owns, which a loaded library of the family is handed in turn.
    NLock& OwnGlobalLock() noexcept { return ownGlobalLock_; }

    // The shared random states (`NRandom32`, `NRandom64`).

    /// Seeded from the millisecond timer.
    NRandomState32& Random32() noexcept { return random32_; }
    /// Seeded with `NSeedFromTime` of the local time now.
    NRandomState64& Random64() noexcept { return random64_; }

    // Unloading: set by the library entry when the system unloads the library. A thread object that still
    // has a thread then terminates it instead of waiting for it.

    bool IsUnloading() const noexcept { return unloading_.load(std::memory_order_acquire); }
    void SetUnloading(bool unloading) noexcept { unloading_.store(unloading, std::memory_order_release); }

    // The socket library's start-up, which must not fail the loading of the library: its hook records the
    // outcome, and the first use of a socket checks it.

    void SetSocketStartup(SocketStartup startup) noexcept { socketStartup_.store(startup); }
    SocketStartup GetSocketStartup() const noexcept { return socketStartup_.load(); }

private:
    void SeedRandomStates() noexcept;
    bool StartHook(const NRuntimeHook& hook) noexcept;
    bool HasStarted(const NRuntimeHook& hook) const noexcept;

    NLock ownGlobalLock_;
    std::atomic<NSynchronizer*> globalLock_;
    NRandomState32 random32_;
    NRandomState64 random64_;
    std::atomic<bool> unloading_{false};
    std::atomic<SocketStartup> socketStartup_{SocketStartup::NotRun};

    /// Guards the hooks and the running state; re-entrant, so that a hook may add hooks.
    mutable nt::platform::RecursiveLock hooksLock_;
    std::vector<NRuntimeHook> hooks_;
    /// The hooks that started, in the order they started.
    std::vector<NRuntimeHook> started_;
    bool running_ = false;
};

/// The maker's host interface calls this export when it loads the library and, under the second export name
/// `ExitDll`, before it unloads it; nothing is to be done either time. Returns true.
extern "C" bool InitDll() noexcept;
