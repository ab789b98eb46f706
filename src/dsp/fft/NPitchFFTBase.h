#pragma once

#include <array>

/// The spectral analysis behind pitch detection, for frames of up to `kMaxSize` samples: a phase-vocoder
/// estimate of the true frequency in each bin, and the search for the bin of the fundamental by peak
/// isolation, a harmonic product and an octave check.
///
/// Bins are searched over 50 .. 2000 Hz, clamped to the bins the frame has; bins the frame cannot
/// analyse keep the true frequency 0. Allocates nothing.
template <int kMaxSize> class NPitchFFTBase {
public:
    static constexpr int kMaxBins = kMaxSize / 2;
    static constexpr double kLowestSearched = 50.0;    ///< Hz
    static constexpr double kHighestSearched = 2000.0; ///< Hz

    /// Prepares for frames of `size` samples (at most `kMaxSize`) taken every size / `hopRatio` samples
    /// at `sampleRate`: sets the searched bins and clears the phase history and the true frequencies.
    void SetUp(double hopRatio, double sampleRate, int size) noexcept;

    /// Takes the phases and magnitudes of the packed spectrum of `size` values, and the true frequency of
    /// every bin from `low` up to, not including, `high`.
    void AnalyzeFrame(int size, const float* spectrum, int low, int high) noexcept;

    /// The bin of the fundamental in the frame analysed last, or −1 when the frame is too quiet (every
    /// magnitude below 1) or no bin is searched.
    int FindFundamentalBin(int size) noexcept;

    int LowestBin() const noexcept { return lowestBin_; }
    /// One past the highest searched bin.
    int HighestBin() const noexcept { return highestBin_; }
    /// Hz; 0 for a bin outside the searched range.
    double TrueFrequency(int bin) const noexcept { return trueFrequency_[bin]; }
    float Magnitude(int bin) const noexcept { return magnitudes_[bin]; }
    /// The largest magnitude of the frame analysed last.
    float LargestMagnitude(int size) const noexcept;

private:
    void IsolatePeaks(int bins, float floor) noexcept;
    int HarmonicSearchStart(int bins, int peak, float threshold) noexcept;
    int OctaveCheck(int bins, int bin) const noexcept;
    int LargestIn(int from, int to) const noexcept;

    double hopRatio_ = 1.0;
    int lowestBin_ = 0;
    int highestBin_ = 0;
    std::array<float, kMaxBins> magnitudes_{};
    std::array<float, kMaxBins> phases_{};
    /// The working copy of the magnitudes that the search reshapes.
    std::array<float, kMaxBins> working_{};
    std::array<double, kMaxBins> trueFrequency_{};
    std::array<double, kMaxBins> previousPhase_{};
    /// 2π / hop ratio, the phase that a bin's centre frequency advances per hop, per bin.
    double expectedPhaseStep_ = 0.0;
    /// Hz per bin.
    double binWidth_ = 0.0;
};

extern template class NPitchFFTBase<4096>;
