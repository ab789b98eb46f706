// Reads arbitrary bytes as an alpha-mask block (see ImageFileFuzz.h). A mask that loads, and one that
// fails, must have sectors for exactly its size, every value of which can be read; a loaded one has no
// span list.

#include "../ImageFileFuzz.h"
#include "foundation/NException.h"
#include "graphics/NAlphaMask.h"
#include "graphics/NAlphaMaskFile.h"

namespace {

void CheckMask(const NAlphaMask& mask) {
    const int32_t width = mask.Width();
    const int32_t height = mask.Height();
    if (width < 0 || height < 0 ||
        mask.Sectors().size() !=
            static_cast<size_t>(mask.SectorsAcross()) * static_cast<size_t>(mask.SectorsDown()))
        std::abort();
    if (mask.SectorsAcross() != (width + 15) / 16 || mask.SectorsDown() != (height + 15) / 16)
        std::abort();
    uint32_t sum = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            sum += mask.Value(x, y);
    gFuzzSink = sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    if (size >= 8 &&
        int64_t{static_cast<int32_t>(FuzzLoadLE32(data))} * static_cast<int32_t>(FuzzLoadLE32(data + 4)) >
            kMaxFuzzPixels)
        return 0;
    NAlphaMask mask;
    try {
        NLoadAlphaMaskFromMemory(mask, data, static_cast<int32_t>(size));
        if (mask.HasSpanList())
            std::abort();
    } catch (const NException&) {
    }
    CheckMask(mask);
    return 0;
}
