#pragma once

#include "ImageFixtures.h"
#include "data/streams/NMemoryStream.h"
#include "graphics/NBitmap.h"
#include "graphics/NColor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace imagetest {

using Bytes = std::vector<uint8_t>;

/// The fixture's bytes; fails the test when there is no such fixture.
inline Bytes Fixture(const std::string& name) {
    for (int i = 0; i < kImageFixturesCount; ++i) {
        if (name == kImageFixtures[i].name)
            return Bytes(kImageFixtures[i].data, kImageFixtures[i].data + kImageFixtures[i].size);
    }
    ADD_FAILURE() << "no fixture " << name;
    return {};
}

/// What ImageMagick decoded from a fixture: NAME.rgba, red, green, blue, alpha bytes a pixel, or for a
/// file of 16 bits a sample NAME.rgba64 (the same at 16 bits, big-endian), each sample scaled to 8 bits
/// and rounded to the nearest.
inline std::vector<NColor> DecodedByImageMagick(const std::string& name) {
    const bool wide = name.size() > 6 && name.compare(name.size() - 6, 6, "16.png") == 0;
    const Bytes bytes = Fixture(name + (wide ? ".rgba64" : ".rgba"));
    const size_t sampleBytes = wide ? 2 : 1;
    const auto sample = [&](size_t pixel, int channel) {
        const size_t at = (pixel * 4 + static_cast<size_t>(channel)) * sampleBytes;
        if (!wide)
            return bytes[at];
        const uint32_t value = static_cast<uint32_t>(bytes[at]) << 8 | bytes[at + 1];
        return static_cast<uint8_t>((value * 255 + 32767) / 65535);
    };
    std::vector<NColor> pixels;
    for (size_t i = 0; i < bytes.size() / (4 * sampleBytes); ++i)
        pixels.push_back(NColor{sample(i, 2), sample(i, 1), sample(i, 0), sample(i, 3)});
    return pixels;
}

/// A stream that reads `bytes` (copied into it), from the start.
inline void Reset(NMemoryStream& stream, const Bytes& bytes) {
    stream.Clear();
    if (!bytes.empty())
        stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, NSeekOrigin::Start);
}

/// The written bytes of a stream.
inline Bytes Written(NMemoryStream& stream) {
    const NSharedBytes data = stream.GetData();
    return Bytes(data.Data(), data.Data() + stream.GetSize());
}

/// Every pixel's colour, row by row, through the colour table of an indexed image.
inline std::vector<NColor> ColorsOf(const NBitmap& bitmap) {
    std::vector<NColor> colors;
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        for (int32_t x = 0; x < bitmap.Width(); ++x)
            colors.push_back(bitmap.ColorAt(x, y));
    return colors;
}

inline std::string Describe(NColor color) {
    char text[40];
    std::snprintf(text, sizeof text, "(b %d g %d r %d a %d)", color.blue, color.green, color.red,
                  color.alpha);
    return text;
}

/// Compares the pixels with the expected ones, naming the first that differs.
inline ::testing::AssertionResult SamePixels(const std::vector<NColor>& expected, const NBitmap& bitmap) {
    const std::vector<NColor> actual = ColorsOf(bitmap);
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " pixels instead of " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i)
        if (!(actual[i] == expected[i]))
            return ::testing::AssertionFailure()
                   << "pixel (" << i % static_cast<size_t>(bitmap.Width()) << ", "
                   << i / static_cast<size_t>(bitmap.Width()) << ") is " << Describe(actual[i])
                   << " instead of " << Describe(expected[i]);
    return ::testing::AssertionSuccess();
}

} // namespace imagetest
