#pragma once

#include "graphics/NBitmap.h"
#include "graphics/NColor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

inline void PrintTo(const NPoint& point, std::ostream* out) {
    *out << "(" << point.x << ", " << point.y << ")";
}

inline void PrintTo(const NPrecisePoint& point, std::ostream* out) {
    *out << "(" << point.x << ", " << point.y << ")";
}

namespace LineTest {

/// Pixel (x, y) -> value: coverages, touch counts or alpha bytes, whatever a test reads.
using PixelMap = std::map<std::pair<int, int>, int>;

/// A plain width x height bitmap filled with `fill`.
inline NBitmap MakeBitmap(int width, int height, NColor fill = NColor{0, 0, 0, 0}) {
    NBitmap bitmap(width, height);
    bitmap.Fill(fill);
    return bitmap;
}

/// The pixels whose alpha byte is not 0: with the `Copy` operation and an opaque colour drawn onto a
/// transparent bitmap, the alpha byte is the coverage of the last write to the pixel.
inline PixelMap AlphaMap(const NBitmap& bitmap) {
    PixelMap map;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (int alpha = bitmap.PixelAt(x, y).alpha)
                map[{x, y}] = alpha;
    return map;
}

/// The pixels whose blue byte is not 0: with `Add` and the colour (1, 0, 0, 255) on a black bitmap, each
/// blend adds one, so the blue byte counts how often a pixel was drawn.
inline PixelMap BlueMap(const NBitmap& bitmap) {
    PixelMap map;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (int blue = bitmap.PixelAt(x, y).blue)
                map[{x, y}] = blue;
    return map;
}

/// An assertion on two maps that names the pixels where they differ rather than printing both.
inline testing::AssertionResult SameMaps(const PixelMap& actual, const PixelMap& expected) {
    testing::Message differences;
    int count = 0;
    for (const auto& [pixel, value] : actual) {
        const auto found = expected.find(pixel);
        if (found == expected.end() || found->second != value) {
            if (++count <= 12)
                differences << " (" << pixel.first << ", " << pixel.second << ") is " << value << " not "
                            << (found == expected.end() ? 0 : found->second) << ";";
        }
    }
    for (const auto& [pixel, value] : expected) {
        if (actual.count(pixel) == 0 && ++count <= 12)
            differences << " (" << pixel.first << ", " << pixel.second << ") is 0 not " << value << ";";
    }
    if (count == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << count << " pixels differ:" << differences;
}

inline constexpr NColor kOpaqueWhite{255, 255, 255, 255};
/// With `Add`, one more in the blue byte per blend at full coverage: ((1 + 1) × 255) >> 8 = 1.
inline constexpr NColor kCountingColor{1, 0, 0, 255};

/// Fills the bitmap with a pattern and sets a clip rectangle `band` pixels inside its edges; `Untouched`
/// then tells whether anything outside the clip rectangle changed.
class GuardBand {
public:
    GuardBand(int width, int height, int band) : bitmap_(width, height) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bitmap_.PixelAt(x, y) = Pattern(x, y);
        bitmap_.SetClipRect(NRect{band, band, width - 1 - band, height - 1 - band});
    }

    NBitmap& Bitmap() { return bitmap_; }

    bool Untouched() const {
        const NRect& clip = bitmap_.ClipRect();
        for (int y = 0; y < bitmap_.Height(); ++y)
            for (int x = 0; x < bitmap_.Width(); ++x)
                if (!NRectContainsPoint(clip, NPoint{x, y}) && !(bitmap_.PixelAt(x, y) == Pattern(x, y)))
                    return false;
        return true;
    }

private:
    static NColor Pattern(int x, int y) {
        return NColor{static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 5 + 3),
                      static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(x + y * 11)};
    }

    NBitmap bitmap_;
};

/// Coordinates a fuzzing caller might pass: extremes, values around the bitmap and ordinary ones.
inline int32_t WildCoordinate(uint32_t random) {
    static constexpr int32_t kSpecial[] = {
        INT32_MIN, INT32_MIN + 1, -1000000000, -65536,        -1,       0, 1, 7, 19, 20,
        21,        65536,         1000000000,  INT32_MAX - 1, INT32_MAX};
    constexpr uint32_t kSpecialCount = sizeof(kSpecial) / sizeof(kSpecial[0]);
    if (random % 3 == 0)
        return kSpecial[(random / 3) % kSpecialCount];
    return static_cast<int32_t>((random / 3) % 60) - 20;
}

} // namespace LineTest
