#pragma once

#include "graphics/NBitmap.h"

#include <cstdint>
#include <random>

/// A bitmap of random pixels whose clip rectangle leaves a band of `band` pixels around it, with a copy of
/// the pixels as they were, so that a test sees which pixels a routine changed and that none outside the clip
/// did.
struct GuardedBitmap {
    NBitmap bitmap;
    NBitmap before;

    GuardedBitmap(int32_t width, int32_t height, int32_t band, uint32_t seed = 1) : bitmap(width, height) {
        std::mt19937 random(seed);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t word = random();
                bitmap.PixelAt(x, y) =
                    NColor{static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                           static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
            }
        bitmap.SetClipRect(NRect{band, band, width - 1 - band, height - 1 - band});
        before.CopyFrom(bitmap);
    }

    bool Changed(int32_t x, int32_t y) const { return !(bitmap.PixelAt(x, y) == before.PixelAt(x, y)); }

    /// The number of changed pixels outside the clip rectangle.
    int ChangedOutsideClip() const {
        int changed = 0;
        const NRect& clip = bitmap.ClipRect();
        for (int32_t y = 0; y < bitmap.Height(); ++y)
            for (int32_t x = 0; x < bitmap.Width(); ++x)
                if (!NRectContainsPoint(clip, NPoint{x, y}))
                    changed += Changed(x, y);
        return changed;
    }
};
