/*
 * Runs a body on a system thread and lets the object and that thread part in either order.
 * Creation leaves the thread suspended, `Start` resumes it, and `ThreadProc` enters `RunBody`,
 * which calls the body and then the end steps. `mutex_` serialises the owner's calls, while
 * `lock_` guards just the stop flag, so a body can poll that flag while another thread holds
 * `mutex_` in `Join`. A shared flag tells a thread that the object has let go of it and must not
 * be touched again.
 */
#include "foundation/threads/NThread.h"

#include "foundation/NException.h"
#include "foundation/NRuntime.h"
#include "foundation/NTranslate.h"

#include <array>

namespace {

using nt::platform::ThreadPriority;

// Indexed by the value of `NThread::Priority`, so both lists must keep the same order: `Normal` is
// 3 there and entry 3 here.
constexpr std::array<ThreadPriority, 7> kSystemPriorities = {
    ThreadPriority::Idle, ThreadPriority::Lowest,  ThreadPriority::Low,      ThreadPriority::Normal,
    ThreadPriority::High, ThreadPriority::Highest, ThreadPriority::Critical,
};

} // namespace

NThread::~NThread() {
    NCatchAll("NThread::~NThread", [this] {
        NSynchronizerLocker guard(mutex_);
        if (!thread_.HasThread())
            return;
        SetStopRequest(true);
        wakeUp_.Unlock();
        if (NRuntime::Get().IsUnloading()) {
            KillLocked();
        } else if (thread_.IsCurrentThread()) {
            // The thread deletes itself at the end of its procedure.
            ResetLocked();
        } else {
            // A suspended thread would never finish the `Join` below. Once resumed, it finds the
            // stop request set above and `RunBody` returns before calling the virtual body.
            if (!started_)
                static_cast<void>(thread_.Resume());
            static_cast<void>(thread_.Join(-1));
            ResetLocked();
        }
    });
    // The early return above leaves just the lambda, so the listener is told even when there was
    // no system thread.
    if (NThreadEndListener* listener = endListener_.load())
        listener->OnThreadDestroyed(*this);
}

int NThread::Thread() {
    return 0;
}

void NThread::OnThreadFinished() {}

void NThread::CreateSystemThread() {
    NSynchronizerLocker guard(mutex_);
    if (thread_.HasThread())
        return;
    // The closure keeps its own reference to the flag, so a thread that outlives the object can
    // still read it.
    auto released = std::make_shared<std::atomic<bool>>(false);
    if (!thread_.Create([this, released] { return ThreadProc(this, released); }, stackBytes_))
        throw NException(NTranslate("Could not create system thread."));
    released_ = std::move(released);
    started_ = false;
}

void NThread::SetStackSize(size_t bytes) {
    NSynchronizerLocker guard(mutex_);
    stackBytes_ = bytes;
}

void NThread::Start() {
    NSynchronizerLocker guard(mutex_);
    // Must precede the resume: `RunBody` returns 0 without calling the body when it finds a stop
    // request.
    SetStopRequest(false);
    CreateSystemThread();
    static_cast<void>(thread_.Resume());
    started_ = true;
}

void NThread::SetPriority(Priority priority) {
    NSynchronizerLocker guard(mutex_);
    CreateSystemThread();
    if (!thread_.SetPriority(kSystemPriorities[static_cast<size_t>(priority)]))
        throw NException(NTranslate("Could not set thread priority."));
}

void NThread::SetStopRequest(bool requested) noexcept {
    NSynchronizerLocker guard(lock_);
    stopRequested_ = requested;
}

void NThread::RequestStop() {
    SetStopRequest(true);
    wakeUp_.Unlock();
}

bool NThread::IsStopRequested() const {
    NSynchronizerLocker guard(lock_);
    return stopRequested_;
}

bool NThread::WaitForWakeUp(int timeoutMs) {
    if (wakeUp_.Lock(timeoutMs) != 0)
        return false;
    if (!wakeUp_.ConsumesCount())
        wakeUp_.Unlock();
    return true;
}

bool NThread::WaitForEnd(int timeoutMs) {
    {
        NSynchronizerLocker guard(mutex_);
        if (!thread_.HasThread())
            return true;
        if (!NRuntime::Get().IsUnloading()) {
            if (!started_) {
                // Nothing to wait for: let it see the stop request and end at once.
                SetStopRequest(true);
                static_cast<void>(thread_.Resume());
                started_ = true;
            }
            if (!thread_.Join(timeoutMs))
                return false;
            ResetLocked();
            return true;
        }
    }
    // Runs after the guard's scope has ended, because `Kill` may delete this object and `mutex_`
    // with it.
    Kill();
    return true;
}

void NThread::Reset() {
    NSynchronizerLocker guard(mutex_);
    ResetLocked();
}

void NThread::Kill() {
    bool deleteNow;
    {
        NSynchronizerLocker guard(mutex_);
        if (!thread_.HasThread())
            return;
        KillLocked();
        // Read under the lock but acted on after the guard is gone, which would otherwise unlock a
        // destroyed `mutex_`.
        deleteNow = deletesItself_.load();
    }
    if (deleteNow)
        delete this;
}

void NThread::ForgetThread(bool terminate) noexcept {
    if (!thread_.HasThread())
        return;
    // Set before letting go, so a body that returns afterwards sees it and skips the end steps.
    released_->store(true);
    if (terminate)
        thread_.Terminate(kFailedResult);
    else
        thread_.Detach();
}

void NThread::KillLocked() noexcept {
    ForgetThread(true);
    ResetLocked();
}

void NThread::ResetLocked() noexcept {
    ForgetThread(false);
    // Dropped after `ForgetThread`, which still writes through it.
    released_.reset();
    started_ = false;
    result_.store(kNoResult);
    SetStopRequest(false);
}

int NThread::ThreadProc(NThread* thread, const ReleasedFlag& released) noexcept {
    try {
        return thread->RunBody(released);
    } catch (const NException&) {
        // `RunBody` absorbs an `NException` from the body itself, so one caught here comes from
        // the steps around it, such as `OnThreadFinished`.
        return kFailedResult;
    } catch (...) {
        NReportSystemException("NThreadProc");
        return kFailedResult;
    }
}

int NThread::RunBody(const ReleasedFlag& released) {
    if (IsStopRequested())
        return 0;
    int result = kFailedResult;
    bool returned = false;
    try {
        result = Thread();
        returned = true;
    } catch (const NException&) {
        // Ends the body; the end steps still run.
    }
    // With the flag set the object may already be gone, so this path uses just the local result
    // and the shared flag.
    if (released->load())
        return result;
    // A body that threw leaves `result_` as it was, although the thread's exit code is -1. The
    // release store pairs with the acquire in `GetResult`, so a reader of the new result also sees
    // what the body wrote before.
    if (returned)
        result_.store(result, std::memory_order_release);
    OnThreadFinished();
    if (NThreadEndListener* listener = endListener_.load())
        listener->OnThreadEnded(*this);
    // Comes last, since no member may be used after it.
    if (deletesItself_.load())
        delete this;
    return result;
}

void NSleep(int milliseconds) noexcept {
    nt::platform::SleepMilliseconds(milliseconds);
}
