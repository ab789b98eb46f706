// The audio thread throws nothing: not when it finds the processing lock busy, and not while other
// threads load states, switch slots and send program changes. Every exception object made on a thread
// is counted by replacing the C++ runtime's allocation of them.

#include "../ShellTestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstddef>
#include <thread>

namespace {

thread_local long tExceptionsMade = 0;

} // namespace

extern "C" void* __cxa_allocate_exception(std::size_t size) noexcept {
    using Allocate = void* (*)(std::size_t);
    static const auto real = reinterpret_cast<Allocate>(dlsym(RTLD_NEXT, "__cxa_allocate_exception"));
    ++tExceptionsMade;
    return real(size);
}

namespace {

using shelltest::Shell;

TEST(AudioThreadExceptions, ABusyProcessingLockGivesASilentBlockAndThrowsNothing) {
    Shell shell;
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        NSynchronizerLocker lock(shell.plugin->GetProcessingLock());
        held = true;
        while (!release)
            std::this_thread::yield();
    });
    while (!held)
        std::this_thread::yield();
    const long before = tExceptionsMade;
    const float first = shell.Block();
    const long made = tExceptionsMade - before;
    release = true;
    holder.join();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(first, 0.0f);
    EXPECT_EQ(shell.plugin->GetBusyBlockCount(), 1);
    // The counter sees what is thrown here.
    try {
        throw NException("counted");
    } catch (const NException&) {
    }
    EXPECT_EQ(tExceptionsMade - before, 1);
}

TEST(AudioThreadExceptions, NoneWhileOtherThreadsLoadSwitchAndChangePrograms) {
    Shell shell;
    NXMLItem state("settings");
    {
        NStoreContext store(NStoreContext::Direction::Store, state);
        shell.plugin->Store(store);
    }
    std::atomic<bool> done{false};
    long made = -1;
    long silentBlocks = 0;
    std::thread audio([&] {
        const long before = tExceptionsMade;
        for (int32_t block = 0; !done.load(); ++block) {
            if (block % 5 == 0)
                shell.plugin->ProcessProgramChange(0, 0.0, 0, block / 5);
            silentBlocks += shell.Block(32) == 0.0f ? 1 : 0;
        }
        made = tExceptionsMade - before;
    });
    for (int32_t round = 0; round < 100; ++round) {
        NStoreContext load(NStoreContext::Direction::Load, state);
        shell.plugin->Store(load);
        shell.plugin->SetRequestedPresetIndex(round % 8);
        shell.plugin->OnChangePreset();
        shell.SetGain(round % 3);
    }
    done = true;
    audio.join();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(silentBlocks, 0);
    EXPECT_EQ(shell.plugin->GetBusyBlockCount(), 0);
}

} // namespace
