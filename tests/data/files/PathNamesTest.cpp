/*
 * Feeds path strings to the library's path helpers and compares the results as UTF-8 text.
 * Expected values that depend on where the tests run are built from std::filesystem's current
 * directory, so the same tables hold on systems with and without drive letters. The last test
 * checks the shape of the drive list, since its content differs between machines.
 */
#include "../support/DataTestSupport.h"

#include "data/files/NLogicalDrives.h"
#include "data/files/NPathNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using testsupport::Utf8;

namespace {

// Cuts a closing slash, so "C:/" becomes "C:", but leaves a lone "/" whole because the root would
// otherwise turn into empty text.
std::string CurrentDirectory() {
    std::string current = std::filesystem::current_path().generic_string();
    if (current.size() > 1 && current.back() == '/')
        current.pop_back();
    return current;
}

/// The drive ("C:") of the current directory, or nothing on a system without drives.
std::string CurrentDrive() {
    const std::string current = CurrentDirectory();
    return current.size() >= 2 && current[1] == ':' ? current.substr(0, 2) : std::string();
}

} // namespace

// With the current directory "C:/Work", "\rooted\x" becomes "C:/rooted/x" and "sub\x" becomes
// "C:/Work/sub/x". Without drives the first is "/rooted/x", and the extra slash is left out when
// the current directory is "/" itself.
TEST(PathNames, AbsolutePathsTakeTheLibrarysForm) {
    const struct {
        const char* path;
        std::string absolute;
    } cases[] = {
        {"", ""},
        {"C:\\Data\\", "C:/Data"},
        {"C:\\", "C:"},
        {"d:/Work/sub/x", "d:/Work/sub/x"},
        // Network paths stay absolute, rooted ones get the current drive.
        {"\\\\server\\share\\dir\\", "//server/share/dir"},
        {"//server/share", "//server/share"},
        {"\\rooted\\x", CurrentDrive() + "/rooted/x"},
        {"sub\\x", CurrentDirectory() + (CurrentDirectory() == "/" ? "" : "/") + "sub/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(NMakeAbsolutePath(c.path)), c.absolute) << c.path;
    EXPECT_EQ(Utf8(NGetCurrentDirectory()), CurrentDirectory());
}

TEST(PathNames, FileNamesBaseNamesAndExtensions) {
    const struct {
        const char* path;
        const char* name;
        const char* base;
        const char* extension;
    } cases[] = {
        {"C:/a/b.txt", "b.txt", "b", "txt"},
        {"archive.tar.gz", "archive.tar.gz", "archive.tar", "gz"},
        {"C:/docs/README", "README", "README", ""},
        {"C:\\dir.d/file", "file", "file", ""},
        // Whichever separator stands later ends the folder part.
        {"C:\\a/b.txt", "b.txt", "b", "txt"},
        {"C:/a\\b.txt", "b.txt", "b", "txt"},
        {"folder/", "", "", ""},
        {".hidden", ".hidden", "", "hidden"},
    };
    // The extension starts after the last dot of the name, not of the path: "dir.d/file" has none,
    // and ".hidden" is all extension with an empty base name.
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8(NGetFileName(c.path)), c.name) << c.path;
        EXPECT_EQ(Utf8(NGetFileBaseName(c.path)), c.base) << c.path;
        EXPECT_EQ(Utf8(NGetFileExtension(c.path)), c.extension) << c.path;
    }
}

TEST(LogicalDrives, AppendsEveryDriveInTheLibrarysForm) {
    NStringList drives;
    drives.Add("kept");
    NAppendLogicalDrives(drives);
    ASSERT_GE(drives.GetCount(), 2);
    EXPECT_EQ(Utf8(drives[0]), "kept");
    // Slot 0 holds the entry added beforehand, which the call must leave in place, so the drives
    // start at 1.
    for (int32_t i = 1; i < drives.GetCount(); ++i) {
        const std::string drive = Utf8(drives[i]);
        EXPECT_TRUE(drive == "/" || (drive.size() == 2 && drive[1] == ':')) << drive;
    }
}
