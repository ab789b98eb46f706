// Reads arbitrary bytes as a PNG file (see ImageFileFuzz.h). An image that loads must save, and the saved
// file must load again with the same form and the same colours.

#include "../ImageFileFuzz.h"
#include "foundation/NException.h"
#include "graphics/NPNGFile.h"

namespace {

/// The width and height of the header chunk, when the input starts like a PNG.
bool DeclaresTooManyPixels(const uint8_t* data, size_t size) {
    if (size < 24)
        return false;
    const auto bigEndian = [data](size_t at) {
        return static_cast<uint32_t>(data[at]) << 24 | static_cast<uint32_t>(data[at + 1]) << 16 |
               static_cast<uint32_t>(data[at + 2]) << 8 | data[at + 3];
    };
    return uint64_t{bigEndian(16)} * bigEndian(20) > static_cast<uint64_t>(kMaxFuzzPixels);
}

void CheckSavedCopy(const NBitmap& bitmap) {
    NMemoryStream saved;
    NSavePNG(bitmap, saved);
    saved.Seek(0, NSeekOrigin::Start);
    NBitmap again;
    try {
        NLoadPNG(again, saved);
    } catch (const NException&) {
        std::abort();
    }
    if (again.Width() != bitmap.Width() || again.Height() != bitmap.Height() ||
        again.IsIndexed() != bitmap.IsIndexed())
        std::abort();
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        for (int32_t x = 0; x < bitmap.Width(); ++x)
            if (!(again.ColorAt(x, y) == bitmap.ColorAt(x, y)))
                std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20 || DeclaresTooManyPixels(data, size))
        return 0;
    NMemoryStream stream;
    FuzzAttach(stream, data, size);
    NBitmap bitmap;
    try {
        NLoadPNG(bitmap, stream);
    } catch (const NException&) {
        FuzzCheckBitmap(bitmap);
        return 0;
    }
    FuzzCheckBitmap(bitmap);
    if (bitmap.Width() > 0)
        CheckSavedCopy(bitmap);
    return 0;
}
