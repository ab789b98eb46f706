// Rectangle fills that blend, over a whole 1920 x 1080 bitmap, against pixman's OVER into an image of the
// same size: a solid half-transparent colour, a 256 x 256 pattern of varied alpha tiled over the target
// (pixman with a repeating source), and the solid colour through an 8-bit mask of the same size (as text is
// drawn, pixman with an a8 mask). Source alphas and mask values avoid 0 and 255, where pixman skips or copies
// pixels outright.

#include "NBench.h"

#include "graphics/NAlphaMask.h"
#include "graphics/NBitmap.h"
#include "graphics/raster/NFillRectangle.h"
#include "graphics/raster/NMaskBlt.h"
#include "graphics/raster/NPatBlt.h"

#include <pixman.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Blends the same random data with NRaster and with pixman, in three pairs of lambdas handed to
// nt::bench::Compare. One NBitmap and one pixman image, filled with equal opaque pixels at the
// start, are the targets of all three pairs, so each blend works on what the earlier ones left.
// The pixman images borrow the memory of the vectors, which have to outlive them.
constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int32_t kTile = 256;

/// A pixman image over `pixels` (premultiplied 0xAARRGGBB words, rows of `width`).
pixman_image_t* ImageOver(std::vector<uint32_t>& pixels, int32_t width, int32_t height) {
    // The last argument is the length of a row in bytes, so 1920 pixels make 7680. pixman keeps
    // the pointer and copies nothing: the vector must not be resized while the image lives.
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(),
                                    width * static_cast<int>(sizeof(uint32_t)));
}

uint32_t Premultiplied(NColor color) {
    // The product is formed in int, so it does not wrap at 8 bits, and the division rounds down: a
    // channel of 220 at alpha 128 gives 28160 / 255 = 110.
    const auto times = [&](uint8_t channel) { return static_cast<uint32_t>(channel * color.alpha / 255); };
    return static_cast<uint32_t>(color.alpha) << 24 | times(color.red) << 16 | times(color.green) << 8 |
           times(color.blue);
}

} // namespace

int main() {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> partial(1, 254);

    NBitmap target(kWidth, kHeight);
    std::vector<uint32_t> reference(static_cast<size_t>(kWidth) * kHeight);
    // At alpha 255 a premultiplied pixel equals the plain one, so both targets can start from the
    // same value.
    for (size_t i = 0; i < reference.size(); ++i) {
        const NColor pixel{static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                           static_cast<uint8_t>(byte(random)), 255};
        target.Pixels()[i] = pixel;
        reference[i] = NColorValue(pixel);
    }
    pixman_image_t* referenceImage = ImageOver(reference, kWidth, kHeight);

    const NColor color{40, 160, 220, 128};
    const uint32_t premultiplied = Premultiplied(color);
    // pixman_color_t has 16 bits per channel. Multiplying by 0x101 repeats the byte, so 255
    // becomes exactly 65535 and 128 becomes 0x8080.
    const auto wide = [](uint32_t channel) { return static_cast<uint16_t>(channel * 0x101); };
    const pixman_color_t solidColor{wide(premultiplied >> 16 & 255), wide(premultiplied >> 8 & 255),
                                    wide(premultiplied & 255), wide(premultiplied >> 24)};
    pixman_image_t* solid = pixman_image_create_solid_fill(&solidColor);
    nt::bench::Compare(
        "fill_blend_solid", 0.8,
        [&] { NRaster::FillRectangleT<NColorOp::Alphablend>(target, 0, 0, kWidth - 1, kHeight - 1, color); },
        [&] {
            pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, referenceImage, 0, 0, 0, 0, 0, 0, kWidth,
                                     kHeight);
        });

    NBitmap pattern(kTile, kTile);
    std::vector<uint32_t> tile(static_cast<size_t>(kTile) * kTile);
    for (size_t i = 0; i < tile.size(); ++i) {
        const NColor pixel{static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                           static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(partial(random))};
        pattern.Pixels()[i] = pixel;
        tile[i] = Premultiplied(pixel);
    }
    pixman_image_t* tileImage = ImageOver(tile, kTile, kTile);
    // Without the repeat, pixman reads everything beyond the tile as transparent and would blend
    // only the first 256 x 256 pixels. With it, target column 300 takes tile column 300 - 256 =
    // 44.
    pixman_image_set_repeat(tileImage, PIXMAN_REPEAT_NORMAL);
    nt::bench::Compare(
        "fill_blend_pattern", 0.8,
        [&] {
            NRaster::PatBltT<NColorOp::Alphablend>(target, 0, 0, kWidth - 1, kHeight - 1, pattern, 0, 0,
                                                   kTile - 1, kTile - 1, 255, 0, 0);
        },
        [&] {
            pixman_image_composite32(PIXMAN_OP_OVER, tileImage, nullptr, referenceImage, 0, 0, 0, 0, 0, 0,
                                     kWidth, kHeight);
        });

    NAlphaMask mask;
    mask.Create(kWidth, kHeight);
    std::vector<uint8_t> coverage(static_cast<size_t>(kWidth) * kHeight);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const auto value = static_cast<uint8_t>(partial(random));
            mask.SetValue(x, y, value);
            coverage[static_cast<size_t>(y) * kWidth + x] = value;
        }
    // An a8 row takes one byte per pixel, so its length is kWidth. pixman needs that length to be
    // a multiple of four, which 1920 is; another width could need padded rows.
    pixman_image_t* maskImage = pixman_image_create_bits(
        PIXMAN_a8, kWidth, kHeight, reinterpret_cast<uint32_t*>(coverage.data()), kWidth);
    nt::bench::Compare(
        "fill_blend_mask", 0.8,
        [&] {
            NRaster::MaskBltT<NColorOp::Alphablend>(target, 0, 0, kWidth - 1, kHeight - 1, mask, 0, 0, color);
        },
        [&] {
            pixman_image_composite32(PIXMAN_OP_OVER, solid, maskImage, referenceImage, 0, 0, 0, 0, 0, 0,
                                     kWidth, kHeight);
        });
    // The images are released while the vectors they point into still exist. The solid fill lives
    // until here because the mask comparison uses it again.
    pixman_image_unref(maskImage);
    pixman_image_unref(tileImage);
    pixman_image_unref(solid);
    pixman_image_unref(referenceImage);
    return 0;
}
