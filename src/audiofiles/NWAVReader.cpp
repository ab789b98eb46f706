/*
 * Parses a RIFF WAVE stream and loads its samples into an NAudioSample. ReadHeader walks the
 * chunks, keeps the format and leaves the stream on the first sample byte; ReadSamples then picks
 * one of three paths by sample type and channel count and counts down remaining_.
 * NAudioSample::ReadWAV drives both: the header has to come first, because ReadSamples takes the
 * number of frames to read from the length already set on the sample.
 */
#include "audiofiles/NWAVReader.h"

#include "audiofiles/NAudioFileSupport.h"
#include "audiofiles/NAudioSample.h"
#include "data/streams/NStream.h"

#include <algorithm>
#include <cstring>

namespace {

enum FormatTag : uint16_t { kTagPCM = 1, kTagIEEEFloat = 3 };

/// Frames of 32-bit float stereo data read at a time.
constexpr int32_t kStereoBlockFrames = 512;

// Compares exactly four bytes, so "fmt " needs its trailing space.
bool IsChunk(const uint8_t* id, const char* name) noexcept {
    return std::memcmp(id, name, 4) == 0;
}

/// A little-endian 32-bit size; `missing` is the reason when the stream ends first.
uint32_t ReadChunkSize(NStream& stream, const char* missing) {
    uint8_t size[4];
    if (NReadFully(stream, size, 4) < 4)
        NThrowInvalidAudioFile(missing);
    return NLoadLE32(size);
}

[[noreturn]] void ThrowCouldNotLoad() {
    NThrowInvalidAudioFile("Could not load WAV samples.");
}

} // namespace

NWAVReader::~NWAVReader() {
    FreeWorkBuffer();
    stream_ = nullptr;
}

void NWAVReader::FreeWorkBuffer() noexcept {
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<uint8_t>().swap(work_);
}

void NWAVReader::ReadHeader(NStream& stream) {
    // The old state goes first, so a header that fails to parse leaves stream_ null and a later
    // ReadSamples merely clears the sample.
    FreeWorkBuffer();
    stream_ = nullptr;
    haveFormat_ = false;

    uint8_t header[12];
    if (NReadFully(stream, header, 12) < 12)
        NThrowInvalidAudioFile("No WAVe header found.");
    if (!IsChunk(header, "RIFF"))
        NThrowInvalidAudioFile("The stream is not a RIFF standard file.");
    if (!IsChunk(header + 8, "WAVE"))
        NThrowInvalidAudioFile("Note a WAVe file.");

    for (;;) {
        uint8_t id[4];
        if (NReadFully(stream, id, 4) < 4)
            NThrowInvalidAudioFile("No chunk identifier found.");
        if (IsChunk(id, "fmt ")) {
            ReadFormatChunk(stream);
        } else if (IsChunk(id, "data")) {
            // Sizes of 2^31 and above turn negative in the cast and are refused below together
            // with zero: 0x80000000 becomes -2147483648.
            const auto size = static_cast<int32_t>(ReadChunkSize(stream, "No data chunk length found."));
            if (!haveFormat_)
                NThrowInvalidAudioFile("No format chunk found.");
            if (size <= 0)
                NThrowInvalidAudioFile("Invalid data chunk length.");
            dataLength_ = size;
            remaining_ = size;
            stream_ = &stream;
            return;
        } else {
            // Bodies of odd size are followed by a pad byte.
            const uint64_t size = ReadChunkSize(stream, "No unknown chunk length found.");
            // A size of 5 skips 6 bytes. The sum is taken in 64 bits, so 0xFFFFFFFF rounds up to
            // 4294967296 and does not wrap to 0.
            stream.Seek(static_cast<int64_t>((size + 1) / 2 * 2), NSeekOrigin::Current);
        }
    }
}

// Offsets in `body` count from the size field: tag at 4, channels at 6, rate at 8, width at 18.
// The fields between rate and width are ignored, since GetFrameBytes works out the frame size
// itself. A second format chunk ahead of the data replaces the first.
void NWAVReader::ReadFormatChunk(NStream& stream) {
    // The chunk's size and the 16 bytes every format chunk begins with.
    uint8_t body[20];
    if (NReadFully(stream, body, 20) < 20)
        NThrowInvalidAudioFile("No format chunk found.");
    const uint32_t size = NLoadLE32(body);
    switch (NLoadLE16(body + 4)) {
    case kTagPCM:
        format_ = Format::IntegerPCM;
        break;
    case kTagIEEEFloat:
        format_ = Format::IEEEFloat;
        break;
    default:
        NThrowInvalidAudioFile("Invalid WAVe file format tag contents.");
    }
    const int32_t channelCount = static_cast<int16_t>(NLoadLE16(body + 6));
    const uint32_t sampleRate = NLoadLE32(body + 8);
    const int32_t bitsPerSample = static_cast<int16_t>(NLoadLE16(body + 18));
    // Channel count and width were read as signed, so 0xFFFF is -1 and fails here. A width of at
    // least 8 also keeps GetFrameBytes above 0, and ReadWAV divides by it.
    if (size < 16 || channelCount < 1 || channelCount > NAudioSample::kMaxChannels || bitsPerSample < 8 ||
        sampleRate == 0)
        NThrowInvalidAudioFile("Invalid WAVe format chunk contents.");
    channelCount_ = channelCount;
    sampleRate_ = sampleRate;
    bitsPerSample_ = bitsPerSample;
    haveFormat_ = true;
    // The rest of the chunk, without rounding to an even size.
    if (size > 16)
        stream.Seek(static_cast<int64_t>(size) - 16, NSeekOrigin::Current);
}

void NWAVReader::ReadSamples(NAudioSample& sample) {
    if (!stream_ || remaining_ <= 0) {
        sample.Clear();
        return;
    }
    // The product needs 64 bits; the minimum with remaining_, an int32_t, makes the narrowing
    // below lossless.
    const int64_t byteCount64 =
        std::min<int64_t>(static_cast<int64_t>(sample.GetLength()) * GetFrameBytes(), remaining_);
    const auto byteCount = static_cast<int32_t>(byteCount64);
    if (byteCount == 0) {
        sample.Clear();
        return;
    }
    if (byteCount > NBytesLeft(*stream_))
        ThrowCouldNotLoad();

    const bool float32 = IsFloat() && bitsPerSample_ == 32;
    // Mono floats already have the layout of a channel, so they are read straight into it without
    // the work buffer.
    if (float32 && channelCount_ == 1) {
        if (NReadFully(*stream_, sample.GetChannelData(0), byteCount) < byteCount)
            ThrowCouldNotLoad();
    } else if (float32 && channelCount_ == 2 && sample.GetChannelCount() == 2) {
        ReadFloatStereo(sample, byteCount);
    } else {
        work_.resize(static_cast<size_t>(byteCount));
        if (NReadFully(*stream_, work_.data(), byteCount) < byteCount)
            ThrowCouldNotLoad();
        sample.LoadFromInterleaved(work_.data(), byteCount, bitsPerSample_, channelCount_, IsFloat());
    }
    // Reached only after a full read, so a throw leaves the count as it was; a further call goes
    // on behind these bytes.
    remaining_ -= byteCount;
}

void NWAVReader::ReadFloatStereo(NAudioSample& sample, int32_t byteCount) {
    float block[2 * kStereoBlockFrames];
    float* left = sample.GetChannelData(0);
    float* right = sample.GetChannelData(1);
    // A frame is two 4-byte floats, hence 8. For 1300 frames the blocks are 512, 512 and 276;
    // NDeinterleaveStereo is given floats, not frames.
    for (int32_t frame = 0, frames = byteCount / 8; frame < frames;) {
        const int32_t count = std::min(kStereoBlockFrames, frames - frame);
        if (NReadFully(*stream_, block, count * 8) < count * 8)
            ThrowCouldNotLoad();
        NDeinterleaveStereo(left + frame, right + frame, block, 2 * count);
        frame += count;
    }
}

void NAudioSample::ReadWAV(NStream& stream) {
    Clear();
    NWAVReader reader;
    reader.ReadHeader(stream);
    bitsPerSample_ = reader.GetBitsPerSample();
    floatSource_ = reader.IsFloat();
    // The division drops an incomplete last frame: 10 bytes of 4-byte frames give 2.
    const int32_t frames = reader.GetDataLength() / reader.GetFrameBytes();
    // The samples must be in the stream before room is made for them.
    if (static_cast<int64_t>(frames) * reader.GetFrameBytes() > NBytesLeft(stream))
        NThrowInvalidAudioFile("Could not load WAV samples.");
    SetFormat(reader.GetChannelCount(), reader.GetSampleRate(), frames, false);
    reader.ReadSamples(*this);
    reader.FreeWorkBuffer();
}
