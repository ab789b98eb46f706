#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"
#include "graphics/NSystemSurface.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>

// The drawer's shapes on bitmaps that live in DIB sections: which pens the system draws and which the
// software routines draw. The system draws a pen's blue, green and red as they are, whatever its alpha, and
// never antialiases; the software routines blend the alpha and give the rims of round shapes partial
// coverage, so the colours found on the ground tell the two apart.

namespace {

const NColor kGround{200, 200, 200, 255};

NBitmap SystemGround(int32_t width, int32_t height) {
    NBitmap bitmap(width, height, true);
    bitmap.Fill(kGround);
    return bitmap;
}

/// Blue, green and red of every pixel that is not the ground.
std::set<uint32_t> InkColours(const NBitmap& bitmap) {
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        for (int32_t x = 0; x < bitmap.Width(); ++x)
            if ((NColorValue(bitmap.PixelAt(x, y)) & 0xFFFFFFu) != (NColorValue(kGround) & 0xFFFFFFu))
                colours.insert(NColorValue(bitmap.PixelAt(x, y)) & 0xFFFFFFu);
    return colours;
}

const NColor kAlmostOpaqueRed{0, 0, 255, 0xF0};
const NColor kOpaqueRed{0, 0, 255, 255};
const uint32_t kRed = 0xFF0000u;

TEST(SystemShapes, RectangleOfAnAlmostOpaquePenIsTheSystemsWithoutTheAlpha) {
    NBitmap target = SystemGround(16, 16);
    ASSERT_NE(target.SystemBitmap(), nullptr);
    NDrawerToNBitmap drawer(&target);
    drawer.Rectangle(2, 3, 12, 10, kAlmostOpaqueRed, NColorOp::Alphablend);
    EXPECT_EQ(InkColours(target), std::set<uint32_t>{kRed});
    EXPECT_EQ(NColorValue(target.PixelAt(2, 3)) & 0xFFFFFFu, kRed);
    EXPECT_EQ(NColorValue(target.PixelAt(12, 10)) & 0xFFFFFFu, kRed);
    EXPECT_EQ(target.PixelAt(7, 6), kGround);

    // Alpha 239 is blended in software: one mixed colour, not red.
    NBitmap blended = SystemGround(16, 16);
    NDrawerToNBitmap softDrawer(&blended);
    softDrawer.Rectangle(2, 3, 12, 10, NColor{0, 0, 255, 239}, NColorOp::Alphablend);
    const std::set<uint32_t> colours = InkColours(blended);
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_NE(*colours.begin(), kRed);
}

TEST(SystemShapes, RoundShapesGoToTheSystemOnlyWithTheShapesSwitch) {
    using Shape = void (*)(NDrawerToNBitmap&);
    const Shape shapes[] = {
        [](NDrawerToNBitmap& d) { d.Circle(16, 16, 11, kAlmostOpaqueRed, NColorOp::Alphablend); },
        [](NDrawerToNBitmap& d) { d.FillCircle(16, 16, 11, kAlmostOpaqueRed, NColorOp::Alphablend); },
        [](NDrawerToNBitmap& d) {
            d.RoundRectangle(3, 4, 28, 27, 9, kAlmostOpaqueRed, NColorOp::Alphablend);
        },
        [](NDrawerToNBitmap& d) {
            d.FillRoundRectangle(3, 4, 28, 27, 9, kAlmostOpaqueRed, NColorOp::Alphablend);
        },
    };
    for (size_t i = 0; i < std::size(shapes); ++i) {
        SCOPED_TRACE(i);
        NBitmap bySystem = SystemGround(32, 32);
        NDrawerToNBitmap systemDrawer(&bySystem);
        systemDrawer.SetSystemShapes(true);
        shapes[i](systemDrawer);
        EXPECT_EQ(InkColours(bySystem), std::set<uint32_t>{kRed});

        NBitmap inSoftware = SystemGround(32, 32);
        NDrawerToNBitmap softwareDrawer(&inSoftware);
        shapes[i](softwareDrawer);
        EXPECT_GT(InkColours(inSoftware).size(), 1u) << "no antialiased rim";
    }
}

TEST(SystemShapes, SystemPolyLineStaysOpenAndLeavesThePenOnTheLastPoint) {
    NBitmap target = SystemGround(20, 20);
    NDrawerToNBitmap drawer(&target);
    drawer.SetSystemShapes(true);
    const std::array<NPoint, 3> points{{{2, 2}, {17, 2}, {17, 17}}};
    drawer.PolyLine(points, kOpaqueRed, NColorOp::Copy);
    EXPECT_EQ(target.CurrentPoint(), (NPoint{17, 17}));
    EXPECT_EQ(NColorValue(target.PixelAt(10, 2)) & 0xFFFFFFu, kRed);
    EXPECT_EQ(NColorValue(target.PixelAt(17, 10)) & 0xFFFFFFu, kRed);
    // The closing side from the last point back to the first is not drawn.
    EXPECT_EQ(target.PixelAt(9, 9), kGround);
    EXPECT_EQ(target.PixelAt(10, 10), kGround);
}

TEST(SystemShapes, ShapesBeyondTheSystemsRangeDrawTheirVisiblePartInSoftware) {
    // Each shape crosses the 16 x 16 target but reaches past the system's coordinates, which would refuse
    // it; the pixel named beside it lies on the visible part.
    constexpr int32_t kFar = int32_t{1} << 28;
    constexpr int32_t kEdge = NSystemSurface::kCoordinateLimit;
    struct Case {
        const char* name;
        void (*draw)(NDrawerToNBitmap&);
        NPoint inked;
    };
    const Case cases[] = {
        {"rectangle",
         [](NDrawerToNBitmap& d) { d.Rectangle(-kFar, 4, kFar, 11, kOpaqueRed, NColorOp::Copy); },
         {8, 4}},
        // Only the right edge, one pixel further out as the system receives it, lies beyond the range.
        {"rectangle to the limit",
         [](NDrawerToNBitmap& d) { d.Rectangle(2, 4, kEdge, 11, kOpaqueRed, NColorOp::Copy); },
         {8, 11}},
        {"round rectangle",
         [](NDrawerToNBitmap& d) { d.RoundRectangle(2, -kFar, 13, kFar, 4, kOpaqueRed, NColorOp::Copy); },
         {2, 8}},
        {"filled round rectangle",
         [](NDrawerToNBitmap& d) { d.FillRoundRectangle(-kFar, 4, kFar, 11, 4, kOpaqueRed, NColorOp::Copy); },
         {8, 7}},
        {"circle",
         [](NDrawerToNBitmap& d) { d.Circle(8, kFar + 5, kFar, kOpaqueRed, NColorOp::Copy); },
         {8, 5}},
        {"filled circle",
         [](NDrawerToNBitmap& d) { d.FillCircle(8, 8, kFar, kOpaqueRed, NColorOp::Copy); },
         {8, 8}},
        {"poly-line",
         [](NDrawerToNBitmap& d) {
             const std::array<NPoint, 3> points{{{-kFar, 5}, {kFar, 5}, {kFar, 9}}};
             d.PolyLine(points, kOpaqueRed, NColorOp::Copy);
         },
         {8, 5}},
        {"polygon",
         [](NDrawerToNBitmap& d) {
             const std::array<NPoint, 3> points{{{-kFar, 2}, {kFar, 2}, {8, 14}}};
             d.FillPolygon(points, kOpaqueRed, NColorOp::Copy);
         },
         {8, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NBitmap target = SystemGround(16, 16);
        ASSERT_NE(target.SystemBitmap(), nullptr);
        NDrawerToNBitmap drawer(&target);
        drawer.SetSystemShapes(true);
        c.draw(drawer);
        EXPECT_EQ(NColorValue(target.PixelAt(c.inked.x, c.inked.y)) & 0xFFFFFFu, kRed);
    }
}

} // namespace
