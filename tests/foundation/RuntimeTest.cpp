/*
 * Checks the order in which a runtime starts and stops its hooks, how it copes with hooks that
 * throw, and which of its settings a new start resets. The hooks are plain functions that append
 * to gSteps, so a whole run can be compared as one list. Behaviour is steered through further
 * globals, which the fixture resets before each test, as it does both lists.
 */
#include "foundation/NException.h"
#include "foundation/NRuntime.h"
#include "foundation/threads/NLock.h"
#include "platform/NPlatformThread.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gSteps;
bool gFailFirstStart = false;
bool gThrowForeign = false;

void StartA() {
    gSteps.push_back("start A");
}
void StopA() {
    gSteps.push_back("stop A");
}
void StartB() {
    // Fails once: the flag is cleared before the throw, so a later start would succeed. The step
    // is recorded only after this block, so a failed start leaves no entry.
    if (gFailFirstStart) {
        gFailFirstStart = false;
        if (gThrowForeign)
            throw 42;
        throw NException("B failed");
    }
    gSteps.push_back("start B");
}
void StopB() {
    gSteps.push_back("stop B");
}
void StartC() {
    gSteps.push_back("start C");
}
void StopC() {
    gSteps.push_back("stop C");
}
void StopThrows() {
    gSteps.push_back("stop throws");
    throw NException("ignored");
}

std::vector<std::string> gReports;
// Keeps the low byte of each unit, which is enough for the ASCII texts compared here.
void RecordReport(const NString& text) {
    std::string narrow;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        narrow += static_cast<char>(text[i]);
    gReports.push_back(narrow);
}

const NRuntimeHook kA{"A", StartA, StopA};
const NRuntimeHook kB{"B", StartB, StopB};
const NRuntimeHook kC{"C", StartC, StopC};

// Hook functions take no arguments, so those that add hooks find their runtime here. It has to be
// set before Start.
NRuntime* gAddingRuntime = nullptr;
void StartAddingC() {
    gSteps.push_back("start adder");
    gAddingRuntime->AddHook(kC);
}
void StopAddingB() {
    gSteps.push_back("stop adder");
    // Adds a hook while the runtime is stopping; it is kept for the next start and not run in this
    // one.
    gAddingRuntime->AddHook(kB);
}

class Runtime : public ::testing::Test {
protected:
    void SetUp() override {
        gSteps.clear();
        gReports.clear();
        gFailFirstStart = false;
        gThrowForeign = false;
        NSetErrorReportHook(RecordReport);
    }
    void TearDown() override { NSetErrorReportHook(nullptr); }

    using Steps = std::vector<std::string>;
};

} // namespace

TEST_F(Runtime, HooksStartInOrderAndStopInReverse) {
    NRuntime runtime;
    runtime.AddHook(kA);
    runtime.AddHook(kB);
    runtime.AddHook(kA); // already added
    EXPECT_TRUE(gSteps.empty()) << "nothing starts before Start";
    EXPECT_TRUE(runtime.Start());
    EXPECT_TRUE(runtime.Start()) << "a second Start does nothing";
    // The runtime is already running, so the hook starts during this call. As the last one started
    // it is the first to stop.
    runtime.AddHook(kC); // starts at once, stops first
    runtime.Stop();
    runtime.Stop();
    EXPECT_EQ(gSteps, (Steps{"start A", "start B", "start C", "stop C", "stop B", "stop A"}));
}

TEST_F(Runtime, HookAddedByAnotherHookStartsAndStopsOnce) {
    NRuntime runtime;
    gAddingRuntime = &runtime;
    runtime.AddHook({"adder", StartAddingC, StopAddingB});
    runtime.AddHook(kA);
    EXPECT_TRUE(runtime.Start());
    runtime.Stop();
    // C starts inside the adder's start and finishes before it. Stopping reverses the order in
    // which starts finished (C, adder, A), so the adder stops before C.
    EXPECT_EQ(gSteps, (Steps{"start adder", "start C", "start A", "stop A", "stop adder", "stop C"}));
    // Next time every hook starts in the order it was added, the one that the stop added last.
    gSteps.clear();
    runtime.Start();
    runtime.Stop();
    // The adder asks for C again, but C is already known and waits for its turn after A. B comes
    // last, as it was added during the previous stop.
    EXPECT_EQ(gSteps, (Steps{"start adder", "start A", "start C", "start B", "stop B", "stop C", "stop A",
                             "stop adder"}));
    // The runtime is a local, so the global pointer must not outlive this test.
    gAddingRuntime = nullptr;
}

TEST_F(Runtime, StartsAgainAfterStopWithTheSameHooks) {
    NRuntime runtime;
    runtime.AddHook(kA);
    runtime.AddHook(kB);
    runtime.Start();
    runtime.Stop();
    gSteps.clear();
    runtime.Start();
    EXPECT_EQ(gSteps, (Steps{"start A", "start B"}));
    gSteps.clear();
    // Destroying a running runtime stops it.
    {
        NRuntime other;
        other.AddHook(kC);
        other.Start();
    }
    EXPECT_EQ(gSteps, (Steps{"start C", "stop C"}));
}

TEST_F(Runtime, FailedHookIsLeftOutOfTheShutDownAndTheOthersStillRun) {
    for (bool foreign : {false, true}) {
        // Called by hand, because the framework runs it once per test and the second pass needs
        // empty lists as well.
        SetUp();
        gFailFirstStart = true;
        gThrowForeign = foreign;
        NRuntime runtime;
        runtime.AddHook(kA);
        runtime.AddHook(kB);
        runtime.AddHook(kC);
        EXPECT_FALSE(runtime.Start());
        runtime.Stop();
        // B's failure makes Start return false but does not end it: C still starts, and B gets no
        // stop because it never started.
        EXPECT_EQ(gSteps, (Steps{"start A", "start C", "stop C", "stop A"}));
        // Only the int counts as a foreign exception and is reported; an NException stays silent.
        if (foreign)
            EXPECT_EQ(gReports, std::vector<std::string>{"SYSTEM EXCEPTION! NRuntime::StartHook"});
        else
            EXPECT_TRUE(gReports.empty());
    }
}

TEST_F(Runtime, ThrowingStopDoesNotKeepTheOthersFromStopping) {
    NRuntime runtime;
    runtime.AddHook(kA);
    // Either function of a hook may be null and is then skipped. Stopping in reverse passes the
    // hook without a stop, then the throwing one, and still reaches A.
    runtime.AddHook({"throws", nullptr, StopThrows});
    runtime.AddHook({"only start", StartC, nullptr});
    runtime.Start();
    runtime.Stop();
    EXPECT_EQ(gSteps, (Steps{"start A", "start C", "stop throws", "stop A"}));
    EXPECT_FALSE(runtime.IsRunning());
}

TEST_F(Runtime, GlobalLockIsTheOwnLockUntilAHostHandsInItsOwn) {
    NRuntime runtime;
    EXPECT_EQ(&runtime.GlobalLock(), &runtime.OwnGlobalLock());
    // Lock returns 0 on success, so it has to be paired with the Unlock below.
    EXPECT_EQ(runtime.GlobalLock().Lock(-1), 0);
    runtime.GlobalLock().Unlock();

    NLock hostLock;
    runtime.SetGlobalLock(&hostLock);
    EXPECT_EQ(&runtime.GlobalLock(), &hostLock);
    // Null does not leave the runtime without a lock; it switches back to its own.
    runtime.SetGlobalLock(nullptr);
    EXPECT_EQ(&runtime.GlobalLock(), &runtime.OwnGlobalLock());

    runtime.SetGlobalLock(&hostLock);
    // Start drops the host's lock, so a host has to hand its lock in after Start, not before.
    runtime.Start();
    EXPECT_EQ(&runtime.GlobalLock(), &runtime.OwnGlobalLock()) << "a new start is a new load";
}

TEST_F(Runtime, SocketStartUpOutcomeIsKeptUntilTheNextStart) {
    NRuntime runtime;
    EXPECT_EQ(runtime.GetSocketStartup(), NRuntime::SocketStartup::NotRun);
    runtime.SetSocketStartup(NRuntime::SocketStartup::Failed);
    EXPECT_EQ(runtime.GetSocketStartup(), NRuntime::SocketStartup::Failed);
    // Start sets the outcome back to NotRun, so a result recorded earlier is lost.
    runtime.Start();
    EXPECT_EQ(runtime.GetSocketStartup(), NRuntime::SocketStartup::NotRun);
}

TEST_F(Runtime, StartClearsTheUnloadingFlag) {
    NRuntime runtime;
    runtime.SetUnloading(true);
    EXPECT_TRUE(runtime.IsUnloading());
    runtime.Start();
    EXPECT_FALSE(runtime.IsUnloading());
}

TEST_F(Runtime, RandomStatesAreSeededAnewAtEachStart) {
    NRuntime first;
    // The pauses let time pass between two seedings, so that seeds taken from a clock differ.
    nt::platform::SleepMilliseconds(2);
    NRuntime second;
    EXPECT_NE(first.Random64().Peek(), second.Random64().Peek());
    const uint64_t before = second.Random64().Peek();
    nt::platform::SleepMilliseconds(2);
    second.Start();
    EXPECT_NE(second.Random64().Peek(), before);
}

TEST_F(Runtime, InitDllReturnsTrueInAnyState) {
    EXPECT_TRUE(InitDll());
    NRuntime runtime;
    runtime.Start();
    EXPECT_TRUE(InitDll());
    runtime.Stop();
    EXPECT_TRUE(InitDll());
}
