// The toolkit's threads and the instances of the host adapters: the last instance to go stops them, also
// when instances go on several threads at once, and an instance made meanwhile keeps those its editor
// starts.
#include "data/module/NLibraryEntry.h"
#include "gui/system/NControlInvalidator.h"
#include "gui/system/NToolkitEditorLink.h"
#include "gui/system/NWindows.h"
#include "hosts/common/NHostedPlugin.h"
#include "plugin/audio/NAudioPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

bool ToolkitThreadsRun() {
    // True while the invalidator thread runs: it has not ended within no time.
    return !NGetControlInvalidatorThread().WaitForEnd(0);
}

/// What an editor does for the toolkit's threads when it opens.
void OpenEditor() {
    NGetWindowManager()->StartThreads();
}

/// Runs `first` and `second` on two threads released together.
template <class First, class Second> void AtOnce(First first, Second second) {
    std::atomic<int32_t> ready{0};
    const auto start = [&ready] {
        ready.fetch_add(1);
        while (ready.load() < 2) {
        }
    };
    std::thread one([&] {
        start();
        first();
    });
    std::thread two([&] {
        start();
        second();
    });
    one.join();
    two.join();
}

/// A module user that is no instance (as a factory building one), and the window manager.
class ConcurrentHostedPlugins : public ::testing::Test {
protected:
    ConcurrentHostedPlugins() { EXPECT_TRUE(NGetToolkitEditorLink().InitializeWindowSystem()); }

    const NModuleUser module_;
};

constexpr int kRounds = 200;

TEST_F(ConcurrentHostedPlugins, InstancesGoingAtOnceStopThem) {
    for (int round = 0; round < kRounds; ++round) {
        auto a = std::make_unique<NHostedPlugin>(nullptr);
        auto b = std::make_unique<NHostedPlugin>(nullptr);
        OpenEditor();
        ASSERT_TRUE(ToolkitThreadsRun());
        AtOnce([&a] { a.reset(); }, [&b] { b.reset(); });
        ASSERT_FALSE(ToolkitThreadsRun()) << round;
    }
}

TEST_F(ConcurrentHostedPlugins, AnInstanceMadeWhileTheLastGoesKeepsThem) {
    for (int round = 0; round < kRounds; ++round) {
        auto last = std::make_unique<NHostedPlugin>(nullptr);
        OpenEditor();
        std::unique_ptr<NHostedPlugin> next;
        AtOnce([&last] { last.reset(); },
               [&next] {
                   next = std::make_unique<NHostedPlugin>(nullptr);
                   OpenEditor();
               });
        ASSERT_TRUE(ToolkitThreadsRun()) << round;
        next.reset();
        ASSERT_FALSE(ToolkitThreadsRun()) << round;
    }
}

} // namespace
