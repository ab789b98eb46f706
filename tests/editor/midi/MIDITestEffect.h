/*
 * Declares three number parameters and hands them to the effect's info as a pointer and a count,
 * so a reader of the info can walk them as one array. Processing copies two channels sample by
 * sample and reads none of the parameters.
 */
#pragma once

#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/effect/NParameterDeclaration.h"
#include "support/NTestEffect.h"

#include <array>
#include <cstdint>

/// A small effect for the MIDI settings: "Gain" (-24 ... 24 dB, shown in dB), "Filter - Cutoff"
/// (20 ... 20000) and "Filter - Resonance" (0 ... 1); it passes its input through.
class MIDITestEffect : public NTestEffect {
public:
    MIDITestEffect() {
        NDeclareNumberParameter(declarations_[0], "Gain", "Gain", NString(), -24.0, 24.0, 0.0,
                                NString("{0.1} dB"), nullptr);
        NDeclareNumberParameter(declarations_[1], "Filter - Cutoff", "Cutoff", NString(), 20.0, 20000.0,
                                1000.0, NString(), nullptr);
        NDeclareNumberParameter(declarations_[2], "Filter - Resonance", "Resonance", NString(), 0.0, 1.0, 0.5,
                                NString(), nullptr);
        // The info points into this object, so the declarations can be read through it only while
        // the effect exists at this address.
        GetInfo().declarations = declarations_.data();
        GetInfo().declarationCount = static_cast<int32_t>(declarations_.size());
    }

    void Process(const NEffectTransport*, const float* const* inputs, float* const* outputs,
                 int32_t frames) override {
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t i = 0; i < frames; ++i)
                outputs[c][i] = inputs[c][i];
    }

private:
    std::array<NParameterDeclaration, 3> declarations_;
};
