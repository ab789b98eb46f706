/*
 * Translates a host's numbered commands into calls of the virtual processing operations, turning
 * each argument slot into its typed form. A missing sample rate, a missing channel array or a
 * frame count out of range is answered with -1 before the operation runs; commands not handled
 * here go on to the base class.
 */
#include "plugin/effect/NAudioEffectPlugin.h"

#include <cstdint>
#include <utility>

namespace {

/// A frame count an effect can take: 0 ... 2^31 - 1.
bool IsFrameCount(intptr_t frames) noexcept {
    // Keeps the later cast to int32_t from cutting off high bits: on a 64-bit build 4294967808
    // frames would otherwise arrive as 512.
    return frames >= 0 && std::in_range<int32_t>(frames);
}

} // namespace

intptr_t NAudioEffectPlugin::Dispatch(intptr_t command, NPluginCallArgs* args) {
    NPluginCallArgs none;
    NPluginCallArgs& a = args != nullptr ? *args : none;
    switch (static_cast<NPluginCommand>(command)) {
    case NPluginCommand::InitProcessing: {
        const auto* sampleRate = static_cast<const double*>(a.GetPointer(1));
        if (sampleRate == nullptr)
            return -1;
        const int32_t result = InitProcessing(static_cast<int32_t>(a.GetValue(0)), *sampleRate);
        // Both calls run whatever `InitProcessing` answered, and the caller still gets that
        // answer.
        UpdateFromParameters();
        SyncParameterValues();
        return result;
    }
    case NPluginCommand::Process: {
        const auto* inputs = static_cast<const float* const*>(a.GetPointer(1));
        auto* const* outputs = static_cast<float* const*>(a.GetPointer(2));
        const intptr_t frames = a.GetValue(3);
        // The channel arrays are the caller's; only their absence and a negative length can be seen here.
        if (inputs == nullptr || outputs == nullptr || !IsFrameCount(frames))
            return -1;
        Process(static_cast<const NEffectTransport*>(a.GetPointer(0)), inputs, outputs,
                static_cast<int32_t>(frames));
        return 0;
    }
    case NPluginCommand::GetEffectStatus:
        return GetEffectStatus();
    case NPluginCommand::GetLatency:
        return GetLatency();
    case NPluginCommand::ProcessSilence: {
        const intptr_t frames = a.GetValue(0);
        if (!IsFrameCount(frames))
            return -1;
        ProcessSilence(static_cast<int32_t>(frames));
        return 0;
    }
    case NPluginCommand::GetTailSize:
        return GetTailSize();
    case NPluginCommand::ProcessUpdate:
        ProcessUpdate();
        return 0;
    case NPluginCommand::InitProcessingGUI:
        InitProcessingGUI();
        return 0;
    default:
        // The base receives the caller's own pointer, null included, not `none`.
        return NPlugin::Dispatch(command, args);
    }
}
