// Reads arbitrary bytes as MPEG audio (see AudioReaderFuzz.h): raw frames, RIFF and system streams.

#include "../AudioReaderFuzz.h"

namespace {

/// The most samples a byte of MPEG audio gives: a single Layer II frame at the lower rates, 48 bytes for
/// 1152 stereo frames, then the block that flushes the decoder, makes 96.
constexpr int64_t kMaxSamplesPerByte = 128;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzAudioReader(
        data, size, [](NAudioSample& sample, NStream& stream) { sample.ReadMPEG(stream); },
        kMaxSamplesPerByte);
}
