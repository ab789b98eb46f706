// What the image-file fuzz targets share. Damaged or hostile input must end in an NException, never in a
// crash, a read outside the input or the image, or uninitialised pixels; an image that loads must have a
// consistent shape, every pixel of which can be read.

#pragma once

#include "data/streams/NMemoryStream.h"
#include "graphics/NBitmap.h"

#include <cstdint>
#include <cstdlib>

/// Inputs that declare more pixels are skipped: a few bytes may rightly ask for an image of gigabytes, and
/// the fuzzer's allocation limit would take that for a fault.
inline constexpr int64_t kMaxFuzzPixels = int64_t{1} << 18;

inline uint32_t FuzzLoadLE32(const uint8_t* p) noexcept {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

/// Where the targets leave a sum of what they read, so that no read is optimised away.
inline volatile uint32_t gFuzzSink = 0;

/// A stream that reads the input in place.
inline void FuzzAttach(NMemoryStream& stream, const uint8_t* data, size_t size) {
    stream.AttachBuffer(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
}

/// Aborts unless the bitmap is empty with an empty clip rectangle, or holds its pixels with the whole image
/// as clip rectangle; reads every pixel's colour.
inline void FuzzCheckBitmap(const NBitmap& bitmap) {
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0) {
        if (bitmap.Width() != 0 || bitmap.Height() != 0 || !(bitmap.ClipRect() == NRect{0, 0, -1, -1}))
            std::abort();
        return;
    }
    if (!(bitmap.ClipRect() == NRect{0, 0, bitmap.Width() - 1, bitmap.Height() - 1}))
        std::abort();
    if (bitmap.IsIndexed() ? bitmap.Indices() == nullptr : bitmap.Pixels() == nullptr)
        std::abort();
    uint32_t sum = 0;
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        for (int32_t x = 0; x < bitmap.Width(); ++x)
            sum += NColorValue(bitmap.ColorAt(x, y));
    gFuzzSink = sum;
}
