// Reads arbitrary bytes as a TGA file (see ImageFileFuzz.h), as a plain stream and as a compressed
// resource would be read.

#include "../ImageFileFuzz.h"
#include "foundation/NException.h"
#include "graphics/NTGAFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    if (size >= 18) {
        const int64_t width = static_cast<int16_t>(data[12] | data[13] << 8);
        const int64_t height = static_cast<int16_t>(data[14] | data[15] << 8);
        if (width * height > kMaxFuzzPixels)
            return 0;
    }
    NMemoryStream stream;
    FuzzAttach(stream, data, size);
    NBitmap bitmap;
    try {
        NLoadTGA(bitmap, stream, false);
    } catch (const NException&) {
    }
    FuzzCheckBitmap(bitmap);
    return 0;
}
