/*
 * Sends text through NTextWriter into a memory stream and back through NTextReader, and checks the
 * bytes in between. The writer encodes into a buffer and passes it on when it is full, closed or
 * destroyed, so a test has to end the writer before it reads the stream. The reader looks at the
 * header while it is constructed, which is why bad headers and unknown encodings are expected to
 * throw from the constructors.
 */
#include "../support/DataTestSupport.h"

#include "data/streams/NMemoryStream.h"
#include "data/streams/NTextReader.h"
#include "data/streams/NTextWriter.h"
#include "foundation/text/NCodecRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::Contents;
using testsupport::Fill;
using testsupport::Thrown;
using testsupport::Utf8;

namespace {

// Decodes through the library's own UTF-8 codec, so the tables below can spell text in other
// scripts as plain byte strings.
NString FromUtf8(const std::string& text) {
    NSharedBytes bytes;
    bytes.Resize(static_cast<int32_t>(text.size()));
    std::copy(text.begin(), text.end(), bytes.MutableData());
    return NEncoding::GetCodec("utf-8")->Decode(bytes);
}

} // namespace

TEST(TextReaderWriter, LinesComeBackInEveryEncoding) {
    const struct {
        const char* encoding;
        std::vector<std::string> lines;
    } cases[] = {
        {"utf-8", {"plain", "", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "\xF0\x9F\x98\x80 after"}},
        {"UTF-16", {"plain", "\xE2\x82\xAC", ""}},
        {"windows-1251", {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "x"}},
        {"", {"ascii only", "second"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        NMemoryStream stream;
        {
            // The writer lives in a scope of its own: its destruction sends out the buffered rest,
            // without which the reader would miss the end of the text.
            NTextWriter writer(&stream, c.encoding);
            for (const std::string& line : c.lines)
                writer.WriteLine(FromUtf8(line));
        }
        stream.Seek(0, NSeekOrigin::Start);
        // The last argument is 7 here and 1024 in the header tests; lines have to come back whole
        // even with a small, odd value.
        NTextReader reader(&stream, c.encoding, 7);
        std::vector<std::string> lines;
        NString line;
        while (reader.ReadLine(line))
            lines.push_back(Utf8(line));
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(TextReaderWriter, WriterWritesTheHeaderAtOnceAndTheTextInBufferLoads) {
    NMemoryStream stream;
    NTextWriter writer(&stream, "utf16");
    EXPECT_EQ(Contents(stream), std::string("\xFF\xFE", 2));
    // 511 characters take 1022 bytes, two short of a full buffer, so the stream still holds only
    // the byte order mark.
    writer.Write(NString(std::string(511, 'a').c_str()));
    EXPECT_EQ(stream.GetSize(), 2);
    writer.Write("bc"); // the buffer of 1024 bytes fills and goes out
    EXPECT_EQ(stream.GetSize(), 2 + 1024);
    writer.WriteLine("d");
    writer.Close();
    // The text is 511 + 2 + 2 = 515 characters of two bytes each, plus the mark of two bytes. The
    // offset in the next check skips the mark and the 512 characters that went out first.
    EXPECT_EQ(stream.GetSize(), 2 + 2 * 515);
    EXPECT_EQ(Contents(stream).substr(2 + 2 * 512), std::string("c\0d\0\n\0", 6));
    // Writing after Close is ignored without an error, and the codec is gone.
    writer.WriteLine("after close");
    EXPECT_EQ(stream.GetSize(), 2 + 2 * 515);
    EXPECT_EQ(writer.GetCodec(), nullptr);
}

TEST(TextReaderWriter, Utf8IsWrittenWithoutByteOrderMarkAndUnixLineEnds) {
    NMemoryStream stream;
    {
        NTextWriter writer(&stream, "UTF-8");
        writer.WriteLine(FromUtf8("\xC3\xA9"));
        writer.Write("x");
    }
    EXPECT_EQ(Contents(stream), "\xC3\xA9\nx");
}

TEST(TextReaderWriter, ReaderChecksTheHeaderAndTheEncoding) {
    NMemoryStream stream;
    // This is the mark for the opposite byte order, which the reader rejects with code 0. A single
    // byte, too short for a mark, gives code 256 instead.
    Fill(stream, std::string("\xFE\xFF\0A", 4));
    NException swapped = Thrown([&] { NTextReader reader(&stream, "utf-16", 1024); });
    EXPECT_EQ(Utf8(swapped.Message()), "Invalid UTF8 header.");
    EXPECT_EQ(swapped.Code(), 0);

    Fill(stream, "\xFF");
    NException shortStream = Thrown([&] { NTextReader reader(&stream, "utf-16", 1024); });
    EXPECT_EQ(shortStream.Code(), 256);

    Fill(stream, "text");
    NException unknown = Thrown([&] { NTextReader reader(&stream, "latin1", 1024); });
    EXPECT_EQ(Utf8(unknown.Message()), "No codec found for encoding latin1.");
    NException unknownWriter = Thrown([&] { NTextWriter writer(&stream, "klingon"); });
    EXPECT_EQ(Utf8(unknownWriter.Message()), "No codec found for encoding klingon.");
}
