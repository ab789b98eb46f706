#pragma once

// Setting taps: the caller's coefficients divided by a0 into the state's taps, and the tables that the
// vector kernels read, derived from the stored taps section by section. A refused section (-10) stops the
// setting: the sections before it hold their new taps and tables, it and those after it their old ones;
// the delay line is never touched. The routines check no pointer or count: the entry layer has.
//
// The taps are all the processor indices differ in: index 0 forms 1/a0 of float taps in double and rounds
// each tap once, the others in float. Every table is built in the tap width, one operation at a time, the
// same at every index, and in both forms of the look-ahead table, so a state serves every index.

#include "vectorkit/iir/vkIirState.h"

#include <cstdint>

/// How float taps are divided by a0.
enum class VkIirReciprocal {
    /// 1/a0 in float, each tap times it in float.
    Float,
    /// 1/a0 in double, each tap times it rounded once to float (index 0).
    Wide,
};

/// Whether the direct-form-I routine refuses a section whose b0 is 0: the vector indices do, index 0 takes
/// it.
enum class VkIirZeroB0 {
    Accepted,
    Refused,
};

/// Caller's taps b0, b1, b2, a0, a1, a2 per section; a section whose a0 or b0 is 0 gives -10.
VkStatus vkIirSetBiquadTaps(const float* taps, VkIirState* state, VkIirReciprocal reciprocal) noexcept;
/// The same for the direct-form-I kind: a0 = 0 gives -10, and so does b0 = 0 where `zeroB0` refuses it; a
/// section whose a0 is exactly 1 keeps the caller's values bit for bit.
VkStatus vkIirSetBiquadDf1Taps(const float* taps, VkIirState* state, VkIirReciprocal reciprocal,
                               VkIirZeroB0 zeroB0) noexcept;
/// Caller's b0 ... bm, a0 ... am for the order m of the state; a0 = 0 gives -10 before anything is written.
VkStatus vkIirSetDirectTaps(const float* taps, VkIirState* state, VkIirReciprocal reciprocal) noexcept;
/// The double-tap kinds, in double at every index.
VkStatus vkIirSetBiquad64Taps(const double* taps, VkIirState* state) noexcept;
VkStatus vkIirSetDirect64Taps(const double* taps, VkIirState* state) noexcept;
