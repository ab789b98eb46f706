#include "platform/NPlatformThread.h"

#include "platform/win32/WinSupport.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <process.h>

namespace nt::platform {

/// Shared by the `Thread` object and its system thread.
struct Thread::State {
    Body body;
    HANDLE handle = nullptr;
    DWORD threadId = 0;
    bool resumed = false;               ///< touched by the owner only
    std::atomic<bool> released = false; ///< let go before resuming: end without running the body
    int exitCode = 0;                   ///< written by the thread before it ends
};

namespace {

int SystemPriority(ThreadPriority priority) noexcept {
    switch (priority) {
    case ThreadPriority::Idle:
        return THREAD_PRIORITY_IDLE;
    case ThreadPriority::Lowest:
        return THREAD_PRIORITY_LOWEST;
    case ThreadPriority::Low:
        return THREAD_PRIORITY_BELOW_NORMAL;
    case ThreadPriority::Normal:
        return THREAD_PRIORITY_NORMAL;
    case ThreadPriority::High:
        return THREAD_PRIORITY_ABOVE_NORMAL;
    case ThreadPriority::Highest:
        return THREAD_PRIORITY_HIGHEST;
    case ThreadPriority::Critical:
        return THREAD_PRIORITY_TIME_CRITICAL;
    }
    return THREAD_PRIORITY_NORMAL;
}

unsigned __stdcall RunThread(void* argument) {
    std::shared_ptr<Thread::State> state(std::move(*static_cast<std::shared_ptr<Thread::State>*>(argument)));
    delete static_cast<std::shared_ptr<Thread::State>*>(argument);
    int exitCode = 0;
    if (!state->released) {
        try {
            exitCode = state->body();
        } catch (...) {
            exitCode = kExitCodeOnException;
        }
    }
    state->body = nullptr; // what the body holds goes away on its own thread
    state->exitCode = exitCode;
    return static_cast<unsigned>(exitCode);
}

} // namespace

Thread::Thread() noexcept = default;

Thread::~Thread() {
    Detach();
}

Thread::Thread(Thread&& other) noexcept : state_(std::move(other.state_)), exitCode_(other.exitCode_) {}

Thread& Thread::operator=(Thread&& other) noexcept {
    if (this != &other) {
        Detach();
        state_ = std::move(other.state_);
        exitCode_ = other.exitCode_;
    }
    return *this;
}

Status Thread::Create(Body body, size_t stackBytes) {
    if (state_ || !body)
        return win32::Fail(ERROR_INVALID_PARAMETER);
    auto state = std::make_shared<State>();
    state->body = std::move(body);
    auto* argument = new std::shared_ptr<State>(state);
    unsigned threadId = 0;
    // Without the reservation flag the size would only be the part committed at once, and the thread
    // would still reserve the program's default stack.
    const unsigned flags = CREATE_SUSPENDED | (stackBytes != 0 ? STACK_SIZE_PARAM_IS_A_RESERVATION : 0U);
    const auto handle = _beginthreadex(nullptr, static_cast<unsigned>(std::min<size_t>(stackBytes, UINT_MAX)),
                                       RunThread, argument, flags, &threadId);
    if (handle == 0) {
        const DWORD error = ::GetLastError();
        delete argument;
        return win32::Fail(error != 0 ? error : ERROR_NOT_ENOUGH_MEMORY);
    }
    state->handle = reinterpret_cast<HANDLE>(handle);
    state->threadId = threadId;
    state_ = std::move(state);
    exitCode_ = 0;
    return {};
}

Status Thread::Resume() noexcept {
    if (!state_)
        return win32::Fail(ERROR_INVALID_HANDLE);
    if (state_->resumed)
        return {};
    if (ResumeThread(state_->handle) == static_cast<DWORD>(-1))
        return win32::FailFromLastError();
    state_->resumed = true;
    return {};
}

Status Thread::SetPriority(ThreadPriority priority) noexcept {
    if (!state_)
        return win32::Fail(ERROR_INVALID_HANDLE);
    return win32::Check(SetThreadPriority(state_->handle, SystemPriority(priority)));
}

bool Thread::Join(int timeoutMs) noexcept {
    if (!state_ || !state_->resumed || IsCurrentThread())
        return false;
    const DWORD wait = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
    if (WaitForSingleObject(state_->handle, wait) != WAIT_OBJECT_0)
        return false;
    exitCode_ = state_->exitCode;
    CloseHandle(state_->handle);
    state_.reset();
    return true;
}

void Thread::Detach() noexcept {
    if (!state_)
        return;
    if (!state_->resumed) {
        state_->released = true;
        ResumeThread(state_->handle);
    }
    CloseHandle(state_->handle);
    state_.reset();
}

void Thread::Terminate(int exitCode) noexcept {
    if (!state_)
        return;
    // What the thread held, its share of the state included, is lost with it.
    if (TerminateThread(state_->handle, static_cast<DWORD>(exitCode)))
        WaitForSingleObject(state_->handle, 1000);
    CloseHandle(state_->handle);
    state_.reset();
    exitCode_ = exitCode;
}

bool Thread::IsCurrentThread() const noexcept {
    return state_ && state_->threadId == GetCurrentThreadId();
}

std::uint64_t CurrentThreadId() noexcept {
    return GetCurrentThreadId();
}

void SleepMilliseconds(int milliseconds) noexcept {
    Sleep(milliseconds < 0 ? 0 : static_cast<DWORD>(milliseconds));
}

void YieldThread() noexcept {
    SwitchToThread();
}

} // namespace nt::platform
