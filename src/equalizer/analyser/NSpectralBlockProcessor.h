#pragma once

#include "equalizer/analyser/NSpectralAnalyzerSettings.h"

#include <cstdint>
#include <memory>
#include <vector>

/// What an analysis chain makes of its frames: one of four ways of accumulating spectra of natural-log
/// magnitudes, bin by bin.
///
/// Every value is ln |X|. Two sentinels stand for "nothing seen yet": ln 1e-10 (the analysis floor) for
/// an average, −400 for a maximum. `Configure` allocates and belongs to set-up; `Process`, the read-outs and
/// `Reset` allocate nothing. The owning chain's lock serialises every call.
class NSpectralBlockProcessor {
public:
    /// ln 1e-10: the analysis floor, and what an average without frames reads.
    static constexpr float kSilence = -23.02585f;
    /// What a maximum without frames reads.
    static constexpr float kNoMaximum = -400.0f;

    virtual ~NSpectralBlockProcessor() = default;

    /// Sizes the processor for fftSize / 2 bins, `frames` frames of averaging and `frameRate` frames per
    /// second. What it holds survives when nothing it depends on changed.
    virtual void Configure(int32_t frames, int32_t fftSize, double frameRate) = 0;
    /// Forgets every frame.
    virtual void Reset() noexcept = 0;
    /// Takes one frame of `Bins()` values.
    virtual void Process(const float* magnitudes) noexcept = 0;
    /// Writes the current spectrum, `Bins()` values.
    void Output(float* out) const noexcept { OutputBins(0, bins_, out); }
    /// Writes bins `first` … `first` + `count` − 1 of the current spectrum (within `Bins()`) to `out`, each
    /// as `Output` writes it; so a reader may take the spectrum in pieces.
    virtual void OutputBins(int32_t first, int32_t count, float* out) const noexcept = 0;
    /// Bin `bin` of the current spectrum (0 … `Bins()` − 1), as `Output` writes it.
    virtual float ValueAt(int32_t bin) const noexcept = 0;
    /// The largest of the `count` bins from `first` on (within `Bins()`, count ≥ 1) of the current spectrum,
    /// without writing them out.
    virtual float LargestIn(int32_t first, int32_t count) const noexcept = 0;

    int32_t Bins() const noexcept { return bins_; }

protected:
    int32_t bins_ = 0;
};

/// The mean of the last `frames` frames, through a ring of them and a running sum.
class NSpectralAverageProcessor final : public NSpectralBlockProcessor {
public:
    /// Starts over when the bin count or the ring length changes.
    void Configure(int32_t frames, int32_t fftSize, double frameRate) override;
    void Reset() noexcept override;
    void Process(const float* magnitudes) noexcept override;
    void OutputBins(int32_t first, int32_t count, float* out) const noexcept override;
    float ValueAt(int32_t bin) const noexcept override;
    float LargestIn(int32_t first, int32_t count) const noexcept override;

    int32_t RingLength() const noexcept { return ringLength_; }
    /// Frames in the mean: at most the ring length.
    int32_t Held() const noexcept { return held_; }

private:
    /// Double: see the .cpp.
    std::vector<double> sum_;
    /// `ringLength_` frames of `bins_` values, one after the other.
    std::vector<float> ring_;
    int32_t ringLength_ = 0;
    int32_t position_ = 0;
    int32_t held_ = 0;
};

/// The mean of every frame since the last reset; in logarithms, the geometric mean of the magnitudes.
class NSpectralAverageInfiniteProcessor final : public NSpectralBlockProcessor {
public:
    /// Keeps the mean unless the bin count changes.
    void Configure(int32_t frames, int32_t fftSize, double frameRate) override;
    void Reset() noexcept override;
    void Process(const float* magnitudes) noexcept override;
    void OutputBins(int32_t first, int32_t count, float* out) const noexcept override;
    float ValueAt(int32_t bin) const noexcept override;
    float LargestIn(int32_t first, int32_t count) const noexcept override;

private:
    std::vector<double> sum_;
    int64_t count_ = 0;
};

/// The largest value of each bin, falling by one natural-log unit (8.69 dB) per second.
class NSpectralMaximumProcessor final : public NSpectralBlockProcessor {
public:
    /// Keeps the held values unless the bin count changes; always takes the new fall per frame.
    void Configure(int32_t frames, int32_t fftSize, double frameRate) override;
    void Reset() noexcept override;
    void Process(const float* magnitudes) noexcept override;
    void OutputBins(int32_t first, int32_t count, float* out) const noexcept override;
    float ValueAt(int32_t bin) const noexcept override;
    float LargestIn(int32_t first, int32_t count) const noexcept override;

    /// ln units per frame, negative: −1 / frame rate.
    float FallPerFrame() const noexcept { return fall_; }

private:
    std::vector<float> held_;
    float fall_ = 0.0f;
};

/// The largest value of each bin since the last reset.
class NSpectralMaximumInfiniteProcessor final : public NSpectralBlockProcessor {
public:
    void Configure(int32_t frames, int32_t fftSize, double frameRate) override;
    void Reset() noexcept override;
    void Process(const float* magnitudes) noexcept override;
    void OutputBins(int32_t first, int32_t count, float* out) const noexcept override;
    float ValueAt(int32_t bin) const noexcept override;
    float LargestIn(int32_t first, int32_t count) const noexcept override;

private:
    std::vector<float> held_;
};

/// A new, unconfigured processor of that kind.
std::unique_ptr<NSpectralBlockProcessor> NCreateSpectralBlockProcessor(NSpectralProcessorKind kind);
