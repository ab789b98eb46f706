#pragma once

// The parts of `NAudioPlugin` that only its own sources see.

#include "dsp/filters/NOversampler.h"
#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "foundation/threads/NThread.h"
#include "plugin/audio/NAudioPlugin.h"

#include <array>
#include <memory>
#include <vector>

/// One interpolated parameter's glide across the sub-blocks of a block.
struct NAudioPlugin::InterpolationRecord {
    int32_t adapterPosition = 0;
    int32_t localIndex = 0;
    /// The value at the end of the previous block, where a glide starts.
    double start = 0.0;
    double target = 0.0;
    double current = 0.0;
    /// Per frame while gliding.
    double step = 0.0;
    bool changing = false;
};

/// Everything the audio thread works on, sized by `InitProcessing` for the groups and channels in use and
/// for `chunk` frames, so that a block allocates nothing.
struct NAudioPlugin::Processing {
    using Pointers = std::array<float*, kChannelSlots>;

    /// Frames prepared for; 0 until `InitProcessing` succeeded (blocks are then silent).
    int32_t chunk = 0;
    /// The oversampling factor processing was set up for; `ProcessBlock` runs at chunk x factor.
    int32_t factor = 1;
    int32_t inputGroups = 0;
    int32_t outputGroups = 0;
    /// max(inputGroups, outputGroups).
    int32_t groups = 0;
    /// Channels per group handled: max(plug-in input, plug-in output channels).
    int32_t channels = 0;
    /// Pointer slots per group taken from the host's arrays: max(channels per group, channels), <= 8.
    int32_t width = 0;
    /// Bypass queues in use: groups below min(inputGroups, outputGroups), channels below `channels`.
    int32_t bypassGroups = 0;

    /// The inputs as processing sees them: the host's samples plus the anti-denormal offset.
    std::array<std::vector<float>, kChannelSlots> inputCopies;
    /// Where a block is produced when the host wants it added to its outputs.
    std::array<std::vector<float>, kChannelSlots> outputCopies;
    /// Zeros: the source of missing input channels. Never written after set-up.
    std::vector<float> silence;
    /// Receives what goes to no host channel, chunk x factor samples; contents irrelevant.
    std::vector<float> discard;

    /// Every used slot's copy buffer; `discard` for the other slots.
    Pointers inputCopyPointers{};
    Pointers outputCopyPointers{};
    /// The host's channels resolved for the current piece: never null.
    std::array<const float*, kChannelSlots> sources{};
    Pointers destinations{};
    /// What `ProcessBlock` works on; the channel modes swap and redirect these.
    Pointers blockInputs{};
    Pointers blockOutputs{};
    Pointers surroundInputs{};
    Pointers surroundOutputs{};
    /// The pointers of the current sub-block.
    Pointers subInputs{};
    Pointers subOutputs{};

    /// One per used slot once set up; they filter only with a factor of 2 or more.
    std::array<std::unique_ptr<NOversampler>, kChannelSlots> oversamplers;

    std::array<NArrayQueue<float>, kChannelSlots> bypassQueues;
    /// Surround channels left out of the processing.
    std::array<NArrayQueue<float>, kChannelSlots> passQueues;
    /// The channel that a one-channel mode passes through, per group.
    std::array<NArrayQueue<float>, kMaxGroups> modeQueues;
};

/// Watches the pending-update list and, every 100 ms while it holds adapters and a window system exists,
/// posts the request whose handler refreshes their controls on the GUI thread. It never touches a control.
class NAudioPlugin::UpdateThread : public NEventTarget, public NThread {
public:
    /// Its stack: the body only reads counts and posts. One such thread runs for every instance that has
    /// had an editor, also while that editor is closed, and some systems commit a whole stack at once (the
    /// default would cost each closed editor megabytes).
    static constexpr size_t kStackBytes = 128 * 1024;

    explicit UpdateThread(NAudioPlugin& plugin);
    /// Stops the thread (the wake-up ends its wait at once) before the request event goes.
    ~UpdateThread() override;

    /// Drops the posted requests that the GUI thread has not handled yet.
    void ClearRequests() { request_.ClearQueue(); }

protected:
    int Thread() override;

private:
    void OnUpdateRequest(NOnNotifyParams& params);

    NAudioPlugin& plugin_;
    NEvent<NOnNotifyParams> request_;
};
