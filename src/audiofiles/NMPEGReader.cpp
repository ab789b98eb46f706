// The MPEG audio reader: finds the first frame inside its container, decodes the whole stream to 16-bit
// samples and converts them into the sample's channels.

#include "audiofiles/NAudioFileSupport.h"
#include "audiofiles/NAudioSample.h"
#include "audiofiles/mpeg/NBitFileWindow.h"
#include "audiofiles/mpeg/NMPEGAudioDecoder.h"
#include "audiofiles/mpeg/NMPEGHeader.h"
#include "audiofiles/mpeg/NMPEGSystemStreamReader.h"
#include "audiofiles/mpeg/NStreamBitFile.h"
#include "foundation/NException.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace {

/// Bytes a raw stream may hold before its first frame.
constexpr int32_t kRawSearchBytes = 1024;
constexpr int32_t kInputBytes = 16384;
constexpr int32_t kRefillThreshold = 16384;
constexpr uint32_t kPackStart = 0x000001BA;

[[noreturn]] void ThrowBadContainer() {
    NThrowInvalidAudioFile("Invalid MPEG header in WAVe file.");
}

bool Is(const uint8_t* bytes, const char* tag) noexcept {
    return std::memcmp(bytes, tag, std::strlen(tag)) == 0;
}

/// The first two bytes of a raw stream, big-endian, from which its frames start at once: the sync with the
/// MPEG-1 or MPEG-2 version bits.
constexpr uint32_t kFrameStart = 0xFFF0;

/// Whether the search for a raw stream's first frame stops here: the sync with the MPEG-1 or MPEG-2 version
/// bits, but not inside a run of 0xFF bytes, whose last one begins the frame; or any valid header, which
/// takes in MPEG 2.5 and a Layer I header without CRC (0xFFFF).
bool MayStartFrames(NBitFile& file) {
    uint8_t bytes[4] = {};
    if (file.PeekBytes(bytes, 4) < 2)
        return false;
    const uint32_t first = static_cast<uint32_t>(bytes[0]) << 8 | bytes[1];
    if (first >= kFrameStart && first != 0xFFFF)
        return true;
    NMPEGHeader header;
    return header.Parse(bytes);
}

/// Skips `count` bytes; false when the file ends first.
bool Skip(NBitFile& file, int64_t count) {
    while (count > 0) {
        const auto piece = static_cast<int32_t>(std::min<int64_t>(count, 1 << 20));
        if (file.ReadBytes(nullptr, piece) < piece)
            return false;
        count -= piece;
    }
    return true;
}

/// Reads `count` bytes; false when the file ends first.
bool ReadExactly(NBitFile& file, uint8_t* bytes, int32_t count) {
    return file.ReadBytes(bytes, count) == count;
}

/// Skips a RIFF file's chunks up to "data" and opens the window over its body.
void OpenRIFFData(NStreamBitFile& file, NBitFileWindow& window) {
    file.ReadBytes(nullptr, 12);
    for (;;) {
        uint8_t chunk[8];
        if (!ReadExactly(file, chunk, 8))
            ThrowBadContainer();
        const auto size = static_cast<int32_t>(NLoadLE32(chunk + 4));
        if (size < 0)
            ThrowBadContainer();
        if (Is(chunk, "data")) {
            window.OpenWindow(file, file.GetPosition(), size);
            return;
        }
        // Bodies of odd size are followed by a pad byte.
        if (!Skip(file, (static_cast<int64_t>(size) + 1) / 2 * 2))
            ThrowBadContainer();
    }
}

/// Chooses the container by the first bytes and positions the byte source on the first frame.
NBitFile& PositionOnFrames(NStreamBitFile& file, NBitFileWindow& window, NMPEGSystemStreamReader& system) {
    uint8_t start[4] = {};
    file.PeekBytes(start, 4);
    if (NLoadBE32(start) == kPackStart) {
        if (system.OpenStream(file, NMPEGSystemStreamReader::kFirstAudioStream, false) < 0)
            NThrowInvalidAudioFile("MPEG stream header error.");
        return system;
    }
    if (Is(start, "RIFF")) {
        OpenRIFFData(file, window);
        return window;
    }
    if (Is(start, "INFO")) {
        uint8_t block[8];
        ReadExactly(file, block, 8);
        const auto length = static_cast<int32_t>(NLoadBE32(block + 4));
        if (length < 0)
            ThrowBadContainer();
        Skip(file, length);
        return file;
    }
    if (Is(start, "ID3")) {
        uint8_t tag[10] = {};
        ReadExactly(file, tag, 10);
        // Four size bytes weighted 2^21, 2^14, 2^7 and 1, each taken whole.
        const int64_t size =
            (int64_t{tag[6]} << 21) + (int64_t{tag[7]} << 14) + (int64_t{tag[8]} << 7) + tag[9];
        Skip(file, size);
        return file;
    }
    if (NLoadBE16(start) >= kFrameStart)
        return file;
    for (int32_t skipped = 0; skipped < kRawSearchBytes && !MayStartFrames(file); ++skipped) {
        if (file.ReadBytes(nullptr, 1) < 1)
            break;
    }
    return file;
}

/// Decodes every block into a buffer that grows as the stream goes on.
std::vector<uint8_t> DecodeAll(NMPEGAudioDecoder& decoder) {
    std::vector<uint8_t> pcm;
    const auto block = static_cast<size_t>(decoder.GetBlockBytes());
    // The first block is held by the decoder.
    pcm.resize(block);
    if (decoder.ReadBytes(pcm.data(), static_cast<int32_t>(block)) < static_cast<int32_t>(block))
        NThrowInvalidAudioFile("Error decompressing MPEG stream.");
    for (;;) {
        const size_t used = pcm.size();
        if (used > static_cast<size_t>(std::numeric_limits<int32_t>::max()) - block)
            NThrowOutOfMemory();
        pcm.resize(used + block);
        const int32_t got = decoder.DecodeBlock(pcm.data() + used);
        pcm.resize(used + static_cast<size_t>(got));
        if (got == 0)
            return pcm;
    }
}

} // namespace

void NAudioSample::ReadMPEG(NStream& stream) {
    NStreamBitFile file(stream);
    NBitFileWindow window;
    NMPEGSystemStreamReader system;
    NBitFile& source = PositionOnFrames(file, window, system);

    NMPEGAudioDecoder::StreamInfo info;
    if (!NMPEGAudioDecoder::ProbeHeader(source, info))
        NThrowInvalidAudioFile("Error initializing MPEG decoder.");
    NMPEGAudioDecoder decoder;
    decoder.Prepare(source, kInputBytes, kRefillThreshold, NMPEGAudioDecoder::Options{});
    if (decoder.DecodeBlock(nullptr) == 0)
        NThrowInvalidAudioFile("Error decompressing MPEG stream.");

    std::vector<uint8_t> pcm;
    try {
        pcm = DecodeAll(decoder);
    } catch (const std::bad_alloc&) {
        NThrowOutOfMemory();
    }
    LoadFromInterleaved(pcm.data(), static_cast<int32_t>(pcm.size()), 16, decoder.GetOutputChannels(), true);
    bitsPerSample_ = 16;
    sampleRate_ = decoder.GetOutputRate();
}
