/*
 * Reads an AIFF stream into the sample object and supplies the big-endian conversions that needs.
 * The reader checks the outer header, then walks the chunks until it has both the format from the
 * common chunk and the place of the sound data, which may come in either order. Samples are
 * byte-swapped in a temporary buffer before the shared interleaved loaders take them. Bad content
 * ends in an exception, as does a stream that runs out before both chunks are found.
 */
#include "audiofiles/NAIFFReader.h"

#include "audiofiles/NAudioFileSupport.h"
#include "audiofiles/NAudioSample.h"
#include "data/streams/NStream.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {

/// Bytes of the common chunk's body that the reader uses.
constexpr uint32_t kCommonBytes = 18;
/// The sound data chunk's offset and block size.
constexpr uint32_t kSoundHeaderBytes = 8;

bool IsId(const uint8_t* id, const char* name) noexcept {
    return std::memcmp(id, name, 4) == 0;
}

/// Fixed-size parts of the file: a short read is the stream's read error.
void ReadExactly(NStream& stream, void* buffer, int32_t count) {
    if (NReadFully(stream, buffer, count) < count)
        NThrowStreamReadError();
}

void SkipForward(NStream& stream, int64_t count) {
    if (count > 0)
        stream.Seek(count, NSeekOrigin::Current);
}

[[noreturn]] void ThrowNotAIFF() {
    NThrowInvalidAudioFile("The stream is not an AIFF standard file.");
}

[[noreturn]] void ThrowInvalidCommonChunk() {
    NThrowInvalidAudioFile("Invalid AIFF common chunk.");
}

/// Halves upwards.
double RoundRate(double rate) noexcept {
    const double whole = std::floor(rate);
    return rate - whole >= 0.5 ? whole + 1.0 : whole;
}

} // namespace

// The two mantissa halves are scaled separately: `high` is worth 2^(exponent - 16383 - 31) per
// unit and `low` 2^(exponent - 16383 - 63), hence 16414 and 16446. For 44100 Hz the exponent is
// 0x400E (16398) and `high` is 0xAC440000, so the result is 0xAC440000 * 2^-16 = 44100.
double NReadIEEEExtended(const uint8_t* bytes) noexcept {
    const bool negative = (bytes[0] & 0x80) != 0;
    const int32_t exponent = (bytes[0] & 0x7F) << 8 | bytes[1];
    const uint32_t high = NLoadBE32(bytes + 2);
    const uint32_t low = NLoadBE32(bytes + 6);
    double value;
    if (exponent == 0 && high == 0 && low == 0)
        value = 0.0;
    else if (exponent == 0x7FFF)
        value = std::numeric_limits<double>::infinity();
    else
        value = std::ldexp(static_cast<double>(high), exponent - 16414) +
                std::ldexp(static_cast<double>(low), exponent - 16446);
    return negative ? -value : value;
}

void NSwapBytes16(void* values, int32_t count) noexcept {
    auto* bytes = static_cast<uint8_t*>(values);
    for (int32_t i = 0; i < count; ++i, bytes += 2)
        std::swap(bytes[0], bytes[1]);
}

void NSwapBytes32(void* values, int32_t count) noexcept {
    auto* bytes = static_cast<uint8_t*>(values);
    for (int32_t i = 0; i < count; ++i, bytes += 4) {
        std::swap(bytes[0], bytes[3]);
        std::swap(bytes[1], bytes[2]);
    }
}

void NSwapSampleBytes(uint8_t* buffer, int32_t byteCount, int32_t bytesPerSample) noexcept {
    switch (bytesPerSample) {
    case 2:
        NSwapBytes16(buffer, byteCount / 2);
        break;
    case 3:
        // Only the outer bytes change places, the middle one stays. An incomplete sample at the
        // end is left alone: with 7 bytes the swaps start at 0 and 3, and byte 6 is untouched.
        for (int32_t i = 0; i + 3 <= byteCount; i += 3)
            std::swap(buffer[i], buffer[i + 2]);
        break;
    case 4:
        NSwapBytes32(buffer, byteCount / 4);
        break;
    default:
        break;
    }
}

void NAudioSample::ReadAIFF(NStream& stream) {
    Clear();
    uint8_t header[12];
    // The first four bytes are read and judged alone, so a short file of another kind is reported
    // as not AIFF rather than as a read error.
    ReadExactly(stream, header, 4);
    if (!IsId(header, "FORM"))
        ThrowNotAIFF();
    ReadExactly(stream, header + 4, 8);
    if (!IsId(header + 8, "AIFF"))
        ThrowNotAIFF();

    // Set by the common chunk.
    bool haveCommon = false;
    int32_t channelCount = 0;
    int32_t bitsPerSample = 0;

    // Captures by reference and uses the channel count and sample width current at the call, so it
    // may run only once the common chunk has been read.
    auto loadSoundData = [&](int64_t length) {
        // Checked before the buffer is allocated: a damaged size field could otherwise ask for up
        // to 4 GB, and the length must fit the 32-bit count below.
        if (length > std::numeric_limits<int32_t>::max() || length > NBytesLeft(stream))
            NThrowInvalidAudioFile("Could not load AIFF samples.");
        const auto byteCount = static_cast<int32_t>(length);
        std::vector<uint8_t> data(static_cast<size_t>(byteCount));
        if (NReadFully(stream, data.data(), byteCount) < byteCount)
            NThrowInvalidAudioFile("Could not load AIFF samples.");
        NSwapSampleBytes(data.data(), byteCount, bitsPerSample / 8);
        // AIFF's 8-bit samples are signed, unlike WAV's.
        if (bitsPerSample == 8)
            LoadInterleaved(data.data(), byteCount, NSampleEncoding::Signed8, channelCount);
        else
            LoadFromInterleaved(data.data(), byteCount, bitsPerSample, channelCount, false);
    };

    // Sound data met before the common chunk: where its samples start and how many bytes they take.
    int64_t pendingPosition = -1;
    int64_t pendingLength = 0;

    // Leaves only by returning with samples loaded or by throwing; at the end of the stream the
    // chunk header read fails. The size stored in the outer header is not consulted.
    for (;;) {
        uint8_t chunk[8];
        ReadExactly(stream, chunk, 8);
        const uint32_t size = NLoadBE32(chunk + 4);
        // Chunks are padded to an even length, and the size field does not count the pad byte. A
        // common chunk of size 19 thus leaves 19 - 18 + 1 = 2 bytes to skip after its body.
        const int64_t pad = size & 1;
        if (IsId(chunk, "COMM")) {
            if (size < kCommonBytes)
                ThrowInvalidCommonChunk();
            uint8_t body[kCommonBytes];
            ReadExactly(stream, body, kCommonBytes);
            // The count is signed, so 0xFFFF becomes -1 and is refused by the range check below.
            channelCount = static_cast<int16_t>(NLoadBE16(body));
            bitsPerSample = static_cast<int16_t>(NLoadBE16(body + 6));
            const double rate = RoundRate(NReadIEEEExtended(body + 8));
            if (channelCount < 1 || channelCount > kMaxChannels || bitsPerSample < 8 ||
                !std::isfinite(rate) || rate < 1.0)
                ThrowInvalidCommonChunk();
            bitsPerSample_ = bitsPerSample;
            floatSource_ = false;
            sampleRate_ = rate;
            haveCommon = true;
            SkipForward(stream, static_cast<int64_t>(size) - kCommonBytes + pad);
            // The sound data was passed earlier; everything needed to decode it is now known, so
            // go back to its first sample.
            if (pendingPosition >= 0) {
                stream.Seek(pendingPosition, NSeekOrigin::Start);
                return loadSoundData(pendingLength);
            }
        } else if (IsId(chunk, "SSND")) {
            if (size < kSoundHeaderBytes)
                NThrowInvalidAudioFile("Invalid AIFF sound data chunk.");
            uint8_t body[kSoundHeaderBytes];
            ReadExactly(stream, body, kSoundHeaderBytes);
            const uint32_t offset = NLoadBE32(body);
            // The subtraction cannot wrap, as the size was checked above. With size 20 and offset
            // 4, 20 - 8 - 4 = 8 bytes of samples remain.
            if (offset > size - kSoundHeaderBytes)
                NThrowInvalidAudioFile("Invalid AIFF sound data chunk.");
            const int64_t length = static_cast<int64_t>(size) - kSoundHeaderBytes - offset;
            SkipForward(stream, offset);
            if (haveCommon)
                return loadSoundData(length);
            // Only the first sound data chunk is remembered; later ones met before the common
            // chunk are skipped.
            if (pendingPosition < 0) {
                pendingPosition = stream.GetPosition();
                pendingLength = length;
            }
            SkipForward(stream, length + pad);
        } else {
            SkipForward(stream, static_cast<int64_t>(size) + pad);
        }
    }
}
