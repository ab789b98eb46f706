#pragma once

#include "plugin/effect/NPlugin.h"

#include <cstdint>

/// The host's musical position as an effect receives it with every block. While the host's transport is
/// stopped only the tempo is known and the other fields are −1.
struct NEffectTransport {
    /// Beats per minute; −1 when unknown.
    double tempo = -1.0;
    /// Position of the block's first frame, in quarter notes.
    double position = -1.0;
    /// Start of the current bar, in quarter notes.
    double barStart = -1.0;
    int32_t timeSignatureNumerator = -1;
    int32_t timeSignatureDenominator = -1;
};

/// An audio effect: an `NPlugin` with the processing operations and the effect commands 100 to 107.
/// The effect adapter calls the operations directly; a host of the maker's own goes through `Dispatch`.
class NAudioEffectPlugin : public NPlugin {
public:
    NAudioEffectPlugin() = default;

    /// Answers commands 100 to 107 and passes every other command to `NPlugin::Dispatch`.
    intptr_t Dispatch(intptr_t command, NPluginCallArgs* args) override;

    /// Sets processing up for `channels` channels at `sampleRate` Hz; off the audio thread. The effect's
    /// result (0 for success).
    virtual int32_t InitProcessing(int32_t channels, double sampleRate) = 0;
    /// The part of the set-up that belongs on the GUI thread.
    virtual void InitProcessingGUI() = 0;
    /// Processes `frames` frames: one buffer per channel; `outputs` may be `inputs`.
    virtual void Process(const NEffectTransport* transport, const float* const* inputs, float* const* outputs,
                         int32_t frames) = 0;
    /// The periodic refresh outside the audio path.
    virtual void ProcessUpdate() = 0;
    virtual int32_t GetEffectStatus() = 0;
    /// Samples by which the output lags the input.
    virtual int32_t GetLatency() = 0;
    /// The largest latency the effect can come to report; the framework sizes its delays for it at set-up,
    /// so that a later change of the latency allocates nothing. The current latency unless overridden.
    virtual int32_t GetLargestLatency() { return GetLatency(); }
    /// Samples the effect keeps sounding after the input ends.
    virtual int32_t GetTailSize() = 0;
    /// Advances by `frames` silent frames without touching any audio buffer.
    virtual void ProcessSilence(int32_t frames) = 0;
};
