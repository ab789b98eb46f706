/*
 * Checks the filled and outlined shapes of NDrawerToNBitmap: the exact colours that fills and
 * gradients store, what a polyline does to the pen, and that drawing stays within the clip
 * rectangle and does nothing without a target. The tests that look at pixels start from the same
 * uniform ground, so an untouched pixel is recognised by its colour. The last test is a sweep: it
 * crosses shapes, operations and coordinate ranges and judges only the area outside the clip.
 */
#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The values stand in the order blue, green, red, alpha. The alpha of 0x80 differs from that of an
// opaque colour, so it shows whether an operation kept the ground's alpha or stored the new one.
constexpr NColor kGround{40, 50, 60, 0x80};

NBitmap Ground(int32_t width, int32_t height) {
    NBitmap bitmap(width, height);
    bitmap.Fill(kGround);
    return bitmap;
}

// An opaque Alphablend fill stores the colour as given: white stays 255, where the blending
// formula would give (255 x 255) >> 8 = 254. From alpha 254 downwards the formula applies, so the
// two first cases guard the border between the two ways.
TEST(DrawerShapes, OpaqueFillsStoreTheColourAndOthersBlendIt) {
    const NColor white{255, 255, 255, 255};
    struct Case {
        const char* what;
        NColor color;
        NColorOp op;
        NColor expected;
    };
    // Alphablend of alpha 254 weighs (255 x 255) >> 8 = 254: white over the ground gives (255 x 254 + d) >> 8
    // per channel and keeps the ground's alpha.
    const Case cases[] = {
        {"Alphablend, alpha 255", white, NColorOp::Alphablend, white},
        {"Alphablend, alpha 254", {255, 255, 255, 254}, NColorOp::Alphablend, {253, 253, 253, 0x80}},
        {"Copy keeps the colour's alpha", {1, 2, 3, 0x40}, NColorOp::Copy, {1, 2, 3, 0x40}},
        {"Add", {10, 20, 30, 255}, NColorOp::Add, {50, 70, 90, 0x80}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to the message of any check that fails within this pass of the
        // loop.
        SCOPED_TRACE(c.what);
        NBitmap target = Ground(6, 5);
        NDrawerToNBitmap drawer(&target);
        drawer.FillRectangle(1, 1, 4, 3, c.color, c.op);
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 6; ++x) {
                // Both corners belong to the rectangle, so 4 x 3 pixels change and a border of
                // ground remains on every side to reveal a fill that is one too wide.
                const bool inside = x >= 1 && x <= 4 && y >= 1 && y <= 3;
                ASSERT_EQ(target.PixelAt(x, y), inside ? c.expected : kGround) << x << ", " << y;
            }
    }
}

TEST(DrawerShapes, GradientMixesEachColumnOrRowByItsPlaceInTheSpan) {
    // Black to white over 256 columns: column i weighs i, so a channel is (255 i) >> 8 and the alpha, opaque
    // at both ends, (255 x 255) >> 8 = 254 throughout; Copy stores each column as it is.
    NBitmap target = Ground(256, 2);
    // The width of 256 makes the weight equal to the column number, so the expected values need no
    // further rounding step.
    NDrawerToNBitmap drawer(&target);
    drawer.FillRectangleGradient(0, 0, 255, 1, {0, 0, 0, 255}, {255, 255, 255, 255},
                                 NGradientDirection::Horizontal, NColorOp::Copy);
    for (int32_t x = 0; x < 256; ++x) {
        // Column 128 gives 32640 >> 8 = 127 and the last column 65025 >> 8 = 254, so pure white is
        // not reached even at the right edge.
        const auto level = static_cast<uint8_t>((255 * x) >> 8);
        ASSERT_EQ(target.PixelAt(x, 0), (NColor{level, level, level, 254})) << "column " << x;
        ASSERT_EQ(target.PixelAt(x, 1), target.PixelAt(x, 0)) << "column " << x;
    }

    // Every direction but the horizontal one runs down the rows; one row has weight 0, colour 1 alone, each
    // byte c becoming (255 c) >> 8.
    NBitmap rows = Ground(3, 3);
    NDrawerToNBitmap rowDrawer(&rows);
    // 7 stands for a direction other than the horizontal one. With a single row the second colour
    // has no share: 9 becomes 2295 >> 8 = 8, 8 becomes 7, 7 becomes 6 and alpha 255 becomes 254.
    rowDrawer.FillRectangleGradient(0, 1, 2, 1, {9, 8, 7, 255}, {200, 200, 200, 255},
                                    static_cast<NGradientDirection>(7), NColorOp::Copy);
    for (int32_t x = 0; x < 3; ++x) {
        EXPECT_EQ(rows.PixelAt(x, 0), kGround);
        EXPECT_EQ(rows.PixelAt(x, 1), (NColor{8, 7, 6, 254}));
        EXPECT_EQ(rows.PixelAt(x, 2), kGround);
    }
}

// The pen is set to a known place first, so that an empty list which reset it would be noticed.
// The single point then moves it to (5, 6), and the loop at the end shows that none of these calls
// coloured a pixel.
TEST(DrawerShapes, PolyLineOfNoPointKeepsThePenAndOfOnePointOnlyMovesIt) {
    NBitmap target = Ground(8, 8);
    NDrawerToNBitmap drawer(&target);
    drawer.MoveTo(2, 3);
    drawer.PolyLine({}, {0, 0, 255, 255}, NColorOp::Copy);
    EXPECT_EQ(target.CurrentPoint(), (NPoint{2, 3}));
    const std::array<NPoint, 1> one{{{5, 6}}};
    drawer.PolyLine(one, {0, 0, 255, 255}, NColorOp::Copy);
    EXPECT_EQ(target.CurrentPoint(), (NPoint{5, 6}));
    drawer.FillPolygon({}, {0, 0, 255, 255}, NColorOp::Copy);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            ASSERT_EQ(target.PixelAt(x, y), kGround) << x << ", " << y;
}

// There is no bitmap to inspect, so the test passes when every call returns normally. The
// coordinates are ordinary ones, which leaves the absent target as the only reason to draw
// nothing.
TEST(DrawerShapes, ShapesWithoutATargetDoNothing) {
    NDrawerToNBitmap drawer;
    const std::array<NPoint, 3> points{{{0, 0}, {9, 2}, {3, 9}}};
    drawer.Rectangle(0, 0, 9, 9, {}, NColorOp::Copy);
    drawer.FillRectangle(0, 0, 9, 9, {}, NColorOp::Copy);
    drawer.FillRectangleGradient(0, 0, 9, 9, {}, {}, NGradientDirection::Vertical, NColorOp::Copy);
    drawer.RoundRectangle(0, 0, 9, 9, 3, {}, NColorOp::Copy);
    drawer.FillRoundRectangle(0, 0, 9, 9, 3, {}, NColorOp::Copy);
    drawer.Circle(4, 4, 3, {}, NColorOp::Copy);
    drawer.FillCircle(4, 4, 3, {}, NColorOp::Copy);
    drawer.PolyLine(points, {}, NColorOp::Copy);
    drawer.FillPolygon(points, {}, NColorOp::Copy);
}

TEST(DrawerShapes, NoCoordinateReachesPastTheClipRectangle) {
    // A 24 x 24 bitmap clipped to its middle 8 x 8: the band around the clip must stay as it was.
    using Shape = std::function<void(NDrawerToNBitmap&, int32_t, int32_t, NColorOp)>;
    const NColor color{200, 100, 50, 180};
    // Each entry turns the two numbers a and b into a shape along the diagonal. In the extents
    // below b is never negative, so it can serve as a radius too.
    const Shape shapes[] = {
        [&](NDrawerToNBitmap& d, int32_t a, int32_t b, NColorOp op) { d.Rectangle(a, a, b, b, color, op); },
        [&](NDrawerToNBitmap& d, int32_t a, int32_t b, NColorOp op) {
            d.FillRectangle(a, a, b, b, color, op);
        },
        [&](NDrawerToNBitmap& d, int32_t a, int32_t b, NColorOp op) {
            d.FillRectangleGradient(a, a, b, b, color, {1, 2, 3, 4}, NGradientDirection::Horizontal, op);
            // Top and bottom are swapped in this second call, so a rectangle with its edges in
            // reverse order is covered as well.
            d.FillRectangleGradient(a, b, b, a, color, {1, 2, 3, 4}, NGradientDirection::Vertical, op);
        },
        [&](NDrawerToNBitmap& d, int32_t a, int32_t b, NColorOp op) {
            d.RoundRectangle(a, a, b, b, b, color, op);
        },
        [&](NDrawerToNBitmap& d, int32_t a, int32_t b, NColorOp op) {
            d.FillRoundRectangle(a, a, b, b, b, color, op);
        },
        [&](NDrawerToNBitmap& d, int32_t a, int32_t b, NColorOp op) {
            d.Circle(a, b, b, color, op);
            // The second circle is centred inside the clip, so that with a huge b the sizes are
            // extreme while the centre is ordinary.
            d.Circle(12, 12, b, color, op);
        },
        [&](NDrawerToNBitmap& d, int32_t a, int32_t b, NColorOp op) {
            d.FillCircle(a, b, b, color, op);
            d.FillCircle(12, 12, b, color, op);
        },
        [&](NDrawerToNBitmap& d, int32_t a, int32_t b, NColorOp op) {
            // The corner (12, 12) lies inside the clip, so the edges run between the visible area
            // and points that may be at the ends of the integer range.
            const std::array<NPoint, 4> points{{{a, a}, {b, a}, {12, 12}, {a, b}}};
            d.PolyLine(points, color, op);
        },
        [&](NDrawerToNBitmap& d, int32_t a, int32_t b, NColorOp op) {
            const std::array<NPoint, 4> points{{{a, a}, {b, a}, {12, 12}, {a, b}}};
            d.FillPolygon(points, color, op);
        },
    };
    // The span from kMin to kMax counts 2^32 positions, more than int32_t holds. The others cross
    // the whole bitmap, lie far beyond it, sit inside the clip, or end at 0, which also gives
    // radius 0.
    const std::pair<int32_t, int32_t> extents[] = {
        {kMin, kMax}, {-5, 30}, {kMax - 1, kMax}, {11, 13}, {kMin, 0}};
    for (const NColorOp op :
         {NColorOp::Alphablend, NColorOp::Copy, NColorOp::Invert, NColorOp::AddAndOverflow}) {
        for (size_t i = 0; i < std::size(shapes); ++i) {
            for (const auto& [a, b] : extents) {
                // Each of the 4 x 9 x 5 combinations gets a new bitmap, so the message names
                // exactly the shape, operation and extent that went outside.
                NBitmap target = Ground(24, 24);
                target.SetClipRect({8, 8, 15, 15});
                NDrawerToNBitmap drawer(&target);
                shapes[i](drawer, a, b, op);
                for (int32_t y = 0; y < 24; ++y)
                    for (int32_t x = 0; x < 24; ++x)
                        if (x < 8 || x > 15 || y < 8 || y > 15) {
                            // Only pixels outside the clip are compared; what a shape draws within
                            // it is not judged here.
                            ASSERT_EQ(target.PixelAt(x, y), kGround)
                                << "shape " << i << ", op " << static_cast<int>(op) << ", extent " << a
                                << " .. " << b << ", pixel " << x << ", " << y;
                        }
            }
        }
    }
}

} // namespace
