#pragma once

#include "foundation/NObject.h"
#include "foundation/threads/NLock.h"

/// A lock with modes, emulated without kernel waits: a waiter polls the object's state under an inner
/// `NLock` and gives the processor away between polls.
///
/// A derived class says what each mode needs through five hooks, which are always called with the inner
/// lock held. The mode word given to `Acquire` and `Release` carries the mode in its low 28 bits (all the
/// hooks see) and flags in its top 4 bits.
class NSynchronizationObject : public NObject {
public:
    /// The bits of a mode word that select the mode.
    static constexpr int kModeMask = 0x0FFFFFFF;
    /// On `Release`: do not yield the processor after the object became free.
    static constexpr int kNoYieldOnRelease = 0x40000000;
    /// Waits without limit.
    static constexpr int kWaitForever = -1;

    NSynchronizationObject() = default;
    ~NSynchronizationObject() override = default;

    NSynchronizationObject(const NSynchronizationObject&) = delete;
    NSynchronizationObject& operator=(const NSynchronizationObject&) = delete;

    /// Takes the object in `mode`: 0 when acquired, 1 when `timeoutMs` passed first. -1 waits without limit;
    /// any other time-out gives up once that many ms have passed since the call, so 0 or another negative
    /// value gives up after one failed check.
    int Acquire(int mode, int timeoutMs);

    /// Ends one hold in `mode`. Nothing checks that the caller holds the object in that mode.
    void Release(int mode);

protected:
    /// A thread starts waiting for the object.
    virtual void BeginWait(int mode);
    /// Whether the waiting thread may take the object now.
    virtual bool CanAcquire(int mode) = 0;
    /// The waiting thread now holds the object.
    virtual void MarkAcquired(int mode);
    /// The thread stops waiting, acquired or timed out.
    virtual void EndWait(bool acquired, int mode);
    /// One hold in `mode` ends; true when the object became completely free.
    virtual bool MarkReleased(int mode);

private:
    /// Gives the processor away between two failed checks: yields first, and sleeps a millisecond at a
    /// time once a wait has lasted long, so that a long wait does not keep a processor busy.
    static void Pause(int failedChecks) noexcept;

    NLock lock_;
};

/// Holds an `NSynchronizationObject` in one mode from construction to destruction.
///
/// A time-out throws `NException` "Could not acquire emulated synchronization object." (code 0). A null
/// object gives an empty guard. Code that must release earlier calls `Release` with the same mode word
/// itself, and then must not let a guard hold the object.
class NSynchronizationObjectLocker {
public:
    NSynchronizationObjectLocker(NSynchronizationObject* object, int mode,
                                 int timeoutMs = NSynchronizationObject::kWaitForever);
    ~NSynchronizationObjectLocker();

    NSynchronizationObjectLocker(const NSynchronizationObjectLocker&) = delete;
    NSynchronizationObjectLocker& operator=(const NSynchronizationObjectLocker&) = delete;

private:
    NSynchronizationObject* object_;
    int mode_;
};
