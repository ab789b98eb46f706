#pragma once

// Index 0's own routines beside its family members (vkFftFamilies.h): scalar code whose sums and
// products are held in double and rounded to float once, when stored. Complex data are interleaved
// floats, n counting complex points.

#include <cstdint>

/// The complex DFT of n points (4 to 4096) in place, from bit-reversed order to natural order,
/// unnormalised: forward with the negative exponent, inverse with the positive one. `twiddles` are the
/// records of n (vkFftInitTwiddlesX87).
void vkFftForwardRadix4PassesX87(float* data, int32_t n, const float* twiddles) noexcept;
void vkFftInverseRadix4PassesX87(float* data, int32_t n, const float* twiddles) noexcept;

/// Merges n/m consecutive blocks of m points, each the transform of its part of a bit-reversed array, in
/// place into the transform of all n points, by radix-2 passes that double the block length. `twiddles` is
/// the quarter-wave table of n (vkFftInitCombineTwiddles). A pass takes `run` floats of each half of every
/// block pair before it moves on to the next pair (a power of two from 4 to m; the order of visits only).
/// Nothing happens for n = m.
void vkFftForwardCombinePasses(float* data, int32_t n, int32_t m, const float* twiddles,
                               int32_t run) noexcept;
void vkFftInverseCombinePasses(float* data, int32_t n, int32_t m, const float* twiddles,
                               int32_t run) noexcept;
