// Reads arbitrary bytes as a plug-in state ("settings") for an effect adapter around a small effect:
// whatever they hold, the load either succeeds or leaves the settings exactly as they were, every loaded
// setting lies in its range, blocks come out finite, and a state stored after the load loads back to the
// same stored state.

#include "../PluginFuzz.h"
#include "../XmlSettingsFuzz.h"
#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "values/NStoreContext.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Ends the run through abort, which libFuzzer reports as a crash; unlike assert it still works
// where NDEBUG is defined.
void Check(bool condition) {
    if (!condition)
        std::abort();
}

/// A gain with a custom state that a stored attribute can declare damaged.
class FuzzEffect : public NAudioEffectPlugin {
public:
    FuzzEffect() {
        NDeclareNumberParameter(gain_, "Gain", "Gain", NString(), -24.0, 24.0, 0.0, NString(), nullptr);
        // The info holds a plain pointer into this object, so the effect has to stay at its
        // address; the count of 1 matches the single declaration.
        GetInfo().declarations = &gain_;
        GetInfo().declarationCount = 1;
    }
    int32_t InitProcessing(int32_t, double) override { return 0; }
    void InitProcessingGUI() override {}
    void Process(const NEffectTransport*, const float* const* inputs, float* const* outputs,
                 int32_t frames) override {
        // Decibels become a factor: 0 gives 1, 20 gives 10, and the ends of the range, -24 and 24,
        // give about 0.063 and 15.8.
        const float gain = static_cast<float>(std::pow(10.0, gain_.number.value / 20.0));
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t i = 0; i < frames; ++i)
                outputs[c][i] = inputs[c][i] * gain;
    }
    void ProcessUpdate() override {}
    int32_t GetEffectStatus() override { return 0; }
    int32_t GetLatency() override { return 0; }
    int32_t GetTailSize() override { return -1; }
    void ProcessSilence(int32_t) override {}
    // Lets an input make the load fail from inside the effect: a non-empty `Damaged` attribute
    // throws, Load() turns that into false, and the all-or-nothing check runs. Storing never
    // throws here.
    void StoreCustomState(NStoreContext& context) override {
        if (context.IsLoading() && !context.GetAttribute("Damaged").IsEmpty())
            throw NException("Damaged.");
    }

private:
    NParameterDeclaration gain_;
};

// A handle of 0 makes a new effect before the command is looked at; any other value is read back
// as an NPlugin pointer, so it must have been made from one.
intptr_t FuzzEffectFunction(intptr_t handle, intptr_t command, NPluginCallArgs* args) {
    NPlugin* plugin = handle != 0 ? reinterpret_cast<NPlugin*>(handle) : new FuzzEffect;
    // The number carries no type, so the pointer becomes an NAudioEffectPlugin first; the receiver
    // must cast back to just that type, as a base may lie at another address.
    if (command == static_cast<intptr_t>(NPluginCommand::GetEffectObject))
        return reinterpret_cast<intptr_t>(static_cast<NAudioEffectPlugin*>(static_cast<FuzzEffect*>(plugin)));
    return plugin->Dispatch(command, args);
}

// One adapter serves all runs, built at the first call. What one input loads is still there when
// the next arrives, so a run must not assume the initial settings.
NAudioEffectPluginToAudioPluginAdapter& Adapter() {
    static const std::unique_ptr<NAudioEffectPluginToAudioPluginAdapter> adapter = [] {
        auto made = std::make_unique<NAudioEffectPluginToAudioPluginAdapter>();
        made->Initialize("FuzzState", "Maker", FuzzEffectFunction, {550, 400});
        made->SetSampleRate(48000.0);
        made->SetChannelCounts(2, 2);
        return made;
    }();
    return *adapter;
}

/// Loads `item`; false when the load failed.
bool Load(NAudioEffectPluginToAudioPluginAdapter& adapter, NXMLItem& item) {
    NStoreContext context(NStoreContext::Direction::Load, item);
    try {
        adapter.Store(context);
        return true;
    } catch (const NException&) {
        return false;
    }
}

void CheckRanges(const NAudioEffectPluginToAudioPluginAdapter& adapter) {
    const NMIDIControllerSet& set = adapter.GetControllers();
    const auto unit = [](double v) { return std::isfinite(v) && v >= 0.0 && v <= 1.0; };
    for (const NMIDIController& entry : set.controllers) {
        Check(unit(entry.value.number.value) && unit(entry.maxValue.number.value) &&
              unit(entry.depth.number.value));
        Check(entry.channel >= kMIDIChannelAll && entry.channel <= kMIDIChannelLast);
        // `kLast` is itself a valid source, so this bound is inclusive; the mode counts are one
        // past the last value, so theirs are exclusive.
        Check(entry.source >= 0 && entry.source <= NMIDISource::kLast);
        Check(static_cast<int32_t>(entry.rangeMode) >= 0 &&
              static_cast<int32_t>(entry.rangeMode) < kRangeModeCount);
        Check(entry.parameterIndex >= 0 && entry.parameterIndex < adapter.GetParameterCount());
    }
    for (const NNoteController& entry : set.noteControllers) {
        Check(unit(entry.value.number.value) && unit(entry.maxValue.number.value));
        Check(entry.channel >= kMIDIChannelAll && entry.channel <= kMIDIChannelLast);
        Check(entry.note >= 0 && entry.note <= 127);
        const auto mode = static_cast<int32_t>(entry.mode);
        Check(mode >= 0 && mode < kNoteControllerModeCount);
        Check(entry.parameterIndex >= 0 && entry.parameterIndex < adapter.GetParameterCount());
    }
    Check(set.trigger.source >= 0 && set.trigger.source <= NMIDISource::kLast);
    Check(set.trigger.channel >= kMIDIChannelAll && set.trigger.channel <= kMIDIChannelLast);
    const auto mode = static_cast<int32_t>(adapter.GetChannelMode());
    Check(mode >= 0 && mode < kChannelModeCount);
    Check(adapter.GetMaxLFOBlockSize() >= 1 &&
          adapter.GetMaxLFOBlockSize() <= NAudioPlugin::kMaxBlockSizeLimit);
}

void CheckBlockIsFinite(NAudioEffectPluginToAudioPluginAdapter& adapter) {
    static const std::vector<float> input(300, 0.25f);
    Check(NFuzzBlockIsFinite(adapter, input));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NXMLItem item;
    if (!NFuzzReadSettingsXml(data, size, item))
        return 0;
    NAudioEffectPluginToAudioPluginAdapter& adapter = Adapter();
    const std::string before = NFuzzStoredSettings(adapter);
    if (!Load(adapter, item)) {
        // All or nothing.
        Check(NFuzzStoredSettings(adapter) == before);
        return 0;
    }
    CheckRanges(adapter);
    CheckBlockIsFinite(adapter);
    // Taken after the block, so a change that processing makes to a stored setting is part of the
    // text that has to survive the reload.
    const std::string after = NFuzzStoredSettings(adapter);
    NXMLItem again("settings");
    NMemoryStream stream;
    stream.AttachBuffer(const_cast<char*>(after.data()), static_cast<int32_t>(after.size()));
    // Stricter than for the input: text the adapter wrote must load without an exception, which
    // nothing here would catch.
    Check(again.LoadFromStream(stream));
    Check(Load(adapter, again));
    // Two stored texts are compared, not the input with its stored form, since a load may drop or
    // correct what the input held.
    Check(NFuzzStoredSettings(adapter) == after);
    return 0;
}
