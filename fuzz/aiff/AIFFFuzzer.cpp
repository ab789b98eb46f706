// Reads arbitrary bytes as an AIFF file (see AudioReaderFuzz.h).

#include "../AudioReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzAudioReader(
        data, size, [](NAudioSample& sample, NStream& stream) { sample.ReadAIFF(stream); }, 1);
}
