#pragma once

#include "foundation/containers/NObjectSlots.h"
#include "foundation/text/NString.h"

#include <cstdint>

class NStream;

/// How the values of interleaved sample data are stored, each little-endian.
enum class NSampleEncoding { Unsigned8, Signed8, Signed16, Signed24, Signed32, Float32 };

/// An audio clip in memory: 1 to `kMaxChannels` channels of 32-bit float samples, one array per channel
/// (planar), with the sample rate and a few facts about the file it was read from.
///
/// Each channel array holds `GetLength()` samples and sits in a block of length + 2 floats whose first and
/// last float are guard values of 0.0, so the value directly before the first sample and directly after
/// the last one reads 0.0. An empty sample (after construction and `Clear`) has length 0 and no arrays.
///
/// The readers below fill the sample from a stream; every one starts by clearing it, and a reader that
/// fails leaves it empty or partly filled. Sizes are checked before anything is allocated: an allocation
/// that cannot be made throws "Out of memory." and leaves the sample empty. The sample takes no lock; its
/// owner serialises access.
class NAudioSample {
public:
    static constexpr int32_t kMaxChannels = 8;
    /// The number of attached-object slots.
    static constexpr int32_t kAttachedSlots = 8;

    /// Empty: 1 channel, 44100 Hz, 16 bits, floating-point source, scale 0.
    NAudioSample() noexcept = default;
    /// An empty sample assigned from `other`.
    NAudioSample(const NAudioSample& other);
    ~NAudioSample();

    /// Copies the format (rate, scale, bits per sample, float flag, channel count) and the samples; the
    /// name and the attached objects stay. Assigning a sample to itself changes nothing.
    NAudioSample& operator=(const NAudioSample& other);

    // The buffer.

    /// Frees the channel arrays: length 0, no arrays. The channel count and the format stay.
    void Clear() noexcept;
    /// Gives the sample `channelCount` channels of `length` samples, their contents undefined between the
    /// guard values. With the present channel count and length nothing changes and the samples stay.
    /// Throws "Invalid audio sample format." for a channel count outside 1 to 8 or a negative length (the
    /// sample unchanged), and "Out of memory." (the sample empty).
    void Allocate(int32_t channelCount, int32_t length);
    /// `Allocate` with the sample rate too: the arrays stay when the channel count and the length are the
    /// present ones and the rate is within 1e-50 of the present one. With `zero` every sample becomes 0.0,
    /// reallocated or not.
    void SetFormat(int32_t channelCount, double sampleRate, int32_t length, bool zero);
    /// Replaces the samples by the interleaved little-endian values of `data`: unsigned 8-bit ((u - 127) /
    /// 127), signed 16-bit (/ 32767), signed 24-bit (/ 8388607), and 32-bit as IEEE single when `isFloat`
    /// (unchanged) or as signed integers (/ 2147483520). A trailing partial frame is ignored. Rate, bits per
    /// sample and the float flag stay: the caller sets them. Another width throws "Invalid source bitrate."
    /// before anything changes.
    void LoadFromInterleaved(const void* data, int32_t byteCount, int32_t bitsPerSample, int32_t channelCount,
                             bool isFloat);

    // Reading files. Failures throw `NException` (code 256 with "Invalid file contents. " and the reason,
    // translated, for WAV, AIFF, NAF and MPEG; code 0 and an untranslated text for FLAC).

    /// A RIFF WAVE stream of integer PCM (8, 16, 24, 32 bits) or IEEE float samples.
    void ReadWAV(NStream& stream);
    /// An AIFF stream of 8, 16, 24 or 32-bit integer samples (AIFF-C is refused).
    void ReadAIFF(NStream& stream);
    /// An NAF stream, the library's own format: a 60-byte header and scaled 32-bit integers, channel after
    /// channel.
    void ReadNAF(NStream& stream);
    /// A FLAC stream, decoded whole; its MD5 signature is checked.
    void ReadFLAC(NStream& stream);
    /// MPEG audio of Layer I, II or III, decoded whole to 16-bit samples: raw frames (behind an ID3v2 tag
    /// or an "INFO" block, or up to 1024 other bytes), the data chunk of a RIFF file, or the first audio
    /// stream of an MPEG-1 system stream. Damaged frames inside the stream are skipped. A failure leaves
    /// the sample as it was.
    void ReadMPEG(NStream& stream);

    /// Loads a file by its extension ("mp3", "flac", "wav", "aif..." and "naf", in any case); any other
    /// extension tries the WAV, AIFF, NAF, FLAC and MPEG loaders in this order and throws "Unknown audio
    /// format {0}." with the path when none accepts the file. A loaded sample of length 0 throws "Empty
    /// audio file.".
    void LoadFile(const NString& path);
    /// Open `path` for reading and hand the stream to the reader of one format.
    void LoadWAVFile(const NString& path);
    void LoadAIFFFile(const NString& path);
    void LoadNAFFile(const NString& path);
    void LoadFLACFile(const NString& path);
    void LoadMPEGFile(const NString& path);

    // Inspecting and setting the format.

    int32_t GetChannelCount() const noexcept { return channelCount_; }
    /// Samples per channel.
    int32_t GetLength() const noexcept { return length_; }
    /// The length the arrays were allocated for; 0 when there are none.
    int32_t GetAllocatedLength() const noexcept { return allocatedLength_; }
    /// The array of channel `channel`; null at and above the channel count and when the sample is empty.
    float* GetChannelData(int32_t channel) noexcept { return InRange(channel) ? data_[channel] : nullptr; }
    const float* GetChannelData(int32_t channel) const noexcept {
        return InRange(channel) ? data_[channel] : nullptr;
    }

    /// In Hz.
    double GetSampleRate() const noexcept { return sampleRate_; }
    void SetSampleRate(double sampleRate) noexcept { sampleRate_ = sampleRate; }
    /// The sample width of the source file.
    int32_t GetBitsPerSample() const noexcept { return bitsPerSample_; }
    void SetBitsPerSample(int32_t bits) noexcept { bitsPerSample_ = bits; }
    /// Whether the source stored floating-point samples.
    bool IsFloatSource() const noexcept { return floatSource_; }
    void SetFloatSource(bool isFloat) noexcept { floatSource_ = isFloat; }
    /// The scale of an NAF file's header; no other reader sets it.
    float GetScale() const noexcept { return scale_; }
    void SetScale(float scale) noexcept { scale_ = scale; }

    /// A text for the caller; the readers leave it alone.
    const NString& GetName() const noexcept { return name_; }
    void SetName(const NString& name) { name_ = name; }
    /// Objects that other parts attach to the sample; owned ones are deleted with it.
    NObjectSlots<kAttachedSlots>& GetAttachedObjects() noexcept { return attached_; }

private:
    bool InRange(int32_t channel) const noexcept { return channel >= 0 && channel < channelCount_; }
    /// `LoadFromInterleaved` once the encoding is known; signed 8-bit values (AIFF) are value / 127.
    void LoadInterleaved(const uint8_t* data, int32_t byteCount, NSampleEncoding encoding,
                         int32_t channelCount);

    /// Channel c's samples: `blocks_[c] + 1`.
    float* data_[kMaxChannels] = {};
    /// Channel c's block of length + 2 floats from the C heap, guard values at both ends.
    float* blocks_[kMaxChannels] = {};
    int32_t length_ = 0;
    double sampleRate_ = 44100.0;
    int32_t channelCount_ = 1;
    float scale_ = 0.0f;
    int32_t allocatedLength_ = 0;
    int32_t bitsPerSample_ = 16;
    bool floatSource_ = true;
    NString name_;
    NObjectSlots<kAttachedSlots> attached_;
};

// Conversions over float arrays. Counts are elements; a count of 0 or less writes nothing.

/// dst[i] = src[i] x scale, for `count` 16-bit integers.
void NConvertInt16ToFloatScaled(float* dst, const int16_t* src, int32_t count, float scale) noexcept;
/// dst[i] = src[i] x scale, for `count` 32-bit integers (each rounded to a float first).
void NConvertInt32ToFloatScaled(float* dst, const int32_t* src, int32_t count, float scale) noexcept;
/// Splits `valueCount` / 2 interleaved pairs: even values to `left`, odd values to `right`, bit for bit.
void NDeinterleaveStereo(float* left, float* right, const float* src, int32_t valueCount) noexcept;
