/*
 * Makes writes fail by lowering the process's file size limit and checks how the two file streams
 * report it. The replacing stream must keep the old file, and the buffered one may report the
 * failure only when its buffer goes out.
 */
#include "../../support/DataTestSupport.h"
#include "../../support/posix/FileSizeLimit.h"

#include "data/streams/NReplacingFileStream.h"
#include "data/streams/NStdFileStream.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::TempFolder;
using testsupport::Thrown;
using testsupport::Utf8;

using testsupport::FileSizeLimit;

TEST(ReplacingFileStream, AWriteThatFailsHalfWayThrowsAndLeavesTheOldFileWhole) {
    TempFolder folder;
    const std::string old(1000, 'o');
    folder.WriteFile("state.xml", old);
    const NString path = folder.Path("state.xml");
    const std::string data(300000, 'n');
    {
        // Set after the old file is written and lifted at the end of the scope. The 300000 bytes
        // cannot fit under 100000.
        FileSizeLimit limit(100000);
        const NException e = Thrown([&] {
            // The stream is created inside the call, so it is destroyed before the folder is
            // listed, where no temporary file may remain.
            NReplacingFileStream file(path);
            file.Write(data.data(), static_cast<int32_t>(data.size()));
            file.Commit();
        });
        EXPECT_EQ(Utf8(e.Message()), "Error writing to file \"" + Utf8(path) + "\". Probably disk full.");
        EXPECT_EQ(e.Code(), 256);
    }
    EXPECT_EQ(folder.ReadFile("state.xml"), old);
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"state.xml"}));
}

TEST(StdFileStream, AWriteFailureInTheBufferShowsAtFlushAndClose) {
    TempFolder folder;
    const NString path = folder.Path("out.bin");
    NStdFileStream file(path, NStdFileStream::kCreateForWriting);
    FileSizeLimit limit(10);
    // Sixteen bytes exceed the limit of 10, but the error appears only at Flush.
    file.Write("0123456789ABCDEF", 16); // still in the buffer
    EXPECT_EQ(Thrown([&] { file.Flush(); }).Code(), 256);
    file.Write("0123456789ABCDEF", 16);
    // Close reports the error and still has to leave the stream closed.
    const NException e = Thrown([&] { file.Close(); });
    EXPECT_EQ(Utf8(e.Message()), "Error writing to file \"" + Utf8(path) + "\". Probably disk full.");
    EXPECT_FALSE(file.IsOpen());
}
