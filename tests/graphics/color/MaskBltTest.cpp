/*
 * Checks the masked colour fill pixel by pixel: the single-pixel colour step is run on a saved
 * copy of the pixel and the library's result must match it. A wrapper turns an operation known
 * only at run time into a template argument, a ring-shaped mask supplies uniform and mixed areas,
 * and guarded bitmaps show which pixels changed. Masks come with or without a span list, and the
 * list is built only after the mask's values are set.
 */
#include "GuardedBitmap.h"

#include "graphics/NAlphaMask.h"
#include "graphics/NPixelBlend.h"
#include "graphics/raster/NMaskBlt.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr NColor kColor{30, 60, 240, 200};

// NWithColorOp hands the lambda an object whose type carries the operation, so `o.value` is a
// constant that can serve as a template argument. `at` is the mask pixel that falls on the
// rectangle's top left corner, and it may lie outside the mask.
void MaskBlt(NColorOp op, NBitmap& bitmap, NRect r, const NAlphaMask& mask, NPoint at, NColor color,
             bool inverted = false) {
    NWithColorOp(op, [&](auto o) {
        NRaster::MaskBltT<o.value>(bitmap, r.left, r.top, r.right, r.bottom, mask, at.x, at.y, color,
                                   inverted);
    });
}

/// A 40 x 20 mask over three sector columns and two sector rows: a ring of values 1 to 255 in columns 10 to
/// 29 and rows 4 to 15, 0 elsewhere, so that some sectors keep a single value and others get tables; sector
/// (2, 1) is uniform 255.
NAlphaMask RingMask(bool spans) {
    NAlphaMask mask;
    mask.Create(40, 20);
    // The remainder is 0 to 254, so adding 1 keeps the ring free of zeros, which a span walk would
    // skip. At (10, 4) the value is 1 + 122 = 123.
    for (int32_t y = 4; y <= 15; ++y)
        for (int32_t x = 10; x <= 29; ++x)
            mask.SetValue(x, y, static_cast<uint8_t>(1 + (x * 7 + y * 13) % 255));
    for (int32_t y = 16; y < 20; ++y)
        for (int32_t x = 32; x < 40; ++x)
            mask.SetValue(x, y, 255);
    if (spans)
        mask.BuildSpanList();
    return mask;
}

/// What `op` makes of the pixel `before` at mask value `value`.
NColor Expected(NColorOp op, NColor before, uint8_t coverage) {
    // `before` is a by-value copy, so the in-place step leaves the caller's saved pixel alone.
    NWithColorOp(op, [&](auto o) { NPixelBlendColor<o.value>{kColor}.Apply(before, coverage); });
    return before;
}

} // namespace

TEST(MaskBlt, PaintsEachPixelWithItsMaskValueUnderEveryOperationInEachWalk) {
    // Placement (3, 2)-(50, 30) with the mask at (-2, 1): the rectangle starts 2 further right, is cut to the
    // clip (band 2) and to the mask's size. Destination (x, y) shows mask (x - 5, y - 1).
    for (const bool spans : {false, true})
        for (const bool inverted : {false, true}) {
            const NAlphaMask mask = RingMask(spans);
            ASSERT_EQ(mask.HasSpanList(), spans);
            for (int value = 1; value <= 16; ++value) {
                const auto op = static_cast<NColorOp>(value);
                SCOPED_TRACE("op " + std::to_string(value) + (spans ? " spans" : "") +
                             (inverted ? " inverted" : ""));
                GuardedBitmap guarded(48, 24, 2, static_cast<uint32_t>(value));
                MaskBlt(op, guarded.bitmap, {3, 2, 50, 30}, mask, {-2, 1}, kColor, inverted);
                for (int32_t y = 0; y < 24; ++y)
                    for (int32_t x = 0; x < 48; ++x) {
                        const NColor before = guarded.before.PixelAt(x, y);
                        const int32_t u = x - 5;
                        const int32_t v = y - 1;
                        // The clip would allow columns up to 45 and rows up to 21, but the mask
                        // ends first: u < 40 stops at column 44 and v < 20 at row 20.
                        const bool placed = x >= 5 && x <= 45 && y >= 2 && y <= 21 && u < 40 && v < 20;
                        NColor expected = before;
                        if (placed) {
                            // Inverted, a mask value of 0 means coverage 255 and is painted even
                            // when a span list exists. Otherwise the span walk leaves such pixels
                            // alone, while the plain walk applies the operation at coverage 0,
                            // which still changes pixels under Alphablend or Copy.
                            const uint8_t m = mask.Value(u, v);
                            if (inverted)
                                expected = Expected(op, before, static_cast<uint8_t>(255 - m));
                            else if (!spans || m != 0)
                                expected = Expected(op, before, m);
                        }
                        ASSERT_EQ(guarded.bitmap.PixelAt(x, y), expected) << x << "," << y;
                    }
            }
        }
}

TEST(MaskBlt, ZeroValuesShowOnlyWithoutASpanList) {
    NBitmap plain(4, 1);
    plain.Fill(NColor{200, 200, 200, 90});
    NAlphaMask mask;
    mask.Create(4, 1);
    mask.SetValue(1, 0, 255);
    MaskBlt(NColorOp::Alphablend, plain, {0, 0, 3, 0}, mask, {0, 0}, kColor);
    // (200 x 255) >> 8 = 199: the shift costs one level although none of the colour is mixed in.
    EXPECT_EQ(plain.PixelAt(0, 0), (NColor{199, 199, 199, 90})); // weight 0
    NBitmap copied(4, 1);
    copied.Fill(NColor{1, 1, 1, 1});
    MaskBlt(NColorOp::Copy, copied, {0, 0, 3, 0}, mask, {0, 0}, kColor);
    // Copy stores the weight as the alpha. Coverage 0 gives 0; coverage 255 gives (255 x 201) >> 8
    // = 200, the colour's own alpha, so pixel 1 equals kColor.
    EXPECT_EQ(copied.PixelAt(0, 0), (NColor{30, 60, 240, 0}));
    EXPECT_EQ(copied.PixelAt(1, 0), kColor);
    mask.BuildSpanList();
    NBitmap spanned(4, 1);
    spanned.Fill(NColor{200, 200, 200, 90});
    // AddAndOverflow reads no weight, so visiting pixel 0 would add the whole colour there. Its
    // old value proves that the span walk skipped it.
    MaskBlt(NColorOp::AddAndOverflow, spanned, {0, 0, 3, 0}, mask, {0, 0}, kColor);
    EXPECT_EQ(spanned.PixelAt(0, 0), (NColor{200, 200, 200, 90}));
    EXPECT_EQ(spanned.PixelAt(1, 0), (NColor{230, 4, 184, 90})); // the whole colour, modulo 256
}

TEST(MaskBlt, NoPlacementWritesOutsideTheClipOrReadsOutsideTheMask) {
    const NAlphaMask spanned = RingMask(true);
    const NAlphaMask plain = RingMask(false);
    const NRect rectangles[] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                                {-30, -30, 10, 10},
                                {40, 15, 90, 90},
                                {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                                {10, 10, 5, 5}};
    const NPoint points[] = {{0, 0}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {-100, 5}, {39, 19}, {40, 0}};
    for (const NRect& rectangle : rectangles)
        for (const NPoint& point : points)
            for (const NAlphaMask* mask : {&spanned, &plain}) {
                GuardedBitmap guarded(48, 24, 3);
                // The plain mask is walked inverted, so its many zeros become full coverage and
                // the walk has something to paint almost everywhere.
                MaskBlt(NColorOp::Invert, guarded.bitmap, rectangle, *mask, point, kColor, mask == &plain);
                ASSERT_EQ(guarded.ChangedOutsideClip(), 0)
                    << rectangle.left << "," << rectangle.top << " mask at " << point.x << "," << point.y;
            }
}

TEST(MaskBlt, DrawsNothingWithAnEmptyMaskOrIntoAnIndexedTarget) {
    // With a band of 0 the clip is the whole bitmap, so only the empty mask can hold the drawing
    // back.
    GuardedBitmap guarded(8, 8, 0);
    const NAlphaMask empty;
    MaskBlt(NColorOp::Copy, guarded.bitmap, {0, 0, 7, 7}, empty, {0, 0}, kColor);
    EXPECT_FALSE(guarded.Changed(0, 0));
    const NColor palette[] = {NColor{1, 2, 3, 4}};
    NBitmap indexed;
    indexed.CreateIndexed(8, 8, palette);
    MaskBlt(NColorOp::Copy, indexed, {0, 0, 7, 7}, RingMask(false), {0, 0}, kColor);
    EXPECT_EQ(indexed.Palette()[0], palette[0]);
}
