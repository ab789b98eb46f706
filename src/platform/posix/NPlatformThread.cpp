/*
 * Runs a callable on a pthread that starts out suspended. Create launches RunThread, which blocks
 * on State's condition variable until Resume lets it run the body or Detach tells it to end
 * without doing so. The object and the thread each hold a shared_ptr to State, so it outlives
 * whichever lets go first; its mutex guards the flags, thread id, priority and exit code. The
 * working order is Create, optionally SetPriority, then Resume and Join; Join copies the exit code
 * into the object and leaves it empty, ready for another Create.
 */
#include "platform/NPlatformThread.h"

#include "platform/posix/PosixSupport.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace nt::platform {

/// Shared by the `Thread` object and its system thread. The system thread waits at a start gate until it
/// is resumed or released.
struct Thread::State {
    std::mutex mutex;
    std::condition_variable changed;
    Body body;
    pthread_t thread{};
    pid_t threadId = 0;   ///< known once the thread runs
    bool started = false; ///< the thread has passed the start gate
    bool resumed = false;
    bool released = false; ///< the object let go before resuming: end without running the body
    bool finished = false;
    bool priorityRequested = false;
    ThreadPriority priority = ThreadPriority::Normal;
    int exitCode = 0;
};

namespace {

// A lower nice value means a larger share of the processor, so the scale runs backwards: Idle is
// 19 and Critical is -15. Going below the current value normally needs privilege.
int NiceValue(ThreadPriority priority) noexcept {
    switch (priority) {
    case ThreadPriority::Idle:
        return 19;
    case ThreadPriority::Lowest:
        return 10;
    case ThreadPriority::Low:
        return 5;
    case ThreadPriority::Normal:
        return 0;
    case ThreadPriority::High:
        return -5;
    case ThreadPriority::Highest:
        return -10;
    case ThreadPriority::Critical:
        return -15;
    }
    return 0;
}

/// Linux keeps a nice value per thread. A refusal for want of privilege leaves the thread as it is.
Status ApplyPriority(pid_t threadId, ThreadPriority priority) noexcept {
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), NiceValue(priority)) == 0)
        return {};
    if (errno == EACCES || errno == EPERM)
        return {};
    return posix::FailFromErrno();
}

void* RunThread(void* argument) {
    // The heap-allocated shared_ptr carries ownership through the void pointer. This thread takes
    // it over and frees it; Create deletes it only when no thread was started.
    std::shared_ptr<Thread::State> state(std::move(*static_cast<std::shared_ptr<Thread::State>*>(argument)));
    delete static_cast<std::shared_ptr<Thread::State>*>(argument);
    bool run = false;
    {
        std::unique_lock lock(state->mutex);
        state->threadId = gettid();
        // The predicate covers a Resume or Detach that came before this thread reached the gate,
        // whose notification nobody heard.
        state->changed.wait(lock, [&] { return state->resumed || state->released; });
        // When both flags are set, as after Resume followed at once by Detach, the body still
        // runs.
        run = state->resumed;
        state->started = true;
        if (run && state->priorityRequested)
            (void)ApplyPriority(state->threadId, state->priority);
    }
    int exitCode = 0;
    if (run) {
        try {
            exitCode = state->body();
        } catch (...) {
            exitCode = kExitCodeOnException;
        }
    }
    state->body = nullptr; // what the body holds goes away on its own thread
    {
        // finished is published only after the body is destroyed, so once Join succeeds the
        // objects captured by the body are gone too.
        std::lock_guard lock(state->mutex);
        state->exitCode = exitCode;
        state->finished = true;
    }
    state->changed.notify_all();
    return nullptr;
}

} // namespace

Thread::Thread() noexcept = default;

// Does not wait: a resumed body keeps running after the object is gone, so whatever it refers to
// must live long enough.
Thread::~Thread() {
    Detach();
}

Thread::Thread(Thread&& other) noexcept : state_(std::move(other.state_)), exitCode_(other.exitCode_) {}

// The thread held so far is detached first; otherwise an unresumed one would wait at its gate
// forever.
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
        return posix::Fail(EINVAL);
    auto state = std::make_shared<State>();
    state->body = std::move(body);
    auto* argument = new std::shared_ptr<State>(state);
    pthread_attr_t attributes;
    int error = pthread_attr_init(&attributes);
    if (error == 0) {
        // Zero keeps the system's default stack size; smaller requests are raised to the minimum
        // pthreads accepts.
        if (stackBytes != 0)
            error = pthread_attr_setstacksize(&attributes, std::max<size_t>(stackBytes, PTHREAD_STACK_MIN));
        if (error == 0)
            error = pthread_create(&state->thread, &attributes, RunThread, argument);
        pthread_attr_destroy(&attributes);
    }
    if (error != 0) {
        delete argument;
        return posix::Fail(error);
    }
    // Stored only on success, so a failed Create leaves the object empty.
    state_ = std::move(state);
    exitCode_ = 0;
    return {};
}

Status Thread::Resume() noexcept {
    if (!state_)
        return posix::Fail(EINVAL);
    {
        std::lock_guard lock(state_->mutex);
        state_->resumed = true;
    }
    state_->changed.notify_all();
    return {};
}

Status Thread::SetPriority(ThreadPriority priority) noexcept {
    if (!state_)
        return posix::Fail(EINVAL);
    std::lock_guard lock(state_->mutex);
    state_->priority = priority;
    state_->priorityRequested = true;
    // Before the gate the request is only recorded, and RunThread applies it on its way through.
    // Holding the mutex keeps finished from being set meanwhile, so the id still names this
    // thread.
    if (state_->started && !state_->finished)
        return ApplyPriority(state_->threadId, priority);
    return {};
}

// A negative timeout waits without limit and 0 only polls. After a timeout the state is kept, so
// Join can be called again.
bool Thread::Join(int timeoutMs) noexcept {
    // A thread joining itself would wait for its own end forever.
    if (!state_ || IsCurrentThread())
        return false;
    {
        std::unique_lock lock(state_->mutex);
        // An unresumed thread cannot finish, so waiting for it would never end.
        if (!state_->resumed)
            return false;
        const auto finished = [this] { return state_->finished; };
        if (timeoutMs < 0)
            state_->changed.wait(lock, finished);
        else if (!state_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), finished))
            return false;
        exitCode_ = state_->exitCode;
    }
    pthread_join(state_->thread, nullptr); // only the return is left to wait for
    state_.reset();
    return true;
}

void Thread::Detach() noexcept {
    if (!state_)
        return;
    {
        std::lock_guard lock(state_->mutex);
        state_->released = true;
    }
    state_->changed.notify_all();
    pthread_detach(state_->thread);
    state_.reset();
}

// Lets go of the thread without stopping it: a body already resumed runs on, while the object
// reports the given code.
void Thread::Terminate(int exitCode) noexcept {
    if (!state_)
        return;
    Detach();
    exitCode_ = exitCode;
}

bool Thread::IsCurrentThread() const noexcept {
    if (!state_)
        return false;
    std::lock_guard lock(state_->mutex);
    // The id stays 0 until the thread runs, and gettid never returns 0, so the answer is false
    // until then.
    return state_->threadId == gettid();
}

std::uint64_t CurrentThreadId() noexcept {
    return static_cast<std::uint64_t>(gettid());
}

void SleepMilliseconds(int milliseconds) noexcept {
    if (milliseconds <= 0) {
        sched_yield();
        return;
    }
    // 2500 ms becomes 2 s and 500000000 ns. When a signal interrupts the sleep, nanosleep writes
    // the remaining time back into rest, so the loop sleeps only what is left.
    timespec rest{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

void YieldThread() noexcept {
    sched_yield();
}

} // namespace nt::platform
