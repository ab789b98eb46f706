/*
 * Checks that an NBitmap keeps its size, clip rectangle and pixels consistent while images are
 * created, copied, moved, flipped, filled and converted. An image is either ordinary, with a
 * colour for each pixel, or indexed, with a byte for each pixel that selects one of 256 colours,
 * and many tests run both forms. The helpers build images whose pixel values follow from their
 * position, so a misplaced row or column shows up as a wrong value. Failed or empty results go
 * through one shared check of what an empty bitmap looks like.
 */
#include "graphics/NAlphaMask.h"
#include "graphics/NBitmap.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace {

constexpr NColor kRed{0, 0, 255, 255};
constexpr NColor kGreen{0, 255, 0, 255};

/// A bitmap whose pixel (x, y) has blue x, green y and red 7, alpha x + y: every pixel tells where it is.
NBitmap Numbered(int32_t width, int32_t height) {
    NBitmap bitmap(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            bitmap.PixelAt(x, y) =
                NColor{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, static_cast<uint8_t>(x + y)};
    return bitmap;
}

/// An indexed bitmap whose colour i is (i, 255 - i, 0, i) and whose pixel (x, y) has index x + 10 y.
NBitmap NumberedIndexed(int32_t width, int32_t height) {
    std::vector<NColor> colors;
    for (int i = 0; i < 256; ++i)
        colors.push_back(
            NColor{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 0, static_cast<uint8_t>(i)});
    NBitmap bitmap;
    bitmap.CreateIndexed(width, height, colors);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            bitmap.IndexRow(y)[x] = static_cast<uint8_t>(x + 10 * y);
    return bitmap;
}

// The clip rectangle has inclusive edges, so a bitmap without pixels ends at -1: a right edge of 0
// would still cover one column.
void ExpectEmpty(const NBitmap& bitmap) {
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    EXPECT_EQ(bitmap.ClipRect(), (NRect{0, 0, -1, -1}));
    EXPECT_FALSE(bitmap.HasPixels());
    EXPECT_FALSE(bitmap.IsIndexed());
    EXPECT_EQ(bitmap.Indices(), nullptr);
    EXPECT_EQ(bitmap.SystemBitmap(), nullptr);
    EXPECT_EQ(bitmap.AlphaSystemBitmap(), nullptr);
}

TEST(Bitmap, SidesThatAreNotPositiveGiveAnEmptyBitmap) {
    const struct {
        int32_t width, height;
    } sizes[] = {{0, 5}, {-1, 5}, {5, 0}, {5, -1}, {INT32_MIN, INT32_MIN}};
    for (const auto& size : sizes) {
        // Starting from a real 3 x 3 image shows that the old pixels go, not just that none are
        // made.
        NBitmap bitmap(3, 3);
        bitmap.Create(size.width, size.height);
        ExpectEmpty(bitmap);
        bitmap.CreateIndexed(size.width, size.height, {});
        ExpectEmpty(bitmap);
    }
}

TEST(Bitmap, CreateKeepsAnOrdinaryImageOfTheSameSizeAndReplacesAnyOther) {
    NBitmap bitmap(4, 3);
    bitmap.PixelAt(3, 2) = kRed;
    // The same address and the red pixel together show that a request for the present size neither
    // allocates nor clears. Callers therefore cannot count on blank pixels after Create.
    const NColor* pixels = bitmap.Pixels();
    bitmap.SetClipRect({1, 1, 2, 2});
    bitmap.Create(4, 3);
    EXPECT_EQ(bitmap.Pixels(), pixels);
    EXPECT_EQ(bitmap.PixelAt(3, 2), kRed);

    // Another width gives a new image with zeroed pixels and a clip rectangle that covers the
    // whole of it.
    bitmap.Create(5, 3);
    EXPECT_EQ(bitmap.Width(), 5);
    EXPECT_EQ(bitmap.ClipRect(), (NRect{0, 0, 4, 2}));
    EXPECT_EQ(bitmap.PixelAt(4, 2), NColor{});

    // The form counts as well as the size: an indexed 5 x 3 image is replaced by an ordinary one
    // although the sides match.
    NBitmap indexed = NumberedIndexed(5, 3);
    indexed.Create(5, 3);
    EXPECT_FALSE(indexed.IsIndexed());
    ASSERT_TRUE(indexed.HasPixels());
    EXPECT_EQ(indexed.PixelAt(4, 2), NColor{});
}

TEST(Bitmap, AnIndexedImageStartsAtIndexZeroWithMissingColoursOpaqueBlack) {
    const NColor colors[] = {kRed, kGreen, kRed};
    NBitmap bitmap;
    bitmap.CreateIndexed(5, 2, colors);
    ASSERT_TRUE(bitmap.IsIndexed());
    EXPECT_EQ(bitmap.ClipRect(), (NRect{0, 0, 4, 1}));
    EXPECT_EQ(bitmap.Palette()[1], kGreen);
    EXPECT_EQ(bitmap.Palette()[3], (NColor{0, 0, 0, 255}));
    EXPECT_EQ(bitmap.Palette()[255], (NColor{0, 0, 0, 255}));
    // A row of 5 indices takes 8 bytes, so this walks 16 bytes and covers the padding too.
    for (size_t i = 0; i < bitmap.IndexStride() * 2; ++i)
        EXPECT_EQ(bitmap.Indices()[i], 0);

    // The same size again keeps the image and its colours; the table given is not used.
    bitmap.IndexRow(1)[4] = 2;
    // Pixel (4, 1) now has index 2, which is red in the first table. Had the new table been taken,
    // colour 0 would be green and colour 2 opaque black.
    const NColor others[] = {kGreen};
    bitmap.CreateIndexed(5, 2, others);
    EXPECT_EQ(bitmap.Palette()[0], kRed);
    EXPECT_EQ(bitmap.ColorAt(4, 1), kRed);
}

TEST(Bitmap, AFailedCreationLeavesTheBitmapEmpty) {
    // 2^30 pixels and more are refused before anything is allocated, also where width x height overflows
    // 32 bits (65536 x 65536 is 0 in 32-bit arithmetic).
    const struct {
        int32_t width, height;
    } sizes[] = {{32768, 32768}, {65536, 65536}, {INT32_MAX, INT32_MAX}, {INT32_MAX, 2}};
    // 32768 x 32768 is exactly 2^30, the smallest refused count here; INT32_MAX x 2 is 2^32 - 2,
    // which turns negative in signed 32-bit arithmetic.
    for (const auto& size : sizes) {
        NBitmap bitmap(2, 2);
        EXPECT_THROW(bitmap.Create(size.width, size.height), std::bad_alloc);
        ExpectEmpty(bitmap);
        // A retry of the same size tries again rather than taking the empty bitmap for done.
        EXPECT_THROW(bitmap.Create(size.width, size.height), std::bad_alloc);
        EXPECT_THROW(bitmap.CreateIndexed(size.width, size.height, {}), std::bad_alloc);
        ExpectEmpty(bitmap);
    }
    EXPECT_THROW(NBitmap(65536, 65536), std::bad_alloc);
}

TEST(Bitmap, ClipRectangleStaysInsideTheImage) {
    NBitmap bitmap(10, 6);
    // The columns -5 to 100 are cut to 0 to 9, while the rows 2 to 3 already fit and stay.
    bitmap.SetClipRect({-5, 2, 100, 3});
    EXPECT_EQ(bitmap.ClipRect(), (NRect{0, 2, 9, 3}));
    bitmap.SetClipRect({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
    EXPECT_EQ(bitmap.ClipRect(), (NRect{0, 0, 9, 5}));
    // Left is beyond right here, so the rectangle covers nothing; it is kept as given, neither
    // swapped nor widened.
    bitmap.SetClipRect({3, 3, 1, 1});
    EXPECT_EQ(bitmap.ClipRect(), (NRect{3, 3, 1, 1}));
    bitmap.ResetClipRect();
    EXPECT_EQ(bitmap.ClipRect(), (NRect{0, 0, 9, 5}));

    NBitmap empty;
    empty.SetClipRect({0, 0, 10, 10});
    EXPECT_EQ(empty.ClipRect(), (NRect{0, 0, -1, -1}));
}

TEST(Bitmap, CopiesOwnTheirPixelsInBothForms) {
    NBitmap source = Numbered(5, 3);
    // The clip rectangle is not part of what a copy takes over: the copy starts with its full
    // area, {0, 0, 4, 2}.
    source.SetClipRect({1, 1, 1, 1});
    NBitmap copy(source);
    source.PixelAt(4, 2) = kRed;
    EXPECT_NE(copy.Pixels(), source.Pixels());
    EXPECT_EQ(copy.PixelAt(4, 2), (NColor{4, 2, 7, 6}));
    EXPECT_EQ(copy.ClipRect(), (NRect{0, 0, 4, 2}));

    // A width that is not a multiple of 4 pads the index rows; a copy of a copy outlives both sources.
    auto indexed = std::make_unique<NBitmap>(NumberedIndexed(5, 3));
    auto first = std::make_unique<NBitmap>(*indexed);
    indexed.reset();
    NBitmap second(*first);
    first.reset();
    ASSERT_TRUE(second.IsIndexed());
    EXPECT_EQ(second.IndexStride(), 8u);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(second.IndexRow(y)[x], x + 10 * y);
    EXPECT_EQ(second.Palette()[200], (NColor{200, 55, 0, 200}));
    // Pixel (4, 2) has index 4 + 10 * 2 = 24, and colour 24 is (24, 255 - 24, 0, 24).
    EXPECT_EQ(second.ColorAt(4, 2), (NColor{24, 231, 0, 24}));
}

TEST(Bitmap, CopyingOverAnImageReplacesItAndCopyingOntoItselfChangesNothing) {
    NBitmap bitmap = NumberedIndexed(6, 2);
    // The indexed form must go completely, since a leftover index buffer or palette would make the
    // new image read wrongly.
    bitmap = Numbered(3, 4);
    EXPECT_FALSE(bitmap.IsIndexed());
    EXPECT_EQ(bitmap.PixelAt(2, 3), (NColor{2, 3, 7, 5}));

    const NColor* pixels = bitmap.Pixels();
    // Source and target are one object, so freeing the target first would destroy the pixels still
    // to be copied. The unchanged address shows that the buffer was left alone.
    bitmap.CopyFrom(bitmap);
    EXPECT_EQ(bitmap.Pixels(), pixels);
    EXPECT_EQ(bitmap.PixelAt(2, 3), (NColor{2, 3, 7, 5}));

    bitmap.CopyFrom(NBitmap());
    ExpectEmpty(bitmap);
}

TEST(Bitmap, TakingAnImageOverLeavesTheGiverEmpty) {
    NBitmap giver = Numbered(4, 4);
    const NColor* pixels = giver.Pixels();
    NBitmap taker = NumberedIndexed(2, 2);
    // The current point belongs to the bitmap and not to its image: TakeImageFrom leaves the
    // taker's own point in place, while the move constructor below carries it along.
    taker.SetCurrentPoint({3, 4});
    taker.TakeImageFrom(giver);
    EXPECT_EQ(taker.Pixels(), pixels);
    EXPECT_EQ(taker.ClipRect(), (NRect{0, 0, 3, 3}));
    EXPECT_EQ(taker.CurrentPoint(), (NPoint{3, 4}));
    ExpectEmpty(giver);

    // Taking from itself must not end with the emptying of the giver, which here is also the
    // taker.
    taker.TakeImageFrom(taker);
    EXPECT_EQ(taker.Pixels(), pixels);

    NBitmap moved(std::move(taker));
    EXPECT_EQ(moved.Pixels(), pixels);
    EXPECT_EQ(moved.CurrentPoint(), (NPoint{3, 4}));
    ExpectEmpty(taker);
}

TEST(Bitmap, FlipVerticalSwapsRowsAroundTheMiddle) {
    // Height 1 has nothing to swap, 2 swaps its only pair, and 5 has a middle row that must stay
    // where it is.
    for (const int32_t height : {1, 2, 5}) {
        NBitmap ordinary = Numbered(5, height);
        ordinary.FlipVertical();
        NBitmap indexed = NumberedIndexed(5, height);
        indexed.FlipVertical();
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < 5; ++x) {
                const int32_t from = height - 1 - y;
                EXPECT_EQ(ordinary.PixelAt(x, y), Numbered(5, height).PixelAt(x, from)) << height;
                EXPECT_EQ(indexed.IndexRow(y)[x], x + 10 * from) << height;
            }
        }
    }
}

TEST(Bitmap, FillAndSetAlphaOfAnIndexedImageChangeOnlyItsColours) {
    NBitmap ordinary = Numbered(3, 2);
    // The clip rectangle covers just (1, 1), yet SetAlpha reaches (2, 1) and Fill reaches the
    // whole image: neither is limited by it.
    ordinary.SetClipRect({1, 1, 1, 1});
    ordinary.SetAlpha(9);
    EXPECT_EQ(ordinary.PixelAt(2, 1), (NColor{2, 1, 7, 9}));
    ordinary.Fill(kGreen);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(ordinary.PixelAt(x, y), kGreen);

    NBitmap indexed = NumberedIndexed(5, 3);
    indexed.SetAlpha(9);
    // Entry 3 was (3, 252, 0, 3); its colour bytes stay and its alpha alone changes.
    EXPECT_EQ(indexed.Palette()[3], (NColor{3, 252, 0, 9}));
    indexed.Fill(kRed);
    for (const NColor color : indexed.Palette())
        EXPECT_EQ(color, kRed);
    // The indices are untouched, so pixel (4, 2) still has 4 + 10 * 2 = 24, though each colour it
    // could select is now red.
    EXPECT_EQ(indexed.IndexRow(2)[4], 24);
}

TEST(Bitmap, PremultipliedPixelsShiftByEightBits) {
    NBitmap bitmap(3, 1);
    bitmap.PixelAt(0, 0) = NColor{200, 100, 50, 128};
    bitmap.PixelAt(1, 0) = NColor{255, 255, 255, 255};
    bitmap.PixelAt(2, 0) = NColor{255, 1, 77, 0};
    std::vector<NColor> premultiplied(3);
    bitmap.WritePremultiplied(premultiplied);
    // Each colour byte becomes byte * alpha >> 8, so 200 * 128 >> 8 = 100.
    EXPECT_EQ(premultiplied[0], (NColor{100, 50, 25, 128}));
    // The shift divides by 256 and not by 255, so even an opaque white loses one step: 255 * 255
    // >> 8 = 254. The alpha byte itself is not scaled.
    EXPECT_EQ(premultiplied[1], (NColor{254, 254, 254, 255}));
    EXPECT_EQ(premultiplied[2], (NColor{0, 0, 0, 0}));

    // An indexed image goes through its colour table: colour 128 is (128, 127, 0, 128).
    NBitmap indexed = NumberedIndexed(5, 3);
    // The output has no row padding: 5 x 3 pixels take 15 entries, although the index rows are 8
    // bytes apart.
    std::vector<NColor> expanded(15);
    indexed.WritePremultiplied(expanded);
    EXPECT_EQ(expanded[0], (NColor{0, 0, 0, 0}));
    // Entry 14 is pixel (4, 2) with colour 24, which gives 576 >> 8 = 2 and 5544 >> 8 = 21.
    EXPECT_EQ(expanded[14], (NColor{24 * 24 >> 8, 231 * 24 >> 8, 0, 24}));
}

TEST(Bitmap, ExpandedViewReadsIndexedImagesThroughTheirColours) {
    const NBitmap ordinary = Numbered(2, 2);
    const NExpandedBitmap same(ordinary);
    // An ordinary bitmap is passed through by reference and not copied, so it has to outlive the
    // view.
    EXPECT_EQ(&same.Get(), &ordinary);

    const NBitmap indexed = NumberedIndexed(5, 3);
    const NExpandedBitmap expanded(indexed);
    ASSERT_TRUE(expanded.Get().HasPixels());
    EXPECT_EQ(expanded.Get().Width(), 5);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(expanded.Get().PixelAt(x, y), indexed.ColorAt(x, y));
}

TEST(Bitmap, AlphaMaskHoldsTheAlphaBytesAndKeepsUniformSectorsWithoutValues) {
    NBitmap opaque(40, 20);
    opaque.Fill(kRed);
    NAlphaMask mask;
    opaque.ExtractAlphaMask(mask);
    // Sides are rounded up to whole sectors: 40 columns need 3 and 20 rows need 2, with the last
    // ones partly filled.
    EXPECT_EQ(mask.SectorsAcross(), 3);
    EXPECT_EQ(mask.SectorsDown(), 2);
    for (const NAlphaMask::Sector& sector : mask.Sectors()) {
        EXPECT_EQ(sector.uniform, 255);
        EXPECT_EQ(sector.values, nullptr);
    }

    // The mask still holds the 40 x 20 image, so extraction has to replace its size and its
    // uniform sectors.
    const NBitmap numbered = Numbered(17, 16);
    numbered.ExtractAlphaMask(mask);
    EXPECT_FALSE(mask.HasSpanList());
    EXPECT_NE(mask.SectorAt(0, 0).values, nullptr);
    // Sector 1 holds the single column x = 16, whose alphas differ by row.
    EXPECT_NE(mask.SectorAt(1, 0).values, nullptr);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 17; ++x)
            EXPECT_EQ(mask.Value(x, y), x + y);

    const NBitmap indexed = NumberedIndexed(5, 3);
    indexed.ExtractAlphaMask(mask);
    // Index 24 selects a colour with alpha 24: the mask gets the colour's alpha, which in this
    // table equals the index.
    EXPECT_EQ(mask.Value(4, 2), 24);

    // An empty source empties the mask instead of leaving the previous coverage behind.
    NBitmap().ExtractAlphaMask(mask);
    EXPECT_EQ(mask.Width(), 0);
    EXPECT_TRUE(mask.Sectors().empty());
}

TEST(Bitmap, WithoutSystemBitmapsEveryImageIsPlainMemory) {
    // The expectations below hold just where system bitmaps are lacking; elsewhere the test is
    // skipped, not failed.
    if (NSysBitmap::IsSupported())
        GTEST_SKIP() << "this system has system bitmaps";
    // The third argument asks for a system bitmap; without support the image still gets ordinary
    // memory, so callers must be ready for a null SystemBitmap.
    NBitmap bitmap(4, 4, true);
    EXPECT_TRUE(bitmap.HasPixels());
    EXPECT_EQ(bitmap.SystemBitmap(), nullptr);
    EXPECT_EQ(bitmap.CreateAlphaSystemBitmap(), nullptr);
    EXPECT_EQ(bitmap.CreateSystemCopy(), nullptr);
    EXPECT_EQ(bitmap.SystemBitmap(), nullptr);
    // A load that fails has already given up the 4 x 4 image, so the bitmap ends empty and not
    // unchanged.
    EXPECT_FALSE(bitmap.LoadFromSystemBitmap(NSysBitmap(nullptr, false)));
    ExpectEmpty(bitmap);
    EXPECT_FALSE(bitmap.LoadFromIcon(nullptr));
}

} // namespace
