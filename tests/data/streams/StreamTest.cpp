/*
 * Checks what NStream supplies on its own when a derived class overrides only Read or only Write.
 * ReadOnlyStream feeds fixed bytes to the base's seeking, line reading, text reading and copying,
 * while WriteOnlyStream records the bytes and the number of writes that the base's text,
 * zero-filling and copying methods produce. Operations that a class leaves out have to throw an
 * NException naming the service. The LineReading tests run the same expectations over the base and
 * over NMemoryStream, so that the two ways of splitting lines cannot drift apart.
 */
#include "../support/DataTestSupport.h"

#include "data/streams/NMemoryStream.h"
#include "data/streams/NStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using testsupport::Thrown;
using testsupport::Utf8;

namespace {

/// A stream that offers nothing but `Read`, over fixed bytes; `end` is what it answers at the end.
class ReadOnlyStream : public NStream {
public:
    explicit ReadOnlyStream(std::string bytes, int32_t end = 0) : bytes_(std::move(bytes)), end_(end) {}

    int32_t Read(void* buffer, int32_t count) override {
        const int32_t left = static_cast<int32_t>(bytes_.size()) - position_;
        // The end value is returned on each read from here on, so one class can play both a
        // file-like source ending with 0 and a socket-like one ending with -1.
        if (left <= 0)
            return end_;
        const int32_t n = std::min(count, left);
        bytes_.copy(static_cast<char*>(buffer), static_cast<size_t>(n), static_cast<size_t>(position_));
        position_ += n;
        return n;
    }
    // Public because GetPosition is not overridden here; the seek test looks at this field to
    // learn how many bytes the base has consumed.
    int32_t position_ = 0;

private:
    std::string bytes_;
    int32_t end_;
};

/// A stream that collects what is written to it.
class WriteOnlyStream : public NStream {
public:
    void Write(const void* bytes, int32_t count) override {
        written.append(static_cast<const char*>(bytes), static_cast<size_t>(count));
        // The count lets tests tell one large write from several pieces, which the collected bytes
        // alone would not show.
        ++calls;
    }
    std::string written;
    int calls = 0;
};

// Gathers lines until ReadLine returns false. An empty line returns true and is kept, so the loop
// must test the result and not the text.
std::vector<std::string> Lines(NStream& stream) {
    std::vector<std::string> lines;
    NString line;
    while (stream.ReadLine(line))
        lines.push_back(Utf8(line));
    return lines;
}

} // namespace

TEST(Stream, ForwardSeekReadsAndDropsBackwardSeekIsNotImplemented) {
    ReadOnlyStream stream("0123456789abcdef");
    // Read is the only means of moving here, so skipping 10 bytes means reading and dropping them.
    // The later seek by 100 finds just 6 more and stops at 16.
    stream.Seek(10, NSeekOrigin::Current);
    EXPECT_EQ(stream.position_, 10);
    stream.Seek(100, NSeekOrigin::Current); // stops at the end without error
    EXPECT_EQ(stream.position_, 16);

    // Bytes already read cannot be fetched again through Read, so a negative distance is refused
    // with code 1, whereas an unknown origin gives code 2.
    const NException backward = Thrown([&] { stream.Seek(-1, NSeekOrigin::Current); });
    EXPECT_EQ(Utf8(backward.Message()), "Service \"backward seek in a stream\" is not implemented.");
    EXPECT_EQ(backward.Code(), 1);

    const NException origin = Thrown([&] { stream.Seek(0, static_cast<NSeekOrigin>(5)); });
    EXPECT_EQ(Utf8(origin.Message()), "Invalid seek origin.");
    EXPECT_EQ(origin.Code(), 2);
}

TEST(Stream, OperationsAStreamDoesNotOfferFailWithTheirNames) {
    WriteOnlyStream stream;
    char byte;
    const struct {
        const char* name;
        // A std::function gives the differently typed lambdas one common type, so they fit into a
        // single table.
        std::function<void()> call;
    } cases[] = {
        {"read from stream", [&] { stream.Read(&byte, 1); }},
        {"get stream position", [&] { stream.GetPosition(); }},
        {"stream size detection", [&] { stream.GetSize(); }},
        {"flush stream", [&] { stream.Flush(); }},
        {"truncate stream", [&] { stream.Truncate(); }},
        {"end of stream test", [&] { stream.IsEnd(); }},
        {"return substream", [&] { stream.GetSubstream(); }},
    };
    // The message is put together from the name in the table, so a changed service name in the
    // base shows up here as a failure.
    for (const auto& c : cases) {
        const NException e = Thrown(c.call);
        EXPECT_EQ(Utf8(e.Message()), std::string("Service \"") + c.name + "\" is not implemented.");
        EXPECT_EQ(e.Code(), 1);
    }
    EXPECT_EQ(Utf8(Thrown([] { ReadOnlyStream("").Write("x", 1); }).Message()),
              "Service \"write to stream\" is not implemented.");
}

// Line reading behaves alike through the byte-by-byte base and the memory stream's own scanner.
class LineReading : public ::testing::TestWithParam<bool> {
protected:
    std::unique_ptr<NStream> Over(const std::string& bytes) {
        // A parameter of true selects the byte-by-byte base and false the memory stream, which
        // Fill leaves rewound to its start.
        if (GetParam())
            return std::make_unique<ReadOnlyStream>(bytes);
        auto memory = std::make_unique<NMemoryStream>();
        testsupport::Fill(*memory, bytes);
        return memory;
    }
};

TEST_P(LineReading, SplitsAtLineFeedsDropsCarriageReturnsAndKeepsEmptyLines) {
    EXPECT_EQ(Lines(*Over("a\r\nb")), (std::vector<std::string>{"a", "b"}));
    // A line feed ends a line and does not open another: a lone feed gives one empty line, and
    // "two\n" adds no empty line after it. Empty input gives no lines at all.
    EXPECT_EQ(Lines(*Over("\n")), (std::vector<std::string>{""}));
    EXPECT_EQ(Lines(*Over("one\n\ntwo\n")), (std::vector<std::string>{"one", "", "two"}));
    EXPECT_EQ(Lines(*Over("")), (std::vector<std::string>{}));
}

TEST_P(LineReading, LongLinesComeBackWhole) {
    // These 600 characters have to come back as one line, unlike in the console stream, which
    // hands out such a line in pieces of at most 255.
    const std::string line(600, 'q');
    EXPECT_EQ(Lines(*Over(line + "\nnext")), (std::vector<std::string>{line, "next"}));
}

// The generated suffix Base or Memory shows in the test name which of the two line readers failed.
INSTANTIATE_TEST_SUITE_P(BaseAndMemory, LineReading, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Base" : "Memory"; });

TEST(Stream, LineBytesReportAPartialLineWhenTheBufferIsFull) {
    ReadOnlyStream stream("abcdef\n");
    char buffer[4];
    EXPECT_EQ(stream.ReadLineBytes(buffer, 4), NLineStatus::Continues);
    EXPECT_STREQ(buffer, "abc");
    // This call returns "def" and fills the buffer before the line feed is seen, so the status is
    // still Continues. The next call finds just the feed and completes the line with an empty
    // rest.
    EXPECT_EQ(stream.ReadLineBytes(buffer, 4), NLineStatus::Continues);
    EXPECT_EQ(stream.ReadLineBytes(buffer, 4), NLineStatus::Complete);
    EXPECT_EQ(stream.ReadLineBytes(buffer, 4), NLineStatus::Nothing);
}

TEST(Stream, ReadRequiredLineThrowsAtTheEnd) {
    ReadOnlyStream stream("only");
    // A last line without a line feed is still a line. Only the second call, with nothing left to
    // read, throws.
    EXPECT_EQ(Utf8(stream.ReadRequiredLine()), "only");
    const NException e = Thrown([&] { stream.ReadRequiredLine(); });
    EXPECT_EQ(Utf8(e.Message()), "Could not load a line from stream.");
    EXPECT_EQ(e.Code(), 256);
}

TEST(Stream, ReadAllTextTurnsZerosIntoLineFeedsAndDropsControlCharacters) {
    // The explicit length of 8 keeps the bytes behind the embedded zero, where a plain literal
    // would stop. The zero becomes a line feed, the carriage return and the byte 1 are dropped,
    // and the tab stays.
    ReadOnlyStream stream(std::string("x\0y\rz\t\x01w", 8));
    EXPECT_EQ(Utf8(stream.ReadAllText(false)), "x\nyz\tw");
}

TEST(Stream, ReadingStopsAtAnEndReportedAsMinusOne) {
    // A socket reports its end as -1.
    ReadOnlyStream lines("a\nb", -1);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"a", "b"}));
    // The -1 must end the loop without being taken as a count; otherwise the length of the text or
    // of the copy would be off.
    ReadOnlyStream text(std::string(300, 't'), -1);
    EXPECT_EQ(text.ReadAllText(false).GetLength(), 300);
    WriteOnlyStream target;
    ReadOnlyStream copied(std::string(5000, 'c'), -1);
    copied.CopyTo(target);
    EXPECT_EQ(target.written.size(), 5000u);
}

TEST(Stream, WriteTextWritesUtf8InOneWrite) {
    WriteOnlyStream stream;
    // The three characters take 1, 2 and 3 bytes in UTF-8, six in all, which is why the check of
    // WriteLine below starts at offset 6.
    const char16_t text[] = {u'a', 0x00E9, 0x20AC, 0};
    stream.WriteText(NString(text));
    EXPECT_EQ(stream.written, "a\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(stream.calls, 1);
    stream.WriteLine("z");
    EXPECT_EQ(stream.written.substr(6), "z\n");
}

TEST(Stream, WriteZerosWritesInPiecesOfAtMost1024Bytes) {
    WriteOnlyStream stream;
    stream.WriteZeros(2500);
    EXPECT_EQ(stream.written, std::string(2500, '\0'));
    // 2500 bytes go out as 1024 + 1024 + 452, hence three writes.
    EXPECT_EQ(stream.calls, 3);
}

TEST(Stream, CopyToCopiesBlocksUpToTheFirstShortOne) {
    // Two full blocks of 4096 and a rest of 7 make three writes; the short block marks the end.
    ReadOnlyStream source(std::string(4096 * 2 + 7, 'k'));
    WriteOnlyStream target;
    source.CopyTo(target);
    EXPECT_EQ(target.written.size(), 4096u * 2 + 7);
    EXPECT_EQ(target.calls, 3);
}
