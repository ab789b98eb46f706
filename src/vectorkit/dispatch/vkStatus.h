#pragma once

#include <cstdint>

/// The result of every kit operation: 0 for success, a `vkErr` code when the operation refused its
/// arguments or failed (nothing, or nothing further, was done), a `vkWarn` code when it completed but says
/// something about the result. The sign does not tell the two apart: the refusals of arguments and
/// arithmetic are negative, but the processor refusals (`vkErrBadCpuKind`, `vkErrCpuNotSupported`,
/// `vkErrCacheSizeUnknown`) are positive, among the warnings. Test a result against `vkOk` or against the
/// named codes, not by its sign. The numbers are fixed: callers and tests compare against them.
enum VkStatus : int32_t {
    vkOk = 0,
    /// An option argument outside its set (a threshold mode other than 0 or 4).
    vkErrBadArgument = -5,
    /// A length or size out of range: as a rule a length of 0 or less; for the windows a length below 3.
    vkErrSize = -6,
    /// A required pointer is null.
    vkErrNullPointer = -8,
    /// An allocation failed.
    vkErrMemory = -9,
    /// An IIR feedback tap a0 of zero (for some state kinds also a feed-forward tap b0 of zero).
    vkErrDivByZero = -10,
    /// An FFT order outside 0 to 27.
    vkErrFftOrder = -15,
    /// An FFT normalisation flag other than 1, 2, 4 or 8.
    vkErrFftFlag = -16,
    /// A state or specification object of the wrong kind.
    vkErrContextMismatch = -17,
    /// A number of biquad sections of 0 or less.
    vkErrIirOrder = -25,
    /// A result overflowed.
    vkWarnOverflow = 12,
    /// A result underflowed.
    vkWarnUnderflow = 17,
    /// A singularity, such as the logarithm of zero.
    vkWarnSingularity = 18,
    /// An argument outside the function's domain.
    vkWarnDomain = 19,
    /// The processor has no CPUID or is not of the expected vendor; the processor index was still chosen.
    vkWarnUnexpectedCpu = 20,
    /// A processor-kind code outside the table of `vkInitForCpu`.
    vkErrBadCpuKind = 21,
    /// The processor cannot answer the query (no CPUID; for the cache size also a highest standard leaf
    /// below 2 or another vendor).
    vkErrCpuNotSupported = 36,
    /// The processor described no data or unified cache that the kit recognises.
    vkErrCacheSizeUnknown = 37,
};
