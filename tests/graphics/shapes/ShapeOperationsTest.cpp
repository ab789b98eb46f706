#include "ShapeTrace.h"

#include "graphics/NPixelBlend.h"

#include <gtest/gtest.h>

#include <random>

using namespace shapes_test;

namespace {

/// What `op` must make of `background` where the trace stepped a pixel: the operation's colour step applied
/// once with the traced coverage.
template <NColorOp Op> NBitmap Expected(const NBitmap& background, const Trace& trace, NColor color) {
    NBitmap expected = background;
    const NPixelBlendColor<Op> step{color};
    for (int y = 0; y < trace.Height(); ++y) {
        for (int x = 0; x < trace.Width(); ++x) {
            if (trace.Count(x, y) != 0) {
                step.Apply(expected.PixelAt(x, y), static_cast<uint8_t>(trace.Coverage(x, y)));
            }
        }
    }
    return expected;
}

} // namespace

// All sixteen instances of each family step the same pixels with the same coverages; they differ only in
// the pixel step. Clipped, so that the cut spans and rims are compared too.
TEST(RoundShapes, EveryOperationStepsTheSamePixelsWithTheSameCoverages) {
    constexpr int kWidth = 40;
    constexpr int kHeight = 34;
    const NRect clip{2, 3, 33, 30};
    const ShapeCall calls[] = {CircleAt(17, 15, 13), DiscAt(15, 17, 14), RoundFrame(4, 1, 36, 31, 8),
                               RoundBox(-3, 5, 30, 33, 11)};
    NBitmap background(kWidth, kHeight);
    std::mt19937 random(7);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t v = random();
            // Some transparent pixels, for Overlay's replacing branch.
            background.PixelAt(x, y) = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16),
                                        uint8_t((v >> 24) & 0xE7)};
        }
    }
    const NColor color{40, 170, 220, 180};
    for (const ShapeCall& call : calls) {
        const Trace trace(call, kWidth, kHeight, clip);
        ASSERT_EQ(trace.MaxCount(), 1);
        for (int value = 1; value <= 16; ++value) {
            SCOPED_TRACE(testing::Message() << "shape " << int(call.shape) << " op " << value);
            NWithColorOp(NColorOp(value), [&](auto o) {
                NBitmap drawn = background;
                drawn.SetClipRect(clip);
                DrawWith<o.value>(drawn, call, color);
                const NBitmap expected = Expected<o.value>(background, trace, color);
                for (int y = 0; y < kHeight; ++y) {
                    for (int x = 0; x < kWidth; ++x) {
                        ASSERT_EQ(drawn.PixelAt(x, y), expected.PixelAt(x, y)) << x << ", " << y;
                    }
                }
            });
        }
    }
}
