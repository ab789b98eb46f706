/*
 * Runs the text codecs over exact byte sequences, both as whole blocks and through buffered
 * sources and sinks on an in-memory stream. Reading passes from the stream through a source of
 * chosen capacity to a codec's ReadLine; writing goes from a codec into a sink, which reaches the
 * stream when its buffer fills or when it is closed or destroyed. Tiny capacities and short reads
 * move buffer borders into the middle of characters. Decoded text is compared as UTF-16 units, so
 * replaced, dropped and surrogate characters can be told apart.
 */
#include "TextCodecTestStream.h"

#include "foundation/NException.h"
#include "foundation/text/NCodecRegistry.h"
#include "foundation/text/NTextCodecASCII.h"
#include "foundation/text/NTextCodecUTF16.h"
#include "foundation/text/NTextCodecUTF8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

/// The bytes of an ASCII text in one of the codecs (UTF-16 without a header).
Bytes Encoded(const NEncoding::Codec& codec, const char* text) {
    // False leaves out the terminator, which a line reader would otherwise take as the end of a
    // line.
    return BytesOf(codec.Encode(NString(text), false));
}

// Reads until ReadLine reports the end. The capacity sets the source's buffer and readLimit the
// most the stream gives per call, so refills can be forced at chosen places.
std::vector<std::u16string> ReadAllLines(const NEncoding::Codec& codec, const Bytes& data, int32_t capacity,
                                         int32_t readLimit = 1 << 30) {
    TestCodecStream stream(data, readLimit);
    NStreamByteSource source(&stream, capacity);
    std::vector<std::u16string> lines;
    // The old contents show that ReadLine replaces the text instead of adding to it, and that the
    // final failing call empties it.
    NString line("stale");
    while (codec.ReadLine(source, line))
        lines.push_back(UnitsOf(line));
    EXPECT_TRUE(line.IsEmpty());
    return lines;
}

// Covers the three built-in codecs and one obtained by name from the registry, so a common test
// applies to both kinds.
std::vector<const NEncoding::Codec*> AllLineCodecs() {
    return {&NEncoding::gASCIICodec, &NEncoding::gUTF8Codec, &NEncoding::gUTF16Codec,
            NEncoding::GetCodec("windows-1252")};
}

} // namespace

TEST(TextCodec, ReadLineSplitsAtLineFeedsAndSkipsCarriageReturnsInEveryCodec) {
    for (const NEncoding::Codec* codec : AllLineCodecs()) {
        SCOPED_TRACE(Narrow(codec->GetName()));
        // Small buffers and short reads make every refill path run.
        for (int32_t capacity : {2, 3, 1024}) {
            EXPECT_EQ(ReadAllLines(*codec, Encoded(*codec, "A\r\nB"), capacity, 3),
                      (std::vector<std::u16string>{u"A", u"B"}));
            // Two adjacent line feeds give an empty line, but a line feed at the very end does not
            // open another one.
            EXPECT_EQ(ReadAllLines(*codec, Encoded(*codec, "A\n\nB\n"), capacity),
                      (std::vector<std::u16string>{u"A", u"", u"B"}));
            EXPECT_TRUE(ReadAllLines(*codec, {}, capacity).empty());
        }
    }
}

TEST(TextCodec, ReadLineEndsAtZeroAndKeepsLongLinesWhole) {
    std::string longLine(200, 'x');
    // Distinct characters at 63 and 64 would reveal a unit lost, doubled or swapped around that
    // position, which a run of equal letters would hide.
    longLine[63] = 'y';
    longLine[64] = 'z';
    for (const NEncoding::Codec* codec : AllLineCodecs()) {
        // The terminator is encoded too and is the only thing between the long line and "after";
        // no line feed is present.
        Bytes data = BytesOf(codec->Encode(NString(longLine.c_str()), true));
        const Bytes rest = Encoded(*codec, "after");
        data.insert(data.end(), rest.begin(), rest.end());
        EXPECT_EQ(ReadAllLines(*codec, data, 16),
                  (std::vector<std::u16string>{std::u16string(longLine.begin(), longLine.end()), u"after"}));
    }
}

TEST(TextCodec, Utf8DecodesValidAndBrokenSequences) {
    struct Case {
        Bytes bytes;
        std::u16string text;
    };
    // A broken or out-of-range sequence turns into U+0001, not zero, so it cannot end the text.
    // For example F4 8F BF BF is U+10FFFF, the last valid character, while F4 90 80 80 would be
    // 0x110000 and is replaced.
    const Case cases[] = {
        {{0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}, u"A\u00E9\u20AC"},
        {{0xF0, 0x9F, 0x98, 0x80}, u"\U0001F600"},
        {{0xF4, 0x8F, 0xBF, 0xBF}, u"\U0010FFFF"},
        {{0xEF, 0xBB, 0xBF, 0x41, 0xEF, 0xBB, 0xBF}, u"A"},      // byte-order marks dropped anywhere
        {{0xC3, 0x41, 0x42}, u"\u0001B"},                        // the breaking byte is consumed
        {{0xE2, 0x82, 0x00, 0x41}, u"\u0001A"},                  // so is a zero inside a sequence
        {{0x80, 0xBF, 0x41, 0xF8, 0xFF}, u"A"},                  // stray continuations, 0xF8-0xFF dropped
        {{0x41, 0xE2, 0x82}, u"A"},                              // cut off by the end
        {{0x41, 0x00, 0x42}, u"A"},                              // stops at a zero byte
        {{0xC0, 0x80, 0xC1, 0xBF}, u"\u0001\u0001"},             // overlong two-byte forms
        {{0xE0, 0x80, 0x8A, 0xE0, 0x9F, 0xBF}, u"\u0001\u0001"}, // overlong three-byte forms
        {{0xF0, 0x8F, 0xBF, 0xBF}, u"\u0001"},                   // overlong four-byte form
        {{0xF4, 0x90, 0x80, 0x80, 0xF7, 0xBF, 0xBF, 0xBF}, u"\u0001\u0001"}, // above U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnitsOf(NEncoding::gUTF8Codec.Decode(BlockOf(c.bytes))), c.text);
        // The free function takes a pointer and a length and must agree with the codec on every
        // row.
        EXPECT_EQ(UnitsOf(NDecodeUTF8(c.bytes.data(), static_cast<int32_t>(c.bytes.size()))), c.text);
    }
}

TEST(TextCodec, Utf8OverlongLineFeedDoesNotSplitALine) {
    // Taken bit by bit, C0 8A would be a line feed and E0 80 80 a zero, both of which end a line.
    // Each becomes U+0001, so only the real 0x0A splits the data.
    const Bytes data = {0x41, 0xC0, 0x8A, 0x42, 0x0A, 0x43, 0xE0, 0x80, 0x80, 0x44};
    EXPECT_EQ(ReadAllLines(NEncoding::gUTF8Codec, data, 4),
              (std::vector<std::u16string>{u"A\u0001B", u"C\u0001D"}));
}

TEST(TextCodec, Utf8EncodesPairsAndDropsOnlyLoneSurrogates) {
    struct Case {
        std::u16string text;
        Bytes bytes;
    };
    // A high surrogate counts only if a low one follows directly. After D83D the next unit has to
    // be examined afresh, since it may be ordinary text or start a valid pair itself.
    const Case cases[] = {
        {u"A\u00E9\u20AC", {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}},
        {u"\U0001F600x", {0xF0, 0x9F, 0x98, 0x80, 0x78}},
        // The top of the last plane is four bytes like every other supplementary character.
        {u"\U0010FE01\U0010FE22\U0010FEFF",
         {0xF4, 0x8F, 0xB8, 0x81, 0xF4, 0x8F, 0xB8, 0xA2, 0xF4, 0x8F, 0xBB, 0xBF}},
        {std::u16string{0xD83D, u'A', u'B'}, {0x41, 0x42}},                 // unpaired high: A kept
        {std::u16string{0xD83D, 0xD83D, 0xDE00}, {0xF0, 0x9F, 0x98, 0x80}}, // high, then a pair
        {std::u16string{u'A', 0xDE00, u'B', 0xD83D}, {0x41, 0x42}},         // lone low, high at end
        {u"\uFFFF\u0800\u07FF\u0080\u007F",
         {0xEF, 0xBF, 0xBF, 0xE0, 0xA0, 0x80, 0xDF, 0xBF, 0xC2, 0x80, 0x7F}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BytesOf(NEncodeUTF8(TextOf(c.text), false)), c.bytes);
        TestCodecStream stream;
        {
            // Three bytes cannot hold a four-byte sequence, so it is split over several writes.
            // The inner scope destroys the sink, which sends the remainder before the stream is
            // checked.
            NStreamByteSink sink(&stream, 3);
            NEncoding::gUTF8Codec.Write(sink, TextOf(c.text));
        }
        EXPECT_EQ(stream.written, c.bytes);
    }
}

TEST(TextCodec, Utf8RoundTripsEveryCharacterButTheByteOrderMark) {
    std::u16string all;
    // Starts at 1 because a zero would end the text when it is decoded.
    for (char32_t c = 1; c < 0x110000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        if (c < 0x10000) {
            all.push_back(static_cast<char16_t>(c));
        } else {
            // Builds a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give
            // D83D and whose lower ten bits 0x200 give DE00.
            all.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            all.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    const NSharedBytes bytes = NEncodeUTF8(TextOf(all), true);
    EXPECT_EQ(bytes.Data()[bytes.Size() - 1], 0);
    std::u16string expected = all;
    // The decoder drops byte-order marks anywhere, and the loop produced exactly one, so one erase
    // is enough.
    expected.erase(expected.find(u'\uFEFF'), 1);
    EXPECT_EQ(UnitsOf(NEncoding::gUTF8Codec.Decode(bytes)), expected);
}

TEST(TextCodec, EightBitLiteralsAreWidenedBySign) {
    // A literal byte 0x80 reads as U+FF80 everywhere in the library.
    EXPECT_EQ(BytesOf(NEncodeUTF8(NString("\x80"), false)), (Bytes{0xEF, 0xBE, 0x80}));
    // Decoding bytes widens by sign as well: 0x80 gives U+FF80 and 0xFF gives U+FFFF.
    EXPECT_EQ(UnitsOf(NEncoding::gASCIICodec.Decode(BlockOf({0x41, 0x80, 0xFF}))), u"A\uFF80\uFFFF");
    EXPECT_EQ(BytesOf(NEncoding::gUTF16Codec.Encode(NString("\xE9"), false)), (Bytes{0xE9, 0xFF}));
}

TEST(TextCodec, AsciiEncodeUsesBaseLettersButWriteSendsLowBytes) {
    const NString text = TextOf(u"\u00C9t\u00E9 \u20AC");
    // Encode reduces accented letters to E and e, while the euro sign has no base letter and keeps
    // its low byte 0xAC. The trailing 0 is the requested terminator.
    EXPECT_EQ(BytesOf(NEncoding::gASCIICodec.Encode(text, true)), (Bytes{'E', 't', 'e', ' ', 0xAC, 0}));
    TestCodecStream stream;
    {
        NStreamByteSink sink(&stream, 1024);
        NEncoding::gASCIICodec.Write(sink, text);
    }
    // Write skips the base-letter step, so the accented letters go out as C9 and E9, and no
    // terminator follows.
    EXPECT_EQ(stream.written, (Bytes{0xC9, 't', 0xE9, ' ', 0xAC}));
}

TEST(TextCodec, Utf16IsLittleEndianAndStopsAtAZeroUnit) {
    EXPECT_EQ(BytesOf(NEncoding::gUTF16Codec.Encode(TextOf(u"A\u20AC"), true)),
              (Bytes{0x41, 0x00, 0xAC, 0x20, 0x00, 0x00}));
    EXPECT_EQ(
        UnitsOf(NEncoding::gUTF16Codec.Decode(BlockOf({0x41, 0x00, 0xAC, 0x20, 0x00, 0x00, 0x42, 0x00}))),
        u"A\u20AC");
    // A last odd byte is no unit.
    EXPECT_EQ(UnitsOf(NEncoding::gUTF16Codec.Decode(BlockOf({0x41, 0x00, 0x42}))), u"A");
    // The line reader drops the odd last byte as Decode does, even when the data ends inside a
    // buffer of odd size.
    EXPECT_EQ(ReadAllLines(NEncoding::gUTF16Codec, {0x41, 0x00, 0x42}, 5),
              (std::vector<std::u16string>{u"A"}));
}

TEST(TextCodec, Utf16HeaderIsCheckedAndWritten) {
    TestCodecStream good({0xFF, 0xFE, 0x41, 0x00});
    // Reads the two header bytes straight from the stream, so it has to run before a source starts
    // buffering from it.
    NEncoding::gUTF16Codec.ReadHeader(good);
    NStreamByteSource source(&good, 8);
    NString line;
    EXPECT_TRUE(NEncoding::gUTF16Codec.ReadLine(source, line));
    EXPECT_EQ(UnitsOf(line), u"A");

    // The same mark in big-endian order is refused rather than used to swap the bytes.
    TestCodecStream swapped({0xFE, 0xFF, 0x00, 0x41});
    try {
        NEncoding::gUTF16Codec.ReadHeader(swapped);
        FAIL() << "no exception";
    } catch (const NException& e) {
        EXPECT_EQ(UnitsOf(e.Message()), u"Invalid UTF8 header.");
        EXPECT_EQ(e.Code(), 0);
    }

    TestCodecStream out;
    NEncoding::gUTF16Codec.WriteHeader(out);
    NEncoding::gUTF8Codec.WriteHeader(out);
    NEncoding::gASCIICodec.WriteHeader(out);
    // All three codecs wrote to this stream, yet only the UTF-16 mark arrived; the other two write
    // no header.
    EXPECT_EQ(out.written, (Bytes{0xFF, 0xFE}));
}

TEST(TextCodec, SinkWritesWhenFullAndAtTheEnd) {
    TestCodecStream stream;
    {
        NStreamByteSink sink(&stream, 4);
        NEncoding::gUTF16Codec.WriteLine(sink, NString("ab"));
        // "ab\n" is six bytes: one full buffer went out, two bytes wait.
        EXPECT_EQ(stream.writes, 1);
        EXPECT_EQ(sink.GetPending(), 2);
    }
    EXPECT_EQ(stream.written, (Bytes{'a', 0, 'b', 0, '\n', 0}));

    TestCodecStream closed;
    NStreamByteSink sink(&closed, 16);
    NEncoding::gUTF8Codec.WriteLine(sink, NString("x"));
    // Close sends what is pending. Text written afterwards is discarded, and even an explicit
    // Flush does not bring it out.
    sink.Close();
    NEncoding::gUTF8Codec.Write(sink, NString("lost"));
    sink.Flush();
    EXPECT_EQ(closed.written, (Bytes{'x', '\n'}));
}

TEST(TextCodec, SourceReportsTheEndOfTheData) {
    TestCodecStream stream({0x41});
    NStreamByteSource source(&stream, 4);
    EXPECT_EQ(source.ReadByte(), 0x41);
    try {
        // Running out of data is an exception here, not a special return value, so a caller of
        // ReadByte cannot mistake it for a byte.
        source.ReadByte();
        FAIL() << "no exception";
    } catch (const NException& e) {
        EXPECT_EQ(UnitsOf(e.Message()), u"No more data in source stream.");
        EXPECT_EQ(e.Code(), 256);
    }
}

TEST(TextCodec, SourceAsksForNoMoreThanItsCapacity) {
    // A reader with a one-byte buffer leaves the stream right after the line it returned.
    const Bytes ascii = Encoded(NEncoding::gASCIICodec, "ab\ncd");
    TestCodecStream stream(ascii);
    NStreamByteSource source(&stream, 1);
    NString line;
    ASSERT_TRUE(NEncoding::gASCIICodec.ReadLine(source, line));
    EXPECT_EQ(UnitsOf(line), u"ab");
    // "ab" and its line feed are three one-byte reads. A larger buffer would have taken part of
    // the next line from the stream as well.
    EXPECT_EQ(stream.reads, 3);
    EXPECT_EQ(stream.largestRead, 1);

    // Two-byte units need two bytes of room.
    EXPECT_EQ(ReadAllLines(NEncoding::gUTF16Codec, Encoded(NEncoding::gUTF16Codec, "ab\ncd"), 1),
              (std::vector<std::u16string>{u"ab", u"cd"}));
}

TEST(TextCodec, DecodersAreSafeOnArbitraryBytes) {
    // A fixed seed makes each run use the same data, so a failure can be repeated.
    std::mt19937 random(12345);
    std::vector<const NEncoding::Codec*> codecs = AllLineCodecs();
    codecs.push_back(NEncoding::GetCodec("KOI8-R"));
    for (int round = 0; round < 200; ++round) {
        // Between 0 and 299 bytes, so empty input can occur; a quarter of the bytes are forced to
        // 0x80 or above to make multi-byte sequences common.
        Bytes data(random() % 300);
        for (uint8_t& byte : data)
            byte = static_cast<uint8_t>(random() % 4 == 0 ? 0x80 + random() % 0x80 : random());
        for (const NEncoding::Codec* codec : codecs) {
            const std::u16string decoded = UnitsOf(codec->Decode(BlockOf(data)));
            // A zero unit must not appear inside decoded text, because zero marks the end.
            EXPECT_EQ(decoded.find(u'\0'), std::u16string::npos);
            int32_t units = 0;
            for (const std::u16string& line : ReadAllLines(*codec, data, 1 + random() % 7, 1 + random() % 5))
                units += static_cast<int32_t>(line.size());
            // No codec here makes more units than it reads bytes: single-byte codecs give one
            // each, and a four-byte UTF-8 sequence gives two. A larger total would mean data read
            // twice.
            EXPECT_LE(units, static_cast<int32_t>(data.size()));
        }
    }
}
