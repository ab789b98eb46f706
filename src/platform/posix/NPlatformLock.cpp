#include "platform/NPlatformLock.h"

#include "platform/posix/PosixSupport.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <pthread.h>
#include <time.h>

namespace nt::platform {

namespace {

template <class Object, class Storage> Object& As(Storage& storage) noexcept {
    static_assert(sizeof(Object) <= sizeof(storage.bytes) && alignof(Object) <= alignof(Storage));
    return *std::launder(reinterpret_cast<Object*>(storage.bytes));
}

/// Now plus `milliseconds` on the real-time clock, which the timed mutex wait takes.
timespec RealTimeDeadline(int milliseconds) noexcept {
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += milliseconds / 1000;
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_nsec -= 1000000000L;
        ++deadline.tv_sec;
    }
    return deadline;
}

struct SemaphoreState {
    std::mutex mutex;
    std::condition_variable available;
    int count = 0;
    int maximum = 1;
};

} // namespace

// RecursiveLock

RecursiveLock::RecursiveLock() noexcept {
    new (storage_.bytes) std::recursive_mutex();
}
RecursiveLock::~RecursiveLock() {
    As<std::recursive_mutex>(storage_).~recursive_mutex();
}
void RecursiveLock::Lock() noexcept {
    As<std::recursive_mutex>(storage_).lock();
}
bool RecursiveLock::TryLock() noexcept {
    return As<std::recursive_mutex>(storage_).try_lock();
}
void RecursiveLock::Unlock() noexcept {
    As<std::recursive_mutex>(storage_).unlock();
}

// TimedMutex: a recursive, robust mutex, so that a waiter acquires it when its owner ended without
// unlocking it. The timed wait takes a deadline on the real-time clock.

TimedMutex::TimedMutex() noexcept {
    auto* mutex = new (storage_.bytes) pthread_mutex_t();
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) != 0)
        return;
    valid_ = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0 &&
             pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST) == 0 &&
             pthread_mutex_init(mutex, &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
}

TimedMutex::~TimedMutex() {
    if (valid_)
        pthread_mutex_destroy(&As<pthread_mutex_t>(storage_));
}

bool TimedMutex::IsValid() const noexcept {
    return valid_;
}

WaitResult TimedMutex::Lock(int timeoutMs) noexcept {
    if (!valid_) {
        errno = EINVAL;
        return WaitResult::Failed;
    }
    auto* mutex = &As<pthread_mutex_t>(storage_);
    int result = 0;
    if (timeoutMs < 0) {
        result = pthread_mutex_lock(mutex);
    } else {
        // The try comes first, so that an abandoned mutex is mostly found where checking tools see it too.
        result = pthread_mutex_trylock(mutex);
        if (result == EBUSY && timeoutMs > 0) {
            const timespec deadline = RealTimeDeadline(timeoutMs);
            result = pthread_mutex_timedlock(mutex, &deadline);
        }
    }
    if (result == EOWNERDEAD) {
        pthread_mutex_consistent(mutex);
        result = 0;
    }
    if (result == 0)
        return WaitResult::Acquired;
    errno = result == EBUSY ? ETIMEDOUT : result;
    return result == EBUSY || result == ETIMEDOUT ? WaitResult::TimedOut : WaitResult::Failed;
}

void TimedMutex::Unlock() noexcept {
    pthread_mutex_unlock(&As<pthread_mutex_t>(storage_));
}

// Semaphore

Semaphore::Semaphore(int initialCount, int maximumCount) noexcept {
    auto* state = new (storage_.bytes) SemaphoreState();
    valid_ = maximumCount >= 1 && initialCount >= 0 && initialCount <= maximumCount;
    state->count = valid_ ? initialCount : 0;
    state->maximum = valid_ ? maximumCount : 1;
}

Semaphore::~Semaphore() {
    As<SemaphoreState>(storage_).~SemaphoreState();
}

bool Semaphore::IsValid() const noexcept {
    return valid_;
}

WaitResult Semaphore::Wait(int timeoutMs) noexcept {
    if (!valid_) {
        errno = EINVAL;
        return WaitResult::Failed;
    }
    auto& state = As<SemaphoreState>(storage_);
    std::unique_lock lock(state.mutex);
    const auto hasCount = [&state] { return state.count > 0; };
    if (timeoutMs < 0) {
        state.available.wait(lock, hasCount);
    } else if (!state.available.wait_for(lock, std::chrono::milliseconds(timeoutMs), hasCount)) {
        errno = ETIMEDOUT;
        return WaitResult::TimedOut;
    }
    --state.count;
    return WaitResult::Acquired;
}

Status Semaphore::Release(int count) noexcept {
    if (!valid_ || count < 1)
        return posix::Fail(EINVAL);
    auto& state = As<SemaphoreState>(storage_);
    {
        std::lock_guard lock(state.mutex);
        if (count > state.maximum - state.count)
            return posix::Fail(EOVERFLOW);
        state.count += count;
    }
    if (count == 1)
        state.available.notify_one();
    else
        state.available.notify_all();
    return {};
}

// ThreadLocalSlot

ThreadLocalSlot::ThreadLocalSlot() noexcept {
    pthread_key_t key;
    const int error = pthread_key_create(&key, nullptr);
    if (error != 0) {
        status_ = posix::Fail(error);
        return;
    }
    key_ = static_cast<std::uintptr_t>(key);
}

ThreadLocalSlot::~ThreadLocalSlot() {
    if (status_)
        pthread_key_delete(static_cast<pthread_key_t>(key_));
}

std::uintptr_t ThreadLocalSlot::Get() const noexcept {
    if (!status_)
        return 0;
    return reinterpret_cast<std::uintptr_t>(pthread_getspecific(static_cast<pthread_key_t>(key_)));
}

Status ThreadLocalSlot::Set(std::uintptr_t value) noexcept {
    if (!status_)
        return posix::Fail(EINVAL);
    const int error = pthread_setspecific(static_cast<pthread_key_t>(key_), reinterpret_cast<void*>(value));
    return error == 0 ? Status() : posix::Fail(error);
}

} // namespace nt::platform
