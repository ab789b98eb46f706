/*
 * Checks three path functions that work purely on text: cutting a path to its directory, joining
 * two paths, and expressing one path relative to another. The cases are literals and do not depend
 * on files that exist.
 */
#include "foundation/text/NPathText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Narrow(const NString& text) {
    std::string bytes;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        bytes += static_cast<char>(text[i]);
    return bytes;
}

struct PathCase {
    const char* first;
    const char* second;
    const char* result;
};

} // namespace

TEST(PathText, DirectoryEndsAtTheLastSeparatorOfEitherKind) {
    struct Case {
        const char* path;
        const char* directory;
    };
    // A separator at the very start leaves an empty directory, just as a path with no separator
    // does.
    for (const Case& c : {Case{"C:\\dir/sub\\file", "C:\\dir/sub"}, Case{"C:\\a/b/c.txt", "C:\\a/b"},
                          Case{"C:/a/b.txt", "C:/a"}, Case{"file.txt", ""}, Case{"/file", ""}, Case{"", ""}})
        EXPECT_EQ(Narrow(NGetDirectoryFromPath(NString::FromNarrow(c.path))), c.directory) << c.path;
}

TEST(PathText, JoinPathResolvesLeadingParentSteps) {
    // A leading ".." removes one segment of the first path. Once none is left the step is kept, so
    // "a" with "../../c" gives "../c". A first path ending in ".." is not shortened, and "..x" is
    // an ordinary name.
    for (const PathCase& c :
         {PathCase{"a/b", "../c", "a/c"}, PathCase{"a", "../../c", "../c"}, PathCase{"..", "..", "../.."},
          PathCase{"a/", "/b", "a/b"}, PathCase{"", "x/y", "x/y"}, PathCase{"base", "", "base"},
          PathCase{"a/b/c", "../../d", "a/d"}, PathCase{"a/../", "../x", "a/../../x"},
          PathCase{"a/b", "..", "a/"}, PathCase{"a/b", "..x", "a/b/..x"},
          PathCase{"C:/data", "presets/p.xml", "C:/data/presets/p.xml"}})
        EXPECT_EQ(Narrow(NJoinPath(NString::FromNarrow(c.first), NString::FromNarrow(c.second))), c.result)
            << c.first << " + " << c.second;
}

TEST(PathText, MakeRelativePathClimbsOutOfTheBaseAsNeeded) {
    // The second path is the base and case is ignored. With "a/x/file" against "a/b" one step up
    // leaves b. Paths without a common start return the first unchanged, and equal ones give an
    // empty text.
    for (const PathCase& c :
         {PathCase{"a/b/c/file", "a/b", "c/file"}, PathCase{"a/x/file", "a/b", "../x/file"},
          PathCase{"A/B/x", "a/b", "x"}, PathCase{"a/b", "A/B", ""}, PathCase{"x/file", "a/b", "x/file"},
          PathCase{"a/b", "a/b/c/d", "../.."}, PathCase{"C:/one/two", "C:/three", "../one/two"}})
        EXPECT_EQ(Narrow(NMakeRelativePath(NString::FromNarrow(c.first), NString::FromNarrow(c.second))),
                  c.result)
            << c.first << " against " << c.second;
}
