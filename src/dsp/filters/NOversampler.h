#pragma once

#include "dsp/filters/NBiquadCascade.h"
#include "dsp/filters/NOversamplerFIRStage.h"

#include <cstdint>
#include <vector>

/// Runs one channel at `factor` times the host rate: up-sampling by zero stuffing and an interpolation
/// low-pass, and down-sampling through the same low-pass with decimation.
///
/// The low-pass is linear phase (a FIR stage of 513 taps, or of 2049 above a processing rate of 200 kHz)
/// or a 20th-order Butterworth IIR at 20 kHz for 44.1 kHz, which adds no latency. With a factor below 2
/// nothing is filtered. `Reinit` allocates; `UpSample` and `DownSample` allocate only when the block
/// grows beyond any before, or the IIR path makes its filter states in its first block (and throw
/// "Out of memory." when those cannot be had).
class NOversampler {
public:
    /// Processing rates above this use the long FIR stage; Hz.
    static constexpr double kHighRateThreshold = 200000.0;

    NOversampler() = default;
    NOversampler(const NOversampler&) = delete;
    NOversampler& operator=(const NOversampler&) = delete;

    int32_t Factor() const noexcept { return factor_; }
    double HostRate() const noexcept { return hostRate_; }
    bool IsLinearPhase() const noexcept { return linearPhase_; }
    /// Whether the long FIR stage is in use (set by `Reinit` in linear phase).
    bool IsHighRate() const noexcept { return highRate_; }

    /// Takes the settings and re-initialises when any of them differs; returns whether it did.
    bool Update(int32_t factor, double hostRate, bool linearPhase);
    /// Designs the filters for the current settings and starts all filter memories afresh.
    void Reinit();

    /// The samples this oversampler adds to the latency at the host rate: both FIR passes in linear phase,
    /// nothing otherwise.
    int32_t Latency() const noexcept;

    /// Fills the up-sampled input with frames × factor samples from `input` (silence when null) and clears
    /// the high-rate output.
    void UpSample(const float* input, int32_t frames);
    /// Filters the high-rate output (frames × factor samples) and writes, or adds, every factor-th sample
    /// into `output`.
    void DownSample(float* output, int32_t frames, bool add);

    /// frames × factor samples at the processing rate, as the last `UpSample` left them.
    float* UpsampledInput() noexcept { return upsampled_.data(); }
    /// Where the processing writes its frames × factor output samples.
    float* HighRateOutput() noexcept { return highRateOutput_.data(); }

private:
    void Grow(std::vector<float>& buffer, int32_t n);
    void FilterUp(float* samples, int32_t n);

    double hostRate_ = 44100.0;
    int32_t factor_ = 1;
    std::vector<float> upsampled_;
    std::vector<float> highRateOutput_;
    NShortFIRStage shortFir_;
    NShortFIRStage::State shortUp_;
    NShortFIRStage::State shortDown_;
    NLongFIRStage longFir_;
    NLongFIRStage::State longUp_;
    NLongFIRStage::State longDown_;
    bool highRate_ = false;
    NIIRCascade<10> iir_;
    NIIRCascade<10>::States iirUp_;
    NIIRCascade<10>::States iirDown_;
    bool linearPhase_ = true;
};
