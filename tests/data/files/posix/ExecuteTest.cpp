/*
 * Starts real processes through NExecute and NFile and checks exit codes, working folder,
 * arguments and the fallback to the system's opener. The first tests run sh and read back what it
 * returns or writes. The later ones replace PATH with a folder of small scripts, so that a call to
 * xdg-open leaves a line in a log instead of opening anything. As those scripts may still be
 * running when the call returns, the log is polled.
 */
#include "../../support/DataTestSupport.h"
#include "EnvironmentVariable.h"

#include "data/files/NExecute.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

using testsupport::EnvironmentVariable;
using testsupport::StartsWith;
using testsupport::TempFolder;
using testsupport::Thrown;
using testsupport::Utf8;

namespace {

NStringList Arguments(std::initializer_list<NString> texts) {
    NStringList list;
    for (const NString& text : texts)
        list.Add(text);
    return list;
}

/// A folder of stand-in programs that write their first argument into a log, as the whole search path:
/// no real program is found while it lasts.
class FakePrograms {
public:
    // PATH is replaced as soon as path_ is constructed, and its destructor puts the former value
    // back.
    FakePrograms() : path_("PATH", folder_.Native("bin").string()) {
        std::filesystem::create_directories(folder_.Native("bin"));
    }
    // With the name "xdg-open" and the argument "a.txt" the script appends the line "xdg-open
    // a.txt". It names /bin/sh by its full path, since PATH leads to nothing but the bin folder.
    void Add(const std::string& name) const {
        folder_.WriteFile("bin/" + name, "#!/bin/sh\nprintf '%s %s\\n' \"" + name + "\" \"$1\" >> '" +
                                             Log().string() + "'\n");
        // Without the execute permission the file would not be started as a program.
        std::filesystem::permissions(folder_.Native("bin/" + name), std::filesystem::perms::owner_all);
    }
    std::filesystem::path Log() const { return folder_.Native("log.txt"); }
    /// The log once it holds a line (the shell does not wait for the program).
    std::string WaitForLog() const {
        // Waits at most about 5 seconds, 500 rounds of 10 ms, then gives up with an empty string,
        // which fails the caller's comparison.
        for (int i = 0; i < 500; ++i) {
            const std::string log = folder_.ReadFile("log.txt");
            // A closing line feed shows that the whole line has arrived; a partly written log is
            // read again.
            if (!log.empty() && log.back() == '\n')
                return log;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::string();
    }

private:
    // Must stay declared before path_, whose initializer already uses the folder.
    TempFolder folder_;
    EnvironmentVariable path_;
};

} // namespace

TEST(Execute, RunsAProgramAndReturnsItsExitCodeWhenWaiting) {
    const NStringList arguments = Arguments({"-c", "exit 7"});
    EXPECT_EQ(NExecute("sh", &arguments, NString(), true), 7);
}

TEST(Execute, GivesTheFolderToTheNewProcessOnly) {
    TempFolder folder;
    const auto before = std::filesystem::current_path();
    const NStringList arguments = Arguments({"-c", "pwd > where.txt"});
    EXPECT_EQ(NExecute("sh", &arguments, folder.Path(), true), 0);
    // The folder belongs to the child process; changing it in the test program would affect every
    // thread.
    EXPECT_EQ(std::filesystem::current_path(), before);
    std::string where = folder.ReadFile("where.txt");
    ASSERT_FALSE(where.empty());
    where.pop_back(); // the line feed
    // canonical() resolves links in the temporary folder's path, so both sides name the real
    // folder.
    EXPECT_EQ(std::filesystem::path(where), std::filesystem::canonical(folder.Root()));
}

TEST(Execute, PassesArgumentsUnchanged) {
    TempFolder folder;
    const char16_t accented[] = {u'd', 0x00E9, u'j', 0x00E0, u' ', 0x20AC, 0};
    // After -c and its script, sh takes the next argument as $0, so the extra "sh" fills that
    // place and the accented text becomes $1.
    const NStringList arguments = Arguments({"-c", "printf %s \"$1\" > out.txt", "sh", NString(accented)});
    EXPECT_EQ(NExecute("sh", &arguments, folder.Path(), true), 0);
    // The UTF-16 text must arrive as UTF-8: 0x00E9 as C3 A9, 0x00E0 as C3 A0 and 0x20AC as E2 82
    // AC.
    EXPECT_EQ(folder.ReadFile("out.txt"), "d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC");
}

TEST(Execute, WebAndMailAddressesGoStraightToTheShell) {
    FakePrograms programs;
    programs.Add("xdg-open");
    programs.Add("example.com"); // would run if the address were tried as a program first
    NFile::ExecuteWWW("example.com");
    EXPECT_EQ(programs.WaitForLog(), "xdg-open http://example.com\n");
    // Without this the next wait would return the old line at once.
    std::filesystem::remove(programs.Log());
    NFile::ExecuteWWW("ftp://files.example.com");
    EXPECT_EQ(programs.WaitForLog(), "xdg-open ftp://files.example.com\n");
    std::filesystem::remove(programs.Log());
    NFile::ExecuteMail("someone@example.com", "Hello");
    EXPECT_EQ(programs.WaitForLog(), "xdg-open mailto: someone@example.com?subject=Hello\n");
    NFile::ExecuteWWW(""); // nothing to open
}

TEST(Execute, AProgramThatCannotStartGoesToTheShell) {
    FakePrograms programs;
    programs.Add("xdg-open");
    // No program of this name is on the search path, so the name itself is handed to xdg-open, and
    // the call reports 0 without waiting.
    EXPECT_EQ(NExecute("document-without-program.txt", nullptr, NString(), false), 0);
    EXPECT_EQ(programs.WaitForLog(), "xdg-open document-without-program.txt\n");
}

TEST(Execute, TheShellsFailureReachesTheCaller) {
    FakePrograms programs; // no xdg-open on this search path
    const NException web = Thrown([] { NFile::ExecuteWWW("example.com"); });
    EXPECT_TRUE(StartsWith(Utf8(web.Message()), "Could not execute file \"http://example.com\"."))
        << Utf8(web.Message());
    // Both ways fail here: neither the program nor xdg-open can be found, and the message names
    // the file that was asked for.
    const NException run = Thrown([] { NExecute("no-such-program-anywhere", nullptr, NString(), true); });
    EXPECT_TRUE(StartsWith(Utf8(run.Message()), "Could not execute file \"no-such-program-anywhere\"."))
        << Utf8(run.Message());
}
