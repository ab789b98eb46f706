#pragma once

#include "dsp/filters/NBiquadCascade.h"
#include "equalizer/analyser/NSpectralBlockProcessor.h"
#include "foundation/threads/NLock.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class NSpectralAnalysisListener;

/// One analysed signal: its samples on their way into frames, at up to five rates an octave apart, and the
/// block processors that accumulate the frames of each rate.
///
/// Level 0 runs at the analyser's effective rate; in super-resolution mode level i + 1 gets level i's
/// samples low-passed and halved in rate, so that the lower octaves are analysed with finer bins. The
/// analyser owns two chains and does all the work on them; the chain is its state, guarded by its own
/// lock, which frame analysis, set-up and read-out all hold.
struct NSpectralAnalysisChain {
    static constexpr int32_t kLevels = 5;

    struct Level {
        /// N samples once set up; empty while released.
        std::vector<float> samples;
        /// Samples held, 0 … N − 1 between frames.
        int32_t fill = 0;
        /// The FFT size this level was set up for; 0 while released.
        int32_t fftSize = 0;
        /// Frames per second at this level and the averaging length in frames, as last configured.
        double frameRate = 0.0;
        int32_t averagingFrames = 0;
        /// The half-band low-pass that brings this level's samples down to the next level.
        NBiquadBank::States halfBandStates;
        /// Indexed by `NSpectralProcessorKind`; null where that kind is not wanted.
        std::array<std::unique_ptr<NSpectralBlockProcessor>, kSpectralProcessorKinds> processors;
    };

    NSpectralAnalysisChain() = default;
    NSpectralAnalysisChain(const NSpectralAnalysisChain&) = delete;
    NSpectralAnalysisChain& operator=(const NSpectralAnalysisChain&) = delete;
    /// Tells every listener that the chain is gone.
    ~NSpectralAnalysisChain();

    /// The processor of `kind` at `level`, or null.
    NSpectralBlockProcessor* Processor(int32_t level, NSpectralProcessorKind kind) const noexcept {
        return levels[level].processors[static_cast<int32_t>(kind)].get();
    }

    /// Held by frame analysis, set-up and read-out; recursive.
    mutable NLock lock;
    /// Seconds of averaging.
    double averagingTime = 0.0;
    /// Samples kept from one frame to the next: a multiple of 4 below N.
    int32_t keep = 0;
    bool superResolution = false;
    std::array<Level, kLevels> levels;
    /// Grows by one with every change of what a read-out of the chain gives (a frame that reached its
    /// processors, a reset, a set-up of the chain or of the analyser's maps), under the chain's lock; it
    /// never goes back, so a reader that copied a spectrum knows whether it is still the chain's.
    uint64_t revision = 0;
    /// Told of every new level-0 frame, under the chain's lock.
    std::vector<NSpectralAnalysisListener*> listeners;

    /// The decimation low-pass of input above 100 kHz.
    NBiquadBank::States decimationStates;
    /// Input samples to skip before the next one that is kept, 0 … D − 1; carried from block to block.
    int32_t decimationPhase = 0;
};

/// Whoever wants to hear of every new level-0 frame of a chain (the sonogram collects rows so).
///
/// `OnFrame` runs on the audio thread inside the frame analysis, with the chain's lock held; it must not
/// wait for anything else. A listener removes itself from every chain it listens to when it is destroyed.
class NSpectralAnalysisListener {
public:
    NSpectralAnalysisListener() = default;
    NSpectralAnalysisListener(const NSpectralAnalysisListener&) = delete;
    NSpectralAnalysisListener& operator=(const NSpectralAnalysisListener&) = delete;
    virtual ~NSpectralAnalysisListener();

    /// A new frame of `chain` has reached its processors.
    virtual void OnFrame(NSpectralAnalysisChain& chain) { static_cast<void>(chain); }

    /// Starts listening to `chain` (allocates; not on the audio thread). Twice is once.
    void ListenTo(NSpectralAnalysisChain& chain);
    /// Stops listening to `chain`.
    void StopListening(NSpectralAnalysisChain& chain) noexcept;
    /// Stops listening to every chain, each under its lock. A derived listener calls it first in its
    /// destructor, so that no frame reaches it while its own members are destroyed.
    void StopListeningAll() noexcept;

private:
    friend struct NSpectralAnalysisChain;
    std::vector<NSpectralAnalysisChain*> chains_;
};
