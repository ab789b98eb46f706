/*
 * Checks how NBitmap scales images and when it copies them instead. A source that already has the
 * requested size keeps its exact values and its form, and any other is sampled into an ordinary
 * image. Scaled results are therefore compared with a small tolerance, except where two images
 * take the same path and must agree exactly. Empty sources, empty sizes and a bitmap that is its
 * own source complete the cases.
 */
#include "graphics/NBitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr NColor kGrey{100, 150, 200, 255};

NBitmap Filled(int32_t width, int32_t height, NColor color) {
    NBitmap bitmap(width, height);
    bitmap.Fill(color);
    return bitmap;
}

/// The scaled copy samples bilinearly with 8-bit weights, which may take a little off a byte.
void ExpectNear(NColor actual, NColor expected) {
    EXPECT_LE(std::abs(actual.blue - expected.blue), 2);
    EXPECT_LE(std::abs(actual.green - expected.green), 2);
    EXPECT_LE(std::abs(actual.red - expected.red), 2);
    EXPECT_LE(std::abs(actual.alpha - expected.alpha), 2);
}

TEST(Resample, ASourceOfAnotherSizeIsScaledWhateverSizeTheTargetHad) {
    const NBitmap source = Filled(2, 3, kGrey);
    // The target already has the requested size; the source does not.
    NBitmap target = Filled(6, 4, NColor{});
    // The narrow clip rectangle must not survive: the result covers its whole area again, although
    // the target's size did not change.
    target.SetClipRect({0, 0, 0, 0});
    target.ResizedCopyFrom(source, 6, 4);
    ASSERT_EQ(target.Width(), 6);
    ASSERT_EQ(target.Height(), 4);
    EXPECT_EQ(target.ClipRect(), (NRect{0, 0, 5, 3}));
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x)
            ExpectNear(target.PixelAt(x, y), kGrey);
}

TEST(Resample, ASourceOfTheRequestedSizeIsCopiedUnscaled) {
    NBitmap source(3, 2);
    for (int32_t x = 0; x < 3; ++x)
        source.PixelAt(x, 1) = NColor{static_cast<uint8_t>(80 * x), 255, 1, 255};
    // The target starts at another size, so it has to follow the source; the exact comparison
    // below shows that no sampling took place.
    NBitmap target = Filled(7, 7, kGrey);
    target.ResizedCopyFrom(source, 3, 2);
    ASSERT_EQ(target.Width(), 3);
    for (int32_t x = 0; x < 3; ++x)
        EXPECT_EQ(target.PixelAt(x, 1), source.PixelAt(x, 1));

    std::vector<NColor> colors(256, kGrey);
    NBitmap indexed;
    indexed.CreateIndexed(5, 1, colors);
    // An unscaled copy keeps the indexed form, unlike scaling, which produces ordinary pixels.
    target.ResizedCopyFrom(indexed, 5, 1);
    EXPECT_TRUE(target.IsIndexed());
}

TEST(Resample, ScalingRunsCornerToCorner) {
    // Black to white across two pixels: the ends keep their colours, the middle of three is half way.
    NBitmap bitmap(2, 1);
    bitmap.PixelAt(0, 0) = NColor{0, 0, 0, 255};
    bitmap.PixelAt(1, 0) = NColor{255, 255, 255, 255};
    // The address shows that a resize to the present size leaves the buffer alone.
    const NColor* before = bitmap.Pixels();
    bitmap.Resize(2, 1);
    EXPECT_EQ(bitmap.Pixels(), before);

    // Target column x reads source position x * (2 - 1) / (3 - 1), that is 0, 0.5 and 1, so the
    // middle is about 255 / 2.
    bitmap.Resize(3, 1);
    ASSERT_EQ(bitmap.Width(), 3);
    ExpectNear(bitmap.PixelAt(0, 0), NColor{0, 0, 0, 255});
    ExpectNear(bitmap.PixelAt(1, 0), NColor{127, 127, 127, 255});
    ExpectNear(bitmap.PixelAt(2, 0), NColor{255, 255, 255, 255});
}

TEST(Resample, IndexedSourcesScaleAsTheirExpandedColours) {
    // Index x + 3 y of colours that all differ, and a width whose index rows are padded.
    std::vector<NColor> colors;
    // The pixels use just the first nine colours. Blue wraps at a byte, as 40 * 7 = 280 becomes
    // 24, but the nine values still differ.
    for (int i = 0; i < 256; ++i)
        colors.push_back(NColor{static_cast<uint8_t>(40 * i), static_cast<uint8_t>(255 - 20 * i),
                                static_cast<uint8_t>(7 * i), static_cast<uint8_t>(255 - i)});
    NBitmap indexed;
    indexed.CreateIndexed(3, 3, colors);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x)
            indexed.IndexRow(y)[x] = static_cast<uint8_t>(x + 3 * y);
    // This holds the same picture as ordinary pixels, so both resizes must give identical bytes
    // and no tolerance is needed.
    NBitmap expanded;
    expanded.CopyExpandedFrom(indexed);

    indexed.Resize(7, 5);
    expanded.Resize(7, 5);
    ASSERT_FALSE(indexed.IsIndexed());
    ASSERT_TRUE(indexed.HasPixels());
    ASSERT_EQ(indexed.Width(), 7);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x)
            EXPECT_EQ(indexed.PixelAt(x, y), expanded.PixelAt(x, y)) << x << ", " << y;
}

TEST(Resample, EmptySizesGiveAnEmptyBitmapAndEmptySourcesATransparentOne) {
    // The target keeps its buffer at the same size, so its old pixels must not remain.
    NBitmap bitmap = Filled(4, 4, kGrey);
    // The sizes match, but an empty source has nothing to copy, so the grey pixels must be cleared
    // to transparent.
    bitmap.ResampleFrom(NBitmap(), 4, 4);
    ASSERT_EQ(bitmap.Width(), 4);
    ASSERT_TRUE(bitmap.HasPixels());
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(bitmap.PixelAt(x, y), NColor{});

    NBitmap empty;
    // The requested size is honoured even without a source image, and the clip rectangle follows
    // it.
    empty.Resize(3, 2);
    ASSERT_EQ(empty.Width(), 3);
    ASSERT_EQ(empty.Height(), 2);
    EXPECT_EQ(empty.ClipRect(), (NRect{0, 0, 2, 1}));
    EXPECT_EQ(empty.PixelAt(2, 1), NColor{});

    // One side that is zero or negative is enough to make the result empty; INT32_MIN also tests
    // size arithmetic at its limit.
    for (const auto& [width, height] : {std::pair{0, 3}, {-2, 3}, {3, INT32_MIN}, {INT32_MIN, INT32_MIN}}) {
        bitmap = Filled(4, 4, kGrey);
        bitmap.Resize(width, height);
        EXPECT_EQ(bitmap.Width(), 0);
        EXPECT_EQ(bitmap.ClipRect(), (NRect{0, 0, -1, -1}));
    }

    bitmap = Filled(4, 4, kGrey);
    // Source and target are the same object, so the old 4 x 4 pixels must stay readable until the
    // 2 x 8 image has been sampled from them.
    bitmap.ResampleFrom(bitmap, 2, 8);
    ASSERT_EQ(bitmap.Height(), 8);
    ExpectNear(bitmap.PixelAt(1, 7), kGrey);
}

} // namespace
