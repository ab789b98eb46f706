// Reads arbitrary bytes as MPEG audio (see AudioReaderFuzz.h): raw frames, RIFF and system streams.

#include "../AudioReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzAudioReader(
        data, size, [](NAudioSample& sample, NStream& stream) { sample.ReadMPEG(stream); }, 0);
}
