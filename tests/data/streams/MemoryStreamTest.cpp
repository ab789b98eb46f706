/*
 * Exercises NMemoryStream through its public calls: seeking, reading, writing, growth of the
 * block, sharing, attached memory and line scanning. The tests build their own streams, usually
 * write a few bytes and then compare position, size and content. Contents reads the block without
 * regard to the position, so it can follow a write directly, whereas a Read needs a Seek back
 * first. GetData().Size() stands for the capacity of the block and GetSize() for the valid bytes,
 * and several tests depend on that difference.
 */
#include "../support/DataTestSupport.h"

#include "data/streams/NMemoryStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

using testsupport::Contents;
using testsupport::Fill;
using testsupport::Thrown;
using testsupport::Utf8;

TEST(MemoryStream, SeeksClampToTheDataIn64Bits) {
    NMemoryStream stream;
    stream.Write("12345", 5);
    const struct {
        int64_t offset;
        NSeekOrigin origin;
        int64_t position;
    } cases[] = {
        {0, NSeekOrigin::Start, 0},
        {100, NSeekOrigin::Start, 5},
        {-100, NSeekOrigin::Current, 0},
        {3, NSeekOrigin::End, 5},
        {-2, NSeekOrigin::End, 3},
        // Only the low 32 bits of these offsets would be 2 and -1.
        {(int64_t{1} << 32) + 2, NSeekOrigin::Start, 5},
        {-(int64_t{1} << 32) - 1, NSeekOrigin::End, 0},
        {std::numeric_limits<int64_t>::max(), NSeekOrigin::Current, 5},
        {std::numeric_limits<int64_t>::min(), NSeekOrigin::End, 0},
    };
    for (const auto& c : cases) {
        // Starting again from position 2 gives the Current cases a known base: -100 ends below
        // zero and is held at 0. The largest offset added to 2 would overflow 64 bits, yet it has
        // to end at 5.
        stream.Seek(2, NSeekOrigin::Start);
        stream.Seek(c.offset, c.origin);
        EXPECT_EQ(stream.GetPosition(), c.position) << "offset " << c.offset;
    }
    // The value 3 is none of the named origins, so the seek has to throw instead of picking one of
    // them.
    EXPECT_EQ(Thrown([&] { stream.Seek(0, static_cast<NSeekOrigin>(3)); }).Code(), 2);
}

TEST(MemoryStream, ReadsWhatIsThereAndNothingForCountsBelowOne) {
    NMemoryStream stream;
    stream.Write("12345", 5);
    stream.Seek(0, NSeekOrigin::Start);
    char buffer[16] = {};
    // Counts of 0 and -3 give 0 and leave the position alone, so the following read still starts
    // at the first byte.
    EXPECT_EQ(stream.Read(buffer, 0), 0);
    EXPECT_EQ(stream.Read(buffer, -3), 0);
    EXPECT_EQ(stream.GetPosition(), 0);
    // Ten bytes are asked for and five are there. The zeros the buffer began with terminate the
    // text for the comparison.
    EXPECT_EQ(stream.Read(buffer, 10), 5);
    EXPECT_STREQ(buffer, "12345");
    EXPECT_TRUE(stream.IsEnd());
    EXPECT_EQ(stream.Read(buffer, 10), 0);
}

TEST(MemoryStream, WritesOverwriteAndExtendAtThePosition) {
    NMemoryStream stream;
    stream.Write("abcdef", 6);
    stream.Seek(2, NSeekOrigin::Start);
    // Five bytes written at position 2 replace "cdef" and add one more, so size and position
    // become 2 + 5 = 7.
    stream.Write("XYZWV", 5);
    EXPECT_EQ(Contents(stream), "abXYZWV");
    EXPECT_EQ(stream.GetPosition(), 7);
    // A null source is accepted here because a count below one copies nothing.
    stream.Write(nullptr, 0);
    stream.Write(nullptr, -1);
    EXPECT_EQ(stream.GetSize(), 7);
}

TEST(MemoryStream, GrowsByDoublingAndCompacts) {
    NMemoryStream stream;
    stream.Write("abcde", 5);
    EXPECT_EQ(stream.GetData().Size(), 5);
    // The sixth byte does not fit into 5, so the block doubles to 10. Reserve(11) then doubles 10
    // to 20, while the six valid bytes stay as they are until Compact trims the block to them.
    stream.Write("f", 1);
    EXPECT_EQ(stream.GetData().Size(), 10);
    stream.Reserve(11);
    EXPECT_EQ(stream.GetData().Size(), 20);
    stream.Compact();
    EXPECT_EQ(stream.GetData().Size(), 6);
    EXPECT_EQ(Contents(stream), "abcdef");
    stream.Reserve(2); // never shrinks the block, but cuts the data
    EXPECT_EQ(stream.GetData().Size(), 6);
    EXPECT_EQ(Contents(stream), "ab");
}

TEST(MemoryStream, ASharedBlockIsCopiedBeforeItChanges) {
    NMemoryStream stream;
    stream.Write("same", 4);
    // This second holder of the block forces the next write to work on a copy; without the copy,
    // "same" would change under it.
    const NSharedBytes kept = stream.GetData();
    stream.Seek(0, NSeekOrigin::Start);
    stream.Write("diff", 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept.Data()), 4), "same");
    EXPECT_EQ(Contents(stream), "diff");

    NMemoryStream other;
    other.AttachData(kept);
    EXPECT_EQ(other.GetSize(), 4);
    EXPECT_EQ(other.GetPosition(), 0);
    EXPECT_EQ(Contents(other), "same");
}

TEST(MemoryStream, AttachedMemoryIsWrittenInPlaceAndNeverOutgrown) {
    char memory[12];
    std::memcpy(memory, "[[abcd]]]]]]", 12);
    NMemoryStream stream;
    // Only the four letters are attached. The brackets around them act as guards that reveal a
    // write before or after the attached range.
    stream.AttachBuffer(memory + 2, 4);
    EXPECT_EQ(stream.GetSize(), 4);
    stream.Write("AB", 2);
    EXPECT_EQ(std::string(memory, 12), "[[ABcd]]]]]]");
    stream.Seek(0, NSeekOrigin::End);
    stream.Write("EFGH", 4); // beyond the attached memory: the stream moves to a block of its own
    EXPECT_EQ(std::string(memory, 12), "[[ABcd]]]]]]");
    EXPECT_EQ(Contents(stream), "ABcdEFGH");
}

TEST(MemoryStream, SizesBeyond31BitsThrowOutOfMemory) {
    // Attached, never touched: the stream only computes with this size.
    static char memory[1];
    NMemoryStream stream;
    stream.AttachBuffer(memory, std::numeric_limits<int32_t>::max());
    // With the position at 2147483647, one more byte would pass the largest 32-bit size. The write
    // has to fail before it changes the size.
    stream.Seek(0, NSeekOrigin::End);
    const NException e = Thrown([&] { stream.Write("x", 1); });
    EXPECT_EQ(Utf8(e.Message()), "Out of memory.");
    EXPECT_EQ(stream.GetSize(), std::numeric_limits<int32_t>::max());
    stream.AttachBuffer(memory, 0);
}

TEST(MemoryStream, LineBytesScanTheBlockDirectly) {
    NMemoryStream stream;
    Fill(stream, "ab");
    char buffer[8];
    // A last line without a line feed still counts as complete; only the call after it reports
    // that nothing is left.
    EXPECT_EQ(stream.ReadLineBytes(buffer, 8), NLineStatus::Complete);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(stream.GetPosition(), 2);
    EXPECT_EQ(stream.ReadLineBytes(buffer, 8), NLineStatus::Nothing);

    Fill(stream, "abcdef\r\ngh");
    // A buffer of 4 takes three characters and the closing zero. The next call yields "def" and
    // also consumes the carriage return and line feed, so the position becomes 3 + 3 + 2 = 8.
    EXPECT_EQ(stream.ReadLineBytes(buffer, 4), NLineStatus::Continues);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(stream.GetPosition(), 3);
    EXPECT_EQ(stream.ReadLineBytes(buffer, 8), NLineStatus::Complete);
    EXPECT_STREQ(buffer, "def");
    EXPECT_EQ(stream.GetPosition(), 8);
}

TEST(MemoryStream, ClearStartsAnEmptyOwnedBlock) {
    char memory[4] = {'a', 'b', 'c', 'd'};
    NMemoryStream stream;
    stream.AttachBuffer(memory, 4);
    stream.Clear();
    EXPECT_EQ(stream.GetSize(), 0);
    EXPECT_FALSE(stream.GetData().IsBorrowed());
    // After Clear the stream has let go of the attached array, so this byte goes to its own block
    // and memory[0] keeps its 'a'.
    stream.Write("z", 1);
    EXPECT_EQ(memory[0], 'a');
}
