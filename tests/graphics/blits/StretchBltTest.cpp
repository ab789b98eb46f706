// Scaled copies and strips: the darkening of exact samples, the corner-to-corner mapping, the step of each
// operation, clipping that keeps the source positions, cutting at the source's edges, repetition anchored at
// the unclipped start, indexed sources, copies of a bitmap onto itself, and coordinates that must not draw
// outside the clip rectangle.

#include "BlitTestSupport.h"

#include "graphics/NPixelBlend.h"
#include "graphics/raster/NSampleBilinear.h"
#include "graphics/raster/NStretchBlt.h"
#include "graphics/raster/NStretchBltStrips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace BlitTest;

/// Each byte lowered by `by`, not below 0: what the bilinear sample makes of a pixel taken exactly.
NColor Lowered(NColor c, int by) {
    const auto lower = [by](uint8_t v) { return static_cast<uint8_t>(v > by ? v - by : 0); };
    return NColor{lower(c.blue), lower(c.green), lower(c.red), lower(c.alpha)};
}

/// A coordinate of the repeated axis: the float's whole part, NaN as 0, limited to 32 bits.
int32_t Whole(float v) {
    if (std::isnan(v))
        return 0;
    return static_cast<int32_t>(std::clamp(static_cast<double>(v), -2147483648.0, 2147483647.0));
}

/// One of the three families of scaled copies at one operation and opacity, all called with the scaled
/// copy's arguments; the strips take the repeated axis's coordinates as whole numbers.
using Family = std::function<void(NBitmap&, int32_t, int32_t, int32_t, int32_t, const NBitmap&, float, float,
                                  float, float)>;

template <NColorOp Op> std::vector<std::pair<const char*, Family>> Families(uint8_t opacity) {
    return {
        {"StretchBltT",
         [opacity](NBitmap& t, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const NBitmap& s, float sx1,
                   float sy1, float sx2, float sy2) {
             NRaster::StretchBltT<Op>(t, x1, y1, x2, y2, s, sx1, sy1, sx2, sy2, opacity);
         }},
        {"StretchBltHT",
         [opacity](NBitmap& t, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const NBitmap& s, float sx1,
                   float sy1, float sx2, float sy2) {
             NRaster::StretchBltHT<Op>(t, x1, y1, x2, y2, s, sx1, Whole(sy1), sx2, Whole(sy2), opacity);
         }},
        {"StretchBltVT",
         [opacity](NBitmap& t, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const NBitmap& s, float sx1,
                   float sy1, float sx2, float sy2) {
             NRaster::StretchBltVT<Op>(t, x1, y1, x2, y2, s, Whole(sx1), sy1, Whole(sx2), sy2, opacity);
         }},
    };
}

TEST(StretchBlt, SameSizeCopyLowersEveryByteByTwoOrByOneFromOneColumn) {
    struct Case {
        int32_t width;
        int32_t height;
        int lowered;
    };
    const Case cases[] = {{7, 5, 2}, {6, 1, 2}, {1, 5, 1}, {1, 1, 1}};
    std::mt19937 random(21);
    for (const Case& c : cases) {
        const NBitmap source = RandomBitmap(c.width, c.height, random);
        for (const auto& [name, family] : Families<NColorOp::Copy>(255)) {
            NBitmap target = RandomBitmap(12, 9, random);
            NBitmap expected(target);
            for (int32_t y = 0; y < c.height; ++y)
                for (int32_t x = 0; x < c.width; ++x)
                    expected.PixelAt(3 + x, 2 + y) = Lowered(source.PixelAt(x, y), c.lowered);
            family(target, 3, 2, 2 + c.width, 1 + c.height, source, 0, 0, static_cast<float>(c.width - 1),
                   static_cast<float>(c.height - 1));
            EXPECT_TRUE(SameImage(target, expected)) << name << " " << c.width << "x" << c.height;
        }
    }
}

TEST(StretchBlt, EveryOperationAppliesItsSourceStepToTheSample) {
    std::mt19937 random(22);
    const NBitmap source = RandomBitmap(8, 6, random);
    for (int op = 1; op <= 16; ++op) {
        const auto opacity = static_cast<uint8_t>(random());
        NWithColorOp(static_cast<NColorOp>(op), [&](auto o) {
            constexpr NColorOp kOp = decltype(o)::value;
            const NPixelBlendSource<kOp> step{opacity};
            for (const auto& [name, family] : Families<kOp>(opacity)) {
                NBitmap target = RandomBitmap(10, 8, random);
                NBitmap expected(target);
                for (int32_t y = 0; y < 6; ++y)
                    for (int32_t x = 0; x < 8; ++x)
                        step.Apply(expected.PixelAt(1 + x, 1 + y), Lowered(source.PixelAt(x, y), 2));
                family(target, 1, 1, 8, 6, source, 0, 0, 7, 5);
                EXPECT_TRUE(SameImage(target, expected)) << name << " operation " << op;
            }
        });
    }
}

TEST(StretchBlt, ClippingKeepsTheSourcePositionsOfTheVisiblePart) {
    // Steps of exactly 0.5 source pixels, so that clipped and unclipped positions agree to the bit. The
    // source is opaque, so every sample has alpha 253 and the transparent background shows what was not
    // drawn.
    std::mt19937 random(23);
    NBitmap source = RandomBitmap(16, 12, random);
    source.SetAlpha(255);
    const NColor background{9, 9, 9, 0};
    for (int trial = 0; trial < 200; ++trial) {
        const int32_t x1 = static_cast<int32_t>(random() % 50) - 20;
        const int32_t y1 = static_cast<int32_t>(random() % 40) - 15;
        const float sx1 = static_cast<float>(random() % 12) * 0.5f - 2.5f;
        const float sy1 = static_cast<float>(random() % 12) * 0.5f - 2.5f;
        // The same copy with room all round: nothing but the source's own edges cuts it.
        NBitmap whole = FilledBitmap(120, 100, background);
        NRaster::StretchBltT<NColorOp::Copy>(whole, 40, 40, 40 + 31, 40 + 23, source, sx1, sy1, sx1 + 15.5f,
                                             sy1 + 11.5f, 255);
        NBitmap clipped = FilledBitmap(40, 30, background);
        clipped.SetClipRect(NRect{static_cast<int32_t>(random() % 20), static_cast<int32_t>(random() % 15),
                                  static_cast<int32_t>(random() % 40), static_cast<int32_t>(random() % 30)});
        NRaster::StretchBltT<NColorOp::Copy>(clipped, x1, y1, x1 + 31, y1 + 23, source, sx1, sy1, sx1 + 15.5f,
                                             sy1 + 11.5f, 255);
        NBitmap expected = FilledBitmap(40, 30, background);
        const NRect& clip = clipped.ClipRect();
        for (int32_t y = clip.top; y <= clip.bottom; ++y)
            for (int32_t x = clip.left; x <= clip.right; ++x)
                if (x >= x1 && x <= x1 + 31 && y >= y1 && y <= y1 + 23)
                    expected.PixelAt(x, y) = whole.PixelAt(x - x1 + 40, y - y1 + 40);
        ASSERT_TRUE(SameImage(clipped, expected))
            << "trial " << trial << " at " << x1 << ", " << y1 << " from " << sx1 << ", " << sy1 << " clip "
            << clip.left << ", " << clip.top << ", " << clip.right << ", " << clip.bottom;
    }
}

TEST(StretchBlt, SourceEdgesCutTheDestinationAndKeepTheStep) {
    struct Case {
        int32_t x1, x2;
        float sx1, sx2;
        int32_t firstDrawn, lastDrawn;
    };
    // A source 10 pixels wide at one source pixel per destination pixel: column firstDrawn + i shows source
    // column i (lowered by 2).
    const Case cases[] = {
        {0, 19, 0, 19, 0, 9},         // reaching past the right edge cuts after the last column
        {5, 24, -2.5f, 16.5f, 7, 16}, // a start at -2.5 moves the destination start by 2
        {3, 3, 0, 30, 3, 3},          // one destination column samples the start only
    };
    std::mt19937 random(24);
    const NBitmap source = RandomBitmap(10, 2, random);
    for (const Case& c : cases) {
        NBitmap target = RandomBitmap(30, 2, random);
        NBitmap expected(target);
        for (int32_t x = c.firstDrawn; x <= c.lastDrawn; ++x)
            for (int32_t y = 0; y < 2; ++y)
                expected.PixelAt(x, y) = Lowered(source.PixelAt(x - c.firstDrawn, y), 2);
        NRaster::StretchBltT<NColorOp::Copy>(target, c.x1, 0, c.x2, 1, source, c.sx1, 0, c.sx2, 1, 255);
        EXPECT_TRUE(SameImage(target, expected))
            << c.x1 << ".." << c.x2 << " from " << c.sx1 << ".." << c.sx2;
    }
}

TEST(StretchBlt, SourceOfZeroWidthRepeatsOneColumn) {
    std::mt19937 random(25);
    const NBitmap source = RandomBitmap(6, 3, random);
    NBitmap target = RandomBitmap(12, 3, random);
    NRaster::StretchBltT<NColorOp::Copy>(target, 0, 0, 11, 2, source, 4, 0, 4, 2, 255);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 12; ++x)
            ASSERT_EQ(target.PixelAt(x, y), Lowered(source.PixelAt(4, y), 2)) << x << ", " << y;
}

TEST(StretchBlt, SamplesAtEvenStepsFromCornerToCorner) {
    // Steps that single precision holds exactly, so that the positions below, worked out in long double from
    // the corners alone, are the ones sampled. Along a repeated axis the strips show whole source rows
    // (columns) in turn instead.
    struct Case {
        int32_t x1, y1, x2, y2;
        float sx1, sy1, sx2, sy2;
    };
    const Case cases[] = {
        {0, 0, 10, 8, 0, 0, 5, 4},           // enlarged: half a source pixel per destination pixel
        {2, 1, 4, 3, 0, 0, 4, 4},            // reduced: two source pixels per destination pixel
        {1, 5, 13, 5, 0.25f, 2, 3.25f, 3},   // a quarter pixel a column; one row samples sy1 only
        {0, 0, 6, 11, 1.5f, 0, 4.5f, 2.75f}, // fractional corners on both axes
        {4, 0, 4, 6, 2.5f, 1, 2.5f, 4},      // one column samples sx1 only
    };
    const auto scaled = [](int32_t d, int32_t d1, int32_t d2, float s1, float s2) {
        return d1 == d2
                   ? static_cast<long double>(s1)
                   : s1 + static_cast<long double>(d - d1) * (static_cast<long double>(s2) - s1) / (d2 - d1);
    };
    const auto repeated = [](int32_t d, int32_t d1, float s1, float s2) {
        return static_cast<long double>(s1 + (d - d1) % (static_cast<int32_t>(s2 - s1) + 1));
    };
    std::mt19937 random(30);
    const NBitmap source = RandomBitmap(6, 5, random);
    for (const Case& c : cases) {
        for (const auto& [name, family] : Families<NColorOp::Copy>(255)) {
            const std::string familyName = name;
            const bool rowsRepeat = familyName == "StretchBltHT";
            const bool columnsRepeat = familyName == "StretchBltVT";
            if ((rowsRepeat && (c.sy1 != std::floor(c.sy1) || c.sy2 != std::floor(c.sy2))) ||
                (columnsRepeat && (c.sx1 != std::floor(c.sx1) || c.sx2 != std::floor(c.sx2))))
                continue;
            NBitmap target = RandomBitmap(16, 12, random);
            NBitmap expected(target);
            for (int32_t y = c.y1; y <= c.y2; ++y)
                for (int32_t x = c.x1; x <= c.x2; ++x) {
                    const long double sx =
                        columnsRepeat ? repeated(x, c.x1, c.sx1, c.sx2) : scaled(x, c.x1, c.x2, c.sx1, c.sx2);
                    const long double sy =
                        rowsRepeat ? repeated(y, c.y1, c.sy1, c.sy2) : scaled(y, c.y1, c.y2, c.sy1, c.sy2);
                    // At opacity 255 the Copy step writes the sample as it is.
                    expected.PixelAt(x, y) =
                        NRaster::SampleBilinear(source, static_cast<float>(sx), static_cast<float>(sy));
                }
            family(target, c.x1, c.y1, c.x2, c.y2, source, c.sx1, c.sy1, c.sx2, c.sy2);
            EXPECT_TRUE(SameImage(target, expected))
                << name << " onto " << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2 << " from "
                << c.sx1 << ", " << c.sy1 << ", " << c.sx2 << ", " << c.sy2;
        }
    }
}

TEST(StretchBlt, RowsOfOneColourDrawTheSamplesOfEveryOtherRow) {
    // Source rows of one colour are filled with one sample; the result must be the sample at every pixel,
    // whatever the operation and opacity, beside rows that mix and in sources one pixel high or wide.
    std::mt19937 random(31);
    const auto oneColourRows = [&random](int32_t width, int32_t height, int32_t mixedRow) {
        NBitmap bitmap = RandomBitmap(width, height, random);
        for (int32_t y = 0; y < height; ++y)
            if (y != mixedRow)
                for (int32_t x = 1; x < width; ++x)
                    bitmap.PixelAt(x, y) = bitmap.PixelAt(0, y);
        return bitmap;
    };
    struct Case {
        const char* what;
        NBitmap source;
    };
    const Case cases[] = {
        {"one mixed row", oneColourRows(6, 5, 2)},
        {"all of one colour", oneColourRows(6, 5, -1)},
        {"one pixel high", oneColourRows(6, 1, -1)},
        {"one pixel wide", oneColourRows(1, 5, -1)},
    };
    for (const Case& c : cases) {
        const float right = static_cast<float>(c.source.Width() - 1);
        const float bottom = static_cast<float>(c.source.Height() - 1);
        for (int op = 1; op <= 16; ++op)
            for (const uint8_t opacity : {uint8_t{255}, static_cast<uint8_t>(random() % 255)}) {
                NWithColorOp(static_cast<NColorOp>(op), [&](auto o) {
                    constexpr NColorOp kOp = decltype(o)::value;
                    const NPixelBlendSource<kOp> step{opacity};
                    NBitmap target = RandomBitmap(14, 12, random);
                    NBitmap expected(target);
                    // 11 x 9 pixels from the whole source, in steps that single precision holds exactly
                    // (a half pixel, or none for one pixel).
                    for (int32_t y = 1; y <= 9; ++y)
                        for (int32_t x = 1; x <= 11; ++x) {
                            const float sx = static_cast<float>(x - 1) * right / 10;
                            const float sy = static_cast<float>(y - 1) * bottom / 8;
                            step.Apply(expected.PixelAt(x, y), NRaster::SampleBilinear(c.source, sx, sy));
                        }
                    NRaster::StretchBltT<kOp>(target, 1, 1, 11, 9, c.source, 0, 0, right, bottom, opacity);
                    EXPECT_TRUE(SameImage(target, expected))
                        << c.what << ", operation " << op << " at " << int{opacity};
                });
            }
    }
}

TEST(StretchBlt, ReversedEmptyOrNotFiniteCopiesDrawNothing) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        int32_t x1, y1, x2, y2;
        float sx1, sy1, sx2, sy2;
    };
    // A 9 x 6 source. The strips take the cases whose repeated axis has whole numbers.
    const Case cases[] = {
        {5, 0, 4, 5, 0, 0, 3, 3},         {0, 5, 5, 4, 0, 0, 3, 3},     // reversed destination
        {0, 0, 5, 5, 3, 0, 2, 3},         {0, 0, 5, 5, 0, 3, 3, 2},     // reversed source
        {0, 0, 5, 5, kNaN, 0, 3, 3},      {0, 0, 5, 5, 0, 0, kInf, 3},  // not finite
        {0, 0, 5, 5, 0, -kInf, 3, 3},     {0, 0, 5, 5, 0, 0, 3, kNaN},  //
        {0, 0, 5, 5, 9, 0, 9, 3},         {0, 0, 5, 5, 8.5f, 0, 12, 3}, // starting past the source
        {0, 0, 0, 5, 9.25f, 0, 9.25f, 3}, {0, 0, 5, 0, 0, 6, 3, 6},     //
    };
    const auto whole = [](float a, float b) {
        return std::isfinite(a) && std::isfinite(b) && a == std::floor(a) && b == std::floor(b);
    };
    std::mt19937 random(26);
    const NBitmap source = RandomBitmap(9, 6, random);
    const NBitmap before = RandomBitmap(8, 8, random);
    for (const Case& c : cases) {
        for (const auto& [name, family] : Families<NColorOp::Add>(255)) {
            const std::string familyName = name;
            if ((familyName == "StretchBltHT" && !whole(c.sy1, c.sy2)) ||
                (familyName == "StretchBltVT" && !whole(c.sx1, c.sx2)))
                continue;
            NBitmap target(before);
            family(target, c.x1, c.y1, c.x2, c.y2, source, c.sx1, c.sy1, c.sx2, c.sy2);
            EXPECT_TRUE(SameImage(target, before))
                << name << " " << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2 << " from " << c.sx1
                << ", " << c.sy1 << ", " << c.sx2 << ", " << c.sy2;
        }
    }
    // Nothing into an indexed or empty target, nothing from an empty source.
    IndexedPair indexed = RandomIndexed(8, 8, random);
    const NBitmap indexedBefore(indexed.indexed);
    NBitmap empty;
    NBitmap target(before);
    for (const auto& [name, family] : Families<NColorOp::Add>(255)) {
        family(indexed.indexed, 0, 0, 7, 7, source, 0, 0, 5, 5);
        family(empty, 0, 0, 7, 7, source, 0, 0, 5, 5);
        family(target, 0, 0, 7, 7, NBitmap(), 0, 0, 5, 5);
        EXPECT_TRUE(SameImage(indexed.indexed, indexedBefore)) << name;
        EXPECT_TRUE(SameImage(target, before)) << name;
        EXPECT_TRUE(empty.IsEmpty()) << name;
    }
}

float AwkwardFloat(std::mt19937& random) {
    constexpr float kChoices[] = {std::numeric_limits<float>::quiet_NaN(),
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::max(),
                                  -std::numeric_limits<float>::max(),
                                  1e30f,
                                  -1e30f,
                                  2147483648.0f,
                                  -2147483648.0f,
                                  1e-40f,
                                  -0.0f,
                                  0.0f,
                                  9.0f,
                                  9.999f,
                                  10.0f};
    const uint32_t r = random();
    if (r % 3 == 0)
        return kChoices[(r / 3) % (sizeof kChoices / sizeof kChoices[0])];
    return static_cast<float>(static_cast<int32_t>((r / 3) % 8001) - 4000) / 100.0f;
}

TEST(StretchBlt, NoCoordinateWritesOutsideTheClipRectangle) {
    // A 10 x 8 source into a 30 x 20 target clipped to (5, 4)-(24, 15), every operation, every family.
    const NRect clip{5, 4, 24, 15};
    std::mt19937 random(27);
    const NBitmap source = RandomBitmap(10, 8, random);
    const NBitmap background = RandomBitmap(30, 20, random);
    struct Call {
        int32_t x1, y1, x2, y2;
        float sx1, sy1, sx2, sy2;
    };
    std::vector<Call> calls = {
        // A step of 0 with a source coordinate past the bitmap: the end must stay clipped.
        {28, 6, 28, 9, 50, 0, 50, 3},
        {8, 18, 11, 18, 0, 50, 3, 50},
        {28, 6, 28, 9, 5, 0, 50, 3},
        {8, 18, 11, 18, 0, 5, 3, 50},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0, 9, 7},
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 0, 0, 9, 7},
        {INT32_MIN, 0, INT32_MIN + 1, 19, -1e30f, 0, 1e30f, 7},
    };
    for (int i = 0; i < 3000; ++i)
        calls.push_back(Call{AwkwardCoordinate(random, 30), AwkwardCoordinate(random, 20),
                             AwkwardCoordinate(random, 30), AwkwardCoordinate(random, 20),
                             AwkwardFloat(random), AwkwardFloat(random), AwkwardFloat(random),
                             AwkwardFloat(random)});
    for (int op = 1; op <= 16; ++op) {
        NWithColorOp(static_cast<NColorOp>(op), [&](auto o) {
            for (const auto& [name, family] : Families<decltype(o)::value>(200)) {
                NBitmap target(background);
                target.SetClipRect(clip);
                for (const Call& c : calls)
                    family(target, c.x1, c.y1, c.x2, c.y2, source, c.sx1, c.sy1, c.sx2, c.sy2);
                ASSERT_TRUE(SameOutside(target, background, clip)) << name << " operation " << op;
            }
        });
    }
}

TEST(StretchBlt, IndexedSourceDrawsAsItsExpansion) {
    std::mt19937 random(28);
    const IndexedPair source = RandomIndexed(13, 9, random);
    const NBitmap background = RandomBitmap(31, 23, random);
    for (const auto& [name, family] : Families<NColorOp::Alphablend>(180)) {
        NBitmap fromIndexed(background);
        NBitmap fromExpanded(background);
        family(fromIndexed, -2, 1, 29, 21, source.indexed, 0.3f, 1, 12, 8);
        family(fromExpanded, -2, 1, 29, 21, source.expanded, 0.3f, 1, 12, 8);
        EXPECT_TRUE(SameImage(fromIndexed, fromExpanded)) << name;
    }
}

TEST(StretchBlt, CopyOntoItselfSamplesTheImageAsItWasBefore) {
    std::mt19937 random(29);
    const NBitmap untouched = RandomBitmap(20, 16, random);
    for (const auto& [name, family] : Families<NColorOp::Copy>(255)) {
        NBitmap itself(untouched);
        NBitmap fromCopy(untouched);
        family(itself, 2, 1, 19, 15, itself, 0, 0, 9, 7);
        family(fromCopy, 2, 1, 19, 15, untouched, 0, 0, 9, 7);
        EXPECT_TRUE(SameImage(itself, fromCopy)) << name;
    }
}

/// A source whose pixel (x, y) tells its row and column after an exact sample (both lowered by 2).
NBitmap NumberedSource(int32_t width, int32_t height) {
    NBitmap source(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            source.PixelAt(x, y) =
                NColor{static_cast<uint8_t>(20 + 10 * y), static_cast<uint8_t>(20 + 10 * x), 99, 255};
    return source;
}

TEST(StretchBltStrips, RepeatTheSourceRangeFromTheUnclippedStart) {
    struct Case {
        int32_t start, end;     // destination rows (columns) along the repeated axis
        int32_t first, last;    // source rows (columns)
        int32_t clipStart;      // the clip rectangle's first row (column)
        int32_t firstDrawn;     // the first destination row (column) drawn
        std::vector<int> shown; // the source row (column) shown from there on
    };
    const Case cases[] = {
        {0, 4, 1, 2, 0, 0, {1, 2, 1, 2, 1}},
        {0, 6, 1, 2, 3, 3, {2, 1, 2, 1}},              // three rows clipped off: the pattern does not shift
        {0, 7, -2, 3, 0, 0, {0, 1, 2, 3, 0, 1, 2, 3}}, // limited to rows 0..3: period 4
        {0, 5, 3, 9, 0, 0, {3, 4, 3, 4, 3, 4}},        // shortened to the last row: period 2, not cut
        {-3, 4, 0, 4, 0, 0, {3, 4, 0, 1, 2}},          // anchored above the bitmap
        {0, 5, 5, 7, 0, 0, {}},                        // starts below the last row: nothing
        {0, 5, 3, 2, 0, 0, {}},                        // reversed: nothing
    };
    const NBitmap source = NumberedSource(5, 5);
    const NColor background{1, 1, 1, 0};
    for (const bool vertical : {false, true}) {
        for (const Case& c : cases) {
            NBitmap target = FilledBitmap(10, 10, background);
            // Along the scaled axis, source pixels 0..4 one to one at 2..6.
            if (vertical) {
                target.SetClipRect(NRect{c.clipStart, 0, 9, 9});
                NRaster::StretchBltVT<NColorOp::Copy>(target, c.start, 2, c.end, 6, source, c.first, 0,
                                                      c.last, 4, 255);
            } else {
                target.SetClipRect(NRect{0, c.clipStart, 9, 9});
                NRaster::StretchBltHT<NColorOp::Copy>(target, 2, c.start, 6, c.end, source, 0, c.first, 4,
                                                      c.last, 255);
            }
            NBitmap expected = FilledBitmap(10, 10, background);
            for (size_t k = 0; k < c.shown.size(); ++k) {
                const int32_t along = c.firstDrawn + static_cast<int32_t>(k);
                for (int32_t across = 0; across < 5; ++across) {
                    const int32_t x = vertical ? along : 2 + across;
                    const int32_t y = vertical ? 2 + across : along;
                    const NColor pixel =
                        vertical ? source.PixelAt(c.shown[k], across) : source.PixelAt(across, c.shown[k]);
                    expected.PixelAt(x, y) = Lowered(pixel, 2);
                }
            }
            EXPECT_TRUE(SameImage(target, expected)) << (vertical ? "columns " : "rows ") << c.start << ".."
                                                     << c.end << " from " << c.first << ".." << c.last;
        }
    }
}

} // namespace
