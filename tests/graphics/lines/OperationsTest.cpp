/*
 * Draws six small shapes with one colour operation at a time and checks each result against single
 * blends at coverages listed by hand. The drawn and the expected bitmap start from the same varied
 * background, so a missed, extra or repeated blend shows wherever the operation makes it change a
 * byte.
 */
#include "graphics/NPixelBlend.h"
#include "graphics/raster/NFillPolygon.h"
#include "graphics/raster/NHLine.h"
#include "graphics/raster/NLine.h"
#include "graphics/raster/NLineAA.h"
#include "graphics/raster/NRectangle.h"

#include "LineTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using LineTest::PixelMap;

// The bytes vary over the bitmap and some alphas are 0, so an operation meets many destination
// values. The blue sum may pass 255 and wraps in the cast: at (7, 7), 259 + 77 = 336 is stored as
// 80.
NBitmap Background() {
    NBitmap bitmap(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            bitmap.PixelAt(x, y) =
                NColor{static_cast<uint8_t>(x * 37 + y * 11), static_cast<uint8_t>(200 - x * y * 3),
                       static_cast<uint8_t>(y * 31), static_cast<uint8_t>((x + y) % 3 == 0 ? 0 : x * 30)};
    return bitmap;
}

struct Shape {
    const char* what;
    std::function<void(NBitmap&)> draw;
    /// Each touched pixel with the coverage it is blended at, once.
    PixelMap coverage;
};

template <NColorOp Op> void ExpectEachShapeBlendsWithTheOperation(NColor color) {
    const NPoint square[] = {{1, 4}, {3, 4}, {3, 6}, {1, 6}};
    // The callables hold `color` and `square` by reference, so the table must not outlive this
    // call. For the sample at x = 3.25, a quarter of 255, cut to 63, goes to column 4 and the
    // remaining 192 to column 3.
    const Shape shapes[] = {
        {"integer line",
         [&](NBitmap& b) { NRaster::LineT<Op>(b, 4, 2, 0, 0, color); },
         {{{0, 0}, 255},
          {{1, 1}, 127},
          {{1, 0}, 128},
          {{2, 1}, 255},
          {{3, 2}, 127},
          {{3, 1}, 128},
          {{4, 2}, 255}}},
        {"precise line of one sample",
         [&](NBitmap& b) { NRaster::LineAAT<Op>(b, 3.25, 2, 3.25, 2, color); },
         {{{4, 2}, 63}, {{3, 2}, 192}}},
        {"row",
         [&](NBitmap& b) { NRaster::HLineT<Op>(b, 6, 5, 4, color); },
         {{{4, 5}, 255}, {{5, 5}, 255}, {{6, 5}, 255}}},
        {"column",
         [&](NBitmap& b) { NRaster::VLineT<Op>(b, 7, 1, 3, color); },
         {{{7, 1}, 255}, {{7, 2}, 255}, {{7, 3}, 255}}},
        {"outline",
         [&](NBitmap& b) { NRaster::RectangleT<Op>(b, 5, 7, 7, 5, color); },
         {{{5, 5}, 255},
          {{6, 5}, 255},
          {{7, 5}, 255},
          {{5, 6}, 255},
          {{7, 6}, 255},
          {{5, 7}, 255},
          {{6, 7}, 255},
          {{7, 7}, 255}}},
        {"polygon",
         [&](NBitmap& b) { NRaster::FillPolygonT<Op>(b, square, color); },
         {{{1, 4}, 255},
          {{2, 4}, 255},
          {{3, 4}, 255},
          {{1, 5}, 255},
          {{2, 5}, 255},
          {{3, 5}, 255},
          {{1, 6}, 255},
          {{2, 6}, 255},
          {{3, 6}, 255}}},
    };
    const NPixelBlendColor<Op> blend{color};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        NBitmap drawn = Background();
        shape.draw(drawn);
        NBitmap expected = Background();
        for (const auto& [pixel, coverage] : shape.coverage)
            blend.Apply(expected.PixelAt(pixel.first, pixel.second), static_cast<uint8_t>(coverage));
        // All 64 pixels are compared, not just the listed ones. A failed ASSERT leaves only this
        // function: the operation's remaining shapes are skipped, but the caller goes on to the
        // next operation.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(drawn.PixelAt(x, y), expected.PixelAt(x, y)) << x << ", " << y;
    }
}

TEST(EveryOperation, EachFamilyBlendsThroughTheOperationsStep) {
    for (int value = 1; value <= 16; ++value) {
        SCOPED_TRACE(value);
        const bool drew = NWithColorOp(static_cast<NColorOp>(value), [](auto op) {
            ExpectEachShapeBlendsWithTheOperation<decltype(op)::value>(NColor{90, 160, 220, 200});
        });
        ASSERT_TRUE(drew);
    }
}

} // namespace
