#pragma once

// What the fuzz targets that process audio share: a block of noise through a plug-in's processing entry.

#include "plugin/audio/NAudioPlugin.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

/// One stereo block of 256 frames of noise through `plugin`'s processing entry; a sample that comes out not
/// finite ends the run with a crash report.
inline void NFuzzCheckBlock(NAudioPlugin& plugin) {
    constexpr int32_t kFrames = 256;
    static const std::vector<float> input = [] {
        std::vector<float> noise(kFrames);
        uint32_t state = 1;
        for (float& sample : noise) {
            state = state * 1664525u + 1013904223u;
            sample = static_cast<float>(static_cast<int32_t>(state)) * 2.3e-10f;
        }
        return noise;
    }();
    std::vector<float> left(kFrames), right(kFrames);
    std::array<const float*, 8> inputs{input.data(), input.data()};
    std::array<float*, 8> outputs{left.data(), right.data()};
    plugin.ProcessAudio(inputs.data(), outputs.data(), kFrames, true);
    for (int32_t i = 0; i < kFrames; ++i)
        if (!std::isfinite(left[size_t(i)]) || !std::isfinite(right[size_t(i)]))
            std::abort();
}
