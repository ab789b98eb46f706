#pragma once

#include "platform/NPlatformThread.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

/// How long a test waits for something that must happen; a failure, not a hang, when it does not.
inline constexpr std::chrono::milliseconds kPatience{5000};
/// How long a test watches for something that must not happen.
inline constexpr std::chrono::milliseconds kGrace{30};

/// Polls `condition` until it holds or `timeout` passes; returns whether it held.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kPatience) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// A one-way gate: threads wait until it is opened.
class Gate {
public:
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    /// True when the gate opened within `timeout`.
    bool Wait(std::chrono::milliseconds timeout = kPatience) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [this] { return open_; });
    }
    bool IsOpen() {
        std::lock_guard lock(mutex_);
        return open_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

/// A new object that is never freed, for what a thread may still use after its test has ended. It stays
/// reachable, so leak checkers do not count it.
template <class T, class... Args> T* MakeLasting(Args&&... args) {
    static auto* kept = new std::vector<std::shared_ptr<void>>;
    static std::mutex keptMutex;
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    std::lock_guard lock(keptMutex);
    kept->push_back(object);
    return object.get();
}

/// Runs `work` on a thread of its own and waits up to `timeout` for it. A test whose work hangs cannot go
/// on safely (the work refers to the test's objects), so the program then ends at once with a message.
inline void RunBounded(const char* what, std::function<void()> work,
                       std::chrono::milliseconds timeout = kPatience) {
    auto done = std::make_shared<Gate>();
    std::thread runner([work = std::move(work), done] {
        work();
        done->Open();
    });
    if (!done->Wait(timeout)) {
        std::fprintf(stderr, "%s did not finish in time\n", what);
        std::fflush(stderr);
        std::_Exit(1);
    }
    runner.join();
}
