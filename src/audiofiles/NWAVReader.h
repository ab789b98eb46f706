#pragma once

#include <cstdint>
#include <vector>

class NAudioSample;
class NStream;

/// The parsing state of one RIFF WAVE read (`NAudioSample::ReadWAV`).
///
/// Accepted: "RIFF" ... "WAVE", then chunks of a 4-byte identifier, a little-endian 32-bit size and the body.
/// The format chunk ("fmt ") gives integer PCM (tag 1) or IEEE float (tag 3), 1 to 8 channels, a width of
/// at least 8 bits and a rate above 0; other chunks before the data chunk are skipped with their pad byte.
/// Reading stops at the data chunk, on its first sample byte. Every failure throws `NException` with code
/// 256 and "Invalid file contents. " followed by the reason (translated).
class NWAVReader {
public:
    NWAVReader() noexcept = default;
    ~NWAVReader();
    NWAVReader(const NWAVReader&) = delete;
    NWAVReader& operator=(const NWAVReader&) = delete;

    /// Frees the work buffer, forgets the stream, then parses `stream` up to the data chunk.
    void ReadHeader(NStream& stream);
    /// Reads the data chunk into `sample`, whose channel count and length are to match the file's: at most
    /// the sample's whole frames, at most the chunk's bytes. "Could not load WAV samples." when the stream
    /// holds fewer bytes, checked before anything is allocated for them.
    void ReadSamples(NAudioSample& sample);
    /// Releases the raw sample bytes.
    void FreeWorkBuffer() noexcept;

    int32_t GetChannelCount() const noexcept { return channelCount_; }
    int32_t GetBitsPerSample() const noexcept { return bitsPerSample_; }
    /// In Hz, above 0.
    uint32_t GetSampleRate() const noexcept { return sampleRate_; }
    /// Bytes in the data chunk.
    int32_t GetDataLength() const noexcept { return dataLength_; }
    /// IEEE float samples (format tag 3).
    bool IsFloat() const noexcept { return format_ == Format::IEEEFloat; }
    /// Bytes of one frame: all channels of one sample time.
    int32_t GetFrameBytes() const noexcept { return channelCount_ * (bitsPerSample_ / 8); }

private:
    enum class Format : int32_t { IntegerPCM = 0, IEEEFloat = 1 };

    void ReadFormatChunk(NStream& stream);
    void ReadFloatStereo(NAudioSample& sample, int32_t byteCount);

    Format format_ = Format::IntegerPCM;
    /// Set when the data chunk is found.
    NStream* stream_ = nullptr;
    int32_t channelCount_ = 0;
    int32_t bitsPerSample_ = 0;
    int32_t dataLength_ = 0;
    /// Bytes of the data chunk not yet read.
    int32_t remaining_ = 0;
    uint32_t sampleRate_ = 0;
    bool haveFormat_ = false;
    std::vector<uint8_t> work_;
};
