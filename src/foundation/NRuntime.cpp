#include "foundation/NRuntime.h"

#include "foundation/NException.h"
#include "foundation/time/NDateTime.h"
#include "foundation/time/NTickCount.h"

#include <algorithm>

namespace {

class HooksGuard {
public:
    explicit HooksGuard(nt::platform::RecursiveLock& lock) noexcept : lock_(lock) { lock_.Lock(); }
    ~HooksGuard() { lock_.Unlock(); }
    HooksGuard(const HooksGuard&) = delete;
    HooksGuard& operator=(const HooksGuard&) = delete;

private:
    nt::platform::RecursiveLock& lock_;
};

bool SameHook(const NRuntimeHook& a, const NRuntimeHook& b) noexcept {
    return a.start == b.start && a.stop == b.stop;
}

} // namespace

NRuntime& NRuntime::Get() noexcept {
    static NRuntime runtime;
    return runtime;
}

NRuntime::NRuntime() noexcept : globalLock_(&ownGlobalLock_) {
    SeedRandomStates();
}

NRuntime::~NRuntime() {
    Stop();
}

void NRuntime::SeedRandomStates() noexcept {
    random32_.Seed(NTickCount());
    random64_.Seed(NSeedFromTime(NDateTime::LocalNow().ToMicroseconds()));
}

void NRuntime::AddHook(const NRuntimeHook& hook) noexcept {
    HooksGuard guard(hooksLock_);
    if (std::any_of(hooks_.begin(), hooks_.end(), [&](const NRuntimeHook& h) { return SameHook(h, hook); }))
        return;
    const bool added = NCatchAllResult("NRuntime::AddHook", false, [&] {
        hooks_.push_back(hook);
        return true;
    });
    if (added && running_)
        StartHook(hook);
}

bool NRuntime::StartHook(const NRuntimeHook& hook) noexcept {
    return NCatchAllResult("NRuntime::StartHook", false, [&] {
        // Room first, so that a started hook is always stopped again.
        started_.reserve(started_.size() + 1);
        if (hook.start)
            hook.start();
        started_.push_back(hook);
        return true;
    });
}

bool NRuntime::Start() noexcept {
    HooksGuard guard(hooksLock_);
    if (running_)
        return true;
    SetGlobalLock(nullptr);
    SeedRandomStates();
    SetUnloading(false);
    SetSocketStartup(SocketStartup::NotRun);
    running_ = true;
    bool all = true;
    // By index: a hook may add further hooks. `AddHook` starts those at once, so they are not started
    // again when the loop reaches them.
    for (size_t i = 0; i < hooks_.size(); ++i) {
        const NRuntimeHook hook = hooks_[i];
        if (!HasStarted(hook))
            all = StartHook(hook) && all;
    }
    return all;
}

bool NRuntime::HasStarted(const NRuntimeHook& hook) const noexcept {
    return std::any_of(started_.begin(), started_.end(),
                       [&](const NRuntimeHook& h) { return SameHook(h, hook); });
}

void NRuntime::Stop() noexcept {
    HooksGuard guard(hooksLock_);
    if (!running_)
        return;
    // A hook that a stop adds is only added: it starts with the next `Start`.
    running_ = false;
    while (!started_.empty()) {
        const NRuntimeHook hook = started_.back();
        started_.pop_back();
        if (hook.stop)
            NCatchAll("NRuntime::Stop", hook.stop);
    }
}

bool NRuntime::IsRunning() const noexcept {
    HooksGuard guard(hooksLock_);
    return running_;
}

void NRuntime::SetGlobalLock(NSynchronizer* lock) noexcept {
    globalLock_.store(lock ? lock : &ownGlobalLock_, std::memory_order_release);
}

extern "C" bool InitDll() noexcept {
    return true;
}
