/*
 * Runs the file streams on real files in a temporary folder and judges them by what ends up on
 * disk. NStdFileStream works directly on the file it opens. NReplacingFileStream leaves its target
 * alone until Commit, so its tests compare the file before and after and list the folder to find
 * leftovers.
 */
#include "../support/DataTestSupport.h"

#include "data/streams/NReplacingFileStream.h"
#include "data/streams/NStdFileStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

using testsupport::TempFolder;
using testsupport::Thrown;
using testsupport::Utf8;

namespace {

// Reads on from the current position, so a stream that has just been written must be rewound or
// reopened first.
std::string ReadAll(NStream& stream) {
    std::string bytes;
    char buffer[1000];
    int32_t got;
    while ((got = stream.Read(buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<size_t>(got));
    return bytes;
}

} // namespace

TEST(StdFileStream, WritesReadsSeeksAndMeasuresAFile) {
    TempFolder folder;
    // A stream created for writing can also be read, which the checks below rely on.
    NStdFileStream file(folder.Path("data.bin"), NStdFileStream::kCreateForWriting);
    std::string big(200000, 'x');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    file.Write("head", 4);
    file.Write(big.data(), static_cast<int32_t>(big.size()));
    EXPECT_EQ(file.GetPosition(), 200004);
    EXPECT_EQ(file.GetSize(), 200004);
    // Reading two bytes from offset 2 gives the "ad" of "head" and leaves the position at 4, where
    // the next write begins.
    file.Seek(2, NSeekOrigin::Start);
    char two[2];
    EXPECT_EQ(file.Read(two, 2), 2);
    EXPECT_EQ(std::string(two, 2), "ad");
    file.Write("!!", 2); // a write after reading lands at the logical position
    file.Seek(-3, NSeekOrigin::End);
    char tail[8];
    // Only three bytes are left, so the read returns a short count instead of failing.
    EXPECT_EQ(file.Read(tail, 8), 3);
    // Truncate cuts at the current position, so this seek sets the new length of 8.
    file.Seek(8, NSeekOrigin::Start);
    file.Truncate();
    file.Close();
    // The eight bytes are "head", the "!!" that overwrote the first two bytes of the block, and
    // the block's next two.
    EXPECT_EQ(folder.ReadFile("data.bin"), std::string("head!!") + big.substr(2, 2));
    EXPECT_FALSE(file.IsOpen());
}

TEST(StdFileStream, EndMarkIsTheSizeAtOpen) {
    TempFolder folder;
    NStdFileStream file(folder.Path("empty.txt"), NStdFileStream::kCreateForWriting);
    file.Write("grown", 5);
    // The size at opening was 0, so the position of 5 already counts as the end although the file
    // has grown.
    EXPECT_TRUE(file.IsEnd());
    file.Close();

    NStdFileStream reader(folder.Path("empty.txt"), NStdFileStream::kRead);
    EXPECT_FALSE(reader.IsEnd());
    EXPECT_EQ(ReadAll(reader), "grown");
    EXPECT_TRUE(reader.IsEnd());
}

TEST(StdFileStream, CreatingReplacesAReadOnlyFile) {
    TempFolder folder;
    folder.WriteFile("locked.txt", "old content");
    // The given permissions replace the old ones, which takes away the right to write.
    std::filesystem::permissions(folder.Native("locked.txt"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    {
        // The inner scope closes the stream before the file is read back.
        NStdFileStream file(folder.Path("locked.txt"), NStdFileStream::kCreateForWriting);
        file.Write("new", 3);
    }
    EXPECT_EQ(folder.ReadFile("locked.txt"), "new");
}

TEST(StdFileStream, OpenFailuresNameThePath) {
    TempFolder folder;
    const NString missing = folder.Path("missing.txt");
    const NException read = Thrown([&] { NStdFileStream(missing, NStdFileStream::kRead); });
    // The hint depends on the mode: a failed read asks whether the file exists, a failed creation
    // points to a write-protected file.
    EXPECT_EQ(Utf8(read.Message()), "File \"" + Utf8(missing) + "\" could not be open. Make sure it exists.");
    EXPECT_EQ(read.Code(), 257);

    // Creating a file does not create the folders that lead to it.
    const NString nowhere = folder.Path("no/such/folder/file.txt");
    const NException create = Thrown([&] { NStdFileStream(nowhere, NStdFileStream::kCreateForWriting); });
    EXPECT_EQ(Utf8(create.Message()),
              "File \"" + Utf8(nowhere) +
                  "\" could not be created. Make sure there is no write-protected file "
                  "already existing.");
    EXPECT_EQ(create.Code(), 257);
}

TEST(StdFileStream, AClosedStreamIsNotInitialized) {
    TempFolder folder;
    folder.WriteFile("a.txt", "abc");
    NStdFileStream file(folder.Path("a.txt"), NStdFileStream::kRead);
    file.Close();
    // Closing twice must do no harm.
    file.Close();
    // In these tests code 258 marks a stream that is not open, 257 a failed opening and 256 a
    // failed seek.
    const NException e = Thrown([&] { file.GetPosition(); });
    EXPECT_EQ(Utf8(e.Message()), "File stream is not initialized.");
    EXPECT_EQ(e.Code(), 258);

    // An empty path reopens the previous file.
    file.Open(NString(), NStdFileStream::kRead);
    EXPECT_EQ(ReadAll(file), "abc");
}

TEST(StdFileStream, ASeekBeforeTheStartFails) {
    TempFolder folder;
    folder.WriteFile("a.txt", "abc");
    NStdFileStream file(folder.Path("a.txt"), NStdFileStream::kRead);
    const NException e = Thrown([&] { file.Seek(-1, NSeekOrigin::Start); });
    EXPECT_EQ(Utf8(e.Message()), "Could not perform file seek.");
    EXPECT_EQ(e.Code(), 256);
}

TEST(ReplacingFileStream, CommitReplacesTheFileAndLeavesNoTemporaryFile) {
    TempFolder folder;
    folder.WriteFile("settings.xml", "old");
    NReplacingFileStream file(folder.Path("settings.xml"));
    file.WriteText("new content");
    // The new text is not in the target yet, so a reader still sees the old content whole.
    EXPECT_EQ(folder.ReadFile("settings.xml"), "old");
    file.Commit();
    EXPECT_EQ(folder.ReadFile("settings.xml"), "new content");
    // The listing covers the whole folder, so a temporary file left there under any name would
    // show.
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"settings.xml"}));
    EXPECT_FALSE(file.IsOpen());
}

TEST(ReplacingFileStream, ASaveThatFailsHalfWayLeavesTheOldFileWhole) {
    TempFolder folder;
    const std::string old(100000, 'o');
    folder.WriteFile("presets.xml", old);
    try {
        // The stream lives inside the try block, so the exception destroys it without a Commit,
        // and its destructor has to discard the 70,000 bytes written.
        NReplacingFileStream file(folder.Path("presets.xml"));
        const std::string part(70000, 'n');
        file.Write(part.data(), static_cast<int32_t>(part.size()));
        throw std::runtime_error("the writer failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(folder.ReadFile("presets.xml"), old);
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"presets.xml"}));

    NReplacingFileStream closed(folder.Path("presets.xml"));
    closed.Write("x", 1);
    // Close without Commit also gives up the new content. The stream still exists when the folder
    // is listed, so the temporary file must go at Close and not wait for the destructor.
    closed.Close();
    EXPECT_EQ(folder.ReadFile("presets.xml"), old);
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"presets.xml"}));
}

TEST(ReplacingFileStream, ReplacesAReadOnlyFileAndCreatesAMissingOne) {
    TempFolder folder;
    folder.WriteFile("locked.cfg", "old");
    std::filesystem::permissions(folder.Native("locked.cfg"), std::filesystem::perms::owner_read);
    NReplacingFileStream locked(folder.Path("locked.cfg"));
    locked.Write("new", 3);
    // Commit has to replace a target that grants no right to write.
    locked.Commit();
    EXPECT_EQ(folder.ReadFile("locked.cfg"), "new");

    NReplacingFileStream fresh(folder.Path("fresh.cfg"));
    // Committing with nothing written still creates the file, empty.
    fresh.Commit();
    EXPECT_EQ(folder.ReadFile("fresh.cfg"), "");
}

TEST(ReplacingFileStream, AFolderThatDoesNotExistCannotBeSavedInto) {
    TempFolder folder;
    const NString path = folder.Path("missing/file.cfg");
    // The constructor itself throws, so a caller learns of the bad folder before writing any data.
    // The message names the requested path, not that of a temporary file.
    const NException e = Thrown([&] { NReplacingFileStream file(path); });
    EXPECT_EQ(e.Code(), 257);
    EXPECT_EQ(Utf8(e.Message()), "File \"" + Utf8(path) +
                                     "\" could not be created. Make sure there is no write-protected file "
                                     "already existing.");
}
