/*
 * These tests run File and AtomicFileWriter against real files in a fresh TestFolder each. File is
 * driven through open, read, write, seek and truncate, and its failures are checked as well as its
 * results. AtomicFileWriter works in the order Begin, write through GetFile, Commit; until the
 * commit the target keeps its old content. Folder listings show whether a temporary file was left
 * behind.
 */
#include "platform/NPlatformFile.h"

#include "TestSupport.h"
#include "platform/NPlatformFolder.h"

#include <gtest/gtest.h>

namespace nt::platform {
namespace {

using test::ListNames;
using test::ReadWholeFile;
using test::TestFolder;
using test::WriteWholeFile;

TEST(File, ReadsWritesSeeksAndTruncatesWithOffsetsBeyondFourGigabytes) {
    TestFolder folder;
    File file;
    ASSERT_TRUE(file.Open(folder / u"big.bin", FileAccess::ReadWrite, FileCreation::CreateNew).Ok());
    ASSERT_TRUE(file.Write("head", 4).Ok());
    // 5 GiB is 5368709120, above the 4294967296 that 32 bits can count. An offset cut to 32 bits
    // would come back as 1 GiB and fail the next check.
    constexpr std::int64_t kFar = 5LL << 30;
    auto at = file.Seek(kFar, SeekOrigin::Begin);
    ASSERT_TRUE(at.Ok());
    EXPECT_EQ(at.Value(), kFar);
    ASSERT_TRUE(file.Write("tail", 4).Ok());
    EXPECT_EQ(file.Size().Value(), kFar + 4);
    EXPECT_EQ(file.Seek(-4, SeekOrigin::End).Value(), kFar);
    char buffer[8] = {};
    // Eight bytes are asked for and four remain, so a short read is a success with the smaller
    // count. The next read succeeds with 0, which is how the end is told from an error.
    EXPECT_EQ(file.Read(buffer, sizeof buffer).Value(), 4u);
    EXPECT_EQ(std::string(buffer, 4), "tail");
    EXPECT_EQ(file.Read(buffer, sizeof buffer).Value(), 0u) << "the end of the file";
    EXPECT_FALSE(file.Seek(-1, SeekOrigin::Begin).Ok());

    // The position is set from the start again, so the test does not depend on where the refused
    // seek left it. Truncate cuts at the current position, here after "he".
    ASSERT_TRUE(file.Seek(2, SeekOrigin::Begin).Ok());
    ASSERT_TRUE(file.Truncate().Ok());
    EXPECT_EQ(file.Size().Value(), 2);
    EXPECT_EQ(file.Position().Value(), 2);
    EXPECT_TRUE(file.Flush().Ok());
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadWholeFile(folder / u"big.bin"), "he");
}

TEST(File, CreationModesTreatExistingAndMissingFilesAsNamed) {
    TestFolder folder;
    const std::u16string existing = folder / u"existing.txt";
    const std::u16string missing = folder / u"missing.txt";
    struct Case {
        FileCreation creation;
        bool opensExisting;
        const char* contentAfter; ///< of the existing file, which held "old"
        bool opensMissing;
    };
    const Case cases[] = {
        {FileCreation::OpenExisting, true, "old", false},
        {FileCreation::CreateOrTruncate, true, "", true},
        {FileCreation::CreateNew, false, "old", true},
        {FileCreation::OpenOrCreate, true, "old", true},
    };
    for (const Case& c : cases) {
        // Both files are put back to their starting state for each case, because the case before
        // may have emptied one and created the other. The removal may fail when the file is
        // already absent, so its result is dropped.
        ASSERT_TRUE(WriteWholeFile(existing, "old"));
        (void)RemoveFile(missing);
        File file;
        EXPECT_EQ(file.Open(existing, FileAccess::ReadWrite, c.creation).Ok(), c.opensExisting)
            << static_cast<int>(c.creation);
        // The file is closed before its content is read back, and the same object is then opened
        // on the other path.
        file.Close();
        EXPECT_EQ(ReadWholeFile(existing), c.contentAfter) << static_cast<int>(c.creation);
        EXPECT_EQ(file.Open(missing, FileAccess::ReadWrite, c.creation).Ok(), c.opensMissing)
            << static_cast<int>(c.creation);
        file.Close();
        EXPECT_EQ(QueryPathInfo(missing).Ok(), c.opensMissing);
    }
}

TEST(File, RefusesWritingWhenOpenForReadingAndOpeningAFolder) {
    TestFolder folder;
    ASSERT_TRUE(WriteWholeFile(folder / u"a.txt", "abc"));
    File file;
    ASSERT_TRUE(file.Open(folder / u"a.txt", FileAccess::Read, FileCreation::OpenExisting).Ok());
    EXPECT_FALSE(file.Write("x", 1).Ok());
    // The object still holds a.txt here. A failed Open does not keep the earlier file: the object
    // ends up closed.
    EXPECT_FALSE(file.Open(folder.Path(), FileAccess::Read, FileCreation::OpenExisting).Ok());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Read(nullptr, 0).Ok()) << "no file open";
}

TEST(File, NamesOutsideAsciiSurviveTheRoundTrip) {
    TestFolder folder;
    // The name mixes Latin letters with umlauts, Japanese characters and one character beyond
    // U+FFFF, which takes two UTF-16 units and breaks if units are converted one by one.
    const std::u16string name = u"Gr\u00fc\u00dfe \u65e5\u672c \U0001F600.txt";
    ASSERT_TRUE(WriteWholeFile(folder / name, "x"));
    EXPECT_EQ(ListNames(folder.Path()), std::vector<std::u16string>{name});
    EXPECT_EQ(ReadWholeFile(folder / name), "x");
}

TEST(AtomicFileWriter, ASaveThatFailsHalfWayLeavesTheOldFileWhole) {
    TestFolder folder;
    const std::u16string target = folder / u"settings.xml";
    ASSERT_TRUE(WriteWholeFile(target, "old content"));
    {
        // The inner scope ends the writer's life before the checks below, so its destructor is
        // what must discard the half-written temporary.
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Begin(target).Ok());
        EXPECT_FALSE(writer.TemporaryPath().empty());
        ASSERT_TRUE(writer.GetFile().Write("new cont", 8).Ok());
        EXPECT_EQ(ReadWholeFile(target), "old content") << "nothing reaches the target before the commit";
        // The save ends here, as when a writer throws: the writer goes away without a commit.
    }
    EXPECT_EQ(ReadWholeFile(target), "old content");
    EXPECT_EQ(ListNames(folder.Path()), std::vector<std::u16string>{u"settings.xml"}) << "no temporary left";
}

TEST(AtomicFileWriter, CommitReplacesTheFileOrCreatesIt) {
    TestFolder folder;
    // Both passes share the folder: the first replaces a.txt, the second creates b.txt. The old
    // content is longer than the new, so leftover bytes at the end would show.
    for (const bool exists : {true, false}) {
        const std::u16string target = folder / (exists ? u"a.txt" : u"b.txt");
        if (exists) {
            ASSERT_TRUE(WriteWholeFile(target, "a much longer old content"));
        }
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Begin(target).Ok());
        ASSERT_TRUE(writer.GetFile().Write("new", 3).Ok());
        ASSERT_TRUE(writer.Commit().Ok());
        EXPECT_TRUE(writer.TemporaryPath().empty());
        EXPECT_EQ(ReadWholeFile(target), "new");
    }
    EXPECT_EQ(ListNames(folder.Path()), (std::vector<std::u16string>{u"a.txt", u"b.txt"}));
}

TEST(AtomicFileWriter, ACommitThatCannotReplaceKeepsTheTargetAndRemovesTheTemporary) {
    TestFolder folder;
    const std::u16string target = folder / u"busy";
    ASSERT_TRUE(CreateFolder(target).Ok()); // a folder with content cannot be replaced by a file
    ASSERT_TRUE(WriteWholeFile(folder / u"busy/inner.txt", "kept"));
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Begin(target).Ok());
    ASSERT_TRUE(writer.GetFile().Write("new", 3).Ok());
    const Status status = writer.Commit();
    EXPECT_FALSE(status.Ok());
    // The writer also removes its temporary on failure, and that cleanup must not disturb the
    // error code of the failed commit.
    EXPECT_EQ(LastError(), status.Code());
    EXPECT_EQ(ReadWholeFile(folder / u"busy/inner.txt"), "kept");
    EXPECT_EQ(ListNames(folder.Path()), std::vector<std::u16string>{u"busy"});
    EXPECT_FALSE(writer.Commit().Ok()) << "nothing left to commit";
}

} // namespace
} // namespace nt::platform
