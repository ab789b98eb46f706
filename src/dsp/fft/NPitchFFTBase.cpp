/*
 * Estimates the true frequency of the searched bins from phase advance between frames, and picks
 * the bin of the fundamental from the magnitudes. `SetUp` must come first, then `AnalyzeFrame` for
 * each frame before `FindFundamentalBin`, which reads the magnitudes stored there. The search
 * reshapes only the working copy, so the stored magnitudes stay intact for the harmonic product.
 */
#include "dsp/fft/NPitchFFTBase.h"

#include "vectorkit/dispatch/vkObjects.h"
#include "vectorkit/dispatch/vkOperations.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

/// `value` (a bin position) limited to 0 .. `bins` and truncated; a NaN gives 0.
int BinIndex(double value, int bins) noexcept {
    if (!(value > 0.0))
        return 0;
    return static_cast<int>(std::min(std::trunc(value), static_cast<double>(bins)));
}

/// A phase difference brought into −π .. π by whole turns.
double WrapPhase(double d) noexcept {
    // Whole turns to remove, rounded to the nearest: d = 4 gives floor((1 + 1) / 2) = 1 and wraps
    // to about −2.28, while d = 3 gives 0 and stays.
    const double turns = std::floor((std::floor(std::fabs(d) / kPi) + 1.0) / 2.0);
    return d - std::copysign(2.0 * kPi * turns, d);
}

} // namespace

template <int kMaxSize>
void NPitchFFTBase<kMaxSize>::SetUp(double hopRatio, double sampleRate, int size) noexcept {
    const int bins = std::clamp(size, 0, kMaxSize) / 2;
    hopRatio_ = hopRatio;
    expectedPhaseStep_ = 2.0 * kPi / hopRatio;
    binWidth_ = sampleRate / size;
    // A rate that is not a positive number searches no bin.
    const bool validRate = sampleRate > 0.0 && std::isfinite(sampleRate);
    // At 44100 Hz and size 4096, 4.64 truncates to 4 and 185.76 to 185; the upper end is
    // exclusive, so bins 4 to 184 are searched.
    lowestBin_ = validRate ? BinIndex(size * kLowestSearched / sampleRate, bins) : 0;
    highestBin_ = validRate ? BinIndex(size * kHighestSearched / sampleRate, bins - 1) : 0;
    previousPhase_.fill(0.0);
    trueFrequency_.fill(0.0);
}

template <int kMaxSize>
void NPitchFFTBase<kMaxSize>::AnalyzeFrame(int size, const float* spectrum, int low, int high) noexcept {
    const int bins = std::clamp(size, 0, kMaxSize) / 2;
    if (bins <= 0)
        return;
    const auto* pairs = reinterpret_cast<const VkComplex32*>(spectrum);
    vkPhase(pairs, phases_.data(), bins);
    const int end = std::min(high, bins);
    for (int l = std::max(low, 0); l < end; ++l) {
        // The deviation from the expected advance shifts the frequency by a fraction of a bin: at
        // hop ratio 2, a deviation of π/2 in bin 40 gives 40.5 bins, about 436 Hz at 44100 Hz and
        // size 4096.
        const double deviation = WrapPhase(phases_[l] - previousPhase_[l] - l * expectedPhaseStep_);
        previousPhase_[l] = phases_[l];
        trueFrequency_[l] = (l + deviation * hopRatio_ / (2.0 * kPi)) * binWidth_;
    }
    // Magnitudes are needed for all bins, since harmonics of a searched bin can lie above the
    // searched range.
    vkMagnitude(pairs, magnitudes_.data(), bins);
}

template <int kMaxSize> float NPitchFFTBase<kMaxSize>::LargestMagnitude(int size) const noexcept {
    const int bins = std::clamp(size, 0, kMaxSize) / 2;
    return bins > 0 ? *std::max_element(magnitudes_.begin(), magnitudes_.begin() + bins) : 0.0f;
}

template <int kMaxSize> int NPitchFFTBase<kMaxSize>::FindFundamentalBin(int size) noexcept {
    const int bins = std::clamp(size, 0, kMaxSize) / 2;
    const int low = std::min(lowestBin_, bins);
    const int high = std::min(highestBin_, bins);
    if (bins <= 0 || low >= high)
        return -1;
    float smallest = 0.0f;
    float largest = 0.0f;
    vkMinMax(magnitudes_.data(), bins, &smallest, &largest);
    if (largest < 1.0f)
        return -1;
    std::copy_n(magnitudes_.begin(), bins, working_.begin());
    IsolatePeaks(bins, smallest);

    const int peak = LargestIn(low, high);
    int searchStart = low;
    if (peak > low) {
        // Significant energy below the peak: the peak may be a harmonic of a weaker fundamental.
        const float below = peak - 1 > low ? working_[LargestIn(low, peak - 1)] : 0.0f;
        // `below` leaves out the bin next to the peak. Isolation has already flattened the peak's
        // slopes, so what reaches 1 % here is a separate peak.
        const float threshold = working_[peak] * 0.01f;
        if (threshold <= below)
            searchStart = HarmonicSearchStart(bins, peak, threshold);
    }
    return OctaveCheck(bins, LargestIn(searchStart, high));
}

// Keeps local maxima and lowers their slopes to `floor`: with floor 0, 1 3 7 4 2 5 becomes 0 0 7 0
// 0 5. `nearer` holds the value before overwriting, as comparing with the floor would end the
// slope too early.
template <int kMaxSize> void NPitchFFTBase<kMaxSize>::IsolatePeaks(int bins, float floor) noexcept {
    float* q = working_.data();
    int i = 1;
    while (i <= bins - 2) {
        if (!(q[i] > q[i - 1] && q[i] > q[i + 1])) {
            ++i;
            continue;
        }
        // Each slope falls to the floor for as long as it keeps falling from the peak.
        float nearer = q[i];
        for (int j = i - 1; j >= 0 && q[j] < nearer; --j) {
            nearer = q[j];
            q[j] = floor;
        }
        nearer = q[i];
        int j = i + 1;
        for (; j < bins && q[j] < nearer; ++j) {
            nearer = q[j];
            q[j] = floor;
        }
        i = j;
    }
}

template <int kMaxSize>
int NPitchFFTBase<kMaxSize>::HarmonicSearchStart(int bins, int peak, float threshold) noexcept {
    float* q = working_.data();
    // Isolation may have flattened bins that the product needs, so it starts again from the stored
    // magnitudes.
    std::copy_n(magnitudes_.begin(), bins, working_.begin());
    // The lowest bin at or above 1 % of the peak; the weaker ones below the peak are cleared.
    int start = peak;
    for (int i = peak - 1; i >= lowestBin_; --i) {
        if (q[i] >= threshold)
            start = i;
        else
            q[i] = 0.0f;
    }
    int end = start;
    // Multiplies each bin by its 2nd to 4th harmonics, read from the untouched magnitudes so that
    // products don't compound. After the last pass `end` is the first bin without a 4th harmonic,
    // 512 of 2048 for a lower start; bins from there on are cleared.
    for (int h = 2; h <= 4; ++h) {
        end = start;
        for (; h * end < bins; ++end)
            q[end] *= magnitudes_[h * end];
    }
    std::fill(q + end, q + bins, 0.0f);
    return start;
}

// Prefers the octave below when it holds at least 10 % of the chosen bin's working value. For bin
// 41 it tries 20, 21, then 19, as truncation and leakage can shift the half by one.
template <int kMaxSize> int NPitchFFTBase<kMaxSize>::OctaveCheck(int bins, int bin) const noexcept {
    if (bin < 2 * lowestBin_)
        return bin;
    const float threshold = working_[bin] * 0.1f;
    const int half = bin / 2;
    for (const int candidate : {half, half + 1, half - 1}) {
        if (candidate >= 0 && candidate < bins && working_[candidate] >= threshold)
            return candidate;
    }
    return bin;
}

template <int kMaxSize> int NPitchFFTBase<kMaxSize>::LargestIn(int from, int to) const noexcept {
    if (from >= to)
        return from;
    // On equal values the lowest bin wins.
    return static_cast<int>(std::max_element(working_.begin() + from, working_.begin() + to) -
                            working_.begin());
}

template class NPitchFFTBase<4096>;
