#pragma once

#include <cstdint>

struct NParameterDeclaration;

/// How a gain parameter's value becomes a linear factor.
enum class NGainForm {
    /// The value is in dB: 10^(value / 20).
    Decibels,
    /// The value is the factor itself.
    Linear,
    /// The value is an amplitude whose square is the factor.
    SquaredAmplitude,
};

/// A gain that glides over a block: `start` at the first sample, growing by `step` after each.
struct NGainRamp {
    float start = 1.0f;
    float step = 0.0f;
    /// The value moved since the last ramp.
    bool changed = false;
};

/// The ramp of a number declaration over `count` steps: when its value differs from the value last
/// processed by 1e-50 or more, from that value, by (value − processed) / count per step, and the value
/// becomes the processed one (true); otherwise the value with step 0 (false).
bool NGetParameterRamp(NParameterDeclaration& declaration, int32_t count, double& start,
                       double& step) noexcept;

/// The linear gain ramp of `declaration` over a block of `frames` samples, times `multiplier`.
NGainRamp NGetGainRamp(NParameterDeclaration& declaration, NGainForm form, int32_t frames,
                       double multiplier) noexcept;

/// Multiplies each of the `channels` buffers (null ones skipped) by the gain ramp of `declaration`: a
/// ramp when the value moved, else a constant gain, and nothing at all for a gain of 1 within 1e-50.
void NApplyOutputGain(NParameterDeclaration& declaration, NGainForm form, float* const* buffers,
                      int32_t channels, int32_t frames, double multiplier) noexcept;
