#pragma once

/// A lock that guards a shared structure: the library's global lock, a plug-in's lock, a thread's own locks.
///
/// Locks are passed around and stored as `NSynchronizer` pointers, so any kind (`NLock`, `NMutex`,
/// `NSemaphore`) can stand behind an `NSynchronizerLocker`. Objects are always destroyed through their
/// concrete type, so the interface has no virtual destructor.
class NSynchronizer {
public:
    /// Waits without limit.
    static constexpr int kWaitForever = -1;

    /// 0 when the lock was acquired, non-zero when it was not. `timeoutMs` -1 waits without limit; what a
    /// positive or zero time-out means is the kind's own (see each kind).
    virtual int Lock(int timeoutMs) = 0;

    /// Releases one acquisition.
    virtual void Unlock() = 0;

protected:
    NSynchronizer() noexcept = default;
    NSynchronizer(const NSynchronizer&) = delete;
    NSynchronizer& operator=(const NSynchronizer&) = delete;
    ~NSynchronizer() = default;
};

/// Holds an `NSynchronizer` from construction to destruction.
///
/// A time-out or failure throws `NException` "Could not acquire mutex." (code 0), and then nothing is held;
/// a time-out of 0 therefore makes a try-lock whose caller catches the exception. A null pointer gives an
/// empty guard that locks and releases nothing.
class NSynchronizerLocker {
public:
    explicit NSynchronizerLocker(NSynchronizer& synchronizer, int timeoutMs = NSynchronizer::kWaitForever);
    explicit NSynchronizerLocker(NSynchronizer* synchronizer, int timeoutMs = NSynchronizer::kWaitForever);
    ~NSynchronizerLocker();

    NSynchronizerLocker(const NSynchronizerLocker&) = delete;
    NSynchronizerLocker& operator=(const NSynchronizerLocker&) = delete;

private:
    NSynchronizer* synchronizer_;
};
