#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class NEnvelopeComputer;

/// The equalizer's Quality settings, in the order of their names.
enum class NEqualizerQuality : int32_t { Low, Medium, High, VeryHigh, Extreme };
inline constexpr int32_t kEqualizerQualityCount = 5;

/// How a Quality cuts the signal into frames: the FFT size N (also the latency in samples) and the number
/// of frames that overlap each sample (the hop is N / overlap).
struct NEqualizerFraming {
    int32_t size = 0;
    int32_t overlap = 0;
};

/// The framing of the Quality with index `quality`; an index outside the table takes the nearest end.
NEqualizerFraming NEqualizerFramingFor(int32_t quality) noexcept;

/// The per-bin response that the equalizer applies to every frame's packed spectrum (DC, Nyquist, then re
/// and im of bins 1 ... N/2 − 1; element i stands for i × fs / (2N) Hz, so an even i = 2k is bin k).
///
/// The drawn curve gives each element at or above 20 Hz the gain 10^(R × v / 20), v being the curve's
/// value at log10 of the element's frequency (taken within −1 ... +1) and R the Range in dB; elements
/// below keep gain 1. With a
/// Phase p, each such bin is also rotated by a = −0.1 × p × R × (the curve's slope per decade), bounded to
/// ±100π: p = 0 (below 1e-50 in magnitude) keeps the filter linear-phase, p = 1 approximates minimum phase.
///
/// All tables are fixed-size members for the largest frame, so a rebuild allocates nothing. The table of
/// element log-frequencies is kept between rebuilds and recomputed only when N or the rate changes. The
/// filter has no lock: its owner rebuilds and applies it under one lock.
class NEqualizerFilter {
public:
    /// The largest frame: the tables' length.
    static constexpr int32_t kMaxSize = 8192;
    /// The lowest frequency that the curve acts on.
    static constexpr double kLowestFilteredHz = 20.0;
    /// The bound of the rotation angle, in radians (100π).
    static constexpr double kMaxRotation = 314.1592653589793;

    /// Gain 1 everywhere, no rotation, no frame size: `Apply` does nothing until the first rebuild.
    NEqualizerFilter() noexcept;

    /// Recomputes the response for frames of `size` samples (a power of two up to `kMaxSize`; larger ones
    /// count as `kMaxSize`) at `sampleRate` Hz from `curve` (built from the drawn envelope, whose x is
    /// log10 Hz and y −1 ... +1), `rangeDb` and `phase`. Walks the curve once per pass at rising x, and
    /// rewinds it first. A rate not above 0 leaves the filter as it was.
    void Rebuild(NEnvelopeComputer& curve, double sampleRate, int32_t size, double rangeDb, double phase);

    /// Applies the response to the first `end` elements of a packed spectrum of the rebuilt size.
    void Apply(int32_t end, float* spectrum) const noexcept;

    /// The frame size of the last rebuild; 0 before.
    int32_t GetSize() const noexcept { return size_; }
    /// The first element that the curve acts on: even, 0 when every element is at or above 20 Hz.
    int32_t GetFirstFilteredElement() const noexcept { return first_; }
    bool HasRotation() const noexcept { return rotation_; }
    /// The gain of element `i` (0 ... size − 1).
    float GetGain(int32_t i) const noexcept { return gains_[static_cast<size_t>(i)]; }
    /// log10 of element i's frequency in Hz, the frequency raised to 1 Hz when below.
    double GetLogFrequency(int32_t i) const noexcept { return logFrequencies_[static_cast<size_t>(i)]; }
    /// The rotation of the bin whose first element is the even `i`: (cos a, −sin a, sin a, cos a).
    std::array<float, 4> GetRotation(int32_t i) const noexcept;

private:
    void UpdateLogFrequencies(double sampleRate, int32_t size) noexcept;
    void BuildGains(NEnvelopeComputer& curve, double rangeDb);
    void BuildRotation(NEnvelopeComputer& curve, double rangeDb, double phase);

    int32_t size_ = 0;
    double sampleRate_ = 0.0;
    int32_t first_ = 0;
    bool rotation_ = false;
    std::array<double, kMaxSize> logFrequencies_{};
    std::array<float, kMaxSize> gains_{};
    /// Four floats per complex bin, at twice the bin's first element.
    std::array<float, 2 * kMaxSize> rotations_{};
};
