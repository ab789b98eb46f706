#pragma once

#include "foundation/NObject.h"
#include "foundation/threads/NLock.h"
#include "foundation/threads/NMutex.h"
#include "foundation/threads/NSemaphore.h"
#include "platform/NPlatformThread.h"

#include <atomic>
#include <memory>

class NThread;

/// Learns that a thread's body has finished. The event machinery implements it to post a thread's end
/// notification to the GUI thread.
class NThreadEndListener {
public:
    /// Called on the ended thread, after `NThread::OnThreadFinished`. Must not throw.
    virtual void OnThreadEnded(NThread& thread) noexcept = 0;
    /// Called by the thread object's destructor: withdraw whatever still refers to `thread`.
    virtual void OnThreadDestroyed(NThread& thread) noexcept = 0;

protected:
    ~NThreadEndListener() = default;
};

/// The base of every thread the library starts; a derived class supplies the body.
///
/// The system thread is created suspended and runs the body after `Start`. A body loops until a stop is
/// requested, does a little work, and sleeps in `WaitForWakeUp` with a time-out. The stop sequence is
/// `RequestStop` followed by `WaitForEnd(-1)`; a thread is restarted by that sequence and `Start`. While the
/// library is unloading (`NRuntime::IsUnloading`), a thread that still exists is terminated instead of
/// waited for.
///
/// No exception leaves the body: an `NException` ends it with the result -1; any other exception is
/// reported as "SYSTEM EXCEPTION! NThreadProc". A derived class's destructor must stop its thread before
/// its own members go away.
class NThread : public NObject {
public:
    /// The system priorities, lowest first.
    enum class Priority { Idle, Lowest, Low, Normal, High, Highest, Critical };

    /// The result while the body has not run to its end since construction or the last reset.
    static constexpr int kNoResult = -2;
    /// The result of a body that threw, and the exit code of a terminated thread.
    static constexpr int kFailedResult = -1;

    /// No system thread yet.
    NThread() = default;
    /// Stops and waits for a thread that still exists (a never-started one ends at once without running
    /// its body), or terminates it while the library unloads. Does not wait when it runs on the thread
    /// itself (a thread that deletes itself).
    ~NThread() override;

    NThread(const NThread&) = delete;
    NThread& operator=(const NThread&) = delete;

    /// Creates the system thread, suspended, unless one exists. Throws `NException` "Could not create
    /// system thread." (translated).
    void CreateSystemThread();
    /// Clears the stop request, creates the system thread when needed and lets it run. A thread that has
    /// ended but was not waited for is not started again.
    void Start();
    /// Creates the system thread (suspended) when needed and sets its priority; before or after `Start`.
    /// Throws `NException` "Could not set thread priority." (translated).
    void SetPriority(Priority priority);

    /// Sets the stop request and wakes the body once. Does not wait.
    void RequestStop();
    bool IsStopRequested() const;

    /// The body's sleep: true when woken by `RequestStop`, false after `timeoutMs` ms.
    bool WaitForWakeUp(int timeoutMs);

    /// Waits up to `timeoutMs` ms (-1 without limit) for the thread to end. True when it ended or there is
    /// none: the object then has no system thread and its result is `kNoResult` again. False on a time-out:
    /// the thread is kept and may be waited for again. A thread that was created but never started is given
    /// the stop request and let run, so it ends at once without running its body. While the library unloads,
    /// terminates the thread (`Kill`) and returns true. False when called on the thread itself.
    bool WaitForEnd(int timeoutMs);

    /// Forgets the system thread without waiting (a running one runs on to its end), sets the result to
    /// `kNoResult` and clears the stop request.
    void Reset();

    /// Terminates the system thread with exit code -1 and resets the object; for the library's unloading.
    /// When the object deletes itself, it deletes itself now. Where the system cannot terminate a single
    /// thread, the thread is left to end on its own and skips its end steps; its body must not touch the
    /// object after it was killed.
    void Kill();

    /// What the body returned the last time it ran to its end; `kNoResult` before.
    int GetResult() const noexcept { return result_.load(std::memory_order_acquire); }

    /// When set, the thread deletes the object after the body's end steps. Set before `Start`.
    void SetDeletesItself(bool deletesItself) noexcept { deletesItself_.store(deletesItself); }
    /// Who learns of the body's end; null (the default) for nobody. Set before `Start`.
    void SetEndListener(NThreadEndListener* listener) noexcept { endListener_.store(listener); }
    /// The size in bytes of the system thread's stack, 0 (the default) for the system's default. For a
    /// body that needs little: some systems commit a thread's whole stack at once. Takes effect when the
    /// system thread is made next (`CreateSystemThread`, `Start`, `SetPriority`).
    void SetStackSize(size_t bytes);

protected:
    /// The body; the base returns 0.
    virtual int Thread();
    /// Called on the thread after the body returned or threw an `NException`; empty in the base.
    virtual void OnThreadFinished();

private:
    /// Set when the object has let go of a thread that may still run, so that the thread touches nothing
    /// of the object afterwards.
    using ReleasedFlag = std::shared_ptr<std::atomic<bool>>;

    static int ThreadProc(NThread* thread, const ReleasedFlag& released) noexcept;
    int RunBody(const ReleasedFlag& released);
    void SetStopRequest(bool requested) noexcept;
    /// The following run with `mutex_` held.
    void ForgetThread(bool terminate) noexcept;
    void KillLocked() noexcept;
    void ResetLocked() noexcept;

    /// Guards `stopRequested_`; destroyed last.
    mutable NLock lock_;
    NSemaphore wakeUp_;
    /// Serialises creating, starting, waiting for, terminating and destroying the system thread, and
    /// guards the members below it.
    NMutex mutex_;
    nt::platform::Thread thread_;
    ReleasedFlag released_;
    /// The system thread has been let run.
    bool started_ = false;
    bool stopRequested_ = false;
    size_t stackBytes_ = 0;
    std::atomic<int> result_{kNoResult};
    std::atomic<bool> deletesItself_{false};
    std::atomic<NThreadEndListener*> endListener_{nullptr};
};

/// Suspends the calling thread for `milliseconds` ms.
void NSleep(int milliseconds) noexcept;
