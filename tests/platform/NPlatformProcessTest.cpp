/*
 * These tests start real child processes and judge them by exit code and by the files they leave
 * behind. Most use the test program itself as the child, found through ModulePath, with a test
 * filter that matches nothing. The child's working folder is given per call, so the parent's
 * current folder must be the same afterwards.
 */
#include "platform/NPlatformProcess.h"

#include "TestSupport.h"
#include "platform/NPlatformFolder.h"
#include "platform/NPlatformLibrary.h"
#include "platform/NPlatformThread.h"

#include <gtest/gtest.h>

namespace nt::platform {
namespace {

// Looks for the path every 50 ms, so a limit of 60000 allows 1200 looks. It tells that the file
// exists, not that its writer has finished.
bool AppearsWithin(std::u16string_view path, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 50) {
        if (QueryPathInfo(path).Ok())
            return true;
        SleepMilliseconds(50);
    }
    return false;
}

// This very test program serves as the child: asked to run no test, it still writes its report where the
// arguments say, which shows both how the arguments arrived and in which folder it ran.
TEST(SpawnProcess, PassesArgumentsWholeAndGivesTheFolderToTheChildOnly) {
    test::TestFolder folder;
    ASSERT_TRUE(CreateFolder(folder / u"work dir").Ok());
    const auto self = ModulePath(MainModule());
    ASSERT_TRUE(self.Ok());
    const auto before = CurrentFolder();
    // The report name is relative and contains spaces. It lands in "work dir" under its full name
    // only if the argument arrived in one piece and the child ran in that folder.
    const std::vector<std::u16string> arguments = {u"--gtest_filter=None.None",
                                                   u"--gtest_output=xml:report with spaces.xml"};
    const auto exitCode = SpawnProcess(self.Value(), arguments, folder / u"work dir",
                                       ProgramLookup::ExactPath, WaitForExit::Yes);
    ASSERT_TRUE(exitCode.Ok());
    EXPECT_EQ(exitCode.Value(), 0);
    EXPECT_TRUE(QueryPathInfo(folder / u"work dir/report with spaces.xml").Ok());
    EXPECT_EQ(CurrentFolder().Value(), before.Value());
}

TEST(SpawnProcess, ReportsTheExitCodeWhenWaitingAndZeroOtherwise) {
    // An exit code other than 0 is needed here, because 0 is also what a call without waiting
    // returns.
    const test::ExitingProgram program = test::ProgramExitingWith(7);
    const auto waited =
        SpawnProcess(program.program, program.arguments, u"", ProgramLookup::ExactPath, WaitForExit::Yes);
    ASSERT_TRUE(waited.Ok());
    EXPECT_EQ(waited.Value(), 7);

    test::TestFolder folder;
    const auto self = ModulePath(MainModule());
    const std::vector<std::u16string> arguments = {u"--gtest_filter=None.None",
                                                   u"--gtest_output=xml:later.xml"};
    const auto started =
        SpawnProcess(self.Value(), arguments, folder.Path(), ProgramLookup::ExactPath, WaitForExit::No);
    ASSERT_TRUE(started.Ok());
    // This 0 says only that the child was started; its own exit code is not reported. The report
    // file is what proves that it ran.
    EXPECT_EQ(started.Value(), 0);
    EXPECT_TRUE(AppearsWithin(folder / u"later.xml", 60000));
    SleepMilliseconds(300); // let the child finish writing before the folder goes
}

TEST(SpawnProcess, FailsForAProgramThatDoesNotExist) {
    test::TestFolder folder;
    const auto result =
        SpawnProcess(folder / u"no-such-program", {}, u"", ProgramLookup::ExactPath, WaitForExit::Yes);
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.GetStatus().Code(), 0u);
    // The same failure is expected when a bare name is looked up on the system path instead of
    // taken as an exact path.
    EXPECT_FALSE(SpawnProcess(u"no-such-program-anywhere-xyz", {}, u"", ProgramLookup::SearchSystemPath,
                              WaitForExit::Yes)
                     .Ok());
}

} // namespace
} // namespace nt::platform
