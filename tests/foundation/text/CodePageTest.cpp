/*
 * Checks that code page codecs are found by name, convert text and bytes as expected tables say,
 * and read and write lines through small streams. Codecs are looked up with GetCodec and shared by
 * the tests, so a pointer compared in one place is the same object elsewhere. The broad conversion
 * test runs on vectors produced by Python's encoders, and smaller tests pin single bytes, dropped
 * characters and replacement characters. The last test releases the tables the codecs build and
 * checks that they come back on the next use.
 */
#include "TextCodecTestStream.h"

#include "foundation/NException.h"
#include "foundation/text/NCodePages.h"
#include "foundation/text/NCodecRegistry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Pairs hold only the upper half of a page: a byte below 0x80 would give a negative index where
// the decoding expectation is filled in.
struct PageVectors {
    const char* name;
    std::vector<std::pair<char16_t, uint8_t>> pairs;
};

/// What Python's encoders make of every character, per page (tools/gen_code_pages.py).
const PageVectors kPythonVectors[] = {
#include "CodePageVectors.inc"
};

// The result of GetCodec needs no null check, because an unknown name throws.
std::string NameOf(const NString& name) {
    return Narrow(NEncoding::GetCodec(name)->GetName());
}

} // namespace

TEST(CodePage, NamesFindTheirCodecsWithoutRegardToCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "ascii"},
        {"UTF-8", "utf8"},
        {"Utf8", "utf8"},
        {"uTF-16", "utf16"},
        {"UTF16", "utf16"},
        {"cp1251", "windows-1251"},
        {"iso-8859-1", "windows-1252"},
        {"LATIN2", "ISO-8859-2"},
        {"iso 8859-8-i", "ISO-8859-8"},
        {"ISO-8859-10:1992", "ISO-8859-10"},
        {"apple roman", "Apple Roman"},
        {"HP-Roman8", "roman8"},
    };
    for (const auto& [name, codec] : cases)
        EXPECT_EQ(NameOf(NString(name)), codec) << name;
}

TEST(CodePage, EveryNameOfEveryPageFindsThatPage) {
    int names = 0;
    for (int32_t page = 0; page < kCodePageCount; ++page) {
        // The name list of a page may have null slots, which are skipped and not counted.
        for (const char* name : kCodePageData[page].names) {
            if (name == nullptr)
                continue;
            ++names;
            // Comparing addresses requires kCodePageData and gTableCodecs to list the pages in the
            // same order. Upper-casing the name also shows that case does not matter.
            const NEncoding::Codec* codec = NEncoding::GetCodec(NString(name).ToUpper());
            EXPECT_EQ(codec, &NEncoding::gTableCodecs[page]) << name;
        }
    }
    // The fixed total catches a name that is dropped from the data, which the loop alone would not
    // notice. It has to change along with the name lists.
    EXPECT_EQ(names, 72);
}

TEST(CodePage, UnknownNameThrows) {
    for (const char* name : {"latin1", "utf-7", "KOI8"}) {
        try {
            NEncoding::GetCodec(NString(name));
            // FAIL returns from the test, so the names after the first one accepted are not tried.
            FAIL() << name;
        } catch (const NException& e) {
            EXPECT_EQ(Narrow(e.Message()), std::string("No codec found for encoding ") + name + ".");
            EXPECT_EQ(e.Code(), 0);
        }
    }
}

TEST(CodePage, EveryPageDecodesAndEncodesAsPythonDoes) {
    // Equal sizes are needed before the loop, since a page without vectors would otherwise go
    // untested.
    ASSERT_EQ(std::size(kPythonVectors), static_cast<size_t>(kCodePageCount));
    std::u16string allUnits;
    // The input is all nonzero 16-bit units, lone surrogates included, except kNoCharacter, which
    // here stands for a byte without a character.
    for (char32_t unit = 1; unit < 0x10000; ++unit) {
        if (unit != kNoCharacter)
            allUnits.push_back(static_cast<char16_t>(unit));
    }
    Bytes upperBytes;
    for (int byte = 0x80; byte < 0x100; ++byte)
        upperBytes.push_back(static_cast<uint8_t>(byte));

    for (const PageVectors& page : kPythonVectors) {
        SCOPED_TRACE(page.name);
        const NEncoding::Codec& codec = *NEncoding::GetCodec(NString(page.name));
        EXPECT_EQ(Narrow(codec.GetName()), page.name);

        // Bytes that the vectors do not mention must decode to kNoCharacter. Byte 0x80 fills index
        // 0 and byte 0xFF index 127.
        std::u16string expectedUpper(128, kNoCharacter);
        std::map<char16_t, uint8_t> byteOf;
        for (const auto& [unit, byte] : page.pairs) {
            expectedUpper[byte - 0x80] = unit;
            byteOf[unit] = byte;
        }
        EXPECT_EQ(UnitsOf(codec.Decode(BlockOf(upperBytes))), expectedUpper);

        Bytes expectedBytes;
        // Units below 0x80 encode as themselves on all pages, and a unit with neither that nor a
        // pair leaves no byte at all. The output is thus much shorter than the input, but keeps
        // its order.
        for (char16_t unit : allUnits) {
            if (unit < 0x80)
                expectedBytes.push_back(static_cast<uint8_t>(unit));
            else if (byteOf.count(unit) != 0)
                expectedBytes.push_back(byteOf[unit]);
        }
        EXPECT_EQ(BytesOf(codec.Encode(TextOf(allUnits), false)), expectedBytes);
    }
}

TEST(CodePage, EditionsThatDifferFromThePublishedCurrentOnes) {
    struct Case {
        const char* name;
        uint8_t byte;
        char16_t unit;
    };
    const Case cases[] = {
        {"iso-8859-1", 0x80, 0x20AC}, // read as Windows-1252
        {"greek", 0xA4, kNoCharacter},  {"greek", 0xA5, kNoCharacter},  {"greek", 0xAA, kNoCharacter},
        {"hebrew", 0xAF, 0x203E},       {"hebrew", 0xFD, kNoCharacter}, {"roman8", 0x80, kNoCharacter},
        {"roman8", 0x9F, kNoCharacter}, {"CP874", 0x80, 0x20AC},
    };
    // A single byte is decoded at a time, and kNoCharacter as the expected unit means that the
    // byte is undefined in this edition.
    for (const Case& c : cases) {
        const NEncoding::Codec& codec = *NEncoding::GetCodec(NString(c.name));
        EXPECT_EQ(UnitsOf(codec.Decode(BlockOf({c.byte}))), std::u16string(1, c.unit)) << c.name;
    }
}

TEST(CodePage, EncodingDropsCharactersThePageLacks) {
    const NEncoding::Codec& latin2 = *NEncoding::GetCodec("latin2");
    EXPECT_EQ(BytesOf(latin2.Encode(TextOf(u"\u00E9"), false)), (Bytes{0xE9}));
    // The euro sign is not in Latin-2 and vanishes without a substitute. The flag true adds a
    // closing zero byte, which false leaves out.
    EXPECT_EQ(BytesOf(latin2.Encode(TextOf(u"a\u20ACb"), true)), (Bytes{'a', 'b', 0}));
    EXPECT_EQ(BytesOf(NEncoding::GetCodec("CP1252")->Encode(TextOf(u"\u20AC"), false)), (Bytes{0x80}));

    TestCodecStream stream;
    {
        // The inner block destroys the sink before the stream's bytes are compared, so the check
        // does not depend on a sink that is still alive.
        NStreamByteSink sink(&stream, 2);
        latin2.WriteLine(sink, TextOf(u"\u010D\u20AC\u00E9"));
    }
    EXPECT_EQ(stream.written, (Bytes{0xE8, 0xE9, '\n'}));
}

TEST(CodePage, ReadLineGivesReplacementForUndefinedBytes) {
    // Byte 0x81 has no character in this page and reads as U+FFFD, while 0x80 is the euro sign.
    // The pair \r\n ends one line, not two, and the last line is returned although nothing ends
    // it.
    TestCodecStream stream({'a', 0x81, 0x80, '\r', '\n', 'b'});
    NStreamByteSource source(&stream, 3);
    const NEncoding::Codec& codec = *NEncoding::GetCodec("windows-1252");
    NString line;
    ASSERT_TRUE(codec.ReadLine(source, line));
    EXPECT_EQ(UnitsOf(line), u"a\uFFFD\u20AC");
    ASSERT_TRUE(codec.ReadLine(source, line));
    EXPECT_EQ(UnitsOf(line), u"b");
    EXPECT_FALSE(codec.ReadLine(source, line));
}

TEST(CodePage, TablesAreRebuiltAfterTeardown) {
    // The cast is unchecked and relies on KOI8-U being one of the table codecs.
    const auto* codec = static_cast<const NEncoding::TableCodec*>(NEncoding::GetCodec("KOI8-U"));
    // Encoding comes before the count is read, so that the reverse table has been built by then.
    const Bytes before = BytesOf(codec->Encode(TextOf(u"\u0491\u0430"), false));
    EXPECT_EQ(codec->GetCodePage().GetReverseCount(), 128);

    NEncoding::ReleaseCodecTables();
    // Only the table goes: the codec object stays in place, so pointers to it remain usable, and
    // the next Encode fills the table again.
    EXPECT_EQ(codec->GetCodePage().GetReverseCount(), 0);
    EXPECT_EQ(NEncoding::GetCodec("koi8-ru"), codec);
    EXPECT_EQ(BytesOf(codec->Encode(TextOf(u"\u0491\u0430"), false)), before);
    EXPECT_EQ(before, (Bytes{0xAD, 0xC1}));
}
