/*
 * Exercises how the one module instance of the library is made, shared and destroyed: by
 * NEnsureModuleInitialized, by a host calling NLibraryDLLInitialize, by counted NModuleUser
 * objects and by process attach and detach. A counting factory shows how often a module is really
 * made and can be told to fail. Module, factory, memory functions, global lock and unloading mark
 * are state of the whole process, so the fixture and the tests put back what they change.
 */
#include "data/module/NLibraryEntry.h"
#include "data/module/NModule.h"

#include "../support/DataTestSupport.h"
#include "ModuleTestSupport.h"
#include "foundation/NRuntime.h"
#include "foundation/simd/NProcessorFeatures.h"
#include "foundation/threads/NLock.h"
#include "vectorkit/dispatch/vkIndex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using testsupport::Utf8;

// Atomic because the factory may be entered from any of the threads a test starts.
std::atomic<int> gMade{0};
std::atomic<int> gFailuresLeft{0};

// Counts the attempt before it may fail, so gMade holds failed attempts as well as successful
// ones.
std::unique_ptr<NModule> CountingFactory() {
    ++gMade;
    if (gFailuresLeft > 0) {
        --gFailuresLeft;
        throw NException("cannot make the module");
    }
    return std::make_unique<NModule>();
}

// Throws something other than an NException, to take the path for foreign exceptions.
std::unique_ptr<NModule> ForeignFailure() {
    throw std::runtime_error("not ours");
}

std::vector<std::string> gReports;
void Report(const NString& text) {
    gReports.push_back(Utf8(text));
}

/// Each test starts and ends without a module, with the plug-in's factory.
class LibraryEntry : public ::testing::Test {
protected:
    // Destroys a leftover module first, so that the next request has to go through the counting
    // factory.
    void SetUp() override {
        NDestroyModuleInstance();
        gMade = 0;
        gFailuresLeft = 0;
        NSetModuleFactory(CountingFactory);
    }
    // A null factory stands for the plug-in's own one, and a null hook ends the reports to this
    // file.
    void TearDown() override {
        NDestroyModuleInstance();
        NSetModuleFactory(nullptr);
        NSetErrorReportHook(nullptr);
    }
};

TEST_F(LibraryEntry, ThreadsEnteringTogetherMakeOneModule) {
    // Holds all eight threads at the start line, so that their calls overlap as much as possible.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            while (!go)
                std::this_thread::yield();
            NEnsureModuleInitialized();
        });
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(gMade, 1);
    NModule* module = NGetModule();
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(module->GetResources().HasResource("logo")) << "the global resources are loaded";
    // A further call finds the module in place: same pointer, and the count stays at 1.
    NEnsureModuleInitialized();
    EXPECT_EQ(NGetModule(), module);
    EXPECT_EQ(gMade, 1);
}

TEST_F(LibraryEntry, AModuleThatCannotBeMadeIsTriedAgainNextTime) {
    // The first call uses up the failure and leaves no module; the second succeeds, which brings
    // gMade to 2.
    gFailuresLeft = 1;
    NEnsureModuleInitialized();
    EXPECT_EQ(NGetModule(), nullptr);
    NEnsureModuleInitialized();
    EXPECT_NE(NGetModule(), nullptr);
    EXPECT_EQ(gMade, 2);

    NDestroyModuleInstance();
    NSetErrorReportHook(Report);
    // The earlier NException came before the hook was set, so the list holds what the foreign
    // failure alone reports.
    gReports.clear();
    NSetModuleFactory(ForeignFailure);
    NEnsureModuleInitialized();
    EXPECT_EQ(NGetModule(), nullptr);
    EXPECT_EQ(gReports, (std::vector<std::string>{"SYSTEM EXCEPTION! NCreateModuleInstance"}));
}

TEST_F(LibraryEntry, ThePlugInsModuleGetsTheProgramsHandleWithoutAnEntryPoint) {
    // Back to the plug-in's own factory, which gives the module its name.
    NSetModuleFactory(nullptr);
    NEnsureModuleInitialized();
    NModule* module = NGetModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(Utf8(module->GetName()), "Nimbrel NTessella");
    EXPECT_EQ(module->GetInstance(), nt::platform::MainModule());
    EXPECT_EQ(Utf8(module->GetPath()), Utf8(testsupport::ProgramPath()));
    EXPECT_TRUE(module->GetResources().HasResource("logo"));
}

void* HostAllocate(size_t size) {
    return std::malloc(size);
}
void HostRelease(void* block) {
    std::free(block);
}
void* HostReallocate(void* block, size_t size) {
    return std::realloc(block, size);
}
// Fills the last two places of the table, which take functions without arguments.
void HostNothing() {}

TEST_F(LibraryEntry, AHostOfTheFamilyHandsInItsMemoryFunctionsAndLock) {
    // Kept to be put back later, since the call overwrites the process-wide table with the host's.
    const NMemoryFunctionTable own = NMemoryFunctions;
    NMemoryFunctionTable host{HostAllocate, HostRelease, HostReallocate, HostNothing, HostNothing};
    NLock hostLock;
    const NLibraryInitRecord record{&host, &hostLock, "C:/Hosts/NTessella.dll"};
    NModule* module = NLibraryDLLInitialize(&record);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module, NGetModule());
    EXPECT_EQ(NMemoryFunctions.allocate, HostAllocate);
    EXPECT_EQ(NMemoryFunctions.fifth, HostNothing);
    EXPECT_EQ(&NRuntime::Get().GlobalLock(), &hostLock);
    // The path in the record, "C:/Hosts/NTessella.dll", does not stick: the module finds its own
    // from the library file.
    EXPECT_EQ(Utf8(module->GetPath()), Utf8(testsupport::ProgramPath())) << "taken again from the file";

    // A second call keeps the module but takes over the new lock, so the last caller's lock
    // counts.
    NLock secondLock;
    const NLibraryInitRecord again{&host, &secondLock, "elsewhere"};
    EXPECT_EQ(NLibraryDLLInitialize(&again), module);
    EXPECT_EQ(&NRuntime::Get().GlobalLock(), &secondLock);
    EXPECT_EQ(gMade, 1);
    EXPECT_EQ(NLibraryDLLInitialize(nullptr), nullptr);

    NMemoryFunctions = own;
    // The locks are locals of this test, so the runtime must let go of them before they end.
    NRuntime::Get().SetGlobalLock(nullptr);

    gFailuresLeft = 1;
    NDestroyModuleInstance();
    EXPECT_EQ(NLibraryDLLInitialize(&record), nullptr) << "the module could not be made";
    // The failed call was given the host's table and lock as well, so both are put back a second
    // time.
    NMemoryFunctions = own;
    NRuntime::Get().SetGlobalLock(nullptr);
}

TEST_F(LibraryEntry, UsersOfAllAdaptersShareOneModuleThatGoesWithTheLast) {
    {
        // Holds the module for the whole block, so the users in the threads never bring the count
        // to zero.
        NModuleUser first;
        NModule* module = NGetModule();
        ASSERT_NE(module, nullptr);
        std::atomic<bool> changed{false};
        std::vector<std::thread> threads;
        for (int i = 0; i < 6; ++i)
            threads.emplace_back([&] {
                for (int round = 0; round < 200; ++round) {
                    // Each round takes and gives up a use, 1200 in all over six threads, while
                    // others do the same.
                    NModuleUser user;
                    if (NGetModule() != module)
                        changed = true;
                }
            });
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_FALSE(changed) << "the module stayed while the first user held it";
        EXPECT_EQ(NModuleUser::GetCount(), 1);
        EXPECT_EQ(NGetModule(), module);
        EXPECT_EQ(gMade, 1);
    }
    EXPECT_EQ(NModuleUser::GetCount(), 0);
    EXPECT_EQ(NGetModule(), nullptr);
    { NModuleUser again; }
    // The last use had destroyed the module, so the user in the line above needed a second one.
    EXPECT_EQ(gMade, 2);
}

TEST_F(LibraryEntry, AttachStartsTheRuntimeAndDetachMarksTheUnloading) {
    NRuntime& runtime = NRuntime::Get();
    ASSERT_TRUE(NLibraryProcessAttach(nt::platform::MainModule()));
    EXPECT_EQ(NGetLibraryInstance(), nt::platform::MainModule());
    EXPECT_TRUE(runtime.IsRunning());
    EXPECT_EQ(runtime.GetSocketStartup(), NRuntime::SocketStartup::Succeeded);
    EXPECT_TRUE(NProcessorFeatures.sse2) << "every processor the library runs on has SSE2";
    EXPECT_GE(vkCpuIndex.load(), 1);

    NLibraryProcessDetach(false);
    EXPECT_TRUE(runtime.IsUnloading()) << "also without a module";
    EXPECT_EQ(NGetModule(), nullptr);
    // The mark would otherwise stay set for the tests that follow.
    runtime.SetUnloading(false);

    NEnsureModuleInitialized();
    ASSERT_NE(NGetModule(), nullptr);
    // Detaching has to destroy the module here too, with the other value of the flag.
    NLibraryProcessDetach(true);
    EXPECT_EQ(NGetModule(), nullptr);
    runtime.SetUnloading(false);
}

} // namespace
