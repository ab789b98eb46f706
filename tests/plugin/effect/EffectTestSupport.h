/*
 * Provides an effect whose overrides return fixed answers or leave a trace in public fields, so a
 * test can tell which operation a call reached and with what values. The constructor fills an
 * array of parameter declarations inside the object and gives its address to the plug-in's info,
 * so tests and framework work on the same declarations.
 */
#pragma once

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "plugin/effect/NAudioEffectPlugin.h"
#include "values/NStoreContext.h"

#include <array>
#include <cstdint>

namespace testsupport {

/// A small effect: "Gain" (-24 ... 24 dB), "Quality" (5 names), "Bypass" (switch), "Steps" (-10 ... 10),
/// a switched group "Band" and a plain text; it counts what the framework calls.
class TestEffect : public NAudioEffectPlugin {
public:
    // These are positions in the declarations array; a new parameter needs its own index, a larger
    // kCount and a filled entry in the constructor.
    static constexpr int32_t kGain = 0;
    static constexpr int32_t kQuality = 1;
    static constexpr int32_t kBypass = 2;
    static constexpr int32_t kSteps = 3;
    static constexpr int32_t kBand = 4;
    static constexpr int32_t kNote = 5;
    static constexpr int32_t kCount = 6;

    TestEffect() {
        static const char* const kQualities[] = {"Low", "Normal", "High", "Very high", "Extreme"};
        NDeclareNumberParameter(declarations[kGain], "Gain", "gain", "", -24.0, 24.0, 0.0, "{+0.2} dB",
                                nullptr);
        NDeclareListParameter(declarations[kQuality], "Quality", "quality", "", kQualities, 5, 2);
        NDeclareBoolParameter(declarations[kBypass], "Bypass", "bypass", "", false, false);
        auto& steps = declarations[kSteps];
        steps.type = NDeclarationType::Integer;
        steps.name = "Steps";
        steps.identifier = "steps";
        steps.integer = {-10, 10, 0, 0, 0};
        auto& band = declarations[kBand];
        band.type = NDeclarationType::GroupStart;
        band.name = "Band";
        band.identifier = "band";
        // The group's switch is the member bandOn, reached by address, so its state lives in this
        // object and not in the declaration.
        band.group = {&bandOn, true};
        auto& note = declarations[kNote];
        note.type = NDeclarationType::Text;
        note.identifier = "note";
        // The info receives a bare pointer into this object, so the array must stay in place while
        // the info is in use.
        GetInfo().declarations = declarations.data();
        GetInfo().declarationCount = kCount;
    }

    int32_t InitProcessing(int32_t channels, double sampleRate) override {
        initChannels = channels;
        initSampleRate = sampleRate;
        // The tests expect this number back from the command, which shows that the effect's answer
        // is passed on.
        return 7;
    }
    void InitProcessingGUI() override { ++guiInits; }
    void Process(const NEffectTransport*, const float* const* inputs, float* const* outputs,
                 int32_t frames) override {
        // Channel 0 alone is doubled, so an input of 3.0 gives 6.0; the pointers are used
        // unchecked.
        for (int32_t i = 0; i < frames; ++i)
            outputs[0][i] = 2.0f * inputs[0][i];
    }
    void ProcessUpdate() override { ++updates; }
    int32_t GetEffectStatus() override { return 1; }
    int32_t GetLatency() override { return 2048; }
    int32_t GetTailSize() override { return 3; }
    void ProcessSilence(int32_t frames) override { silentFrames += frames; }

    // Keeps the last eight indices: the ninth change overwrites slot 0. The newest is at (changes
    // - 1) % 8, valid once there has been a change.
    void OnParameterChanged(int32_t index) override { changedIndices[changes++ % 8] = index; }
    void UpdateFromParameters() override { ++updatesFromParameters; }
    void OnLoaded() override { ++loads; }
    void StoreCustomState(NStoreContext& context) override {
        // One method serves both directions; storing returns here, so the check below runs on
        // loading alone.
        if (context.IsStoring()) {
            context.GetItem().SetAttribute("custom", "kept");
            return;
        }
        // A test can make loading fail by giving the attribute this text; other texts pass.
        if (context.GetAttribute("custom") == NString("broken"))
            throw NException("Value doesn't have correct format.");
    }

    std::array<NParameterDeclaration, kCount> declarations;
    bool bandOn = true;
    int32_t initChannels = 0;
    double initSampleRate = 0.0;
    int32_t guiInits = 0;
    int32_t updates = 0;
    int32_t silentFrames = 0;
    int32_t changes = 0;
    std::array<int32_t, 8> changedIndices{};
    int32_t updatesFromParameters = 0;
    int32_t loads = 0;
};

} // namespace testsupport
