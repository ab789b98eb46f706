#pragma once

// Bitmaps with known or random pixels, and comparisons of whole images, for the tests of the copies.

#include "graphics/NBitmap.h"
#include "graphics/NColor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace BlitTest {

/// Channel values that the rules treat apart (0, 1, 127, 128, 254, 255) mixed with any others.
inline uint8_t RandomByte(std::mt19937& random) {
    static constexpr uint8_t kEdges[] = {0, 1, 127, 128, 254, 255};
    const uint32_t r = random();
    return (r & 3u) == 0 ? kEdges[(r >> 2) % 6] : static_cast<uint8_t>(r >> 8);
}

inline NColor RandomColor(std::mt19937& random) {
    return NColor{RandomByte(random), RandomByte(random), RandomByte(random), RandomByte(random)};
}

/// An ordinary width x height bitmap of random pixels.
inline NBitmap RandomBitmap(int32_t width, int32_t height, std::mt19937& random) {
    NBitmap bitmap(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            bitmap.PixelAt(x, y) = RandomColor(random);
    return bitmap;
}

/// An ordinary bitmap of one colour.
inline NBitmap FilledBitmap(int32_t width, int32_t height, NColor color) {
    NBitmap bitmap(width, height);
    bitmap.Fill(color);
    return bitmap;
}

/// An indexed bitmap of random indices over a random colour table, and its expansion.
struct IndexedPair {
    NBitmap indexed;
    NBitmap expanded;
};

inline IndexedPair RandomIndexed(int32_t width, int32_t height, std::mt19937& random) {
    std::array<NColor, 256> colors;
    for (NColor& color : colors)
        color = RandomColor(random);
    IndexedPair pair;
    pair.indexed.CreateIndexed(width, height, colors);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            pair.indexed.IndexRow(y)[x] = static_cast<uint8_t>(random());
    pair.expanded.Create(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            pair.expanded.PixelAt(x, y) = colors[pair.indexed.IndexRow(y)[x]];
    return pair;
}

/// Every pixel, row by row.
inline std::vector<NColor> PixelsOf(const NBitmap& bitmap) {
    std::vector<NColor> pixels;
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        for (int32_t x = 0; x < bitmap.Width(); ++x)
            pixels.push_back(bitmap.ColorAt(x, y));
    return pixels;
}

inline std::string Text(NColor c) {
    std::ostringstream text;
    text << "(" << int{c.blue} << ", " << int{c.green} << ", " << int{c.red} << ", " << int{c.alpha} << ")";
    return text.str();
}

/// Success when the two bitmaps hold the same pixels; otherwise the first pixel that differs.
inline ::testing::AssertionResult SameImage(const NBitmap& actual, const NBitmap& expected) {
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
        return ::testing::AssertionFailure() << "size " << actual.Width() << "x" << actual.Height()
                                             << " against " << expected.Width() << "x" << expected.Height();
    for (int32_t y = 0; y < actual.Height(); ++y)
        for (int32_t x = 0; x < actual.Width(); ++x)
            if (!(actual.ColorAt(x, y) == expected.ColorAt(x, y)))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << Text(actual.ColorAt(x, y))
                       << ", expected " << Text(expected.ColorAt(x, y));
    return ::testing::AssertionSuccess();
}

/// Success when no pixel outside `clip` differs between the two bitmaps.
inline ::testing::AssertionResult SameOutside(const NBitmap& actual, const NBitmap& before,
                                              const NRect& clip) {
    for (int32_t y = 0; y < actual.Height(); ++y)
        for (int32_t x = 0; x < actual.Width(); ++x) {
            const bool inside = x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom;
            if (!inside && !(actual.ColorAt(x, y) == before.ColorAt(x, y)))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") outside the clip rectangle "
                       << "changed to " << Text(actual.ColorAt(x, y));
        }
    return ::testing::AssertionSuccess();
}

/// Coordinates that a careless clip turns into overflows, long loops or writes outside: the extremes of the
/// type, values near the bitmap's edges, and small ones.
inline int32_t AwkwardCoordinate(std::mt19937& random, int32_t size) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const int32_t choices[] = {kMin, kMin + 1, kMax, kMax - 1, -1,    0,
                               1,    size - 1, size, size + 1, -size, 2 * size};
    const uint32_t r = random();
    if (r % 3 == 0)
        return choices[(r / 3) % (sizeof choices / sizeof choices[0])];
    return static_cast<int32_t>((r / 3) % static_cast<uint32_t>(4 * size + 1)) - 2 * size;
}

} // namespace BlitTest
