#pragma once

#include "foundation/NException.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "plugin/audio/NAudioPluginAdapter.h"
#include "plugin/effect/NAudioEffectPlugin.h"
#include "values/NStoreContext.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace shelltest {

/// An effect with one parameter, "Gain" (-24 ... 24 dB, default 0), that multiplies by its value plus 1
/// (so that a block shows which settings are live) and refuses a custom state "broken".
class GainEffect : public NAudioEffectPlugin {
public:
    GainEffect() {
        NDeclareNumberParameter(gain_, "Gain", "gain", "", -24.0, 24.0, 0.0, "{+0.2} dB", nullptr);
        GetInfo().declarations = &gain_;
        GetInfo().declarationCount = 1;
    }

    int32_t InitProcessing(int32_t, double) override { return 0; }
    void InitProcessingGUI() override {}
    void Process(const NEffectTransport*, const float* const* inputs, float* const* outputs,
                 int32_t frames) override {
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t i = 0; i < frames; ++i)
                outputs[c][i] = float(gain_.number.value + 1.0) * inputs[c][i];
    }
    void ProcessUpdate() override {}
    int32_t GetEffectStatus() override { return 1; }
    int32_t GetLatency() override { return latency; }
    int32_t GetTailSize() override { return 0; }
    void ProcessSilence(int32_t) override {}
    void StoreCustomState(NStoreContext& context) override {
        if (!context.IsLoading())
            return;
        if (onLoad)
            onLoad();
        if (context.GetAttribute("custom") == NString("broken"))
            throw NException("Value doesn't have correct format.");
    }

    /// The latency of every gain effect, in samples; a test that changes it puts it back.
    static inline int32_t latency = 0;
    /// Run inside every load of a gain effect, while the load holds the locks it takes; a test that sets
    /// it clears it.
    static inline std::function<void()> onLoad;

private:
    NParameterDeclaration gain_;
};

/// The effect library's interface function: a null handle makes a new effect.
inline intptr_t GainEffectInterface(intptr_t plugin, intptr_t command, NPluginCallArgs* args) {
    if (plugin == 0)
        plugin = reinterpret_cast<intptr_t>(static_cast<NPlugin*>(new GainEffect));
    if (command == 7)
        return plugin;
    return reinterpret_cast<NPlugin*>(plugin)->Dispatch(command, args);
}

/// Records what the plug-in sends to its host, and counts the calls made on the thread named the audio
/// thread. Like a host, it takes automation from several threads at once (a switch on the GUI thread, a
/// program change on the worker); the test reads the record once they are done.
class RecordingHostAdapter : public NAudioPluginAdapter {
public:
    void SendAutomation(int32_t index, double value) override {
        NoteCall();
        {
            std::lock_guard<std::mutex> guard(recording_);
            automation.emplace_back(index, value);
        }
        if (onAutomation)
            onAutomation();
    }
    void GenerateMIDIEvent(int32_t, const uint8_t*) override {}
    void ReportLatency() override {
        NoteCall();
        ++latencyReports;
        if (onLatency)
            onLatency();
    }

    std::vector<std::pair<int32_t, double>> automation;
    /// Run inside each automation call and each latency report, as a host's own code would.
    std::function<void()> onAutomation;
    std::function<void()> onLatency;
    std::atomic<int> latencyReports{0};
    std::atomic<std::thread::id> audioThread{};
    std::atomic<int> audioThreadCalls{0};

private:
    std::mutex recording_;

    void NoteCall() {
        if (std::this_thread::get_id() == audioThread.load())
            ++audioThreadCalls;
    }
};

/// A shell around the gain effect, initialised as the library makes it, with a recording host adapter.
struct Shell {
    Shell() {
        plugin->Initialize("Shelltest", "Maker", &GainEffectInterface, {550, 400});
        plugin->SetHostAdapter(&host);
        plugin->InitProcessing();
    }
    ~Shell() { plugin->SetHostAdapter(nullptr); }

    /// The gain parameter's value in dB.
    double Gain() const { return plugin->GetParameter(0) * 48.0 - 24.0; }
    void SetGain(double dB) { plugin->SetParameter(0, (dB + 24.0) / 48.0, false); }

    /// One stereo block of ones through the processing entry; the left output's first sample.
    float Block(int32_t frames = 64) {
        const auto count = static_cast<size_t>(frames);
        std::vector<float> in(count, 1.0f);
        std::vector<float> left(count);
        std::vector<float> right(count);
        std::array<const float*, 8> inputs{in.data(), in.data()};
        std::array<float*, 8> outputs{left.data(), right.data()};
        plugin->ProcessAudio(inputs.data(), outputs.data(), frames, true);
        return left[0];
    }

    RecordingHostAdapter host;
    std::unique_ptr<NNimbrelAudioEffectPlugin> plugin = std::make_unique<NNimbrelAudioEffectPlugin>();
};

} // namespace shelltest
