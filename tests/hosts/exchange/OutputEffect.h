/*
 * Provides an effect that applies one gain and nothing else, so the level at its output follows
 * directly from its parameter. OutputEffectInterface is the entry handed to the shell: it creates
 * the effect when called without one, then either returns it or passes the command to its
 * Dispatch.
 */
#pragma once

#include "plugin/effect/NAudioEffectPlugin.h"

#include <cmath>
#include <cstdint>

namespace exchangetest {

/// An effect whose one parameter, "Output" (-24 ... 24 dB, default 0), is the target of the gain
/// correction and scales the signal by its value.
class OutputEffect : public NAudioEffectPlugin {
public:
    OutputEffect() {
        NDeclareNumberParameter(output_, "Output", "output", "", -24.0, 24.0, 0.0, "{+0.2} dB", nullptr);
        output_.SetFlag(NParameterFlag::kGain, true);
        // The info holds a pointer to the member, so the declaration must stay where it is for as
        // long as the effect is used.
        GetInfo().declarations = &output_;
        GetInfo().declarationCount = 1;
    }

    int32_t InitProcessing(int32_t, double) override { return 0; }
    void InitProcessingGUI() override {}
    void Process(const NEffectTransport*, const float* const* inputs, float* const* outputs,
                 int32_t frames) override {
        // Decibels to an amplitude factor: 0 dB gives 1, 6 dB gives about 2 and -24 dB about
        // 0.063.
        const auto factor = static_cast<float>(std::pow(10.0, output_.number.processingValue / 20.0));
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t i = 0; i < frames; ++i)
                outputs[c][i] = factor * inputs[c][i];
    }
    void ProcessUpdate() override {}
    int32_t GetEffectStatus() override { return 1; }
    int32_t GetLatency() override { return 0; }
    int32_t GetTailSize() override { return 0; }
    void ProcessSilence(int32_t) override {}

private:
    NParameterDeclaration output_;
};

inline intptr_t OutputEffectInterface(intptr_t plugin, intptr_t command, NPluginCallArgs* args) {
    // The cast to NPlugin comes before the cast to an integer because the integer is later read
    // back as an NPlugin pointer.
    if (plugin == 0)
        plugin = reinterpret_cast<intptr_t>(static_cast<NPlugin*>(new OutputEffect));
    if (command == 7)
        return plugin;
    return reinterpret_cast<NPlugin*>(plugin)->Dispatch(command, args);
}

} // namespace exchangetest
