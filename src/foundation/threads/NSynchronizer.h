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

    /// Takes the lock when it is free at once; true when it was taken. Never waits and never throws, so
    /// this is how a thread that may not wait, such as the audio thread, meets a lock that may be busy.
    bool TryLock() noexcept { return Lock(0) == 0; }

protected:
    NSynchronizer() noexcept = default;
    NSynchronizer(const NSynchronizer&) = delete;
    NSynchronizer& operator=(const NSynchronizer&) = delete;
    ~NSynchronizer() = default;
};

/// Holds an `NSynchronizer` from construction to destruction.
///
/// A time-out or failure throws `NException` "Could not acquire mutex." (code 0), and then nothing is held.
/// A null pointer gives an empty guard that locks and releases nothing. Code that must not wait, or must not
/// throw when the lock is busy, uses `NSynchronizerTryLocker` instead.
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

/// Tries an `NSynchronizer` once at construction and, when it was free, holds it until destruction.
///
/// Never waits, throws or allocates: a busy lock only makes `Owns` false. Use it on the audio thread and
/// wherever a busy lock means "do it later". Several guards taken in turn release in reverse order.
class NSynchronizerTryLocker {
public:
    explicit NSynchronizerTryLocker(NSynchronizer& synchronizer) noexcept
        : synchronizer_(synchronizer.TryLock() ? &synchronizer : nullptr) {}
    ~NSynchronizerTryLocker() {
        if (synchronizer_)
            synchronizer_->Unlock();
    }

    NSynchronizerTryLocker(const NSynchronizerTryLocker&) = delete;
    NSynchronizerTryLocker& operator=(const NSynchronizerTryLocker&) = delete;

    /// True when the lock was free and is held now.
    bool Owns() const noexcept { return synchronizer_ != nullptr; }

private:
    NSynchronizer* synchronizer_;
};
