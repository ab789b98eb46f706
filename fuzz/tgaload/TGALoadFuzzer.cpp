// Reads arbitrary bytes as a TGA file (see ImageFileFuzz.h), as a plain stream and as a compressed
// resource would be read: inflated on the fly, so that reads come in pieces and the identification field
// is skipped by reading.

#include "../ImageFileFuzz.h"
#include "data/streams/NZLibStream.h"
#include "foundation/NException.h"
#include "graphics/NTGAFile.h"

namespace {

/// Loads the TGA from `stream`; the bitmap must be consistent whether or not the load failed.
void LoadAndCheck(NStream& stream) {
    NBitmap bitmap;
    try {
        NLoadTGA(bitmap, stream, false);
    } catch (const NException&) {
    }
    FuzzCheckBitmap(bitmap);
}

/// The same bytes, deflated.
void Deflate(const uint8_t* data, size_t size, NMemoryStream& compressed) {
    NZLibStream deflater(&compressed, true, 100);
    if (size > 0)
        deflater.Write(data, static_cast<int32_t>(size));
    deflater.Finish();
    deflater.Detach();
    compressed.Seek(0, NSeekOrigin::Start);
}

} // namespace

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
    LoadAndCheck(stream);

    NMemoryStream compressed;
    Deflate(data, size, compressed);
    NZLibStream inflater(&compressed, false, 100);
    LoadAndCheck(inflater);
    return 0;
}
