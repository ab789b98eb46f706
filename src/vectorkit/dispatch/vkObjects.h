#pragma once

#include "vectorkit/dispatch/vkStatus.h"

#include <cstdint>

/// The kind word with which every kit state and specification begins. 0 is no kind: a released
/// specification has its kind word cleared.
enum VkObjectKind : int32_t {
    vkKindNone = 0,
    /// Autoregressive filter (one direct section of order N), float taps.
    IirKindDirect = 1,
    /// Biquad cascade, float taps; a0 and b0 of every section non-zero.
    IirKindBiquad = 2,
    /// Biquad cascade in direct form I, float taps.
    IirKindBiquadDf1 = 3,
    /// Autoregressive filter, double taps, float data.
    IirKindDirect64 = 4,
    /// Biquad cascade, double taps, float data.
    IirKindBiquad64 = 5,
    /// Real-FFT specification.
    vkKindFftSpec = 6,
    /// States with double taps of another family, accepted only by `vkIirFree64Alt`.
    IirKindOther64A = 7,
    IirKindOther64B = 8,
    /// Direct form and biquad cascade with complex float taps, for complex samples.
    IirKindComplexDirect = 9,
    IirKindComplexBiquad = 10,
    /// Direct form and biquad cascade with complex double taps, for complex samples.
    IirKindComplexDirect64 = 11,
    IirKindComplexBiquad64 = 12,
};

/// The first member of every kit state and specification. The entry layer reads nothing else of them.
struct VkObjectHeader {
    VkObjectKind kind;
    /// 1 when the kit's create operation allocated the object's block and its release must free it.
    int32_t owned;
};

/// A real-FFT specification; the FFT set-up defines it, beginning with a `VkObjectHeader`.
struct VkFftSpec;
/// An IIR filter state; the IIR set-up defines it, beginning with a `VkObjectHeader`.
struct VkIirState;

/// A complex single: real part first. Kit lengths of complex arrays count these pairs.
struct VkComplex32 {
    float re;
    float im;
};
static_assert(sizeof(VkComplex32) == 8);

/// A complex double: real part first.
struct VkComplex64 {
    double re;
    double im;
};
static_assert(sizeof(VkComplex64) == 16);

/// A complex 16-bit integer: real part first, so that as one little-endian 32-bit word the real part is the
/// low half.
struct VkComplex16 {
    int16_t re;
    int16_t im;
};
static_assert(sizeof(VkComplex16) == 4);
