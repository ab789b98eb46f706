// Reads arbitrary bytes as a FLAC file (see AudioReaderFuzz.h). Compressed audio may hold many samples per
// byte, so only the shape of a loaded sample is checked.

#include "../AudioReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzAudioReader(
        data, size, [](NAudioSample& sample, NStream& stream) { sample.ReadFLAC(stream); }, 0);
}
