// Unscaled copies: which pixels the clipping leaves, the rule each operation applies to them (against the
// per-pixel steps), the vector Alphablend row, indexed sources and targets, and copies of a bitmap onto
// itself.

#include "BlitTestSupport.h"

#include "graphics/NPixelBlend.h"
#include "graphics/raster/NBitBlt.h"
#include "graphics/raster/NClipBlit.h"
#include "graphics/raster/NCopyRect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>

namespace {

using namespace BlitTest;

/// The source pixel that destination pixel (x, y) of an unclipped copy reads, when it exists and (x, y) lies
/// in the destination rectangle and the clip rectangle: the meaning of a copy, pixel by pixel, in 64 bits.
std::optional<NPoint> SourceOf(int64_t x, int64_t y, const NRect& destination, NPoint sourcePoint,
                               const NRect& clip, int32_t sourceWidth, int32_t sourceHeight) {
    // Both rectangles include their right and bottom edges, hence `>` and not `>=`. A reversed
    // rectangle, with right below left, therefore holds no pixel and the result is empty.
    if (x < destination.left || x > destination.right || y < destination.top || y > destination.bottom)
        return std::nullopt;
    if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom)
        return std::nullopt;
    // `x` is 64 bits wide, so the whole sum is. With x = 0 and destination.left = INT32_MIN the
    // difference is 2147483648, one more than int32_t can hold.
    const int64_t sx = sourcePoint.x + (x - destination.left);
    const int64_t sy = sourcePoint.y + (y - destination.top);
    // A source of width or height 0 fails this for any position, so an empty source needs no case
    // of its own.
    if (sx < 0 || sx >= sourceWidth || sy < 0 || sy >= sourceHeight)
        return std::nullopt;
    // The casts lose nothing: both values have just been shown to lie inside the source, whose
    // size is an int32_t.
    return NPoint{static_cast<int32_t>(sx), static_cast<int32_t>(sy)};
}

/// A copy's arguments, with awkward coordinates every other time.
struct Copy {
    // In target pixels, all four edges included; it may be reversed or reach far outside the
    // target.
    NRect destination;
    // The source pixel that belongs to the destination's left top corner before any clipping; it
    // may lie outside the source.
    NPoint sourcePoint;
};

// One half of the copies draws each coordinate on its own, extremes of int32_t included, and so
// often gives reversed or huge rectangles. The other half stays near the bitmaps, so that many
// copies really draw something.
Copy RandomCopy(std::mt19937& random, int32_t targetSize, int32_t sourceSize) {
    if (random() % 2 == 0) {
        const int32_t x0 = AwkwardCoordinate(random, targetSize);
        const int32_t y0 = AwkwardCoordinate(random, targetSize);
        // Initialisers in braces are evaluated from left to right, so the random numbers are taken
        // in a fixed order. As function arguments they would have no such order.
        return Copy{{x0, y0, AwkwardCoordinate(random, targetSize), AwkwardCoordinate(random, targetSize)},
                    {AwkwardCoordinate(random, sourceSize), AwkwardCoordinate(random, sourceSize)}};
    }
    std::uniform_int_distribution<int32_t> position(-8, targetSize + 4);
    // An extent is right minus left: -2 gives a reversed rectangle, 0 a single column or row, and
    // the upper end reaches past the target.
    std::uniform_int_distribution<int32_t> extent(-2, targetSize + 8);
    std::uniform_int_distribution<int32_t> start(-6, sourceSize + 2);
    const int32_t x0 = position(random);
    const int32_t y0 = position(random);
    return Copy{{x0, y0, x0 + extent(random), y0 + extent(random)}, {start(random), start(random)}};
}

// The corners are drawn independently, so the rectangle may be reversed or stick out by up to 3
// pixels on each side. Callers must work out their expectation from the target's ClipRect() after
// setting it, not from this value.
NRect RandomClip(std::mt19937& random, int32_t width, int32_t height) {
    std::uniform_int_distribution<int32_t> x(-3, width + 2);
    std::uniform_int_distribution<int32_t> y(-3, height + 2);
    return NRect{x(random), y(random), x(random), y(random)};
}

/// What `step(target pixel, source pixel)` makes of `target` for every pixel the copy reaches.
template <class Step>
NBitmap Expected(const NBitmap& target, const Copy& copy, const NBitmap& source, Step step) {
    // Starting from a full copy keeps the old value of each pixel the copy does not reach, so
    // comparing whole images also reveals writes outside the area.
    NBitmap expected(target);
    // Walks the target's pixels and not the destination rectangle: the loop stays short for
    // extreme coordinates, and PixelAt gets positions inside the bitmap only. Each pixel is
    // stepped at most once.
    for (int32_t y = 0; y < target.Height(); ++y)
        for (int32_t x = 0; x < target.Width(); ++x)
            if (const auto from = SourceOf(x, y, copy.destination, copy.sourcePoint, target.ClipRect(),
                                           source.Width(), source.Height()))
                step(expected.PixelAt(x, y), source.ColorAt(from->x, from->y));
    return expected;
}

TEST(ClipBlit, LeavesExactlyThePixelsWhoseSourcePixelExists) {
    std::mt19937 random(1);
    for (int trial = 0; trial < 4000; ++trial) {
        NBitmap clipped(24, 20);
        clipped.SetClipRect(RandomClip(random, 24, 20));
        // Sizes run from 0 to 13, so empty sources are among the trials. The pixels are left unset
        // because the test compares rectangles and points alone.
        const NBitmap source(static_cast<int32_t>(random() % 14), static_cast<int32_t>(random() % 14));
        const Copy copy = RandomCopy(random, 24, 14);
        // ClipBlit changes the rectangle and the point in place. It works on these duplicates, as
        // the brute-force search below still needs the unclipped values.
        NRect destination = copy.destination;
        NPoint sourcePoint = copy.sourcePoint;
        const bool nothing = NRaster::ClipBlit(clipped, destination, source, sourcePoint);

        // The pixels that should be drawn form a rectangle; find it by brute force.
        NRect expected{0, 0, -1, -1};
        std::optional<NPoint> expectedSource;
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 24; ++x)
                if (const auto from = SourceOf(x, y, copy.destination, copy.sourcePoint, clipped.ClipRect(),
                                               source.Width(), source.Height())) {
                    // The scan goes row by row, so the first pixel found is the left top corner of
                    // the area, and its source pixel is the start that clipping must give.
                    if (!expectedSource) {
                        expected = NRect{x, y, x, y};
                        expectedSource = from;
                    }
                    expected.right = std::max(expected.right, x);
                    expected.bottom = std::max(expected.bottom, y);
                }
        const auto context = ::testing::Message()
                             << "trial " << trial << " destination " << copy.destination.left << ", "
                             << copy.destination.top << ", " << copy.destination.right << ", "
                             << copy.destination.bottom << " source point " << copy.sourcePoint.x << ", "
                             << copy.sourcePoint.y << " source " << source.Width() << "x" << source.Height();
        // The return value is true when nothing is left to draw. In that case the rectangle and
        // the point are not compared, so their contents are left open.
        ASSERT_EQ(nothing, !expectedSource) << context;
        if (expectedSource) {
            ASSERT_EQ(destination, expected) << context;
            ASSERT_EQ(sourcePoint, *expectedSource) << context;
        }
    }
}

// In the first case the clip rectangle cuts 3 columns on the left, so the source start goes from 1
// to 4. Source columns 4 to 9 are then left, six of them, which also pulls the right edge in from
// 12 to 5 + 5 = 10.
TEST(ClipBlit, MovesTheSourceWithTheClippedDestinationAndBack) {
    struct Case {
        NRect destination;
        NPoint sourcePoint;
        NRect clip;
        // When true, the two members after it are placeholders and are not compared.
        bool nothing;
        NRect clippedDestination;
        NPoint clippedSource;
    };
    // Source 10 x 8 into a 40 x 30 target.
    const Case cases[] = {
        // Left of the clip rectangle: the source start moves by as much.
        {{2, 3, 12, 6}, {1, 1}, {5, 0, 39, 29}, false, {5, 3, 10, 6}, {4, 1}},
        // A negative source point moves the destination instead.
        {{10, 10, 20, 12}, {-3, -2}, {0, 0, 39, 29}, false, {13, 12, 20, 12}, {0, 0}},
        // A source smaller than the rectangle cuts it at the source's last column and row.
        {{0, 0, 30, 20}, {4, 5}, {0, 0, 39, 29}, false, {0, 0, 5, 2}, {4, 5}},
        // Reversed, or starting past the source: nothing.
        {{5, 5, 4, 9}, {0, 0}, {0, 0, 39, 29}, true, {}, {}},
        {{5, 5, 9, 9}, {10, 0}, {0, 0, 39, 29}, true, {}, {}},
    };
    NBitmap target(40, 30);
    const NBitmap source(10, 8);
    for (const Case& c : cases) {
        target.SetClipRect(c.clip);
        NRect destination = c.destination;
        NPoint sourcePoint = c.sourcePoint;
        ASSERT_EQ(NRaster::ClipBlit(target, destination, source, sourcePoint), c.nothing);
        if (!c.nothing) {
            EXPECT_EQ(destination, c.clippedDestination);
            EXPECT_EQ(sourcePoint, c.clippedSource);
        }
    }
}

TEST(BitBlt, EveryOperationBlendsEachReachedPixelByItsStep) {
    std::mt19937 random(2);
    for (int op = 1; op <= 16; ++op) {
        for (int trial = 0; trial < 60; ++trial) {
            NBitmap target = RandomBitmap(30, 12, random);
            target.SetClipRect(RandomClip(random, 30, 12));
            const NBitmap source = RandomBitmap(1 + static_cast<int32_t>(random() % 25), 9, random);
            const Copy copy = RandomCopy(random, 30, 25);
            const auto opacity = static_cast<uint8_t>(random());
            NBitmap expected;
            // Turns the run-time number into a type whose `value` is a constant, which the
            // templates below need as an argument.
            NWithColorOp(static_cast<NColorOp>(op), [&](auto o) {
                constexpr NColorOp kOp = decltype(o)::value;
                const NPixelBlendSource<kOp> step{opacity};
                // Has to come before the blit, because Expected starts from the target's pixels as
                // they are now.
                expected = Expected(target, copy, source, [&](NColor& to, NColor from) {
                    if constexpr (kOp == NColorOp::Copy)
                        to = from; // the unscaled copy moves whole words
                    else
                        step.Apply(to, from);
                });
                // The coordinates go in unclipped, so the blit's own clipping is tested together
                // with its blending.
                NRaster::BitBltT<kOp>(target, copy.destination.left, copy.destination.top,
                                      copy.destination.right, copy.destination.bottom, source,
                                      copy.sourcePoint.x, copy.sourcePoint.y, opacity);
            });
            ASSERT_TRUE(SameImage(target, expected)) << "operation " << op << " trial " << trial;
        }
    }
}

TEST(BitBlt, VectorAlphablendRowsGiveTheScalarRulesBytes) {
    // Rows of every length up to 40 at every alignment, with the edge values of alpha and opacity.
    std::mt19937 random(3);
    for (const int opacity : {0, 1, 127, 128, 254, 255, 77}) {
        // Short widths leave rows too small for a whole vector, and the longer ones end in
        // remainders of different lengths.
        for (int32_t width = 1; width <= 40; ++width) {
            for (int32_t offset = 0; offset < 4; ++offset) {
                NBitmap target = RandomBitmap(48, 3, random);
                const NBitmap source = RandomBitmap(48, 3, random);
                // Target and source start at different columns, 0 and 3, 1 and 2, and so on, so
                // their alignments vary against each other. The last column touched is 3 + 40 - 1
                // = 42 of 48, so nothing is clipped and an overrun would show in the columns
                // beyond.
                const Copy copy{{offset, 0, offset + width - 1, 2}, {3 - offset, 0}};
                const NPixelBlendSource<NColorOp::Alphablend> step{static_cast<uint8_t>(opacity)};
                const NBitmap expected =
                    Expected(target, copy, source, [&](NColor& to, NColor from) { step.Apply(to, from); });
                NRaster::BitBltT<NColorOp::Alphablend>(target, offset, 0, offset + width - 1, 2, source,
                                                       3 - offset, 0, static_cast<uint8_t>(opacity));
                ASSERT_TRUE(SameImage(target, expected))
                    << "opacity " << opacity << " width " << width << " offset " << offset;
            }
        }
    }
}

TEST(BitBlt, CopyMovesWholeWordsAndCopyWithOpacityWeighsTheAlpha) {
    std::mt19937 random(4);
    const NBitmap source = RandomBitmap(9, 7, random);
    for (const int opacity : {0, 128, 255}) {
        NBitmap copied = RandomBitmap(9, 7, random);
        // The target starts with other random pixels, and opacity 0 must still replace them all:
        // this operation ignores the opacity.
        NRaster::BitBltT<NColorOp::Copy>(copied, 0, 0, 8, 6, source, 0, 0, static_cast<uint8_t>(opacity));
        EXPECT_TRUE(SameImage(copied, source)) << "opacity " << opacity;

        NBitmap weighed = RandomBitmap(9, 7, random);
        NRaster::BitBltCopyOpacity(weighed, 0, 0, 8, 6, source, 0, 0, static_cast<uint8_t>(opacity));
        for (int32_t y = 0; y < 7; ++y)
            for (int32_t x = 0; x < 9; ++x) {
                NColor expected = source.PixelAt(x, y);
                // Adding 1 to the alpha makes opacity 255 leave it unchanged: for alpha 100, 255 *
                // 101 >> 8 = 100. Opacity 128 turns alpha 255 into 128 * 256 >> 8 = 128, and
                // opacity 0 gives 0. The colour channels are not weighed.
                expected.alpha = static_cast<uint8_t>((opacity * (expected.alpha + 1)) >> 8);
                ASSERT_EQ(weighed.PixelAt(x, y), expected)
                    << "opacity " << opacity << " at " << x << ", " << y;
            }
    }
}

TEST(BitBlt, IndexedSourceDrawsAsItsExpansion) {
    // Wider than the pieces in which indexed rows are expanded.
    std::mt19937 random(5);
    const IndexedPair source = RandomIndexed(301, 5, random);
    const NBitmap background = RandomBitmap(320, 6, random);
    // Runs one blit from both forms of the source onto equal backgrounds. The expanded form serves
    // as the reference, so the blending rule itself is not checked here.
    const auto each = [&](auto blit) {
        NBitmap fromIndexed(background);
        NBitmap fromExpanded(background);
        blit(fromIndexed, source.indexed);
        blit(fromExpanded, source.expanded);
        EXPECT_TRUE(SameImage(fromIndexed, fromExpanded));
    };
    each([](NBitmap& t, const NBitmap& s) {
        NRaster::BitBltT<NColorOp::Alphablend>(t, 2, 0, 319, 5, s, 0, 0, 200);
    });
    each([](NBitmap& t, const NBitmap& s) {
        // The left edge at -4 cuts four columns, so target column 0 shows source column 3 + 4 = 7:
        // an indexed row is read from its middle.
        NRaster::BitBltT<NColorOp::Lighten>(t, -4, 1, 310, 5, s, 3, 0, 255);
    });
    each([](NBitmap& t, const NBitmap& s) { NRaster::BitBltCopy(t, 0, 0, 319, 5, s, 1, 1); });
    each([](NBitmap& t, const NBitmap& s) { NRaster::BitBltCopyOpacity(t, 5, 2, 319, 5, s, 0, 0, 128); });
}

TEST(BitBlt, IndexedOrEmptyTargetReceivesNothing) {
    std::mt19937 random(6);
    const NBitmap source = RandomBitmap(8, 8, random);
    IndexedPair target = RandomIndexed(8, 8, random);
    const NBitmap before(target.indexed);
    NRaster::BitBltT<NColorOp::Add>(target.indexed, 0, 0, 7, 7, source, 0, 0, 255);
    NRaster::BitBltCopy(target.indexed, 0, 0, 7, 7, source, 0, 0);
    NRaster::BitBltCopyOpacity(target.indexed, 0, 0, 7, 7, source, 0, 0, 255);
    // The images are compared by colour, so a changed index shows up where it leads to another
    // colour in the table.
    EXPECT_TRUE(SameImage(target.indexed, before));

    NBitmap empty;
    NRaster::BitBltT<NColorOp::Alphablend>(empty, 0, 0, 7, 7, source, 0, 0, 255);
    NRaster::BitBltCopy(empty, 0, 0, 7, 7, source, 0, 0);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(BitBlt, CopyOntoItselfReadsEveryPixelBeforeOverwritingIt) {
    // Overlapping shifts in every direction, rows wider than the pieces that are read ahead.
    std::mt19937 random(7);
    // Moving right or down is the case where a plain forward loop fails: with dy = 1, row 4 reads
    // row 3, which has just been drawn.
    for (const int dx : {-3, 0, 2}) {
        for (const int dy : {-2, 0, 1}) {
            const NBitmap untouched = RandomBitmap(300, 7, random);
            const auto check = [&](auto blit) {
                NBitmap itself(untouched);
                // Draws from `untouched`, which is a separate bitmap and is not written, so this
                // result cannot suffer from overlap.
                NBitmap fromCopy(untouched);
                blit(itself, itself);
                blit(fromCopy, untouched);
                EXPECT_TRUE(SameImage(itself, fromCopy)) << "shift " << dx << ", " << dy;
            };
            check([&](NBitmap& t, const NBitmap& s) {
                // The destination starts at the source point (3, 2) plus the shift, while its
                // right and bottom edges stay put. With dx = -3, columns 0 to 296 read columns 3
                // to 299, up to the last one of the source.
                NRaster::BitBltCopy(t, dx + 3, dy + 2, 296, 6, s, 3, 2);
            });
            check([&](NBitmap& t, const NBitmap& s) {
                // Blending reads the target pixel as well as the source pixel, so here both must
                // still hold their old values when they are combined.
                NRaster::BitBltT<NColorOp::Alphablend>(t, dx + 3, dy + 2, 296, 6, s, 3, 2, 255);
            });
            check([&](NBitmap& t, const NBitmap& s) {
                NRaster::BitBltT<NColorOp::AddAndOverflow>(t, dx + 3, dy + 2, 296, 6, s, 3, 2, 255);
            });
        }
    }
}

TEST(CopyRect, CopiesTheClippedAreaUnchanged) {
    std::mt19937 random(8);
    for (int trial = 0; trial < 300; ++trial) {
        NBitmap target = RandomBitmap(20, 16, random);
        target.SetClipRect(RandomClip(random, 20, 16));
        const NBitmap source = RandomBitmap(1 + static_cast<int32_t>(random() % 18), 12, random);
        const Copy copy = RandomCopy(random, 20, 18);
        // Plain assignment: the alpha is copied along with the colours, and no opacity takes part.
        const NBitmap expected = Expected(target, copy, source, [](NColor& to, NColor from) { to = from; });
        NRaster::CopyRect(target, copy.destination, source, copy.sourcePoint);
        ASSERT_TRUE(SameImage(target, expected)) << "trial " << trial;
    }
}

} // namespace
