#pragma once

#include "foundation/NException.h"
#include "plugin/audio/NAudioPlugin.h"
#include "plugin/audio/NAudioPluginAutomationAdapter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace audiotest {

/// One interpolated gain parameter: normalised value v stands for the gain 2 v.
class GainAdapter : public NAudioPlugin::AutomationAdapter {
public:
    double value = 0.5;
    bool interpolated = true;
    int32_t glideStarts = 0;
    int32_t glideEnds = 0;
    /// The value at the moment the last glide was told to end.
    double valueAtGlideEnd = -1.0;

    double GetParameter(int32_t index) const override { return index == 0 ? value : 0.0; }
    void SetParameter(int32_t index, double v, bool) override {
        if (index == 0)
            value = v;
    }
    bool IsParameterInterpolated(int32_t) const override { return interpolated; }
    void SetParameterInterpolating(int32_t, bool on) override {
        if (on) {
            ++glideStarts;
        } else {
            ++glideEnds;
            valueAtGlideEnd = value;
        }
    }
    NString GetParameterName(int32_t) const override { return "Gain"; }
};

/// An effect-like plug-in: every processed channel is its input delayed by `delay` samples and multiplied
/// by the gain. It remembers its sub-blocks and the gain of each, into storage reserved beforehand, so that
/// it allocates nothing while processing.
class GainDelayPlugin : public NAudioPlugin {
public:
    explicit GainDelayPlugin(int32_t delaySamples = 0) : delay(delaySamples) {
        auto adapter = std::make_unique<GainAdapter>();
        gain = adapter.get();
        AddAutomationAdapter(std::move(adapter));
        RebuildParameterIndex();
        subBlocks.reserve(kRecorded);
        subBlockGains.reserve(kRecorded);
    }

    /// Stereo in and out at 48 kHz, prepared for blocks of `maxBlock`.
    void SetUpStereo(int32_t maxBlock = 1024) { SetUpChannels(2, 2, maxBlock); }
    void SetUpChannels(int32_t inputs, int32_t outputs, int32_t maxBlock = 1024) {
        GetInputChannelNames().Clear();
        GetOutputChannelNames().Clear();
        for (int32_t i = 0; i < inputs; ++i)
            GetInputChannelNames().Add("In");
        for (int32_t i = 0; i < outputs; ++i)
            GetOutputChannelNames().Add("Out");
        SetSampleRate(48000.0);
        SetMaxBlockSize(maxBlock);
        SetChannelCounts(inputs, outputs);
        InitProcessing();
    }

    void InitProcessing() override {
        ++initCount;
        // The effect's own set-up first, as a real effect sizes its delay here.
        if (delayAfterSetUp >= 0)
            delay = delayAfterSetUp;
        for (auto& ring : rings)
            ring.assign(static_cast<size_t>(std::max(delay, 1)), 0.0f);
        positions.fill(0);
        NAudioPlugin::InitProcessing();
    }

    void ForgetRecords() {
        subBlocks.clear();
        subBlockGains.clear();
        processCalls = 0;
    }

    static constexpr size_t kRecorded = 256;

    int32_t delay;
    /// The latency that the next set-up gives, when not negative.
    int32_t delayAfterSetUp = -1;
    /// The largest latency it announces to the set-up; the current one when smaller.
    int32_t largestDelay = -1;
    GainAdapter* gain;
    bool throwInProcess = false;
    /// Makes every update from the parameters fail.
    bool throwInUpdate = false;
    bool sawNullPointer = false;
    int32_t initCount = 0;
    int32_t processCalls = 0;
    int32_t folds = 0;
    double clipLevel = -1.0;
    std::vector<int32_t> subBlocks;
    std::vector<double> subBlockGains;

protected:
    int32_t GetEffectLatency() const override { return delay; }
    int32_t GetLargestEffectLatency() const override { return std::max(delay, largestDelay); }
    double GetOutputClipLevel() const override { return clipLevel; }

    void UpdateFromParameters() override {
        if (throwInUpdate)
            throw NException("The update fails.");
    }

    void Process(float* const* inputs, float* const* outputs, int32_t frames) override {
        if (throwInProcess)
            throw NException("The block fails.");
        ++processCalls;
        const double g = 2.0 * gain->value;
        if (subBlocks.size() < kRecorded) {
            subBlocks.push_back(frames);
            subBlockGains.push_back(g);
        }
        const int32_t channels =
            std::max(GetProcessingEffectInputChannels(), GetProcessingEffectOutputChannels());
        for (int32_t c = 0; c < channels; ++c) {
            if (inputs[c] == nullptr || outputs[c] == nullptr) {
                sawNullPointer = true;
                continue;
            }
            std::vector<float>& ring = rings[c];
            for (int32_t i = 0; i < frames; ++i) {
                float delayed = inputs[c][i];
                if (delay > 0) {
                    std::swap(delayed, ring[positions[c]]);
                    positions[c] = (positions[c] + 1) % delay;
                }
                const float y = static_cast<float>(g * delayed);
                outputs[c][i] = IsAccumulatingProcessing() ? outputs[c][i] + y : y;
            }
        }
    }

    bool FoldGainCorrection(double) override {
        ++folds;
        return true;
    }

private:
    std::array<std::vector<float>, kGroupStride> rings;
    std::array<int32_t, kGroupStride> positions{};
};

/// Deterministic noise in -0.5 ... 0.5.
inline std::vector<float> Noise(int32_t frames, uint32_t seed) {
    std::vector<float> samples(static_cast<size_t>(frames));
    for (float& sample : samples) {
        seed = seed * 1664525u + 1013904223u;
        sample = static_cast<float>((seed >> 8) / 16777216.0 - 0.5);
    }
    return samples;
}

/// The host's channel pointer arrays for up to two groups: unset entries are null.
struct HostPointers {
    std::array<const float*, 16> inputs{};
    std::array<float*, 16> outputs{};
};

} // namespace audiotest
