#include "../support/DataTestSupport.h"

#include "data/files/NDirectoryIterator.h"
#include "data/files/NFileSystem.h"
#include "data/files/NListDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using testsupport::StartsWith;
using testsupport::TempFolder;
using testsupport::Thrown;
using testsupport::Utf8;

namespace {

std::vector<std::string> Texts(const NStringList& list) {
    std::vector<std::string> texts;
    for (const NString& text : list)
        texts.push_back(Utf8(text));
    return texts;
}

NFileFilterList Filters(std::initializer_list<const char*> extensions) {
    NFileFilter filter;
    filter.name = "Images";
    for (const char* extension : extensions)
        filter.extensions.Add(extension);
    filter.extensions.Sort();
    NFileFilterList filters;
    filters.Add(std::move(filter));
    return filters;
}

std::vector<std::string> List(const NString& path, bool directories, bool files, bool recursive,
                              const NFileFilterList* filters = nullptr, const NString& base = NString()) {
    NStringList list;
    NListDirectoryRequest request;
    request.directories = directories;
    request.files = files;
    request.path = path;
    request.baseFolder = base;
    request.recursive = recursive;
    request.list = &list;
    request.filters = filters;
    NListDirectory(request);
    return Texts(list);
}

/// b.PNG, a.png, notes.txt and the folder x with c.png in it.
void MakeSample(const TempFolder& folder) {
    folder.WriteFile("b.PNG", "b");
    folder.WriteFile("a.png", "a");
    folder.WriteFile("notes.txt", "n");
    folder.WriteFile("x/c.png", "c");
}

} // namespace

TEST(FileSystem, TheEmptyPathIsTheComputerAndDrivesAlwaysExist) {
    EXPECT_TRUE(NPathExists(""));
    EXPECT_TRUE(NDirectoryExists(""));
    EXPECT_TRUE(NDirectoryReachable(""));
    EXPECT_TRUE(NDirectoryExists("Q:"));

    TempFolder folder;
    folder.WriteFile("file.txt", "x");
    EXPECT_TRUE(NPathExists(folder.Path("file.txt")));
    EXPECT_FALSE(NDirectoryExists(folder.Path("file.txt")));
    EXPECT_FALSE(NDirectoryReachable(folder.Path("file.txt")));
    EXPECT_TRUE(NDirectoryReachable(folder.Path()));
    EXPECT_FALSE(NPathExists(folder.Path("missing")));
    EXPECT_FALSE(NDirectoryReachable(folder.Path("missing")));
}

TEST(FileSystem, CreatePathMakesEveryMissingFolder) {
    TempFolder folder;
    folder.WriteFile("a/keep.txt", "k");
    NCreatePath(folder.Path("a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Native("a/b/c")));
    NCreatePath(folder.Path("a/b/c")); // exists: nothing to do
    NCreateDirectory(folder.Path("a/b/d"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Native("a/b/d")));
}

TEST(FileSystem, CreatePathNamesTheFolderThatFailed) {
    TempFolder folder;
    folder.WriteFile("blocker", "a file where a folder should be");
    const NException e = Thrown([&] { NCreatePath(folder.Path("blocker/b/c")); });
    const std::string expected = "Could not create path \"" + Utf8(folder.Path("blocker")) + "\". ";
    EXPECT_TRUE(StartsWith(Utf8(e.Message()), expected)) << Utf8(e.Message());
    EXPECT_GT(Utf8(e.Message()).size(), expected.size()); // the system's description follows
    EXPECT_EQ(e.Code(), 0);
}

TEST(FileSystem, RenameSkipsOnlyIdenticalPaths) {
    TempFolder folder;
    folder.WriteFile("cafe.txt", "data");
    NRenameFile(folder.Path("cafe.txt"), folder.Path("cafe.txt"));
    const char16_t accented[] = {u'c', u'a', u'f', 0x00E9, u'.', u't', u'x', u't', 0};
    const NString withAccent = folder.Path() + "/" + NString(accented);
    NRenameFile(folder.Path("cafe.txt"), withAccent);
    EXPECT_FALSE(NPathExists(folder.Path("cafe.txt")));
    EXPECT_TRUE(NPathExists(withAccent));
    NRenameFile(withAccent, folder.Path("name.txt"));

    NRenameFile(folder.Path("name.txt"), folder.Path("Name.txt"));
    if (std::filesystem::exists(folder.Native("NAME.TXT")))
        EXPECT_TRUE(NPathExists(folder.Path("Name.txt"))); // names ignore case here: the same file either way
    else
        EXPECT_EQ(folder.List(), (std::vector<std::string>{"Name.txt"}));
    NRenameFile(folder.Path("Name.txt"), folder.Path("sub-less.txt"));
    EXPECT_EQ(folder.ReadFile("sub-less.txt"), "data");

    folder.WriteFile("other.txt", "other");
    const NException e = Thrown([&] { NRenameFile(folder.Path("other.txt"), folder.Path("sub-less.txt")); });
    const std::string expected = "Could not rename file \"" + Utf8(folder.Path("other.txt")) + "\" to \"" +
                                 Utf8(folder.Path("sub-less.txt")) + "\".";
    EXPECT_TRUE(StartsWith(Utf8(e.Message()), expected)) << Utf8(e.Message());
    EXPECT_EQ(folder.ReadFile("sub-less.txt"), "data");
}

TEST(FileSystem, DeleteFileTakesReadOnlyFilesAndReportsMissingOnes) {
    TempFolder folder;
    folder.WriteFile("locked.txt", "x");
    std::filesystem::permissions(folder.Native("locked.txt"), std::filesystem::perms::owner_read);
    NDeleteFile(folder.Path("locked.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder.Native("locked.txt")));
    const NException e = Thrown([&] { NDeleteFile(folder.Path("locked.txt")); });
    const std::string expected = "Could not delete file \"" + Utf8(folder.Path("locked.txt")) + "\".";
    EXPECT_TRUE(StartsWith(Utf8(e.Message()), expected)) << Utf8(e.Message());
}

TEST(FileSystem, DeleteDirectoryTreeEmptiesOrRemovesTheFolder) {
    TempFolder folder;
    MakeSample(folder);
    folder.WriteFile("x/y/z/deep.txt", "d");
    NDeleteDirectoryTree(folder.Path(), true);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Root()));
    EXPECT_TRUE(folder.List().empty());

    folder.WriteFile("gone/a/b.txt", "b");
    NDeleteDirectoryTree(folder.Path("gone"), false);
    EXPECT_FALSE(std::filesystem::exists(folder.Native("gone")));

    folder.WriteFile("single.txt", "s");
    NDeleteDirectoryTree(folder.Path("single.txt"), false);
    EXPECT_FALSE(std::filesystem::exists(folder.Native("single.txt")));

    NDeleteDirectoryTree("", false); // the computer: nothing happens
    EXPECT_EQ(Thrown([&] { NRemoveDirectory(folder.Path("not-there")); }).Code(), 0);
}

TEST(DirectoryIterator, SkipsDotNamesButListsLongerHiddenOnes) {
    TempFolder folder;
    for (const char* name : {"..x", ".a", ".ab", "plain"})
        folder.WriteFile(name, "x");
    NDirectoryIterator iterator(folder.Path(), true, true, nullptr);
    std::vector<std::string> names;
    NDirectoryEntry entry;
    while (iterator.Next(entry))
        names.push_back(Utf8(entry.name));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".ab", "plain"}));
}

TEST(DirectoryIterator, TheEmptyPathListsTheDrivesAsFolders) {
    NDirectoryIterator drives("", true, false, nullptr);
    NDirectoryEntry entry;
    ASSERT_TRUE(drives.Next(entry));
    EXPECT_TRUE(entry.directory);
    EXPECT_LE(entry.name.GetLength(), 2);

    NDirectoryIterator filesOnly("", false, true, nullptr);
    EXPECT_FALSE(filesOnly.Next(entry));
}

TEST(DirectoryIterator, AFolderThatCannotBeReachedThrows) {
    TempFolder folder;
    const NString missing = folder.Path("missing");
    const NException e = Thrown([&] { NDirectoryIterator iterator(missing, true, true, nullptr); });
    const std::string expected = "Could not access path \"" + Utf8(missing) + "\" to get file list.";
    EXPECT_TRUE(StartsWith(Utf8(e.Message()), expected)) << Utf8(e.Message());
}

TEST(ListDirectory, FiltersSortAndDescend) {
    TempFolder folder;
    MakeSample(folder);
    const NString root = folder.Path();
    const std::string r = Utf8(root) + "/";
    const NFileFilterList png = Filters({"png"});

    EXPECT_EQ(List(root, false, true, false, &png), (std::vector<std::string>{r + "a.png", r + "b.PNG"}));
    EXPECT_EQ(List(root, true, true, false, &png),
              (std::vector<std::string>{r + "a.png", r + "b.PNG", r + "x"}));
    EXPECT_EQ(List(root, false, true, false),
              (std::vector<std::string>{r + "a.png", r + "b.PNG", r + "notes.txt"}));

    std::vector<std::string> recursive = List(root, true, true, true, &png);
    const auto x = std::find(recursive.begin(), recursive.end(), r + "x");
    ASSERT_NE(x, recursive.end());
    ASSERT_NE(x + 1, recursive.end());
    EXPECT_EQ(*(x + 1), r + "x/c.png"); // a folder's entries follow it
    EXPECT_EQ(recursive.size(), 4u);

    std::vector<std::string> relative = List(folder.Path("x"), false, true, false, nullptr, root);
    EXPECT_EQ(relative, (std::vector<std::string>{"x/c.png"}));
}

TEST(ListDirectory, AFilePathListsItselfWhenItPasses) {
    TempFolder folder;
    MakeSample(folder);
    const NFileFilterList png = Filters({"png"});
    const NFileFilterList everything = Filters({});
    EXPECT_EQ(List(folder.Path("a.png"), false, true, false, &png),
              (std::vector<std::string>{Utf8(folder.Path("a.png"))}));
    EXPECT_TRUE(List(folder.Path("notes.txt"), false, true, false, &png).empty());
    EXPECT_EQ(List(folder.Path("notes.txt"), false, true, false, &everything).size(), 1u);
    EXPECT_TRUE(List(folder.Path("a.png"), true, false, false).empty());
    EXPECT_TRUE(List(folder.Path("missing"), true, true, false).empty());
}

TEST(ListDirectory, AFolderFilterKeepsFoldersOut) {
    class SkipX : public NFolderFilter {
    public:
        bool Accepts(const NString& folder) override { return Utf8(folder).find("/x") == std::string::npos; }
    } skipX;
    TempFolder folder;
    MakeSample(folder);
    NStringList list;
    NListDirectoryRequest request;
    request.directories = true;
    request.recursive = true;
    request.path = folder.Path();
    request.list = &list;
    request.folderFilter = &skipX;
    NListDirectory(request);
    const std::vector<std::string> texts = Texts(list);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("c.png") != std::string::npos; }),
              0);
    EXPECT_EQ(texts.size(), 4u);
}
