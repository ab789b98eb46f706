/*
 * Turns a gain parameter's move into a per-block ramp of linear factors and multiplies audio
 * buffers by it. The declaration's processingValue carries the state between blocks: taking a ramp
 * advances it to the current value, so one ramp is taken per block and shared by the channels.
 * Linear gains interpolate the parameter itself, while the other forms convert both ends and
 * interpolate the factors.
 */
#include "equalizer/effect/NOutputGain.h"

#include "dsp/NFloatArray.h"
#include "foundation/NNumericConstants.h"
#include "plugin/effect/NParameterDeclaration.h"

#include <cmath>

namespace {

double FactorOf(NGainForm form, double value, double multiplier) noexcept {
    switch (form) {
    case NGainForm::Decibels:
        return std::pow(10.0, 0.05 * value) * multiplier;
    case NGainForm::Linear:
        return value * multiplier;
    default:
        return value * value * multiplier;
    }
}

} // namespace

bool NGetParameterRamp(NParameterDeclaration& declaration, int32_t count, double& start,
                       double& step) noexcept {
    NParameterDeclaration::NumberPart& number = declaration.number;
    const double difference = number.value - number.processingValue;
    // Negated so that a NaN difference also takes this branch. When count is zero or less,
    // processingValue is left alone and the move stays pending.
    if (!(std::fabs(difference) >= kNegligible) || count <= 0) {
        start = number.value;
        step = 0.0;
        return false;
    }
    start = number.processingValue;
    step = difference / count;
    number.processingValue = number.value;
    return true;
}

NGainRamp NGetGainRamp(NParameterDeclaration& declaration, NGainForm form, int32_t frames,
                       double multiplier) noexcept {
    NGainRamp ramp;
    double start = 0.0;
    double step = 0.0;
    if (form == NGainForm::Linear) {
        ramp.changed = NGetParameterRamp(declaration, frames, start, step);
        ramp.start = static_cast<float>(start * multiplier);
        ramp.step = static_cast<float>(step * multiplier);
        return ramp;
    }
    // The whole difference as one step, so that the end of the block reaches the new value exactly.
    ramp.changed = NGetParameterRamp(declaration, 1, start, step);
    const double first = FactorOf(form, start, multiplier);
    ramp.start = static_cast<float>(first);
    // The glide is straight in the factor, not in dB: 0 to 20 dB over 9 frames with multiplier 1
    // climbs from 1 towards 10 in steps of 1.
    if (ramp.changed && frames > 0)
        ramp.step = static_cast<float>((FactorOf(form, start + step, multiplier) - first) / frames);
    return ramp;
}

void NApplyOutputGain(NParameterDeclaration& declaration, NGainForm form, float* const* buffers,
                      int32_t channels, int32_t frames, double multiplier) noexcept {
    const NGainRamp ramp = NGetGainRamp(declaration, form, frames, multiplier);
    if (frames <= 0 || buffers == nullptr)
        return;
    // A ramp can start at 1 and still move away from it, so only a constant gain may be skipped.
    if (!ramp.changed && std::fabs(ramp.start - 1.0) < kNegligible)
        return;
    for (int32_t c = 0; c < channels; ++c) {
        float* buffer = buffers[c];
        if (buffer == nullptr)
            continue;
        if (ramp.changed)
            NFloatArrayRampGain(buffer, buffer, frames, ramp.start, ramp.step);
        else
            NFloatArrayScale(buffer, frames, ramp.start);
    }
}
