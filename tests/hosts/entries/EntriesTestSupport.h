#pragma once

#include "hosts/vst2/NVST2Interface.h"

#include <cstdint>
#include <vector>

namespace entriestest {

/// The least a VST 2.4 host answers: its version, and no transport.
struct MinimalHost {
    static inline intptr_t version = 2400;
    static inline int32_t versionRequests = 0;

    static intptr_t Callback(nt::vst2::Effect*, int32_t opcode, int32_t, intptr_t, void*, float) {
        if (opcode == static_cast<int32_t>(nt::vst2::HostOpcode::Version)) {
            ++versionRequests;
            return version;
        }
        return 0;
    }
};

inline intptr_t Dispatch(nt::vst2::Effect* effect, nt::vst2::EffectOpcode opcode, int32_t index = 0,
                         intptr_t value = 0, void* pointer = nullptr, float option = 0.0f) {
    return effect->dispatcher(effect, static_cast<int32_t>(opcode), index, value, pointer, option);
}

/// Runs `blocks` stereo blocks of a 1 kHz sine at 48 kHz through the record; the largest magnitude of the
/// output, or infinity when any sample is not finite.
double ProcessSine(nt::vst2::Effect* effect, int32_t frames, int32_t blocks);

} // namespace entriestest
