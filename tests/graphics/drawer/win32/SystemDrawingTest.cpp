#include "foundation/NException.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"
#include "graphics/NSysBitmap.h"
#include "graphics/NSystemSurface.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// The shortcuts through the system's graphics, on bitmaps that live in DIB sections. These tests tell the
// system's results from the software routines' by what only the system does: its blend also sets the
// destination's alpha (the software blend keeps it), and its copying stretch picks pixels (the software one
// mixes them).

namespace {

NColor Rgba(int red, int green, int blue, int alpha) {
    return NColor{static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red),
                  static_cast<uint8_t>(alpha)};
}

/// Blue, green and red: what the system draws, without the alpha byte.
uint32_t Rgb(NColor color) {
    return NColorValue(color) & 0xFFFFFFu;
}

NBitmap SystemBitmap(int32_t width, int32_t height, NColor color) {
    NBitmap bitmap(width, height, true);
    bitmap.Fill(color);
    return bitmap;
}

NBitmap PlainBitmap(int32_t width, int32_t height, NColor color) {
    NBitmap bitmap(width, height);
    bitmap.Fill(color);
    return bitmap;
}

/// True when no pixel outside `clip` differs from `color`.
bool UntouchedOutside(const NBitmap& bitmap, const NRect& clip, NColor color) {
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        for (int32_t x = 0; x < bitmap.Width(); ++x)
            if (!NRectContainsPoint(clip, NPoint{x, y}) && bitmap.PixelAt(x, y) != color)
                return false;
    return true;
}

const NColor kBlack = Rgba(0, 0, 0, 255);
const NColor kWhite = Rgba(255, 255, 255, 255);
/// Black with alpha 0: the software blend would leave the alpha at 0.
const NColor kClear = Rgba(0, 0, 0, 0);

/// An opaque source colour blended over `kClear` by the system: the premultiplied copy takes each byte
/// times its alpha shifted by 8 (255 becomes 254), and the system's blend makes the destination opaque.
NColor SystemBlended(NColor opaque) {
    const auto premultiplied = [](uint8_t c) { return static_cast<uint8_t>((c * 255) >> 8); };
    return NColor{premultiplied(opaque.blue), premultiplied(opaque.green), premultiplied(opaque.red), 255};
}

} // namespace

TEST(SystemSurface, DrawsInclusiveShapesInsideTheTargetsClip) {
    NBitmap target = SystemBitmap(40, 30, kBlack);
    ASSERT_NE(target.SystemBitmap(), nullptr);
    {
        const auto surface = NSystemSurface::Open(*target.SystemBitmap());
        ASSERT_NE(surface, nullptr);
        surface->Rectangle(NRect{10, 10, 20, 15}, Rgba(255, 0, 0, 255), NSystemSurface::Fill::Hollow);
        surface->Ellipse(NRect{0, 0, 10, 10}, Rgba(0, 255, 0, 255), NSystemSurface::Fill::Solid);
        const std::array<NPoint, 3> open{{{1, 25}, {30, 25}, {30, 28}}};
        surface->Polyline(open, Rgba(0, 0, 255, 255));
    }
    EXPECT_EQ(Rgb(target.PixelAt(10, 10)), 0xFF0000u);
    EXPECT_EQ(Rgb(target.PixelAt(20, 15)), 0xFF0000u); // right and bottom belong to the outline
    EXPECT_EQ(Rgb(target.PixelAt(21, 16)), 0u);
    EXPECT_EQ(Rgb(target.PixelAt(15, 12)), 0u); // hollow
    EXPECT_EQ(Rgb(target.PixelAt(5, 5)), 0x00FF00u);
    EXPECT_EQ(Rgb(target.PixelAt(0, 0)), 0u);
    EXPECT_EQ(Rgb(target.PixelAt(15, 25)), 0x0000FFu);
    EXPECT_EQ(Rgb(target.PixelAt(15, 27)), 0u); // a poly-line is not closed

    // The bitmap's clip rectangle becomes the surface's clipping region.
    NBitmap clipped = SystemBitmap(40, 30, kBlack);
    const NRect clip{5, 6, 30, 20};
    clipped.SetClipRect(clip);
    NSystemSurface::Open(*clipped.SystemBitmap())
        ->Rectangle(NRect{0, 0, 39, 29}, kWhite, NSystemSurface::Fill::Solid);
    EXPECT_TRUE(UntouchedOutside(clipped, clip, kBlack));
    EXPECT_EQ(Rgb(clipped.PixelAt(5, 6)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(clipped.PixelAt(30, 20)), 0xFFFFFFu);
}

TEST(SystemSurface, RefusesCoordinatesBeyondTheSystemsRange) {
    NBitmap target = SystemBitmap(8, 8, kBlack);
    const auto surface = NSystemSurface::Open(*target.SystemBitmap());
    EXPECT_THROW(surface->Ellipse(NRect{-(1 << 30), 0, 1 << 30, 7}, kWhite, NSystemSurface::Fill::Solid),
                 NException);
    EXPECT_EQ(Rgb(target.PixelAt(4, 4)), 0u);
}

TEST(SystemDrawing, AlphaBlendedCopiesGoThroughTheSystemClippedAsInSoftware) {
    NBitmap target = SystemBitmap(20, 20, kClear);
    NBitmap source = PlainBitmap(4, 4, kWhite);
    NDrawerToNBitmap drawer(&target);
    drawer.BitBlt(2, 2, 5, 5, &source, 0, 0, 255, NColorOp::Alphablend);
    EXPECT_NE(source.AlphaSystemBitmap(), nullptr);
    EXPECT_EQ(target.PixelAt(2, 2), SystemBlended(kWhite));
    EXPECT_EQ(target.PixelAt(5, 5), SystemBlended(kWhite));
    EXPECT_EQ(target.PixelAt(6, 6), kClear);

    // A rectangle reaching past the source is cut at its edge, not refused by the system.
    drawer.BitBlt(10, 10, 19, 19, &source, 2, 2, 255, NColorOp::Alphablend);
    EXPECT_EQ(target.PixelAt(11, 11), SystemBlended(kWhite));
    EXPECT_EQ(target.PixelAt(12, 12), kClear);

    // The drawer's clip rectangle holds for the system's blending too.
    NBitmap wide = PlainBitmap(20, 20, kWhite);
    NBitmap clipped = SystemBitmap(20, 20, kClear);
    NDrawerToNBitmap clippedDrawer(&clipped);
    clippedDrawer.SetClipRect(NRect{3, 4, 9, 8});
    clippedDrawer.BitBlt(0, 0, 19, 19, &wide, 0, 0, 255, NColorOp::Alphablend);
    EXPECT_TRUE(UntouchedOutside(clipped, NRect{3, 4, 9, 8}, kClear));
    EXPECT_EQ(clipped.PixelAt(9, 8), SystemBlended(kWhite));

    // After the source changes, its premultiplied copy is dropped and made again.
    NDrawerToNBitmap::UpdateBitmap(source);
    EXPECT_EQ(source.AlphaSystemBitmap(), nullptr);
    source.Fill(Rgba(255, 0, 0, 255));
    drawer.BitBlt(0, 0, 0, 0, &source, 0, 0, 255, NColorOp::Alphablend);
    EXPECT_EQ(target.PixelAt(0, 0), SystemBlended(Rgba(255, 0, 0, 255)));

    // An indexed source is blended through its colour table.
    NBitmap indexed;
    const NColor green = Rgba(0, 255, 0, 255);
    indexed.CreateIndexed(3, 2, std::span<const NColor>(&green, 1));
    drawer.BitBlt(16, 16, 19, 19, &indexed, 0, 0, 255, NColorOp::Alphablend);
    EXPECT_EQ(target.PixelAt(16, 16), SystemBlended(green));
    EXPECT_EQ(target.PixelAt(18, 17), SystemBlended(green));
    EXPECT_EQ(target.PixelAt(19, 19), kClear);

    // Other operations take the software routine, which keeps the destination's alpha.
    drawer.BitBlt(15, 0, 15, 0, &source, 0, 0, 255, NColorOp::Add);
    EXPECT_EQ(target.PixelAt(15, 0).alpha, 0);
}

TEST(SystemDrawing, CopyingStretchBetweenSystemBitmapsPicksPixels) {
    NBitmap source = SystemBitmap(2, 1, kBlack);
    source.PixelAt(1, 0) = kWhite;
    NBitmap target = SystemBitmap(4, 1, Rgba(9, 9, 9, 9));
    NDrawerToNBitmap drawer(&target);
    drawer.StretchBlt(0, 0, 3, 0, &source, 0, 0, 1, 0, 255, NColorOp::Copy);
    EXPECT_EQ(target.PixelAt(0, 0), kBlack);
    EXPECT_EQ(target.PixelAt(1, 0), kBlack);
    EXPECT_EQ(target.PixelAt(2, 0), kWhite);
    EXPECT_EQ(target.PixelAt(3, 0), kWhite);

    // A source rectangle outside the source goes to the software routine, which draws nothing for it.
    drawer.StretchBlt(0, 0, 3, 0, &source, 0, 1, 1, 1, 255, NColorOp::Copy);
    EXPECT_EQ(target.PixelAt(0, 0), kBlack);

    // A destination beyond the system's coordinates, also one whose exclusive right edge alone lies beyond
    // them, is drawn in software, its visible part from the source's left edge, rather than refused.
    for (const int32_t right : {NSystemSurface::kCoordinateLimit, int32_t{1} << 28}) {
        target.Fill(Rgba(9, 9, 9, 9));
        drawer.StretchBlt(0, 0, right, 0, &source, 0, 0, 1, 0, 255, NColorOp::Copy);
        EXPECT_NE(target.PixelAt(3, 0), Rgba(9, 9, 9, 9)) << right;
        EXPECT_LT(target.PixelAt(3, 0).red, 8) << right;
    }
}

TEST(SystemDrawing, StripsAndTilesOfTheSystemBlendRepeatTheSource) {
    NBitmap rows = PlainBitmap(3, 2, Rgba(255, 0, 0, 255));
    for (int32_t x = 0; x < 3; ++x)
        rows.PixelAt(x, 1) = Rgba(0, 0, 255, 255);
    NBitmap target = SystemBitmap(6, 5, kClear);
    NDrawerToNBitmap drawer(&target);
    drawer.StretchBltH(0, 0, 5, 4, &rows, 0, 0, 2, 1, 255, NColorOp::Alphablend);
    const NColor red = SystemBlended(rows.PixelAt(0, 0));
    const NColor blue = SystemBlended(rows.PixelAt(0, 1));
    const NColor expectedRows[] = {red, blue, red, blue, red};
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 6; ++x)
            ASSERT_EQ(target.PixelAt(x, y), expectedRows[y]) << x << ", " << y;

    NBitmap pattern = PlainBitmap(2, 2, kWhite);
    pattern.PixelAt(1, 1) = Rgba(0, 255, 0, 255);
    NBitmap tiled = SystemBitmap(5, 5, kClear);
    NDrawerToNBitmap tiler(&tiled);
    tiler.PatBlt(0, 0, 4, 4, &pattern, 0, 0, 1, 1, 255, NColorOp::Alphablend);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x)
            ASSERT_EQ(tiled.PixelAt(x, y), SystemBlended(pattern.PixelAt(x % 2, y % 2))) << x << ", " << y;
}
