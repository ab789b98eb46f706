#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class NEnvelope;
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
/// below keep gain 1. With a Phase p, each such bin is also rotated by a = −0.1 × p × R × (the curve's
/// slope per decade), bounded to ±100π: p = 0 (below 1e-50 in magnitude) keeps the filter linear-phase,
/// p = 1 approximates minimum phase. Gains and rotations come from the vector kit's exponential and
/// sine-cosine, a run of bins at a time; each bin's numbers depend on that bin alone, not on the runs.
///
/// A rebuild from the drawn envelope takes the settings at once and builds and keeps the curve's evaluator,
/// but computes no bin: the gains and rotations are computed when the filter is next applied or read,
/// from the newest curve. When frame size, rate, Range and Phase are those of the last computation, only
/// the bins whose x lies where the newest curve differs from the one the tables were computed from are
/// recomputed (a moved point changes its own segments and corners, and the slopes of smooth neighbours);
/// otherwise every bin. The result is the same, bit for bit, as a rebuild from scratch. A host that glides
/// a point rebuilds many times between two frames; the frame pays once, in proportion to the part of the
/// spectrum that the point shaped meanwhile.
///
/// All tables are fixed-size members for the largest frame and the kept curves are sized by `Reserve`, so
/// that a rebuild from a curve of no more points allocates nothing, and the computation that an
/// application or a read completes neither allocates nor throws.
///
/// Threads. The filter has no lock of its own and needs none: its owner rebuilds, applies and reads it
/// under one lock (the plug-in lock). A read is not a pure read, since it may complete the pending bins,
/// so the getters too are called under that lock. The filter may be built on one thread and moved in
/// under the lock on another; a move allocates nothing and takes the pending work with it, which the
/// moved-in filter completes at its next application.
class NEqualizerFilter {
public:
    /// The largest frame: the tables' length.
    static constexpr int32_t kMaxSize = 8192;
    static constexpr int32_t kMaxBins = kMaxSize / 2;
    /// The lowest frequency that the curve acts on.
    static constexpr double kLowestFilteredHz = 20.0;
    /// The bound of the rotation angle, in radians (100π).
    static constexpr double kMaxRotation = 314.1592653589793;
    /// The points that a new filter makes room for.
    static constexpr int32_t kDefaultCurvePoints = 16;

    /// Gain 1 everywhere, no rotation, no frame size: `Apply` does nothing until the first rebuild.
    NEqualizerFilter();
    ~NEqualizerFilter();
    /// The response of `other`'s newest curve (completing `other`'s pending bins first), with room for
    /// curves of as many points; the copy's next rebuild from an envelope recomputes every bin.
    NEqualizerFilter(const NEqualizerFilter& other);
    NEqualizerFilter& operator=(const NEqualizerFilter& other);
    /// A moved-from filter is only assigned to or destroyed.
    NEqualizerFilter(NEqualizerFilter&& other) noexcept;
    NEqualizerFilter& operator=(NEqualizerFilter&& other) noexcept;

    /// Makes room for curves of up to `points` points (allocates; set-up only): later rebuilds from such
    /// curves allocate nothing. A rebuild from more points makes room itself.
    void Reserve(int32_t points);

    /// Makes the response the one for frames of `size` samples (a power of two up to `kMaxSize`; larger
    /// ones count as `kMaxSize`) at `sampleRate` Hz from `curve` (the drawn envelope, whose x is log10 Hz
    /// and y −1 ... +1), `rangeDb` and `phase`. Builds the curve's evaluator and compares it with the one
    /// the tables were computed from; the bins where they differ (all of them after a change of the other
    /// settings) are computed at the next application or read. A rate not above 0 leaves the filter as it
    /// was. Throws what building the curve throws (an invalid point type), and then leaves the filter as
    /// it was.
    void Rebuild(const NEnvelope& curve, double sampleRate, int32_t size, double rangeDb, double phase);
    /// A curve's evaluator built beside the filter, outside its owner's lock, for the rebuild below; one
    /// thread's at a time.
    class PreparedCurve {
    public:
        PreparedCurve();
        ~PreparedCurve();
        PreparedCurve(const PreparedCurve&) = delete;
        PreparedCurve& operator=(const PreparedCurve&) = delete;

        /// Builds the evaluator of `curve` (the drawn envelope) with room for at least `room` points
        /// (`GetCurveRoom`), allocating only beyond the room made before. Throws what building the curve
        /// throws (an invalid point type), and then holds nothing to rebuild from.
        void Build(const NEnvelope& curve, int32_t room);

    private:
        friend class NEqualizerFilter;
        std::unique_ptr<NEnvelopeComputer> computer_;
        int32_t points_ = 0;
        bool built_ = false;
    };
    /// The points the kept curves have room for: what a prepared curve makes room for, so that the
    /// evaluator it hands in can be built over by a later rebuild without allocating.
    int32_t GetCurveRoom() const noexcept;
    /// The same as the rebuild from the envelope that `prepared` was built from, with its evaluator taken
    /// over instead of built here (`prepared` gets the one it replaces, to build over next time), so that
    /// the owner's lock is held only for the comparison with the computed curve. Allocates only for a
    /// curve of more points than any before. Nothing when `prepared` holds no build.
    void Rebuild(PreparedCurve& prepared, double sampleRate, int32_t size, double rangeDb, double phase);
    /// The same from an evaluator that the caller built, computing every bin at once (the evaluator is
    /// the caller's); it is rewound and walked once per pass at rising x. The next rebuild from an
    /// envelope recomputes every bin too.
    void Rebuild(NEnvelopeComputer& curve, double sampleRate, int32_t size, double rangeDb, double phase);

    /// Applies the response to the first `end` elements of a packed spectrum of the rebuilt size, first
    /// completing the bins that rebuilds left pending.
    void Apply(int32_t end, float* spectrum) const noexcept;

    /// The frame size of the last rebuild; 0 before.
    int32_t GetSize() const noexcept { return size_; }
    /// The first element that the curve acts on: even, 0 when every element is at or above 20 Hz.
    int32_t GetFirstFilteredElement() const noexcept { return first_; }
    bool HasRotation() const noexcept { return rotation_; }
    /// The gain of element `i` (0 ... size − 1).
    float GetGain(int32_t i) const noexcept {
        Complete();
        return gains_[static_cast<size_t>(i)];
    }
    /// log10 of element i's frequency in Hz, the frequency raised to 1 Hz when below.
    double GetLogFrequency(int32_t i) const noexcept { return logFrequencies_[static_cast<size_t>(i)]; }
    /// The rotation of the bin whose first element is the even `i`: (cos a, −sin a, sin a, cos a).
    std::array<float, 4> GetRotation(int32_t i) const noexcept;
    /// How many bins the computation for the newest curve recomputed (the bins from the first filtered
    /// element on, at most): 0 when the rebuilds since the one before changed nothing. Rebuilds in a row
    /// share one computation.
    int32_t GetRecomputedBinCount() const noexcept {
        Complete();
        return recomputedBins_;
    }

private:
    /// The curve that the tables were computed from, the newest one, and the work pending between them.
    struct KeptCurves;
    /// A stretch of bins [first, end).
    struct BinRange {
        int32_t first = 0;
        int32_t end = 0;
    };
    /// Intervals of a curve's change that a rebuild follows apart; more are joined.
    static constexpr size_t kMaxChanges = 16;

    /// Whether the frame size, rate, Range or Phase differ from the last rebuild's.
    bool SettingsChange(double sampleRate, int32_t size, double rangeDb, double phase) const noexcept;
    void TakeSettings(double sampleRate, int32_t size, double rangeDb, double phase) noexcept;
    /// What a rebuild does once its newest curve is built: takes the settings and finds the bins to compute.
    void CompareNewest(double sampleRate, int32_t size, double rangeDb, double phase) noexcept;
    void UpdateLogFrequencies(double sampleRate, int32_t size) noexcept;
    /// The bins from the first filtered one on.
    BinRange FilteredBins() const noexcept;
    /// The filtered bins whose x lies in [from, to).
    BinRange BinsWithin(double from, double to) const noexcept;
    /// Computes the bins that rebuilds left pending, from the newest curve; nothing when none are.
    void Complete() const noexcept {
        if (pending_)
            CompletePending();
    }
    void CompletePending() const noexcept;
    /// Gains and, with Phase, rotations of the bins `range` from `curve`.
    void Compute(NEnvelopeComputer& curve, BinRange range) const noexcept;
    void ComputeGains(NEnvelopeComputer& curve, BinRange range) const noexcept;
    void ComputeRotations(NEnvelopeComputer& curve, BinRange range) const noexcept;

    int32_t size_ = 0;
    double sampleRate_ = 0.0;
    double rangeDb_ = 0.0;
    double phase_ = 0.0;
    int32_t first_ = 0;
    bool rotation_ = false;
    std::unique_ptr<KeptCurves> kept_;
    // The tables hold the newest curve's response once completed; an application or a read completes
    // them, so they change under const operations.
    /// Whether `kept_` holds bins to compute: the one test that every application and read makes.
    mutable bool pending_ = false;
    mutable int32_t recomputedBins_ = 0;
    std::array<double, kMaxSize> logFrequencies_{};
    /// log10 Hz of each bin's first element: the x at which the curve is read.
    std::array<double, kMaxBins> binX_{};
    mutable std::array<float, kMaxSize> gains_{};
    /// Four floats per complex bin, at twice the bin's first element.
    mutable std::array<float, 2 * kMaxSize> rotations_{};
};
