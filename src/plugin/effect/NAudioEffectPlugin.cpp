#include "plugin/effect/NAudioEffectPlugin.h"

intptr_t NAudioEffectPlugin::Dispatch(intptr_t command, NPluginCallArgs* args) {
    NPluginCallArgs none;
    NPluginCallArgs& a = args != nullptr ? *args : none;
    switch (static_cast<NPluginCommand>(command)) {
    case NPluginCommand::InitProcessing: {
        const auto* sampleRate = static_cast<const double*>(a.GetPointer(1));
        if (sampleRate == nullptr)
            return -1;
        const int32_t result = InitProcessing(static_cast<int32_t>(a.GetValue(0)), *sampleRate);
        UpdateFromParameters();
        SyncParameterValues();
        return result;
    }
    case NPluginCommand::Process:
        Process(static_cast<const NEffectTransport*>(a.GetPointer(0)),
                static_cast<const float* const*>(a.GetPointer(1)),
                static_cast<float* const*>(a.GetPointer(2)), static_cast<int32_t>(a.GetValue(3)));
        return 0;
    case NPluginCommand::GetEffectStatus:
        return GetEffectStatus();
    case NPluginCommand::GetLatency:
        return GetLatency();
    case NPluginCommand::ProcessSilence:
        ProcessSilence(static_cast<int32_t>(a.GetValue(0)));
        return 0;
    case NPluginCommand::GetTailSize:
        return GetTailSize();
    case NPluginCommand::ProcessUpdate:
        ProcessUpdate();
        return 0;
    case NPluginCommand::InitProcessingGUI:
        InitProcessingGUI();
        return 0;
    default:
        return NPlugin::Dispatch(command, args);
    }
}
