// The processing of `NAudioPlugin`: set-up, the processing entry, channel modes, bypass and sub-blocks.

#include "dsp/NFloatArray.h"
#include "foundation/NException.h"
#include "foundation/NNumericConstants.h"
#include "plugin/audio/NAudioPluginAutomationAdapter.h"
#include "plugin/audio/NAudioPluginInternals.h"
#include "vectorkit/dispatch/vkOperations.h"

#include <algorithm>
#include <cmath>

namespace {

/// The sub-block length when a derived class sets none that makes sense.
constexpr int32_t kFallbackSubBlock = 256;
/// A parameter that moved by more than this between two blocks glides.
constexpr double kGlideThreshold = 0.00001;

void Zero(float* samples, int32_t frames) noexcept {
    std::fill(samples, samples + frames, 0.0f);
}

void CopyUnlessSame(float* destination, const float* source, int32_t frames) noexcept {
    if (destination != source)
        NFloatArrayCopy(destination, source, frames);
}

/// `frames` samples from the front of `queue` into `destination`; silence should the queue ever hold fewer.
void ReadDelayed(NArrayQueue<float>& queue, float* destination, int32_t frames) noexcept {
    if (!queue.TryRead(destination, frames))
        Zero(destination, frames);
}

/// `source` into `destination` through `queue`, `delay` samples late; directly without a delay. The
/// queue holds exactly `delay` samples between blocks, so it never runs short.
void PassDelayed(NArrayQueue<float>& queue, int32_t delay, const float* source, float* destination,
                 int32_t frames) {
    if (delay <= 0) {
        CopyUnlessSame(destination, source, frames);
        return;
    }
    queue.Append(source, frames);
    ReadDelayed(queue, destination, frames);
}

void EncodeMidSide(float* left, float* right, int32_t frames) noexcept {
    for (int32_t i = 0; i < frames; ++i) {
        const float mid = (left[i] + right[i]) * 0.5f;
        const float side = (left[i] - right[i]) * 0.5f;
        left[i] = mid;
        right[i] = side;
    }
}

void DecodeMidSide(float* mid, float* side, int32_t frames) noexcept {
    for (int32_t i = 0; i < frames; ++i) {
        const float left = mid[i] + side[i];
        const float right = mid[i] - side[i];
        mid[i] = left;
        side[i] = right;
    }
}

/// A queue of `delay` zeros with room for `room` + `chunk` samples, so that a block never grows it.
void ResetDelayQueue(NArrayQueue<float>& queue, int32_t delay, int32_t room, int32_t chunk) {
    const float zero = 0.0f;
    queue.Clear();
    queue.AppendRepeated(&zero, std::max(delay, room) + chunk);
    queue.Clear();
    queue.AppendRepeated(&zero, delay);
}

/// Brings a queue to exactly `delay` samples, keeping its newest ones (zeros follow them when it held
/// fewer), with room for `room` + `chunk`: allocates only when the queue has less room than that.
void KeepNewest(NArrayQueue<float>& queue, int32_t delay, int32_t room, int32_t chunk) {
    const float zero = 0.0f;
    if (queue.Count() > delay)
        queue.Discard(queue.Count() - delay);
    if (queue.Capacity() < std::max(delay, room) + chunk) {
        std::vector<float> held(static_cast<size_t>(queue.Count()));
        queue.Read(held.data(), queue.Count());
        queue.AppendRepeated(&zero, std::max(delay, room) + chunk);
        queue.Clear();
        queue.Append(held.data(), static_cast<int32_t>(held.size()));
    }
    if (queue.Count() < delay)
        queue.AppendRepeated(&zero, delay - queue.Count());
}

void Size(std::vector<float>& buffer, int32_t frames) {
    if (frames <= 0)
        std::vector<float>().swap(buffer);
    else
        buffer.assign(static_cast<size_t>(frames), 0.0f);
}

} // namespace

void NAudioPlugin::InitProcessing() {
    NCatchAll("NAudioPlugin::InitProcessing", [this] {
        // Not the editor lock, which a build holds for as long as it takes: a set-up under the processing
        // lock would make the audio thread wait for the editor. Nothing of the set-up is the editor's.
        NSynchronizerLocker plugin(pluginLock_);
        InitProcessingLocked();
    });
}

void NAudioPlugin::InitProcessingLocked() {
    Processing& p = *processing_;
    // Blocks stay silent until the set-up is complete.
    p.chunk = 0;
    p.factor = oversamplingFactor_;
    sampleRate = hostSampleRate_ * p.factor;

    activeMode_ = NGetChannelModeInfo(GetChannelMode()).mode;
    const NChannelModeInfo& info = NGetChannelModeInfo(activeMode_);
    effectChannelLimit_ = info.effectChannelLimit;
    pluginChannelLimit_ = info.pluginChannelLimit;
    pluginInputs_ = std::clamp(GetPluginInputChannels(), 0, kGroupStride);
    pluginOutputs_ = std::clamp(GetPluginOutputChannels(), 0, kGroupStride);
    const int32_t channels = std::max(pluginInputs_, pluginOutputs_);

    for (int32_t i = 0; i < kSurroundChannels; ++i)
        activeSurround_[i] = IsSurroundChannelEnabled(i);
    activeSurroundCount_ = 0;
    if (activeMode_ == NChannelMode::Surround) {
        // Only the channels present count; with none selected everything passes through.
        for (int32_t i = 0; i < std::min(channels, kSurroundChannels); ++i)
            activeSurroundCount_ += activeSurround_[i] ? 1 : 0;
        effectChannelLimit_ = activeSurroundCount_;
    }
    effectInputs_ = std::clamp(GetEffectInputChannels(), 0, kGroupStride);
    effectOutputs_ = std::clamp(GetEffectOutputChannels(), 0, kGroupStride);

    p.inputGroups = std::clamp(GetInputGroupCount(), 0, kMaxGroups);
    p.outputGroups = std::clamp(GetOutputGroupCount(), 0, kMaxGroups);
    p.groups = std::max(p.inputGroups, p.outputGroups);
    p.channels = channels;
    p.width = std::clamp(std::max(channelsPerGroup_, channels), 1, kGroupStride);
    p.bypassGroups = std::min(p.inputGroups, p.outputGroups);

    const int32_t chunk = maxBlockSize_;
    Size(p.silence, chunk);
    Size(p.discard, chunk * p.factor);
    for (int32_t slot = 0; slot < kChannelSlots; ++slot) {
        const bool used = slot / kGroupStride < p.groups && slot % kGroupStride < channels;
        Size(p.inputCopies[slot], used ? chunk : 0);
        Size(p.outputCopies[slot], used ? chunk : 0);
        p.inputCopyPointers[slot] = used ? p.inputCopies[slot].data() : p.discard.data();
        p.outputCopyPointers[slot] = used ? p.outputCopies[slot].data() : p.discard.data();
        p.sources[slot] = p.silence.data();
        p.destinations[slot] = p.discard.data();
        p.blockInputs[slot] = p.discard.data();
        p.blockOutputs[slot] = p.discard.data();
        p.surroundInputs[slot] = p.discard.data();
        p.surroundOutputs[slot] = p.discard.data();
        p.subInputs[slot] = p.discard.data();
        p.subOutputs[slot] = p.discard.data();
    }

    PrepareOversamplers(chunk);
    // After the effect's own set-up, which may have changed its latency.
    PrepareQueues(std::max(0, GetEffectLatency()), std::max(0, GetLatency()), true);

    gainCompensationActive_ = IsGainCompensationRequested();
    if (gainCompensationActive_) {
        gainCompensation_.SetLatency(bypassDelayLength_);
        gainCompensation_.Setup(hostSampleRate_, channels);
    }
    silencedGroups_.store(std::max(1, p.outputGroups), std::memory_order_relaxed);
    p.chunk = chunk;
}

void NAudioPlugin::PrepareOversamplers(int32_t chunk) {
    Processing& p = *processing_;
    for (int32_t g = 0; g < p.groups; ++g) {
        for (int32_t c = 0; c < p.channels; ++c) {
            std::unique_ptr<NOversampler>& oversampler = p.oversamplers[g * kGroupStride + c];
            if (oversampler == nullptr)
                oversampler = std::make_unique<NOversampler>();
            if (!oversampler->Update(p.factor, hostSampleRate_, linearPhaseOversampling_))
                oversampler->Reinit();
            if (p.factor >= 2) {
                // A block of silence grows every buffer and filter state, so that blocks allocate nothing;
                // the filters keep no more of it than its anti-denormal offset.
                oversampler->UpSample(nullptr, chunk);
                oversampler->DownSample(p.discard.data(), chunk, false);
            }
        }
    }
}

/// `effectLatency` is at the processing rate, where the channel modes pass channels through;
/// `hostLatency` at the host rate, where bypass runs. At set-up (`reserve`) the queues get room for the
/// largest latency, so that a later call allocates nothing.
void NAudioPlugin::PrepareQueues(int32_t effectLatency, int32_t hostLatency, bool reserve) {
    Processing& p = *processing_;
    const int32_t chunk = maxBlockSize_;
    const int32_t highRateChunk = chunk * p.factor;
    const int32_t largest = reserve ? std::max(0, GetLargestEffectLatency()) : 0;
    const int32_t factor = std::max(1, p.factor);
    const int32_t oversamplingLatency = std::max(0, hostLatency - effectLatency / factor);
    const int32_t effectRoom = std::max(effectLatency, largest);
    const int32_t hostRoom = std::max(hostLatency, largest / factor + oversamplingLatency);
    modeDelayLength_ = 0;
    if (activeMode_ != NChannelMode::Surround && effectChannelLimit_ < 2) {
        modeDelayLength_ = effectLatency;
        for (int32_t g = 0; g < p.groups; ++g)
            ResetDelayQueue(p.modeQueues[g], effectLatency, effectRoom, highRateChunk);
    } else if (activeMode_ == NChannelMode::Surround && activeSurroundCount_ != p.channels) {
        modeDelayLength_ = effectLatency;
        for (int32_t g = 0; g < p.groups; ++g)
            for (int32_t c = 0; c < p.channels; ++c)
                ResetDelayQueue(p.passQueues[g * kGroupStride + c], effectLatency, effectRoom, highRateChunk);
    }

    bypassDelayLength_ = hostLatency;
    for (int32_t g = 0; g < p.bypassGroups; ++g) {
        for (int32_t c = 0; c < p.channels; ++c) {
            NArrayQueue<float>& queue = p.bypassQueues[g * kGroupStride + c];
            if (hostLatency > 0 || hostRoom > 0)
                KeepNewest(queue, hostLatency, hostRoom, chunk);
            else
                queue.Clear();
        }
    }
}

bool NAudioPlugin::NeedsProcessingSetup() const noexcept {
    bool surroundChanged = false;
    for (int32_t i = 0; i < kSurroundChannels; ++i)
        surroundChanged = surroundChanged || IsSurroundChannelEnabled(i) != activeSurround_[i];
    return NGetChannelModeInfo(GetChannelMode()).mode != activeMode_ || surroundChanged ||
           IsGainCompensationRequested() != gainCompensationActive_;
}

void NAudioPlugin::ResizeDelays() {
    NSynchronizerLocker plugin(pluginLock_);
    if (processing_->chunk <= 0)
        return;
    PrepareQueues(std::max(0, GetEffectLatency()), std::max(0, GetLatency()), false);
    if (gainCompensationActive_)
        gainCompensation_.SetLatency(bypassDelayLength_);
}

void NAudioPlugin::ProcessAudio(const float* const* inputs, float* const* outputs, int32_t frames,
                                bool replacing) noexcept {
    if (outputs == nullptr || outputs[0] == nullptr || frames <= 0)
        return;
    BeforeProcessing();
    try {
        // Another thread holds the processing lock only while it moves a prepared set-up in: the block
        // does not wait for it, and comes out silent.
        const NSynchronizerTryLocker processing(processingLock_);
        if (!processing.Owns()) {
            busyBlocks_.fetch_add(1, std::memory_order_relaxed);
            if (replacing)
                SilenceOutputs(outputs, frames);
            return;
        }
        NSynchronizerLocker plugin(pluginLock_);
        const int32_t chunk = processing_->chunk;
        if (chunk > 0 && processing_->outputGroups > 0) {
            // Blocks longer than the buffers are processed in pieces, each as a block of its own.
            const double start = position;
            const double step = needsTransport_ ? tempo / (hostSampleRate_ * 60.0) : 0.0;
            for (int32_t done = 0; done < frames; done += chunk) {
                if (needsTransport_)
                    position = start + done * step;
                ProcessPiece(inputs, outputs, done, std::min(chunk, frames - done), replacing);
            }
            return;
        }
    } catch (const NException&) {
    } catch (...) {
        NReportSystemException("NAudioPlugin::ProcessAudio");
    }
    // Not processed: a replacing host hears silence, an accumulating one keeps what it had.
    if (replacing)
        SilenceOutputs(outputs, frames);
}

void NAudioPlugin::SilenceOutputs(float* const* outputs, int32_t frames) const noexcept {
    const int32_t slots = silencedGroups_.load(std::memory_order_relaxed) * kGroupStride;
    for (int32_t slot = 0; slot < slots; ++slot)
        if (outputs[slot] != nullptr)
            Zero(outputs[slot], frames);
}

void NAudioPlugin::ResolveChannels(const float* const* inputs, float* const* outputs,
                                   int32_t offset) noexcept {
    Processing& p = *processing_;
    float* const silence = p.silence.data();
    float* const discard = p.discard.data();
    const int32_t perGroup = channelsPerGroup_;
    // Channels per group that the host fills; the others are silent (inputs) or discarded (outputs).
    const auto filled = [&p, perGroup](int32_t host) {
        return host >= 0 && host < perGroup ? host : p.width;
    };
    const int32_t filledInputs = filled(hostInputChannels_);
    const int32_t filledOutputs = filled(hostOutputChannels_);
    for (int32_t g = 0; g < p.groups; ++g) {
        const int32_t b = g * kGroupStride;
        const float* const* group = inputs != nullptr && g < p.inputGroups ? inputs + b : nullptr;
        if (group == nullptr || group[0] == nullptr) {
            std::fill(p.sources.begin() + b, p.sources.begin() + b + p.width, silence);
        } else {
            const float* previous = group[0];
            for (int32_t k = 0; k < p.width; ++k) {
                if (k < filledInputs) {
                    // A missing channel within the bus repeats the one before it.
                    previous = group[k] != nullptr ? group[k] : previous;
                    p.sources[b + k] = previous + offset;
                } else if (k == 1 && filledInputs == 1 && perGroup == 2) {
                    // A mono input feeds both channels of a stereo group.
                    p.sources[b + k] = p.sources[b];
                } else {
                    p.sources[b + k] = silence;
                }
            }
        }
        float* const* out = g < p.outputGroups ? outputs + b : nullptr;
        const bool present = out != nullptr && out[0] != nullptr;
        for (int32_t k = 0; k < p.width; ++k)
            p.destinations[b + k] =
                present && k < filledOutputs && out[k] != nullptr ? out[k] + offset : discard;
    }
}

void NAudioPlugin::ProcessPiece(const float* const* inputs, float* const* outputs, int32_t offset,
                                int32_t frames, bool replacing) {
    Processing& p = *processing_;
    ResolveChannels(inputs, outputs, offset);

    // The bypass queues follow the input in every block, so that switching bypass on continues with the
    // latest audio.
    const bool bypassed = IsBypassed();
    if (bypassDelayLength_ > 0) {
        for (int32_t g = 0; g < p.bypassGroups; ++g) {
            for (int32_t c = 0; c < p.channels; ++c) {
                NArrayQueue<float>& queue = p.bypassQueues[g * kGroupStride + c];
                const float* source = p.sources[g * kGroupStride + c];
                // Bypassed, the block waits in the queue until it is read; otherwise it only replaces
                // the oldest samples.
                if (bypassed)
                    queue.Append(source, frames);
                else
                    queue.AppendDroppingOldest(source, frames);
            }
        }
    }

    // A host that wants the result added gets it produced aside first.
    float* const* targets = replacing ? p.destinations.data() : p.outputCopyPointers.data();
    if (bypassed) {
        ProcessBypassed(frames, replacing);
        // Parameters moved meanwhile apply at once when processing resumes, instead of gliding from the
        // values before the bypass.
        InterpolationKeepStart();
    } else {
        SetProcessingLimits(p.sources.data(), p.destinations.data(), frames, replacing);
        for (int32_t g = 0; g < p.groups; ++g) {
            for (int32_t c = 0; c < kGroupStride; ++c) {
                const int32_t slot = g * kGroupStride + c;
                p.blockInputs[slot] = p.inputCopyPointers[slot];
                p.blockOutputs[slot] = c < p.width ? targets[slot] : p.discard.data();
                if (c >= p.channels)
                    continue;
                vkAddConstant(p.sources[slot], kAntiDenormal, p.inputCopyPointers[slot], frames);
            }
        }
        if (accumulatingProcessing_ || !replacing)
            for (int32_t g = 0; g < p.outputGroups; ++g)
                for (int32_t c = 0; c < p.channels; ++c)
                    Zero(targets[g * kGroupStride + c], frames);

        if (gainCompensationActive_) {
            if (p.inputGroups > 0 && hostInputChannels_ != 0)
                gainCompensation_.MeasureInput(p.blockInputs.data(), frames, pluginInputs_);
            else
                gainCompensation_.SetFixedInputLevel();
        }
        if (p.factor >= 2)
            ProcessOversampled(frames, targets);
        else
            ProcessBlock(frames);
        if (gainCompensationActive_)
            gainCompensation_.MeasureOutputAndApply(targets, frames, pluginOutputs_);

        // Host channels beyond the processed ones carry silence.
        if (replacing)
            for (int32_t g = 0; g < p.outputGroups; ++g)
                for (int32_t c = p.channels; c < p.width; ++c)
                    Zero(p.destinations[g * kGroupStride + c], frames);
    }

    if (!replacing)
        for (int32_t g = 0; g < p.outputGroups; ++g)
            for (int32_t c = 0; c < p.channels; ++c)
                NFloatArrayAddInPlace(p.destinations[g * kGroupStride + c], targets[g * kGroupStride + c],
                                      frames);
    AfterProcessing(p.sources.data(), p.destinations.data(), frames, replacing);
}

void NAudioPlugin::ProcessBypassed(int32_t frames, bool replacing) {
    Processing& p = *processing_;
    float* const* targets = replacing ? p.destinations.data() : p.outputCopyPointers.data();
    for (int32_t g = 0; g < p.outputGroups; ++g) {
        for (int32_t c = 0; c < p.width; ++c) {
            const int32_t slot = g * kGroupStride + c;
            if (g >= p.bypassGroups || c >= p.channels)
                Zero(targets[slot], frames);
            else if (bypassDelayLength_ > 0)
                ReadDelayed(p.bypassQueues[slot], targets[slot], frames);
            else
                CopyUnlessSame(targets[slot], p.sources[slot], frames);
        }
    }
}

void NAudioPlugin::ProcessBlock(int32_t frames) {
    Processing& p = *processing_;
    PrepareForProcessingOnce(p.blockInputs.data(), p.blockOutputs.data(), frames);
    const bool modeApplied = ApplyChannelMode(frames);
    float* const* inputs = p.blockInputs.data();
    float* const* outputs = p.blockOutputs.data();
    bool runEffect = effectInputs_ > 0 || effectOutputs_ > 0;
    if (activeMode_ == NChannelMode::Surround && activeSurroundCount_ != p.channels) {
        SelectSurroundChannels(frames);
        inputs = p.surroundInputs.data();
        outputs = p.surroundOutputs.data();
        runEffect = activeSurroundCount_ > 0;
    }
    ProcessSubBlocks(inputs, outputs, frames, runEffect);
    if (modeApplied)
        CompleteChannelMode(frames);
}

/// Runs the block at the processing rate: the inputs up-sampled into the oversamplers, where the processing
/// also writes, and its output down-sampled into `targets`.
void NAudioPlugin::ProcessOversampled(int32_t frames, float* const* targets) {
    Processing& p = *processing_;
    for (int32_t g = 0; g < p.groups; ++g) {
        for (int32_t c = 0; c < kGroupStride; ++c) {
            const int32_t slot = g * kGroupStride + c;
            if (c >= p.channels) {
                // Host buffers hold only the frames of the host rate.
                p.blockInputs[slot] = p.discard.data();
                p.blockOutputs[slot] = p.discard.data();
                continue;
            }
            NOversampler& oversampler = *p.oversamplers[slot];
            oversampler.UpSample(p.blockInputs[slot], frames);
            p.blockInputs[slot] = oversampler.UpsampledInput();
            p.blockOutputs[slot] = oversampler.HighRateOutput();
        }
    }
    ProcessBlock(frames * p.factor);
    const double clip = GetOutputClipLevel();
    const float level = static_cast<float>(clip);
    for (int32_t g = 0; g < p.outputGroups; ++g) {
        for (int32_t c = 0; c < p.channels; ++c) {
            float* output = targets[g * kGroupStride + c];
            p.oversamplers[g * kGroupStride + c]->DownSample(output, frames, false);
            if (clip >= 0.0)
                for (int32_t i = 0; i < frames; ++i)
                    output[i] = std::clamp(output[i], -level, level);
        }
    }
}

bool NAudioPlugin::ApplyChannelMode(int32_t frames) {
    const NChannelMode mode = activeMode_;
    if (mode == NChannelMode::LeftRight || mode == NChannelMode::Surround || pluginInputs_ != 2)
        return false;
    Processing& p = *processing_;
    for (int32_t g = 0; g < p.groups; ++g) {
        const int32_t b = g * kGroupStride;
        if (mode == NChannelMode::Mid || mode == NChannelMode::Side || mode == NChannelMode::MidSide)
            EncodeMidSide(p.blockInputs[b], p.blockInputs[b + 1], frames);
        if (mode == NChannelMode::LeftRightInverted)
            NFloatArrayScale(p.blockInputs[b + 1], frames, -1.0f);
        // The effect processes the first channel alone in the one-channel modes.
        if (mode == NChannelMode::Right || mode == NChannelMode::Side) {
            std::swap(p.blockInputs[b], p.blockInputs[b + 1]);
            std::swap(p.blockOutputs[b], p.blockOutputs[b + 1]);
        }
    }
    return true;
}

void NAudioPlugin::CompleteChannelMode(int32_t frames) {
    const NChannelMode mode = activeMode_;
    Processing& p = *processing_;
    const bool passesThrough = mode == NChannelMode::Left || mode == NChannelMode::Right ||
                               mode == NChannelMode::Mid || mode == NChannelMode::Side;
    for (int32_t g = 0; g < p.groups; ++g) {
        const int32_t b = g * kGroupStride;
        if (passesThrough && g < p.outputGroups) {
            PassDelayed(p.modeQueues[g], modeDelayLength_, p.blockInputs[b + 1], p.blockOutputs[b + 1],
                        frames);
            ProcessPassThroughChannel(p.blockOutputs[b + 1], frames, true);
        }
        if (mode == NChannelMode::Right || mode == NChannelMode::Side) {
            std::swap(p.blockInputs[b], p.blockInputs[b + 1]);
            std::swap(p.blockOutputs[b], p.blockOutputs[b + 1]);
        }
        if (g < p.outputGroups &&
            (mode == NChannelMode::Mid || mode == NChannelMode::Side || mode == NChannelMode::MidSide))
            DecodeMidSide(p.blockOutputs[b], p.blockOutputs[b + 1], frames);
    }
}

void NAudioPlugin::SelectSurroundChannels(int32_t frames) {
    Processing& p = *processing_;
    for (int32_t g = 0; g < p.groups; ++g) {
        const int32_t b = g * kGroupStride;
        int32_t k = 0;
        for (int32_t i = 0; i < p.channels; ++i) {
            const int32_t slot = b + i;
            if (activeSurround_[i]) {
                p.surroundInputs[b + k] = p.blockInputs[slot];
                p.surroundOutputs[b + k] = p.blockOutputs[slot];
                ++k;
            } else if (g < p.outputGroups) {
                PassDelayed(p.passQueues[slot], modeDelayLength_, p.blockInputs[slot], p.blockOutputs[slot],
                            frames);
            }
        }
        for (; k < kGroupStride; ++k) {
            p.surroundInputs[b + k] = p.discard.data();
            p.surroundOutputs[b + k] = p.discard.data();
        }
    }
}

void NAudioPlugin::ProcessSubBlocks(float* const* inputs, float* const* outputs, int32_t frames,
                                    bool runEffect) {
    int32_t length = maximalSubBlockLength_;
    bool interpolating = false;
    if (frames > interpolationThreshold_) {
        interpolating = InterpolationPrepare(frames);
        if (interpolating)
            length = std::min(length, interpolationThreshold_);
    } else {
        InterpolationKeepStart();
    }
    if (length <= 0)
        length = kFallbackSubBlock;

    try {
        if (frames <= length) {
            if (runEffect)
                Process(inputs, outputs, frames);
        } else {
            Processing& p = *processing_;
            std::copy(inputs, inputs + kChannelSlots, p.subInputs.begin());
            std::copy(outputs, outputs + kChannelSlots, p.subOutputs.begin());
            double running = position;
            const double step = needsTransport_ ? tempo / (sampleRate * 60.0) : 0.0;
            for (int32_t done = 0; done < frames;) {
                const int32_t n = std::min(length, frames - done);
                if (needsTransport_)
                    position = running;
                if (runEffect)
                    Process(p.subInputs.data(), p.subOutputs.data(), n);
                done += n;
                if (done < frames) {
                    running += n * step;
                    if (interpolating)
                        InterpolationProcess(n);
                    for (int32_t slot = 0; slot < kChannelSlots; ++slot) {
                        p.subInputs[slot] += n;
                        p.subOutputs[slot] += n;
                    }
                }
            }
        }
    } catch (...) {
        // A block that fails half-way still ends its glide, so that the parameters keep the host's values
        // rather than an intermediate one that the next block would take for the target.
        if (interpolating)
            InterpolationFinish();
        throw;
    }
    if (interpolating)
        InterpolationFinish();
}

bool NAudioPlugin::InterpolationPrepare(int32_t frames) {
    return NCatchAllResult("NAudioPlugin::InterpolationPrepare", false, [this, frames] {
        if (rereadInterpolationStart_) {
            InterpolationKeepStart();
            return false;
        }
        bool anyChanging = false;
        for (const int32_t index : interpolated_) {
            InterpolationRecord& record = interpolation_[index];
            record.target = adapters_[record.adapterPosition]->GetParameter(record.localIndex);
            record.step = record.target - record.start;
            record.changing = std::fabs(record.step) > kGlideThreshold;
            anyChanging = anyChanging || record.changing;
        }
        if (!anyChanging || frames <= 1) {
            // Nothing glides: the next block starts from the values now.
            for (const int32_t index : interpolated_) {
                interpolation_[index].start = interpolation_[index].target;
                interpolation_[index].changing = false;
            }
            return false;
        }
        try {
            for (const int32_t index : interpolated_) {
                InterpolationRecord& record = interpolation_[index];
                AutomationAdapter& adapter = *adapters_[record.adapterPosition];
                if (record.changing) {
                    record.step /= frames;
                    record.current = record.start;
                    adapter.SetParameterInterpolating(record.localIndex, true);
                    adapter.SetParameter(record.localIndex, record.current, true);
                } else {
                    record.start = record.target;
                }
            }
            UpdateFromParameters();
        } catch (...) {
            // A glide that could not start ends at once: left open, its adapter would end it in some later
            // block, going back to what it held before the values that came meanwhile.
            InterpolationFinish();
            throw;
        }
        return true;
    });
}

void NAudioPlugin::InterpolationProcess(int32_t frames) {
    NCatchAll("NAudioPlugin::InterpolationProcess", [this, frames] {
        for (const int32_t index : interpolated_) {
            InterpolationRecord& record = interpolation_[index];
            if (!record.changing)
                continue;
            record.current += frames * record.step;
            adapters_[record.adapterPosition]->SetParameter(record.localIndex, record.current, true);
        }
        UpdateFromParameters();
    });
}

void NAudioPlugin::InterpolationFinish() {
    NCatchAll("NAudioPlugin::InterpolationFinish", [this] {
        for (const int32_t index : interpolated_) {
            InterpolationRecord& record = interpolation_[index];
            record.start = record.target;
            if (record.changing)
                adapters_[record.adapterPosition]->SetParameter(record.localIndex, record.target, true);
        }
        // Told last, once every target is back, so that an adapter whose values constrain each other can
        // restore its exact state from before the glide.
        for (const int32_t index : interpolated_) {
            InterpolationRecord& record = interpolation_[index];
            if (record.changing)
                adapters_[record.adapterPosition]->SetParameterInterpolating(record.localIndex, false);
            record.changing = false;
        }
        UpdateFromParameters();
    });
}

void NAudioPlugin::InterpolationKeepStart() {
    rereadInterpolationStart_ = false;
    NCatchAll("NAudioPlugin::InterpolationKeepStart", [this] {
        for (const int32_t index : interpolated_) {
            InterpolationRecord& record = interpolation_[index];
            record.start = adapters_[record.adapterPosition]->GetParameter(record.localIndex);
        }
    });
}
