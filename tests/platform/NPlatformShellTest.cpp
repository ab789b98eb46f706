/*
 * These tests check where GetShellFolder places each kind of folder. With the data root variable
 * set, each kind becomes a created subfolder of that root, named by ShellFolderName. The variable
 * belongs to the whole process, so DataRoot sets it for one scope and restores it at the end.
 */
#include "platform/NPlatformShell.h"

#include "TestSupport.h"
#include "platform/NPlatformFolder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace nt::platform {
namespace {

// The tests loop over this list and also use its length as the expected number of folders, so a
// kind left out here goes unchecked.
constexpr ShellFolder kAllKinds[] = {
    ShellFolder::CommonAppData,   ShellFolder::UserAppData,   ShellFolder::UserDocuments,
    ShellFolder::CommonDocuments, ShellFolder::ProgramFiles,  ShellFolder::CommonProgramFiles,
    ShellFolder::CommonStartMenu, ShellFolder::UserStartMenu, ShellFolder::CommonPrograms,
    ShellFolder::UserPrograms,    ShellFolder::CommonDesktop, ShellFolder::UserDesktop,
    ShellFolder::Windows,         ShellFolder::Fonts,         ShellFolder::Temporary,
};

// Separators may differ between systems, so both sides of a comparison are brought to forward
// slashes first.
std::u16string WithSlashes(std::u16string path) {
    std::replace(path.begin(), path.end(), u'\\', u'/');
    return path;
}

/// Points the data root somewhere else for one test and puts the old value back.
class DataRoot {
public:
    // The old value is read in the initialiser, before the body overwrites it.
    explicit DataRoot(std::u16string_view root) : previous_(test::GetEnvironment(kDataRootVariable)) {
        test::SetEnvironment(kDataRootVariable, root);
    }
    ~DataRoot() { test::SetEnvironment(kDataRootVariable, previous_); }

private:
    std::u16string previous_;
};

TEST(ShellFolder, ARedirectedRootHoldsEveryKindAsACreatedFolderOfItsName) {
    test::TestFolder folder;
    // The root is declared after the folder and so destroyed first: the variable is restored
    // before the folder object goes.
    const DataRoot root(folder / u"root/");
    for (const ShellFolder kind : kAllKinds) {
        const auto path = GetShellFolder(kind);
        ASSERT_TRUE(path.Ok()) << static_cast<int>(kind);
        std::u16string expected = folder / u"root/";
        expected += ShellFolderName(kind);
        EXPECT_EQ(WithSlashes(path.Value()), WithSlashes(expected));
        EXPECT_TRUE(QueryPathInfo(path.Value()).Value().directory);
    }
    // If two kinds shared a folder, the count would be smaller than the list.
    EXPECT_EQ(test::ListNames(folder / u"root").size(), std::size(kAllKinds)) << "one folder per kind";
}

TEST(ShellFolder, KindNamesAreUniqueAndTheSystemTemporaryFolderExists) {
    std::vector<std::u16string_view> names;
    for (const ShellFolder kind : kAllKinds)
        names.push_back(ShellFolderName(kind));
    std::sort(names.begin(), names.end());
    // Sorting puts equal names side by side, which is what adjacent_find needs to see a duplicate.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_EQ(ShellFolderName(ShellFolder::UserAppData), u"UserAppData");

    const DataRoot none(u"");
    const auto temporary = GetShellFolder(ShellFolder::Temporary);
    ASSERT_TRUE(temporary.Ok());
    EXPECT_TRUE(QueryPathInfo(temporary.Value()).Value().directory);
    const char16_t last = temporary.Value().back();
    // A path of up to three characters may be a root such as C:\, where the separator belongs to
    // the path.
    EXPECT_TRUE(temporary.Value().size() <= 3 || (last != u'/' && last != u'\\')) << "no trailing separator";
}

} // namespace
} // namespace nt::platform
