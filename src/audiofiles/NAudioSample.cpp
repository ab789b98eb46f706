/*
 * Owns the planar float arrays of an audio clip and converts interleaved file values into them.
 * `LoadFromInterleaved` turns a bit width into an encoding, and `LoadInterleaved` works out the
 * frame count, has `Allocate` provide the arrays and runs either a fast path or `Deinterleave`
 * with the read function of that encoding. Assignment and `SetFormat` get their arrays from
 * `Allocate` too, which calls `Clear` before it takes new memory. `Clear` keeps `channelCount_`,
 * so code that loops over the channels must look at `length_` first: the array pointers may be
 * null.
 */
#include "audiofiles/NAudioSample.h"

#include "foundation/NException.h"
#include "foundation/NNumericConstants.h"
#include "vectorkit/dispatch/vkOperations.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

// The 16-bit and 32-bit pointer casts and the `memcpy` reads below take the bytes in host order.
static_assert(std::endian::native == std::endian::little,
              "the fast paths read little-endian values in place");

namespace {

// The scales of the integer widths: the single-precision reciprocals of their full-scale values.
constexpr float kScale8 = static_cast<float>(1.0 / 127.0);
constexpr float kScale16 = static_cast<float>(1.0 / 32767.0);
constexpr float kScale24 = static_cast<float>(1.0 / 8388607.0);
/// The float just above 2^-31.
constexpr float kScale32 = static_cast<float>(1.0 / 2147483520.0);
static_assert(kScale32 == 4.6566134e-10f && kScale16 == 3.0518509e-05f);

[[noreturn]] void ThrowInvalidFormat() {
    throw NException("Invalid audio sample format.");
}

// Callers run this before they change anything, so a refused format leaves the sample as it was.
void CheckFormat(int32_t channelCount, int32_t length) {
    if (channelCount < 1 || channelCount > NAudioSample::kMaxChannels || length < 0)
        ThrowInvalidFormat();
}

/// The bytes of a channel block: `length` samples and two guard values; 0 when that overflows `size_t`.
size_t BlockBytes(int32_t length) noexcept {
    // Summed in 64 bits, since 2147483647 + 2 does not fit an `int32_t`. That length needs
    // 8589934596 bytes, which a 32-bit `size_t` cannot hold, so the result there is 0.
    const uint64_t floats = static_cast<uint64_t>(length) + 2;
    if (floats > std::numeric_limits<size_t>::max() / sizeof(float))
        return 0;
    return static_cast<size_t>(floats * sizeof(float));
}

// File data may start at any byte address; the typed fast paths are taken only when this holds,
// and the bytewise loop serves the rest.
template <class T> bool IsAlignedFor(const void* pointer) noexcept {
    return reinterpret_cast<uintptr_t>(pointer) % alignof(T) == 0;
}

int32_t BytesPerSample(NSampleEncoding encoding) noexcept {
    switch (encoding) {
    case NSampleEncoding::Unsigned8:
    case NSampleEncoding::Signed8:
        return 1;
    case NSampleEncoding::Signed16:
        return 2;
    case NSampleEncoding::Signed24:
        return 3;
    case NSampleEncoding::Signed32:
    case NSampleEncoding::Float32:
        break;
    }
    return 4;
}

// One float from the bytes of one stored value, per encoding.

float ReadUnsigned8(const uint8_t* p) noexcept {
    // The midpoint is 127: byte 0 gives about -1.0, 127 gives 0.0 and 255 gives 128 / 127, about
    // 1.008, so results can pass 1.0.
    return static_cast<float>(static_cast<int32_t>(p[0]) - 127) * kScale8;
}
float ReadSigned8(const uint8_t* p) noexcept {
    return static_cast<float>(static_cast<int8_t>(p[0])) * kScale8;
}
float ReadSigned16(const uint8_t* p) noexcept {
    // The cast to `int16_t` brings in the sign: bytes 00 80 form 32768, which becomes -32768 and
    // then about -1.00003.
    return static_cast<float>(static_cast<int16_t>(p[0] | p[1] << 8)) * kScale16;
}
float ReadSigned24(const uint8_t* p) noexcept {
    int32_t value = p[0] | p[1] << 8 | p[2] << 16;
    // Extends the sign from bit 23: bytes FF FF FF form 16777215, and subtracting 16777216 gives
    // -1.
    if (p[2] & 0x80)
        value -= 1 << 24;
    return static_cast<float>(value) * kScale24;
}
float ReadSigned32(const uint8_t* p) noexcept {
    int32_t value;
    std::memcpy(&value, p, sizeof value);
    // A float keeps 24 significant bits, so 2147483647 is rounded to 2147483648.0 and comes out
    // just above 1.0.
    return static_cast<float>(value) * kScale32;
}
float ReadFloat32(const uint8_t* p) noexcept {
    float value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

/// Frame by frame, channel by channel: channels[c][k] = read(value k x channelCount + c).
template <float (*Read)(const uint8_t*)>
void Deinterleave(float* const* channels, int32_t channelCount, int32_t frames, const uint8_t* data,
                  int32_t bytesPerSample) noexcept {
    // `data` moves straight through the block, so `bytesPerSample` must be the width that `Read`
    // consumes. In 16-bit stereo the third value, at bytes 4 and 5, lands in `channels[0][1]`.
    for (int32_t frame = 0; frame < frames; ++frame) {
        for (int32_t channel = 0; channel < channelCount; ++channel) {
            channels[channel][frame] = Read(data);
            data += bytesPerSample;
        }
    }
}

} // namespace

// The member initialisers run first, so the `Clear` inside the assignment finds only null pointers
// to free.
NAudioSample::NAudioSample(const NAudioSample& other) {
    *this = other;
}

NAudioSample::~NAudioSample() {
    Clear();
}

NAudioSample& NAudioSample::operator=(const NAudioSample& other) {
    if (this == &other)
        return *this;
    // Dropping the old arrays first means that a failed allocation leaves this sample empty,
    // though already with the other's format.
    Clear();
    sampleRate_ = other.sampleRate_;
    scale_ = other.scale_;
    bitsPerSample_ = other.bitsPerSample_;
    floatSource_ = other.floatSource_;
    Allocate(other.channelCount_, other.length_);
    // A source of length 0 may have null arrays. The guard values need no copy, as `Allocate`
    // writes them.
    if (length_ > 0) {
        for (int32_t channel = 0; channel < channelCount_; ++channel)
            std::memcpy(data_[channel], other.data_[channel], static_cast<size_t>(length_) * sizeof(float));
    }
    return *this;
}

void NAudioSample::Clear() noexcept {
    for (int32_t channel = 0; channel < kMaxChannels; ++channel) {
        // Memory is released through `blocks_`, because `data_` points one float into the block.
        // Going over all the slots makes this work after a partly done `Allocate` as well; freeing
        // null does nothing.
        std::free(blocks_[channel]);
        blocks_[channel] = nullptr;
        data_[channel] = nullptr;
    }
    length_ = 0;
    allocatedLength_ = 0;
}

void NAudioSample::Allocate(int32_t channelCount, int32_t length) {
    CheckFormat(channelCount, length);
    if (channelCount == channelCount_ && length == length_)
        return;
    Clear();
    // Set after `Clear` and before the allocations, so after "Out of memory." the new channel
    // count stands with length 0.
    channelCount_ = channelCount;
    const size_t bytes = BlockBytes(length);
    if (bytes == 0)
        NThrowOutOfMemory();
    for (int32_t channel = 0; channel < channelCount; ++channel) {
        auto* block = static_cast<float*>(std::malloc(bytes));
        if (!block) {
            Clear();
            NThrowOutOfMemory();
        }
        block[0] = 0.0f;
        block[static_cast<size_t>(length) + 1] = 0.0f;
        blocks_[channel] = block;
        data_[channel] = block + 1;
    }
    // Set last, once every channel has its array, so a positive length means that the arrays
    // exist.
    length_ = length;
    allocatedLength_ = length;
}

void NAudioSample::SetFormat(int32_t channelCount, double sampleRate, int32_t length, bool zero) {
    CheckFormat(channelCount, length);
    // Written as a negated "less than" so that a NaN rate counts as changed.
    if (channelCount != channelCount_ || length != length_ ||
        !(std::fabs(sampleRate - sampleRate_) < kNegligible)) {
        // Without this, `Allocate` would return early when only the rate differs. As it is, a new
        // rate alone also discards the samples.
        Clear();
        sampleRate_ = sampleRate;
        Allocate(channelCount, length);
    }
    if (zero && length_ > 0) {
        for (int32_t channel = 0; channel < channelCount_; ++channel)
            vkZero(data_[channel], length_);
    }
}

void NAudioSample::LoadFromInterleaved(const void* data, int32_t byteCount, int32_t bitsPerSample,
                                       int32_t channelCount, bool isFloat) {
    NSampleEncoding encoding;
    switch (bitsPerSample) {
    case 8:
        encoding = NSampleEncoding::Unsigned8;
        break;
    case 16:
        encoding = NSampleEncoding::Signed16;
        break;
    case 24:
        encoding = NSampleEncoding::Signed24;
        break;
    case 32:
        // `isFloat` matters at this width only; the narrower ones are read as integers whatever it
        // says.
        encoding = isFloat ? NSampleEncoding::Float32 : NSampleEncoding::Signed32;
        break;
    default:
        throw NException("Invalid source bitrate.");
    }
    // `data` must not point into this sample's own arrays, which `Allocate` may free before the
    // values are read.
    LoadInterleaved(static_cast<const uint8_t*>(data), byteCount, encoding, channelCount);
}

void NAudioSample::LoadInterleaved(const uint8_t* data, int32_t byteCount, NSampleEncoding encoding,
                                   int32_t channelCount) {
    // Also protects the division below from a channel count of 0.
    CheckFormat(channelCount, 0);
    const int32_t bytesPerSample = BytesPerSample(encoding);
    // For 1003 bytes of 24-bit stereo this is 1003 / 6 = 167 frames, and the last byte is left
    // over.
    const int32_t frames = byteCount > 0 ? byteCount / (bytesPerSample * channelCount) : 0;
    // Runs for 0 frames too, so that empty input still removes the earlier samples.
    Allocate(channelCount, frames);
    if (frames == 0)
        return;

    // The fast paths give the same values as the general loops.
    const bool mono = channelCount == 1;
    switch (encoding) {
    case NSampleEncoding::Unsigned8:
        return Deinterleave<ReadUnsigned8>(data_, channelCount, frames, data, bytesPerSample);
    case NSampleEncoding::Signed8:
        return Deinterleave<ReadSigned8>(data_, channelCount, frames, data, bytesPerSample);
    case NSampleEncoding::Signed16:
        // One channel is already in planar order, so the values can be converted in a single run.
        if (mono && IsAlignedFor<int16_t>(data))
            return NConvertInt16ToFloatScaled(data_[0], reinterpret_cast<const int16_t*>(data), frames,
                                              kScale16);
        return Deinterleave<ReadSigned16>(data_, channelCount, frames, data, bytesPerSample);
    case NSampleEncoding::Signed24:
        return Deinterleave<ReadSigned24>(data_, channelCount, frames, data, bytesPerSample);
    case NSampleEncoding::Signed32:
        if (mono && IsAlignedFor<int32_t>(data))
            return NConvertInt32ToFloatScaled(data_[0], reinterpret_cast<const int32_t*>(data), frames,
                                              kScale32);
        return Deinterleave<ReadSigned32>(data_, channelCount, frames, data, bytesPerSample);
    case NSampleEncoding::Float32:
        // `memcpy` has no alignment needs, so this path does not test the pointer.
        if (mono) {
            std::memcpy(data_[0], data, static_cast<size_t>(frames) * sizeof(float));
            return;
        }
        // `frames * 2` cannot overflow, as `frames` is at most `byteCount` / 8 here.
        if (channelCount == 2 && IsAlignedFor<float>(data))
            return NDeinterleaveStereo(data_[0], data_[1], reinterpret_cast<const float*>(data), frames * 2);
        return Deinterleave<ReadFloat32>(data_, channelCount, frames, data, bytesPerSample);
    }
}

void NConvertInt16ToFloatScaled(float* dst, const int16_t* src, int32_t count, float scale) noexcept {
    if (count <= 0)
        return;
    // The vector routine takes the source first, the reverse of this function's order. It writes
    // unscaled floats to `dst`, which the next call scales in place.
    vkConvertInt16ToFloat(src, dst, count);
    vkMulConstantInPlace(scale, dst, count);
}

void NConvertInt32ToFloatScaled(float* dst, const int32_t* src, int32_t count, float scale) noexcept {
    if (count <= 0)
        return;
    vkConvertInt32ToFloat(src, dst, count);
    vkMulConstantInPlace(scale, dst, count);
}

void NDeinterleaveStereo(float* left, float* right, const float* src, int32_t valueCount) noexcept {
    // Copied as bit patterns, so that no value passes through a floating-point register.
    const int32_t pairs = valueCount > 0 ? valueCount / 2 : 0;
    int32_t pair = 0;
    // Whole groups of four pairs go first and the loop below takes the rest: of 10 pairs, 0 to 7
    // are copied here and 8 and 9 there.
    for (; pair + 4 <= pairs; pair += 4) {
        for (int32_t k = 0; k < 4; ++k) {
            std::memcpy(left + pair + k, src + 2 * (pair + k), sizeof(float));
            std::memcpy(right + pair + k, src + 2 * (pair + k) + 1, sizeof(float));
        }
    }
    for (; pair < pairs; ++pair) {
        std::memcpy(left + pair, src + 2 * pair, sizeof(float));
        std::memcpy(right + pair, src + 2 * pair + 1, sizeof(float));
    }
}
