#include "platform/NPlatformLock.h"

#include "platform/win32/WinSupport.h"

#include <new>

namespace nt::platform {

namespace {

template <class Object, class Storage> Object& As(Storage& storage) noexcept {
    static_assert(sizeof(Object) <= sizeof(storage.bytes) && alignof(Object) <= alignof(Storage));
    return *std::launder(reinterpret_cast<Object*>(storage.bytes));
}

DWORD Milliseconds(int timeoutMs) noexcept {
    return timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
}

/// Waits on a mutex or semaphore handle; an abandoned mutex counts as acquired.
WaitResult WaitFor(HANDLE handle, int timeoutMs) noexcept {
    switch (WaitForSingleObject(handle, Milliseconds(timeoutMs))) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:
        return WaitResult::Acquired;
    case WAIT_TIMEOUT:
        ::SetLastError(ERROR_TIMEOUT);
        return WaitResult::TimedOut;
    default:
        return WaitResult::Failed;
    }
}

} // namespace

// RecursiveLock

RecursiveLock::RecursiveLock() noexcept {
    InitializeCriticalSection(new (storage_.bytes) CRITICAL_SECTION);
}
RecursiveLock::~RecursiveLock() {
    DeleteCriticalSection(&As<CRITICAL_SECTION>(storage_));
}
void RecursiveLock::Lock() noexcept {
    EnterCriticalSection(&As<CRITICAL_SECTION>(storage_));
}
bool RecursiveLock::TryLock() noexcept {
    return TryEnterCriticalSection(&As<CRITICAL_SECTION>(storage_)) != 0;
}
void RecursiveLock::Unlock() noexcept {
    LeaveCriticalSection(&As<CRITICAL_SECTION>(storage_));
}

// TimedMutex

TimedMutex::TimedMutex() noexcept {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
    new (storage_.bytes) HANDLE(mutex);
    valid_ = mutex != nullptr;
}

TimedMutex::~TimedMutex() {
    if (valid_)
        CloseHandle(As<HANDLE>(storage_));
}

bool TimedMutex::IsValid() const noexcept {
    return valid_;
}

WaitResult TimedMutex::Lock(int timeoutMs) noexcept {
    if (!valid_) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return WaitResult::Failed;
    }
    return WaitFor(As<HANDLE>(storage_), timeoutMs);
}

void TimedMutex::Unlock() noexcept {
    if (valid_)
        ReleaseMutex(As<HANDLE>(storage_));
}

// Semaphore

Semaphore::Semaphore(int initialCount, int maximumCount) noexcept {
    HANDLE semaphore = CreateSemaphoreW(nullptr, initialCount, maximumCount, nullptr);
    new (storage_.bytes) HANDLE(semaphore);
    valid_ = semaphore != nullptr;
}

Semaphore::~Semaphore() {
    if (valid_)
        CloseHandle(As<HANDLE>(storage_));
}

bool Semaphore::IsValid() const noexcept {
    return valid_;
}

WaitResult Semaphore::Wait(int timeoutMs) noexcept {
    if (!valid_) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return WaitResult::Failed;
    }
    return WaitFor(As<HANDLE>(storage_), timeoutMs);
}

Status Semaphore::Release(int count) noexcept {
    if (!valid_)
        return win32::Fail(ERROR_INVALID_HANDLE);
    if (count < 1)
        return win32::Fail(ERROR_INVALID_PARAMETER);
    return win32::Check(ReleaseSemaphore(As<HANDLE>(storage_), count, nullptr));
}

// ThreadLocalSlot

ThreadLocalSlot::ThreadLocalSlot() noexcept {
    const DWORD index = TlsAlloc();
    if (index == TLS_OUT_OF_INDEXES) {
        status_ = win32::FailFromLastError();
        return;
    }
    key_ = index;
}

ThreadLocalSlot::~ThreadLocalSlot() {
    if (status_)
        TlsFree(static_cast<DWORD>(key_));
}

std::uintptr_t ThreadLocalSlot::Get() const noexcept {
    if (!status_)
        return 0;
    const DWORD error = ::GetLastError(); // TlsGetValue clears it, and callers read slots between calls
    const auto value = reinterpret_cast<std::uintptr_t>(TlsGetValue(static_cast<DWORD>(key_)));
    ::SetLastError(error);
    return value;
}

Status ThreadLocalSlot::Set(std::uintptr_t value) noexcept {
    if (!status_)
        return win32::Fail(ERROR_INVALID_HANDLE);
    return win32::Check(TlsSetValue(static_cast<DWORD>(key_), reinterpret_cast<void*>(value)));
}

} // namespace nt::platform
