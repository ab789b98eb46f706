/*
 * Decodes TGA fixtures and files put together by hand, and checks pixels, palettes, limits and
 * errors. A hand-made file starts as a Header whose defaults describe one top-down 24-bit pixel; a
 * test changes the fields it is about, TGA turns them into 18 bytes and appends the body, and Load
 * or NLoadTGA decodes the result from a memory stream. Where the bitmap's state after an error
 * counts, the test calls NLoadTGA on a bitmap of its own, which Load could not hand back. The last
 * test loads a fixture out of a resource pack.
 */
#include "DataTestSupport.h"
#include "ImageTestSupport.h"
#include "data/module/NResourcePack.h"
#include "data/streams/NMemoryStream.h"
#include "data/streams/NZLibStream.h"
#include "foundation/NException.h"
#include "graphics/NBitmap.h"
#include "graphics/NTGAFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace imagetest;

namespace {

// indexed is true for the colour-mapped files alone; 8-bit grey is expected as a true-colour
// bitmap, unlike grey in the PNG tests.
struct TGACase {
    const char* file;
    bool indexed;
};

// Files made by netpbm's pamtotga (with an identification field of its own, rows from the bottom) and by
// ImageMagick (the 32-bit and the top-down ones); what they hold is what ImageMagick decodes from them.
const TGACase kTGACases[] = {
    {"rgb24.tga", false},         {"rgb24_rle.tga", false}, {"rgb24_named.tga", false},
    {"rgb24_topdown.tga", false}, {"rgba32.tga", false},    {"rgba32_rle.tga", false},
    {"grey8.tga", false},         {"grey8_rle.tga", false}, {"cmap.tga", true},
    {"cmap_rle.tga", true},
};

NBitmap Load(const Bytes& bytes, bool system = false) {
    NMemoryStream stream;
    Reset(stream, bytes);
    NBitmap bitmap;
    NLoadTGA(bitmap, stream, system);
    return bitmap;
}

class TGAFixture : public ::testing::TestWithParam<TGACase> {};

TEST_P(TGAFixture, ReadsWhatAnotherDecoderReads) {
    const TGACase& c = GetParam();
    // Asked for a system bitmap, a true-colour image is written into the DIB section where the system offers
    // one (Windows), the same rows as in a plain block.
    for (const bool system : {false, true}) {
        SCOPED_TRACE(system ? "system bitmap asked for" : "plain bitmap");
        const NBitmap bitmap = Load(Fixture(c.file), system);
        EXPECT_EQ(bitmap.Width(), 13);
        EXPECT_EQ(bitmap.Height(), 7);
        EXPECT_EQ(bitmap.IsIndexed(), c.indexed);
        EXPECT_EQ(bitmap.ClipRect(), (NRect{0, 0, 12, 6}));
        EXPECT_TRUE(SamePixels(DecodedByImageMagick(c.file), bitmap));
    }
}

INSTANTIATE_TEST_SUITE_P(TGAFile, TGAFixture, ::testing::ValuesIn(kTGACases),
                         [](const ::testing::TestParamInfo<TGACase>& info) {
                             std::string name = info.param.file;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

struct Header {
    uint8_t identificationLength = 0;
    uint8_t colorMapType = 0;
    uint8_t imageType = 2;
    // This length, the width and the height are ints so that a test can give values out of range;
    // TGA stores their low 16 bits.
    int colorMapLength = 0;
    uint8_t colorMapEntryBits = 0;
    int width = 1;
    int height = 1;
    uint8_t pixelBits = 24;
    uint8_t descriptor = 0x20; // top-down
};

/// A TGA file: the header, then `body` (identification, colour map and pixels) as given.
Bytes TGA(const Header& h, const Bytes& body) {
    // The 18 header bytes in file order, two-byte numbers low byte first: a map length of 257 is
    // stored as 01 01. The zeros are the first map index and the image origin.
    Bytes file = {h.identificationLength,
                  h.colorMapType,
                  h.imageType,
                  0,
                  0,
                  static_cast<uint8_t>(h.colorMapLength),
                  static_cast<uint8_t>(h.colorMapLength >> 8),
                  h.colorMapEntryBits,
                  0,
                  0,
                  0,
                  0,
                  static_cast<uint8_t>(h.width),
                  static_cast<uint8_t>(h.width >> 8),
                  static_cast<uint8_t>(h.height),
                  static_cast<uint8_t>(h.height >> 8),
                  h.pixelBits,
                  h.descriptor};
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

constexpr NColor kRed{0, 0, 255, 255};
constexpr NColor kGreen{0, 255, 0, 255};
constexpr NColor kBlue{255, 0, 0, 255};

TEST(TGAFile, DecodesEachPixelForm) {
    Header h;
    struct Case {
        const char* what;
        Bytes file;
        std::vector<NColor> pixels;
    };
    // Two bytes a pixel, low byte first. 1F 7C is 0x7C1F: red and blue bits set, green and bit 15
    // clear. Each 5-bit value is shifted up by 3, so 31 gives 248 and not 255.
    Header words = h;
    words.width = 3;
    words.pixelBits = 16;
    Header runs = h;
    runs.width = 8;
    runs.imageType = 10;
    Header cut = runs;
    // Used with packet byte 0xFF, which announces 128 repeats: three fit, the other 125 are
    // dropped, and the bytes after the packet are not taken as pixels.
    cut.width = 3;
    Header literalCut = runs;
    // 0x7F announces 128 literal pixels but the file holds the two that fit, so the reader must
    // cut the count before it reads.
    literalCut.width = 2;
    Header bottomUp = h;
    bottomUp.height = 3;
    // Without bit 0x20 the first stored row is the bottom one: stored red, green, blue reads as
    // blue, green, red from the top.
    bottomUp.descriptor = 0;
    Header skipped = h;
    skipped.identificationLength = 200;
    Header grey = h;
    grey.width = 2;
    // Image type 2 with 8 bits a pixel is taken as grey, the byte going into all three colour
    // channels with alpha 255.
    grey.pixelBits = 8;
    // 200 bytes of identification, then one green pixel.
    Bytes identification(203, 0x77);
    identification[200] = 0x00;
    identification[201] = 0xFF;
    identification[202] = 0x00;
    const Case cases[] = {
        {"16-bit words: 5 bits a channel from the low bits, alpha 128 with bit 15",
         TGA(words, {0xFF, 0xFF, 0x1F, 0x7C, 0xE0, 0x03}),
         {{248, 248, 248, 128}, {248, 0, 248, 0}, {0, 248, 0, 0}}},
        {"8-bit grey", TGA(grey, {0x00, 0x9A}), {{0, 0, 0, 255}, {0x9A, 0x9A, 0x9A, 255}}},
        {"a repeat packet 0x83 gives 4 pixels, a literal packet 0x03 is followed by 4",
         TGA(runs, {0x83, 0, 0, 0xFF, 0x03, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0, 0}),
         {kRed, kRed, kRed, kRed, kBlue, kGreen, kRed, kBlue}},
        {"a repeat packet is cut at the last pixel",
         TGA(cut, {0xFF, 0x00, 0xFF, 0x00, 0x83, 1, 2, 3}),
         {kGreen, kGreen, kGreen}},
        {"a literal packet is cut at the last pixel, also when the file ends there",
         TGA(literalCut, {0x7F, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}),
         {kRed, kBlue}},
        {"rows stored from the bottom",
         TGA(bottomUp, {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00}),
         {kBlue, kGreen, kRed}},
        {"the identification field is skipped", TGA(skipped, identification), {kGreen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NBitmap bitmap = Load(c.file);
        EXPECT_FALSE(bitmap.IsIndexed());
        EXPECT_TRUE(SamePixels(c.pixels, bitmap));
    }
}

TEST(TGAFile, ColourMappedImagesAreIndexedWithOpaqueBlackPastTheMap) {
    // Two 32-bit entries; a run of index 1 across the row end, then a literal index 0.
    Header h;
    h.colorMapType = 1;
    h.imageType = 9;
    h.colorMapLength = 2;
    h.colorMapEntryBits = 32;
    h.width = 2;
    h.height = 2;
    h.descriptor = 0;
    // 8 bytes of colour map, then packets: 0x82 repeats index 1 three times, over the end of the
    // first stored row, and 0x00 is one literal, index 0. An index takes one byte here although
    // pixelBits is left at 24.
    const NBitmap bitmap = Load(TGA(h, {10, 20, 30, 40, 50, 60, 70, 80, 0x82, 1, 0x00, 0}));
    ASSERT_TRUE(bitmap.IsIndexed());
    const auto palette = bitmap.Palette();
    EXPECT_EQ(palette[0], (NColor{10, 20, 30, 40}));
    EXPECT_EQ(palette[1], (NColor{50, 60, 70, 80}));
    for (size_t i = 2; i < palette.size(); ++i)
        ASSERT_EQ(palette[i], (NColor{0, 0, 0, 255})) << "entry " << i;
    // Stored from the bottom: the bottom row is 1 1, the top row 1 0.
    EXPECT_EQ(bitmap.IndexRow(1)[0], 1);
    EXPECT_EQ(bitmap.IndexRow(1)[1], 1);
    EXPECT_EQ(bitmap.IndexRow(0)[0], 1);
    EXPECT_EQ(bitmap.IndexRow(0)[1], 0);
}

TEST(TGAFile, NoPixelsGiveAnEmptyBitmapWithoutError) {
    // -3 is stored as 0xFFFD, so this case holds only if the size is read as a signed 16-bit
    // number.
    for (const auto& [width, height] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-3, 5}}) {
        Header h;
        h.width = width;
        h.height = height;
        NMemoryStream stream;
        Reset(stream, TGA(h, {}));
        NBitmap bitmap(4, 4);
        NLoadTGA(bitmap, stream, false);
        EXPECT_EQ(bitmap.Width(), 0);
        EXPECT_EQ(bitmap.ClipRect(), (NRect{0, 0, -1, -1}));
    }
}

TEST(TGAFile, BadFilesGiveAFileError) {
    Header h;
    Header bigMap = h;
    bigMap.colorMapType = 1;
    // One more than a byte can index. The 800 bytes of body cover the 771 the map would need, so
    // the refusal rests on the header and not on missing data.
    bigMap.colorMapLength = 257;
    bigMap.colorMapEntryBits = 24;
    Header map16 = bigMap;
    map16.colorMapLength = 2;
    map16.colorMapEntryBits = 16;
    Header depth15 = h;
    depth15.pixelBits = 15;
    // A valid map of two 3-byte entries, 6 bytes: the case with 9 bytes of body has three indices
    // for four pixels, the one with 4 ends inside the map.
    Header indices = map16;
    indices.colorMapEntryBits = 24;
    indices.width = 4;
    Header runs = h;
    runs.imageType = 10;
    runs.width = 4;
    struct Case {
        const char* what;
        Bytes file;
        const char* message;
    };
    // A header takes 18 bytes, so 17 are one short. In the packet cases 0x81 fills two of the four
    // pixels and then no packet byte follows, and 0x83 has two of its three value bytes.
    const Case cases[] = {
        {"17 bytes", Bytes(17, 0), "Invalid file contents. No TGA header present."},
        {"a colour map of 257 entries", TGA(bigMap, Bytes(800, 0)),
         "Invalid file contents. Invalid TGA header."},
        {"16-bit colour map entries", TGA(map16, Bytes(20, 0)), "Invalid file contents. Invalid TGA header."},
        {"15-bit colour map entries (pamtotga)", Fixture("cmap16.tga"),
         "Invalid file contents. Invalid TGA header."},
        {"15-bit pixels", TGA(depth15, Bytes(20, 0)), "Invalid file contents. Invalid TGA header."},
        {"raw indices that end early", TGA(indices, {1, 2, 3, 4, 5, 6, 0, 1, 0}),
         "Could not read required data from stream."},
        {"a colour map that ends early", TGA(indices, {1, 2, 3, 4}),
         "Could not read required data from stream."},
        {"a packet header missing", TGA(runs, {0x81, 1, 2, 3}), "Could not read required data from stream."},
        {"a packet's value cut", TGA(runs, {0x83, 1, 2}), "Could not read required data from stream."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NMemoryStream stream;
        Reset(stream, c.file);
        NBitmap bitmap;
        const NException error = testsupport::Thrown([&] { NLoadTGA(bitmap, stream, false); });
        EXPECT_EQ(testsupport::Utf8(error.Message()), c.message);
        EXPECT_EQ(error.Code(), 256);
    }
}

TEST(TGAFile, AnImageOfMorePixelsThanAllowedFailsBeforeAnyPixelIsMade) {
    Header h;
    h.width = 4;
    h.height = 3;
    // Four bytes a pixel where 24 bits need three, so 12 bytes are left over and missing data
    // cannot be the reason for an error.
    const Bytes twelve = TGA(h, Bytes(4 * 3 * 4, 7));
    NMemoryStream stream;
    Reset(stream, twelve);
    NBitmap bitmap;
    // The limit is inclusive: 12 pixels pass at 12 and, below, fail at 11.
    NLoadTGA(bitmap, stream, false, 12);
    EXPECT_EQ(bitmap.Width(), 4);

    // A header alone asks for 4 GB; the limit answers before that is allocated.
    h.width = 32767;
    h.height = 32767;
    for (const auto& [file, limit] :
         {std::pair{twelve, int64_t{11}}, std::pair{TGA(h, {}), int64_t{1} << 24}}) {
        Reset(stream, file);
        NBitmap refused(2, 2);
        const NException error = testsupport::Thrown([&] { NLoadTGA(refused, stream, false, limit); });
        EXPECT_EQ(testsupport::Utf8(error.Message()), "Invalid file contents. The image is too large.");
        EXPECT_EQ(error.Code(), 256);
        EXPECT_EQ(refused.Width(), 0);
    }
}

TEST(TGAFile, PixelsNotReadBeforeAFailureAreZero) {
    Header h;
    h.width = 3;
    h.height = 2;
    NMemoryStream stream;
    // Six pixels are announced and two are given; the failure inside the first row leaves the
    // bitmap at full size with the rest transparent black.
    Reset(stream, TGA(h, {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00}));
    NBitmap bitmap;
    EXPECT_THROW(NLoadTGA(bitmap, stream, false), NException);
    EXPECT_TRUE(SamePixels({kRed, kGreen, {}, {}, {}, {}}, bitmap));
}

/// A resource pack with the fixture stored as "plain" and zlib-compressed as "packed".
Bytes PackWith(const Bytes& image) {
    NMemoryStream compressed;
    NZLibStream deflater(&compressed, true, 100);
    deflater.Write(image.data(), static_cast<int32_t>(image.size()));
    // zlib holds back output until the stream is ended, so this has to come before the compressed
    // bytes are taken.
    deflater.Finish();
    deflater.Detach();
    const Bytes packed = Written(compressed);
    // The packed copy follows the plain one, so its offset is the size of the image; offsets count
    // from the start of this data part, not of the pack.
    Bytes data = image;
    data.insert(data.end(), packed.begin(), packed.end());
    const std::string index = "<pack><resources><resource id=\"plain\" offset=\"0\" size=\"" +
                              std::to_string(image.size()) + "\"/><resource id=\"packed\" offset=\"" +
                              std::to_string(image.size()) + "\" size=\"" + std::to_string(packed.size()) +
                              "\" compressed=\"1\"/></resources></pack>";
    // Three words, low byte first (0, index size, data size), then the index and the data, in that
    // order.
    Bytes pack;
    for (const uint32_t word :
         {uint32_t{0}, static_cast<uint32_t>(index.size()), static_cast<uint32_t>(data.size())})
        for (int shift = 0; shift < 32; shift += 8)
            pack.push_back(static_cast<uint8_t>(word >> shift));
    pack.insert(pack.end(), index.begin(), index.end());
    pack.insert(pack.end(), data.begin(), data.end());
    return pack;
}

TEST(TGAFile, PackEntriesAreReadFromTheirStartPlainOrCompressed) {
    const Bytes image = Fixture("rgb24_rle.tga");
    NMemoryStream stream;
    Reset(stream, PackWith(image));
    NResourcePack pack;
    pack.LoadFromStream(stream);
    for (const char* name : {"plain", "packed"}) {
        SCOPED_TRACE(name);
        NResourcePack::Resource& entry = pack.GetResource(NString(name));
        // The second round shows that a load leaves the entry usable for another, the compressed
        // one included.
        for (int time = 0; time < 2; ++time) {
            // Left anywhere by an earlier reader.
            entry.GetStream().Seek(5, NSeekOrigin::Start);
            NBitmap bitmap;
            NLoadTGAFromPackEntry(bitmap, entry, false);
            EXPECT_TRUE(SamePixels(DecodedByImageMagick("rgb24_rle.tga"), bitmap));
        }
    }
}

} // namespace
