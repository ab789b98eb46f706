#pragma once

// Plain operations on arrays of n floats, the inner loops of the signal code. Each runs the library's SSE
// routine when `NProcessorFeatures.sse` is set and a scalar loop with the same meaning otherwise; the two
// give the same elements, and sums that differ only in the last bits (the SSE sum gathers four lanes). A
// count of 0 or less does nothing (a sum is then 0). Unless a routine says so, a destination may be one of
// its sources but must not partly overlap one. All are reentrant and allocate nothing.

/// The number of values of an analyser spectrum, on which `NApplyGeometricSlope` and
/// `NNormalizeToMaximum` work.
inline constexpr int kSpectrumPoints = 1024;

/// The sum, in single precision.
float NFloatArraySum(const float* src, int n) noexcept;
/// data[i] ×= k.
void NFloatArrayScale(float* data, int n, float k) noexcept;
/// dst[i] = src[i] × k.
void NFloatArrayScaleCopy(float* dst, const float* src, int n, float k) noexcept;
/// data[i] limited to low .. high; a NaN becomes low.
void NFloatArrayClip(float* data, int n, float low, float high) noexcept;
/// dst[i] = src1[i] × src2[i].
void NFloatArrayMultiply(float* dst, const float* src1, const float* src2, int n) noexcept;
/// dst[i] += src[i] × k.
void NFloatArrayAddScaled(float* dst, const float* src, int n, float k) noexcept;
/// dst[i] = a × x[i] + b × y[i].
void NFloatArrayLinearCombination(float* dst, const float* x, float a, const float* y, float b,
                                  int n) noexcept;
/// dst[i] = src[i] × g, where g starts at `gain` and grows by `step` after every value (in single
/// precision). A step below 1e-20 in magnitude scales by `gain`, or copies when the gain is 1 within 1e-20
/// (nothing at all when `dst` is `src`).
void NFloatArrayRampGain(float* dst, const float* src, int n, float gain, float step) noexcept;
/// dst[i] += src[i].
void NFloatArrayAddInPlace(float* dst, const float* src, int n) noexcept;
/// dst[i] = src[i]; the arrays must not overlap.
void NFloatArrayCopy(float* dst, const float* src, int n) noexcept;

/// Tilts a spectrum of `kSpectrumPoints` values: value i is multiplied by r^i, the power kept in extended
/// precision. Nothing when r is 1 within 1e-50.
void NApplyGeometricSlope(float* values, double r) noexcept;

/// Whoever decides whether an analyser spectrum is shown relative to its loudest point.
class NNormalizationOwner {
public:
    /// Whether spectra are normalised at all.
    virtual bool IsNormalizing() const noexcept = 0;
    /// The maximum shared by all spectra shown together, or null when each uses its own.
    virtual const float* CommonMaximum() const noexcept = 0;

protected:
    ~NNormalizationOwner() = default;
};

/// When the owner normalises: divides the `kSpectrumPoints` values by the owner's common maximum, or
/// without one by their own largest value, provided that maximum exceeds 1e-6.
void NNormalizeToMaximum(const NNormalizationOwner& owner, float* values) noexcept;
