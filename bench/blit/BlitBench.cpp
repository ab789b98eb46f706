// The blended copy of a 1920 x 1080 bitmap against pixman's OVER of one image onto another, on the same
// pixels: translucent sources (alpha 1 to 254, so that neither side may skip or copy a pixel outright),
// at full opacity, and at half opacity against OVER through a constant mask of the same weight.

#include "NBench.h"

#include "graphics/NBitmap.h"
#include "graphics/raster/NBitBlt.h"
#include "vectorkit/dispatch/vkCpu.h"

#include <pixman.h>

#include <cstdint>
#include <cstdio>
#include <random>

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

/// Translucent pixels whose colour bytes do not exceed their alpha, valid for both sides: straight alpha for
/// ours, premultiplied for pixman.
void FillTranslucent(NBitmap& bitmap, std::mt19937& random) {
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const auto alpha = static_cast<uint8_t>(1 + random() % 254);
            const auto channel = [&] { return static_cast<uint8_t>(random() % (alpha + 1u)); };
            bitmap.PixelAt(x, y) = NColor{channel(), channel(), channel(), alpha};
        }
}

/// A pixman image over the bitmap's own pixels (B, G, R, A bytes are pixman's a8r8g8b8 on this machine).
pixman_image_t* ImageOf(NBitmap& bitmap) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, bitmap.Width(), bitmap.Height(),
                                    reinterpret_cast<uint32_t*>(bitmap.Pixels()), bitmap.Width() * 4);
}

} // namespace

int main() {
    vkInit();
    std::mt19937 random(1);
    NBitmap source(kWidth, kHeight);
    NBitmap ours(kWidth, kHeight);
    NBitmap theirs(kWidth, kHeight);
    FillTranslucent(source, random);
    FillTranslucent(ours, random);
    theirs.CopyFrom(ours);
    pixman_image_t* sourceImage = ImageOf(source);
    pixman_image_t* theirImage = ImageOf(theirs);
    if (sourceImage == nullptr || theirImage == nullptr) {
        std::fputs("pixman images could not be made\n", stderr);
        return 1;
    }

    nt::bench::Compare(
        "blit_blend_image", 0.8,
        [&] {
            NRaster::BitBltT<NColorOp::Alphablend>(ours, 0, 0, kWidth - 1, kHeight - 1, source, 0, 0, 255);
        },
        [&] {
            pixman_image_composite32(PIXMAN_OP_OVER, sourceImage, nullptr, theirImage, 0, 0, 0, 0, 0, 0,
                                     kWidth, kHeight);
        });

    const pixman_color_t half{0, 0, 0, 0x8080};
    pixman_image_t* mask = pixman_image_create_solid_fill(&half);
    nt::bench::Compare(
        "blit_blend_image_opacity", 0.8,
        [&] {
            NRaster::BitBltT<NColorOp::Alphablend>(ours, 0, 0, kWidth - 1, kHeight - 1, source, 0, 0, 128);
        },
        [&] {
            pixman_image_composite32(PIXMAN_OP_OVER, sourceImage, mask, theirImage, 0, 0, 0, 0, 0, 0, kWidth,
                                     kHeight);
        });

    pixman_image_unref(mask);
    pixman_image_unref(theirImage);
    pixman_image_unref(sourceImage);
    return 0;
}
