/*
 * These tests build small trees in a TestFolder and check creating, listing, querying, renaming
 * and removing, together with the process's current folder and the drives. What one call changes
 * is confirmed through another, such as QueryPathInfo, ListNames or ReadWholeFile. Much of the
 * weight is on refusals: the calls must fail, without damage, on a wrong kind of path, a missing
 * parent or an existing target.
 */
#include "platform/NPlatformFolder.h"

#include "TestSupport.h"
#include "platform/NPlatformFile.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace nt::platform {
namespace {

using test::ListNames;
using test::ReadWholeFile;
using test::TestFolder;
using test::WriteWholeFile;

// Walks the listing until the name matches exactly. A missing name is recorded as a test failure
// and an empty entry is returned, so the caller goes on and its own checks may fail too.
FolderEntry FindEntry(std::u16string_view folder, std::u16string_view name) {
    FolderListing listing;
    EXPECT_TRUE(listing.Open(folder).Ok());
    FolderEntry entry;
    while (listing.Next(entry)) {
        if (entry.name == name)
            return entry;
    }
    ADD_FAILURE() << "entry not listed";
    return {};
}

TEST(Folder, CreateFolderPathMakesEveryMissingLevelAndAcceptsAnExistingFolder) {
    TestFolder folder;
    ASSERT_TRUE(CreateFolder(folder / u"a").Ok());
    // Level a exists already while b and c do not, so one call has to pass over the first and
    // create the other two.
    ASSERT_TRUE(CreateFolderPath(folder / u"a/b/c").Ok());
    EXPECT_TRUE(QueryPathInfo(folder / u"a/b/c").Value().directory);
    EXPECT_TRUE(CreateFolderPath(folder / u"a/b/c").Ok());
    EXPECT_TRUE(CreateFolderPath(folder / u"a/b/c/").Ok()) << "a trailing separator adds nothing";

    ASSERT_TRUE(WriteWholeFile(folder / u"file", "x"));
    EXPECT_FALSE(CreateFolderPath(folder / u"file/below").Ok()) << "a file is in the way";
    // CreateFolder is the strict form: an existing folder or a missing parent is an error, where
    // CreateFolderPath accepts the first and fills in the second.
    EXPECT_FALSE(CreateFolder(folder / u"a").Ok()) << "exists";
    EXPECT_FALSE(CreateFolder(folder / u"x/y").Ok()) << "no parent";
}

TEST(Folder, ListingReportsTypesSizesAttributesAndTimes) {
    TestFolder folder;
    ASSERT_TRUE(CreateFolder(folder / u"sub").Ok());
    ASSERT_TRUE(WriteWholeFile(folder / u"data.bin", "12345"));
    ASSERT_TRUE(WriteWholeFile(folder / u"locked.txt", "x"));
    ASSERT_TRUE(SetReadOnly(folder / u"locked.txt", true).Ok());
    EXPECT_EQ(ListNames(folder.Path()), (std::vector<std::u16string>{u"data.bin", u"locked.txt", u"sub"}));

    const FolderEntry sub = FindEntry(folder.Path(), u"sub");
    EXPECT_TRUE(sub.info.directory);
    EXPECT_FALSE(sub.info.link);
    const FolderEntry data = FindEntry(folder.Path(), u"data.bin");
    EXPECT_FALSE(data.info.directory);
    EXPECT_EQ(data.info.size, 5);
    EXPECT_FALSE(data.info.readOnly);
    // Times are in microseconds, so the limit is 120 seconds either way. That leaves room for
    // coarse file times and a slow machine.
    EXPECT_LE(std::abs(data.info.modified - Now()), 120LL * 1000000) << "written just now";
    EXPECT_TRUE(FindEntry(folder.Path(), u"locked.txt").info.readOnly);
    EXPECT_TRUE(QueryPathInfo(folder / u"locked.txt").Value().readOnly);

    // The read-only mark set above is taken off again, and the query must see the change.
    ASSERT_TRUE(ClearAttributes(folder / u"locked.txt").Ok());
    EXPECT_FALSE(QueryPathInfo(folder / u"locked.txt").Value().readOnly);
    EXPECT_FALSE(QueryPathInfo(folder / u"missing").Ok());

    FolderListing listing;
    EXPECT_FALSE(listing.Open(folder / u"missing").Ok());
    EXPECT_FALSE(listing.Open(folder / u"data.bin").Ok()) << "a file is no folder";
    ASSERT_TRUE(listing.Open(folder / u"sub").Ok());
    // The entry is filled beforehand to show that Next leaves it alone when it returns false.
    FolderEntry untouched{u"before", {}};
    EXPECT_FALSE(listing.Next(untouched)) << "an empty folder";
    EXPECT_EQ(untouched.name, u"before");
}

TEST(Folder, LinksAreReportedSoThatATreeWalkNeedNotFollowThem) {
    TestFolder folder;
    ASSERT_TRUE(CreateFolder(folder / u"outside").Ok());
    ASSERT_TRUE(WriteWholeFile(folder / u"outside/precious.txt", "keep"));
    ASSERT_TRUE(CreateFolder(folder / u"tree").Ok());
    // Making links can need rights the test user lacks, so a refusal skips the test instead of
    // failing it.
    if (!test::MakeFolderLink(folder / u"outside", folder / u"tree/link"))
        GTEST_SKIP() << "the system refuses to make links here";
    const FolderEntry link = FindEntry(folder / u"tree", u"link");
    EXPECT_TRUE(link.info.link);
    EXPECT_TRUE(link.info.directory) << "it leads to a folder";
    EXPECT_TRUE(QueryPathInfo(folder / u"tree/link").Value().link);

    // The tree is removed while it still holds the link. If the walk followed the link,
    // precious.txt outside the tree would be deleted with it.
    test::RemoveTree(folder / u"tree");
    EXPECT_FALSE(QueryPathInfo(folder / u"tree").Ok());
    EXPECT_EQ(ReadWholeFile(folder / u"outside/precious.txt"), "keep");
}

TEST(Folder, RemovingNeedsTheRightKindAndAnEmptyFolder) {
    TestFolder folder;
    ASSERT_TRUE(CreateFolder(folder / u"full").Ok());
    ASSERT_TRUE(WriteWholeFile(folder / u"full/f", "x"));
    // Each removal is tried on the wrong target first: a folder with content, a folder given to
    // RemoveFile, a file given to RemoveFolder. The successful removals afterwards show that those
    // refusals changed nothing.
    EXPECT_FALSE(RemoveFolder(folder / u"full").Ok());
    EXPECT_FALSE(RemoveFile(folder / u"full").Ok());
    EXPECT_FALSE(RemoveFolder(folder / u"full/f").Ok());
    EXPECT_TRUE(RemoveFile(folder / u"full/f").Ok());
    EXPECT_TRUE(RemoveFolder(folder / u"full").Ok());
    EXPECT_FALSE(RemoveFile(folder / u"full/f").Ok()) << "gone";
    EXPECT_TRUE(ListNames(folder.Path()).empty());
}

TEST(Folder, RenameMovesFilesAndFoldersButNeverOverwrites) {
    TestFolder folder;
    ASSERT_TRUE(WriteWholeFile(folder / u"a.txt", "a"));
    ASSERT_TRUE(WriteWholeFile(folder / u"b.txt", "b"));
    ASSERT_TRUE(CreateFolder(folder / u"sub").Ok());
    // The target exists, so the rename must fail and b.txt must still hold "b". The source has to
    // stay too, as the next rename moves it.
    EXPECT_FALSE(RenamePath(folder / u"a.txt", folder / u"b.txt").Ok());
    EXPECT_EQ(ReadWholeFile(folder / u"b.txt"), "b");
    EXPECT_TRUE(RenamePath(folder / u"a.txt", folder / u"sub/moved.txt").Ok());
    EXPECT_EQ(ReadWholeFile(folder / u"sub/moved.txt"), "a");
    EXPECT_TRUE(RenamePath(folder / u"sub", folder / u"renamed").Ok());
    EXPECT_EQ(ReadWholeFile(folder / u"renamed/moved.txt"), "a");
    // Source and target are the same path, so the rule against an existing target must not apply.
    EXPECT_TRUE(RenamePath(folder / u"b.txt", folder / u"b.txt").Ok()) << "the same file";
    EXPECT_FALSE(RenamePath(folder / u"missing", folder / u"other").Ok());
    EXPECT_EQ(ListNames(folder.Path()), (std::vector<std::u16string>{u"b.txt", u"renamed"}));
}

TEST(Folder, CurrentFolderChangesForTheProcessAndResolvesRelativeNames) {
    TestFolder folder;
    const auto previous = CurrentFolder();
    ASSERT_TRUE(previous.Ok());
    ASSERT_TRUE(SetCurrentFolder(folder.Path()).Ok());
    EXPECT_TRUE(WriteWholeFile(u"relative.txt", "r"));
    const auto now = CurrentFolder();
    // The old folder is restored before the result in now is checked. A failed ASSERT returns at
    // once and would leave the whole process, and later tests, in the test folder.
    ASSERT_TRUE(SetCurrentFolder(previous.Value()).Ok());
    EXPECT_EQ(ReadWholeFile(folder / u"relative.txt"), "r");
    ASSERT_TRUE(now.Ok());
    EXPECT_TRUE(QueryPathInfo(now.Value() + u"/relative.txt").Ok());
    // The refused change comes last, after the previous folder is back in place.
    EXPECT_FALSE(SetCurrentFolder(folder / u"missing").Ok());
}

TEST(Folder, DrivesAreListedAndOnlyRealVolumesAnswer) {
    const std::vector<std::u16string> drives = LogicalDrives();
    ASSERT_FALSE(drives.empty());
    // One answering drive is enough, since a listed drive may have no medium in it.
    EXPECT_TRUE(
        std::any_of(drives.begin(), drives.end(), [](const auto& root) { return VolumeReachable(root); }));
    TestFolder folder;
    EXPECT_FALSE(VolumeReachable(folder / u"missing"));
}

} // namespace
} // namespace nt::platform
