/*
 * Builds small trees holding symbolic links to folders, then checks that deleting and listing
 * treat a link as an entry of its own and leave its target alone.
 */
#include "../../support/DataTestSupport.h"

#include "data/files/NFileSystem.h"
#include "data/files/NListDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using testsupport::TempFolder;
using testsupport::Utf8;

TEST(FileSystem, DeleteDirectoryTreeRemovesLinksWithoutFollowingThem) {
    TempFolder outside, tree;
    outside.WriteFile("precious/data.txt", "keep me");
    tree.WriteFile("own.txt", "o");
    std::filesystem::create_directory_symlink(outside.Native("precious"), tree.Native("link"));
    // The link must go with the tree, while the file behind it in the other folder survives.
    NDeleteDirectoryTree(tree.Path(), false);
    EXPECT_FALSE(std::filesystem::exists(tree.Root()));
    EXPECT_EQ(outside.ReadFile("precious/data.txt"), "keep me");
}

TEST(ListDirectory, ARecursiveListingListsLinksWithoutEnteringThem) {
    TempFolder tree;
    tree.WriteFile("sub/file.txt", "f");
    // A link back up the tree would make the walk endless.
    std::filesystem::create_directory_symlink(tree.Root(), tree.Native("sub/loop"));
    NStringList list;
    NListDirectoryRequest request;
    request.directories = true;
    request.recursive = true;
    request.path = tree.Path();
    request.list = &list;
    NListDirectory(request);
    // The three entries are sub, sub/file.txt and sub/loop; entering the loop would add more.
    ASSERT_EQ(list.GetCount(), 3);
    // A folder comes before its content. The order of the two entries inside it is left open.
    EXPECT_EQ(Utf8(list[0]), Utf8(tree.Path("sub")));
}
