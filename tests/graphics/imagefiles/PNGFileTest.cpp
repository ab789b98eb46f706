/*
 * Compares decoded PNG fixtures with the pixels another decoder produced, saves bitmaps and looks
 * into the bytes written, and feeds damaged files and failing streams to the loader and the saver.
 * The test of file names goes through the disk, the others through memory streams: Reset fills and
 * rewinds one for loading, Written takes what a save left in it, and a Seek to the start has to
 * come between saving and loading on the same stream. The fixed offsets into PNG bytes rest on the
 * 8-byte signature and the IHDR chunk that follows it.
 */
#include "DataTestSupport.h"
#include "ImageTestSupport.h"
#include "data/streams/NMemoryStream.h"
#include "foundation/NException.h"
#include "graphics/NBitmap.h"
#include "graphics/NPNGFile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace imagetest;

namespace {

// indexed is what IsIndexed must say after loading: true in the table for palette files and for
// grey without alpha, false once grey has an alpha channel.
struct PNGCase {
    const char* file;
    bool indexed;
};

// Files made by netpbm's pnmtopng; what they hold is what ImageMagick decodes from them.
const PNGCase kPNGCases[] = {
    {"rgb8.png", false},
    {"rgba8.png", false},
    {"rgba8_interlaced.png", false},
    {"rgb16.png", false},
    {"rgba16.png", false},
    {"grey8.png", true},
    {"grey16.png", true},
    {"grey2.png", true},
    {"grey2_interlaced.png", true},
    {"greyalpha8.png", false},
    {"greyalpha16.png", false},
    {"palette1bit.png", true},
    {"palette2bit.png", true},
    {"palette2bit_trns.png", true},
    {"palette_interlaced.png", true},
};

class PNGFixture : public ::testing::TestWithParam<PNGCase> {};

TEST_P(PNGFixture, ReadsWhatAnotherDecoderReads) {
    const PNGCase& c = GetParam();
    NMemoryStream stream;
    Reset(stream, Fixture(c.file));
    NBitmap bitmap;
    NLoadPNG(bitmap, stream);
    EXPECT_EQ(bitmap.Width(), 13);
    EXPECT_EQ(bitmap.Height(), 7);
    EXPECT_EQ(bitmap.IsIndexed(), c.indexed);
    EXPECT_EQ(bitmap.ClipRect(), (NRect{0, 0, 12, 6}));
    EXPECT_TRUE(SamePixels(DecodedByImageMagick(c.file), bitmap));
}

INSTANTIATE_TEST_SUITE_P(PNGFile, PNGFixture, ::testing::ValuesIn(kPNGCases),
                         [](const ::testing::TestParamInfo<PNGCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so rgb8.png becomes rgb8_png.
                             std::string name = info.param.file;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

NBitmap LoadFixture(const char* file) {
    NMemoryStream stream;
    Reset(stream, Fixture(file));
    NBitmap bitmap;
    NLoadPNG(bitmap, stream);
    return bitmap;
}

TEST(PNGFile, EntriesPastTheTransparencyAreOpaqueAndPastThePaletteOpaqueBlack) {
    // A palette of 4 colours with a tRNS chunk of 2 alphas.
    const NBitmap bitmap = LoadFixture("palette2bit_trns.png");
    const auto palette = bitmap.Palette();
    // The table has 256 entries though the file defines 4, so an index past the file's palette
    // still finds a colour.
    ASSERT_EQ(palette.size(), 256u);
    EXPECT_EQ(palette[0].alpha, 128);
    EXPECT_EQ(palette[1].alpha, 0);
    EXPECT_EQ(palette[2].alpha, 255);
    EXPECT_EQ(palette[3].alpha, 255);
    for (size_t i = 4; i < palette.size(); ++i)
        ASSERT_EQ(palette[i], (NColor{0, 0, 0, 255})) << "entry " << i;
}

/// The chunk types of a PNG in file order.
std::vector<std::string> ChunkTypes(const Bytes& png) {
    std::vector<std::string> types;
    // Starts after the 8-byte signature and goes on while a length and a type fit, so a cut file
    // ends the loop instead of being read past its end.
    for (size_t at = 8; at + 8 <= png.size();) {
        const size_t length =
            static_cast<size_t>(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        types.emplace_back(reinterpret_cast<const char*>(&png[at + 4]), 4);
        // Length, type and check sum take 12 bytes besides the data; a chunk without data, such as
        // IEND, still moves the position on.
        at += 12 + length;
    }
    return types;
}

TEST(PNGFile, ColourImageReadsBackUnchangedAsEightBitColourWithAlpha) {
    // Column 0 has alpha 0 but colours that are not zero, so a writer that multiplied colour by
    // alpha or dropped hidden colours would be noticed.
    NBitmap bitmap(5, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            bitmap.PixelAt(x, y) = NColor{static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 100 + 1),
                                          static_cast<uint8_t>(255 - x * y), static_cast<uint8_t>(x * 60)};
    NMemoryStream stream;
    NSavePNG(bitmap, stream);
    const Bytes png = Written(stream);
    // 8 bytes of signature and 25 of IHDR (length 4, type 4, data 13, check sum 4), so the offsets
    // read next exist.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png[24], 8); // bit depth
    EXPECT_EQ(png[25], 6); // colour type: colour with alpha
    EXPECT_EQ(png[28], 0); // not interlaced

    stream.Seek(0, NSeekOrigin::Start);
    NBitmap read;
    NLoadPNG(read, stream);
    EXPECT_FALSE(read.IsIndexed());
    EXPECT_TRUE(SamePixels(ColorsOf(bitmap), read));
}

TEST(PNGFile, IndexedImageKeepsItsTableAndWritesTransparencyOnlyWhenNeeded) {
    for (const bool translucent : {false, true}) {
        SCOPED_TRACE(translucent ? "one translucent entry" : "all entries opaque");
        // The grey fixture is indexed; 13 columns make index rows that are padded.
        NBitmap bitmap = LoadFixture("grey8.png");
        // Entry 7 gets a colour of its own and the last pixel refers to it, so both the changed
        // table and the end of the last index row are seen to survive.
        bitmap.Palette()[7] = NColor{10, 20, 30, static_cast<uint8_t>(translucent ? 77 : 255)};
        bitmap.IndexRow(6)[12] = 7;
        NMemoryStream stream;
        NSavePNG(bitmap, stream);
        const Bytes png = Written(stream);
        EXPECT_EQ(png[25], 3); // colour type: palette
        const auto types = ChunkTypes(png);
        EXPECT_EQ(std::count(types.begin(), types.end(), "tRNS"), translucent ? 1 : 0);

        stream.Seek(0, NSeekOrigin::Start);
        NBitmap read;
        NLoadPNG(read, stream);
        ASSERT_TRUE(read.IsIndexed());
        EXPECT_TRUE(std::equal(bitmap.Palette().begin(), bitmap.Palette().end(), read.Palette().begin()));
        for (int32_t y = 0; y < 7; ++y)
            EXPECT_EQ(std::memcmp(bitmap.IndexRow(y), read.IndexRow(y), 13), 0) << "row " << y;
    }
}

TEST(PNGFile, EmptyImageIsNotSaved) {
    NBitmap bitmap;
    NMemoryStream stream;
    const NException error = testsupport::Thrown([&] { NSavePNG(bitmap, stream); });
    EXPECT_EQ(testsupport::Utf8(error.Message()), "Empty image cannot be saved to PNG.");
    EXPECT_EQ(stream.GetSize(), 0);
}

TEST(PNGFile, DamagedFilesGiveAnErrorAndNeverUnreadPixels) {
    const Bytes good = Fixture("rgba8.png");
    struct Damage {
        const char* what;
        Bytes bytes;
        // Whether the damage comes late enough for the bitmap to have got its size; an earlier
        // failure leaves it empty.
        bool imageMade;
    };
    Bytes badSignature = good;
    badSignature[1] = 'Q';
    Bytes badHeaderCheck = good;
    badHeaderCheck[29] ^= 0xFF; // the IHDR's CRC
    // A header that asks for 40000 x 40000 pixels, its check sum right: more than any bitmap holds.
    Bytes huge = good;
    // Width and height are big-endian words at 16 and 20; 40000 is 0x9C40, so the last two bytes
    // are 9C and 40.
    for (const size_t at : {16u, 20u}) {
        huge[at] = 0;
        huge[at + 1] = 0;
        huge[at + 2] = 40000 >> 8;
        huge[at + 3] = 40000 & 0xFF;
    }
    // A PNG check sum covers the type and the data but not the length: 4 + 13 bytes from offset
    // 12. With a wrong one the size itself would go untested.
    const uLong headerCheck = crc32(0, &huge[12], 17);
    for (int i = 0; i < 4; ++i)
        huge[29 + i] = static_cast<uint8_t>(headerCheck >> (24 - 8 * i));
    Bytes badData = good;
    badData[good.size() - 20] ^= 0x5A; // inside the last IDAT
    const Damage damages[] = {
        {"no PNG signature", badSignature, false},
        {"cut in the header", Bytes(good.begin(), good.begin() + 20), false},
        {"header check sum wrong", badHeaderCheck, false},
        {"cut in the image data", Bytes(good.begin(), good.end() - 30), true},
        {"image data damaged", badData, true},
        {"nothing at all", Bytes(), false},
        {"more pixels than a bitmap holds", huge, false},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        NMemoryStream stream;
        Reset(stream, damage.bytes);
        // Starts with pixels of its own, so a width of 0 below shows that the failed load cleared
        // it.
        NBitmap bitmap(3, 3);
        const NException error = testsupport::Thrown([&] { NLoadPNG(bitmap, stream); });
        EXPECT_EQ(testsupport::Utf8(error.Message()), "Error loading a PNG file.");
        EXPECT_EQ(error.Code(), 0);
        if (!damage.imageMade) {
            EXPECT_EQ(bitmap.Width(), 0);
            continue;
        }
        ASSERT_EQ(bitmap.Width(), 13);
        // The rows past the damage were never read: transparent black, not whatever the memory held.
        for (int32_t x = 0; x < 13; ++x)
            ASSERT_EQ(bitmap.PixelAt(x, 6), NColor{}) << "column " << x;
    }
}

/// Holds `bytes`; reads or writes normally until `limit` bytes have passed, then throws as a failing disk
/// would.
class FailingStream : public NMemoryStream {
public:
    // Fills the stream through the base class so that the preparation does not use up the limit.
    FailingStream(const Bytes& bytes, int32_t limit) : limit_(limit) {
        if (!bytes.empty())
            NMemoryStream::Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        Seek(0, NSeekOrigin::Start);
    }
    int32_t Read(void* buffer, int32_t count) override {
        Pass(count);
        return NMemoryStream::Read(buffer, count);
    }
    void Write(const void* bytes, int32_t count) override {
        Pass(count);
        NMemoryStream::Write(bytes, count);
    }

private:
    // Counts the bytes asked for before any is moved. The limit stays below zero once passed, so
    // later calls throw too: with 50, calls of 30 and 20 bytes pass and the next byte fails.
    void Pass(int32_t count) {
        if ((limit_ -= count) < 0)
            throw NException("The disk went away.", 256);
    }
    int32_t limit_;
};

TEST(PNGFile, StreamFailuresPassThroughUnchanged) {
    {
        // 60 bytes reach past the 33 of signature and header, so the failure comes after the
        // header has been read.
        FailingStream stream(Fixture("rgba8.png"), 60);
        NBitmap bitmap;
        const NException error = testsupport::Thrown([&] { NLoadPNG(bitmap, stream); });
        EXPECT_EQ(testsupport::Utf8(error.Message()), "The disk went away.");
        EXPECT_EQ(error.Code(), 256);
    }
    {
        FailingStream stream(Bytes(), 50);
        const NBitmap bitmap = LoadFixture("rgba8.png");
        const NException error = testsupport::Thrown([&] { NSavePNG(bitmap, stream); });
        EXPECT_EQ(testsupport::Utf8(error.Message()), "The disk went away.");
    }
}

TEST(PNGFile, FilesWithNamesBeyondASCIIAreWrittenAndRead) {
    testsupport::TempFolder folder;
    // The name mixes an umlaut with a Japanese character, so a path squeezed through a Western
    // single-byte code page would not survive.
    const NString path = folder.Path() + NString(u"/Bild \u00E4 \u65E5.png");
    const NBitmap bitmap = LoadFixture("rgba8.png");
    NSavePNGFile(bitmap, path);
    NBitmap read;
    NLoadPNGFile(read, path);
    EXPECT_TRUE(SamePixels(ColorsOf(bitmap), read));
    EXPECT_THROW(NLoadPNGFile(read, folder.Path() + NString(u"/missing.png")), NException);
}

} // namespace
