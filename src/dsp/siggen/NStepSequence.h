#pragma once

#include "dsp/siggen/NSignalGeneratorTables.h"

#include <array>
#include <cstdint>

/// The step layer of a signal generator: up to 32 steps that divide one period evenly, each with a value
/// and a step-type shape (NSignalGeneratorTables.h).
struct NStepSequence {
    static constexpr int32_t kMaxSteps = 32;

    /// The value of each step, -1..1 in the editors; 1, -1, 1, -1, ... for a new generator.
    std::array<float, kMaxSteps> values{};
    /// Steps used, 0..32; 0 renders silence.
    int32_t count = 8;
    /// The step-type shape of each step, 0..36.
    std::array<int8_t, kMaxSteps> types{};
    /// Shaped steps run from -1 towards their value instead of from 0.
    bool baseLowest = true;
    /// Amplitude of the steps and their weight in the generator's blend.
    double depth = 0.0;

    /// Values alternating 1 and -1, all types "Default", 8 steps.
    NStepSequence() noexcept;
};

/// Writes 8192 samples of one period of `steps`, each step's value multiplied by `depth`. Step j covers the
/// samples from trunc(8192 j / n) to trunc(8192 (j + 1) / n). A step of type 0 is flat at its value; any
/// other type t takes sample k of a step of len samples from entry 1024 k / len of shape t, rising from -1
/// (with `baseLowest`) or from 0 towards the value. A count outside 1..32 is taken as 0 or 32, and a count of
/// 0 writes zeros; a type outside 0..36 renders as type 0.
void NRenderStepSequence(const NStepSequence& steps, float* destination, double depth) noexcept;
