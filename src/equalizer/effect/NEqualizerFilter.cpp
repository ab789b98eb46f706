#include "equalizer/effect/NEqualizerFilter.h"

#include "dsp/NFloatArray.h"
#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopeComputer.h"
#include "foundation/NNumericConstants.h"
#include "vectorkit/vmath/vkMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr std::array<NEqualizerFraming, kEqualizerQualityCount> kFramings{{
    {2048, 2},  // Low
    {4096, 2},  // Medium
    {8192, 2},  // High
    {8192, 8},  // Very high
    {8192, 32}, // Extreme
}};

} // namespace

NEqualizerFraming NEqualizerFramingFor(int32_t quality) noexcept {
    return kFramings[static_cast<size_t>(std::clamp(quality, 0, kEqualizerQualityCount - 1))];
}

struct NEqualizerFilter::KeptCurves {
    /// `computers[computed]` is the curve that the tables were last computed from; a rebuild builds the
    /// newest curve into the other one, which it keeps until the computation makes it the computed one.
    std::array<std::unique_ptr<NEnvelopeComputer>, 2> computers{std::make_unique<NEnvelopeComputer>(),
                                                                std::make_unique<NEnvelopeComputer>()};
    int32_t computed = 0;
    int32_t points = 0;
    /// Whether the next computation recomputes every bin: the tables were never computed from
    /// `computers[computed]`, or the settings changed since they were.
    bool whole = true;
    /// Where the newest curve differs from the computed one, when not `whole`.
    std::array<NEnvelopeComputer::Interval, kMaxChanges> changes;
    int32_t changeCount = 0;

    NEnvelopeComputer& Computed() noexcept { return *computers[static_cast<size_t>(computed)]; }
    NEnvelopeComputer& Newest() noexcept { return *computers[static_cast<size_t>(1 - computed)]; }

    void Reserve(int32_t count) {
        for (auto& computer : computers)
            computer->Reserve(count);
        points = std::max(points, count);
    }
};

NEqualizerFilter::NEqualizerFilter() : kept_(std::make_unique<KeptCurves>()) {
    kept_->Reserve(kDefaultCurvePoints);
    gains_.fill(1.0f);
}

NEqualizerFilter::~NEqualizerFilter() = default;

NEqualizerFilter::NEqualizerFilter(const NEqualizerFilter& other) : kept_(std::make_unique<KeptCurves>()) {
    *this = other;
}

NEqualizerFilter& NEqualizerFilter::operator=(const NEqualizerFilter& other) {
    if (this == &other)
        return *this;
    if (!kept_)
        kept_ = std::make_unique<KeptCurves>();
    kept_->Reserve(other.kept_ ? other.kept_->points : kDefaultCurvePoints);
    // The copy holds tables, not the curves behind them.
    other.Complete();
    kept_->whole = true;
    pending_ = false;
    size_ = other.size_;
    sampleRate_ = other.sampleRate_;
    rangeDb_ = other.rangeDb_;
    phase_ = other.phase_;
    first_ = other.first_;
    rotation_ = other.rotation_;
    recomputedBins_ = other.recomputedBins_;
    logFrequencies_ = other.logFrequencies_;
    binX_ = other.binX_;
    gains_ = other.gains_;
    rotations_ = other.rotations_;
    return *this;
}

NEqualizerFilter::NEqualizerFilter(NEqualizerFilter&& other) noexcept = default;
NEqualizerFilter& NEqualizerFilter::operator=(NEqualizerFilter&& other) noexcept = default;

void NEqualizerFilter::Reserve(int32_t points) {
    if (!kept_)
        kept_ = std::make_unique<KeptCurves>();
    kept_->Reserve(points);
}

void NEqualizerFilter::Rebuild(const NEnvelope& curve, double sampleRate, int32_t size, double rangeDb,
                               double phase) {
    if (!(sampleRate > 0.0) || size < 2)
        return;
    if (!kept_)
        Reserve(kDefaultCurvePoints);
    KeptCurves& kept = *kept_;
    // A curve with more points than the room made (a loaded one: editing stays within it) makes room in
    // both kept curves at once, on this rebuild's thread, so that the next rebuild, which builds into the
    // other one and may run on the audio thread, allocates nothing.
    if (curve.GetPointCount() > kept.points)
        kept.Reserve(curve.GetPointCount());
    // A failed build keeps the newest curve that was there, pending or not.
    NEnvelopeComputer& newest = kept.Newest();
    newest.Build(curve);
    kept.points = std::max(kept.points, curve.GetPointCount());
    CompareNewest(sampleRate, size, rangeDb, phase);
}

NEqualizerFilter::PreparedCurve::PreparedCurve() : computer_(std::make_unique<NEnvelopeComputer>()) {}

NEqualizerFilter::PreparedCurve::~PreparedCurve() = default;

void NEqualizerFilter::PreparedCurve::Build(const NEnvelope& curve, int32_t room) {
    built_ = false;
    if (!computer_)
        computer_ = std::make_unique<NEnvelopeComputer>();
    points_ = std::max(room, curve.GetPointCount());
    computer_->Reserve(points_);
    computer_->Build(curve);
    built_ = true;
}

int32_t NEqualizerFilter::GetCurveRoom() const noexcept {
    return kept_ ? kept_->points : kDefaultCurvePoints;
}

void NEqualizerFilter::Rebuild(PreparedCurve& prepared, double sampleRate, int32_t size, double rangeDb,
                               double phase) {
    if (!prepared.built_ || !(sampleRate > 0.0) || size < 2)
        return;
    if (!kept_)
        Reserve(kDefaultCurvePoints);
    KeptCurves& kept = *kept_;
    // Both kept curves keep room for every curve so far, as a rebuild from the envelope makes it.
    if (prepared.points_ > kept.points)
        kept.Reserve(prepared.points_);
    std::swap(kept.computers[static_cast<size_t>(1 - kept.computed)], prepared.computer_);
    prepared.built_ = false;
    CompareNewest(sampleRate, size, rangeDb, phase);
}

void NEqualizerFilter::CompareNewest(double sampleRate, int32_t size, double rangeDb, double phase) noexcept {
    KeptCurves& kept = *kept_;
    if (SettingsChange(sampleRate, size, rangeDb, phase))
        kept.whole = true;
    TakeSettings(sampleRate, size, rangeDb, phase);
    recomputedBins_ = 0;
    if (kept.whole) {
        pending_ = true;
        return;
    }
    kept.changeCount = kept.Newest().FindDifferences(kept.Computed(), kept.changes);
    pending_ = kept.changeCount > 0;
}

void NEqualizerFilter::Rebuild(NEnvelopeComputer& curve, double sampleRate, int32_t size, double rangeDb,
                               double phase) {
    if (!(sampleRate > 0.0) || size < 2)
        return;
    if (kept_)
        kept_->whole = true;
    pending_ = false;
    TakeSettings(sampleRate, size, rangeDb, phase);
    recomputedBins_ = 0;
    std::fill(gains_.begin(), gains_.begin() + first_, 1.0f);
    Compute(curve, FilteredBins());
}

void NEqualizerFilter::CompletePending() const noexcept {
    pending_ = false;
    // A moved-from filter has nothing to complete.
    if (!kept_)
        return;
    KeptCurves& kept = *kept_;
    NEnvelopeComputer& newest = kept.Newest();
    if (kept.whole) {
        // The elements below the first filtered one pass unchanged whatever the curve.
        std::fill(gains_.begin(), gains_.begin() + first_, 1.0f);
        Compute(newest, FilteredBins());
    } else {
        for (int32_t i = 0; i < kept.changeCount; ++i) {
            const NEnvelopeComputer::Interval& change = kept.changes[static_cast<size_t>(i)];
            Compute(newest, BinsWithin(change.from, change.to));
        }
    }
    kept.whole = false;
    kept.changeCount = 0;
    kept.computed = 1 - kept.computed;
}

bool NEqualizerFilter::SettingsChange(double sampleRate, int32_t size, double rangeDb,
                                      double phase) const noexcept {
    return std::min(size, kMaxSize) != size_ || sampleRate != sampleRate_ || rangeDb != rangeDb_ ||
           phase != phase_;
}

void NEqualizerFilter::TakeSettings(double sampleRate, int32_t size, double rangeDb, double phase) noexcept {
    UpdateLogFrequencies(sampleRate, std::min(size, kMaxSize));
    rangeDb_ = rangeDb;
    phase_ = phase;
    rotation_ = !(std::fabs(phase) < kNegligible);
}

void NEqualizerFilter::UpdateLogFrequencies(double sampleRate, int32_t size) noexcept {
    if (size == size_ && sampleRate == sampleRate_)
        return;
    size_ = size;
    sampleRate_ = sampleRate;
    const double elementHz = sampleRate / (2.0 * size);
    first_ = -1;
    for (int32_t i = 0; i < size; ++i) {
        const double hz = i * elementHz;
        if (first_ < 0 && hz >= kLowestFilteredHz)
            first_ = i & ~1;
        logFrequencies_[static_cast<size_t>(i)] = std::log10(std::max(hz, 1.0));
    }
    if (first_ < 0)
        first_ = 0;
    for (int32_t k = 0; k < size / 2; ++k)
        binX_[static_cast<size_t>(k)] = logFrequencies_[2 * static_cast<size_t>(k)];
}

NEqualizerFilter::BinRange NEqualizerFilter::FilteredBins() const noexcept {
    return {first_ / 2, size_ / 2};
}

NEqualizerFilter::BinRange NEqualizerFilter::BinsWithin(double from, double to) const noexcept {
    const BinRange filtered = FilteredBins();
    const double* begin = binX_.data() + filtered.first;
    const double* end = binX_.data() + filtered.end;
    const double* low = std::lower_bound(begin, end, from);
    const double* high = std::lower_bound(low, end, to);
    return {static_cast<int32_t>(low - binX_.data()), static_cast<int32_t>(high - binX_.data())};
}

void NEqualizerFilter::Compute(NEnvelopeComputer& curve, BinRange range) const noexcept {
    if (range.first >= range.end)
        return;
    ComputeGains(curve, range);
    if (rotation_)
        ComputeRotations(curve, range);
    recomputedBins_ += range.end - range.first;
}

namespace {

/// Bins computed at a time, on the stack.
constexpr int32_t kChunk = 256;

/// v within −1 ... +1; a NaN counts as 0 (no change).
double HeldValue(double v) noexcept {
    if (v >= -1.0)
        return v <= 1.0 ? v : 1.0;
    return v < -1.0 ? -1.0 : 0.0;
}

/// `a` less the whole turns nearest to it: within ±π, so that its float keeps the precision of the angle.
double WithoutTurns(double a) noexcept {
    constexpr double kTurn = 2.0 * std::numbers::pi;
    // 1.5 × 2^52: adding and taking it away again rounds to the nearest integer.
    constexpr double kRounding = 6755399441055744.0;
    const double turns = (a * (1.0 / kTurn) + kRounding) - kRounding;
    return a - turns * kTurn;
}

} // namespace

void NEqualizerFilter::ComputeGains(NEnvelopeComputer& curve, BinRange range) const noexcept {
    // 10^(R v / 20) = e^(R v ln 10 / 20): the exponents first, then one vector exponential over them.
    const double scale = 0.05 * rangeDb_ * std::numbers::ln10;
    double values[kChunk];
    float factors[kChunk];
    curve.SetPosition(binX_[static_cast<size_t>(range.first)]);
    for (int32_t k = range.first; k < range.end; k += kChunk) {
        const int32_t count = std::min(kChunk, range.end - k);
        curve.GetValues(binX_.data() + k, values, count);
        for (int32_t i = 0; i < count; ++i)
            factors[i] = static_cast<float>(scale * HeldValue(values[i]));
        vkExp(factors, factors, count);
        float* gains = gains_.data() + 2 * static_cast<size_t>(k);
        for (int32_t i = 0; i < count; ++i) {
            gains[2 * i] = factors[i];
            gains[2 * i + 1] = factors[i];
        }
    }
}

void NEqualizerFilter::ComputeRotations(NEnvelopeComputer& curve, BinRange range) const noexcept {
    const double c = -0.1 * phase_ * rangeDb_;
    double slopes[kChunk];
    float angles[kChunk];
    float sines[kChunk];
    float cosines[kChunk];
    curve.SetPosition(binX_[static_cast<size_t>(range.first)]);
    for (int32_t k = range.first; k < range.end; k += kChunk) {
        const int32_t count = std::min(kChunk, range.end - k);
        curve.GetDerivatives(binX_.data() + k, slopes, count);
        for (int32_t i = 0; i < count; ++i) {
            const double a = c * slopes[i];
            // A NaN slope (a vertical step evaluated exactly on it) rotates by nothing.
            angles[i] = std::isnan(a)
                            ? 0.0f
                            : static_cast<float>(WithoutTurns(std::clamp(a, -kMaxRotation, kMaxRotation)));
        }
        vkSinCos(angles, sines, cosines, count);
        float* m = rotations_.data() + 4 * static_cast<size_t>(k);
        for (int32_t i = 0; i < count; ++i) {
            m[4 * i] = cosines[i];
            m[4 * i + 1] = -sines[i];
            m[4 * i + 2] = sines[i];
            m[4 * i + 3] = cosines[i];
        }
    }
}

void NEqualizerFilter::Apply(int32_t end, float* spectrum) const noexcept {
    Complete();
    end = std::min(end, size_);
    if (end <= first_)
        return;
    NFloatArrayMultiply(spectrum + first_, spectrum + first_, gains_.data() + first_, end - first_);
    if (!rotation_)
        return;
    for (int32_t i = first_; i + 1 < end; i += 2) {
        const float re = spectrum[i];
        const float im = spectrum[i + 1];
        const float* m = &rotations_[2 * static_cast<size_t>(i)];
        spectrum[i] = m[0] * re + m[1] * im;
        spectrum[i + 1] = m[2] * re + m[3] * im;
    }
}

std::array<float, 4> NEqualizerFilter::GetRotation(int32_t i) const noexcept {
    Complete();
    const float* m = &rotations_[2 * static_cast<size_t>(i)];
    return {m[0], m[1], m[2], m[3]};
}
