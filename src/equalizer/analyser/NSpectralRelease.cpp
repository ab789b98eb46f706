/*
 * Fades the held points in place, raises them to the new ones, then copies them out.
 */
#include "equalizer/analyser/NSpectralRelease.h"

#include "vectorkit/dispatch/vkOperations.h"

#include <algorithm>
#include <cmath>

void NSpectralRelease::Update(const float* fresh, float* out, double decay) noexcept {
    // An infinite decay also counts as 0, not 1.
    const double limited = std::isfinite(decay) ? std::clamp(decay, 0.0, 1.0) : 0.0;
    vkMulConstantInPlace(static_cast<float>(std::sqrt(limited)), held_.data(), kPoints);
    vkMaxEveryInPlace(fresh, held_.data(), kPoints);
    // `out` is written only after `fresh` was read, so they may share a buffer.
    vkCopy(held_.data(), out, kPoints);
}
