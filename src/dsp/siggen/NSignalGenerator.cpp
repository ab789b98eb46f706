#include "dsp/siggen/NSignalGenerator.h"

#include "audiofiles/NCustomSampleTable.h"
#include "dsp/NFloatArray.h"
#include "dsp/envelope/NEnvelopeComputer.h"
#include "dsp/envelope/NEnvelopeItems.h"
#include "dsp/queues/NResampleLinear.h"
#include "foundation/NNumericConstants.h"
#include "foundation/simd/NProcessorFeatures.h"
#include "foundation/simd/NSSEFloatArray.h"
#include "foundation/time/NRandom.h"
#include "vectorkit/dispatch/vkOperations.h"
#include "vectorkit/vmath/vkMath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t N = kSignalTableSize;

/// A depth from which a layer covers everything beneath it, and one below which it is left out.
constexpr double kFullDepth = 0.99999;
constexpr double kDepthOn = 0.00001;

/// Positions beyond this many samples are not warps of a period but damaged settings.
constexpr double kLargestPosition = 1 << 30;

int32_t Wrap(int64_t index) noexcept {
    const int64_t r = index % N;
    return static_cast<int32_t>(r < 0 ? r + N : r);
}

/// `buffer` at position q, interpolated between sample floor(q) and the next, indices wrapped into the
/// period, so that a position before the start reads the end of the period. A position that is not
/// finite, or further away than any warp reaches, reads sample 0.
float Lookup(const float* buffer, double q) noexcept {
    if (!(std::fabs(q) < kLargestPosition))
        return buffer[0];
    const double m = std::floor(q);
    const double t = q - m;
    const int64_t i = static_cast<int64_t>(m);
    return static_cast<float>(buffer[Wrap(i)] * (1.0 - t) + buffer[Wrap(i + 1)] * t);
}

/// `a` read at its time axis warped by `curve`, a map of 0..1 into 0..1: a[i] becomes the lookup of the
/// unwarped period at curve(i / 8191) × 8191. `b` is the scratch that holds the unwarped period.
template <class Curve> void WarpTimeAxis(float* a, float* b, const Curve& curve) {
    NFloatArrayCopy(b, a, N);
    for (int32_t i = 0; i < N; ++i)
        a[i] = Lookup(b, curve(i / 8191.0) * 8191.0);
}

float PeakOf(const float* values, int32_t n) noexcept {
    float peak = 0.0f;
    if (NProcessorFeatures.sse) {
        NSSEFloatArrayMaxAbs(values, n, &peak);
        return peak;
    }
    for (int32_t i = 0; i < n; ++i)
        peak = std::max(peak, std::fabs(values[i]));
    return peak;
}

/// A period in which any value is not finite (from settings far outside what the editors produce) is
/// silenced, so that no NaN or infinity reaches a table reader.
void SilenceIfNotFinite(float* values, int32_t n) noexcept {
    if (!std::all_of(values, values + n, [](float v) { return std::isfinite(v); }))
        vkZero(values, n);
}

void AddIdentityEndPoints(NEnvelope& curve, double minimum, double maximum) {
    curve.SetRangeX(minimum, maximum);
    curve.SetRangeY(minimum, maximum);
    curve.AddEndPoints(minimum, maximum);
}

} // namespace

NSignalGenerator::Operations::Operations() {
    AddIdentityEndPoints(transform, 0.0, 1.0);
    AddIdentityEndPoints(amplitudeTransform, -1.0, 1.0);
}

void NSignalGenerator::Operations::ResetValues() noexcept {
    phase = skew = fullSkew = halve = 0.0;
    harmonicAmplitudes.fill(0.0);
    harmonicPhases.fill(0.0);
    transformEnable = amplitudeTransformEnable = false;
}

NSignalGenerator::NSignalGenerator() : area_(std::make_unique<FloatArea>()) {
    NInitSignalGeneratorTables();
    // One sine-like period: fixed end points at 0 and two "Mode 2" points at the quarters.
    envelope.SetRangeX(0.0, 1.0);
    envelope.SetRangeY(-1.0, 1.0);
    envelope.AddEndPoints(0.0, 0.0);
    for (int32_t i = 0; i < 2; ++i)
        envelope.GetPoint(i).flags |= NEnvelopePoint::kFixedX | NEnvelopePoint::kFixedY;
    envelope.InsertPoint(1, NEnvelopePoint{.x = 0.25, .y = 1.0});
    envelope.InsertPoint(2, NEnvelopePoint{.x = 0.75, .y = -1.0});
    NSetGaussianKernelWidth(smoother_, 1.0);
    Reset();
    lockLink_ = &lock_;
}

NSignalGenerator::~NSignalGenerator() = default;

NSignalGenerator& NSignalGenerator::operator=(const NSignalGenerator& other) {
    if (this == &other)
        return *this;
    *area_ = *other.area_;
    mode = other.mode;
    shapePosition = other.shapePosition;
    firstRatio = other.firstRatio;
    secondRatio = other.secondRatio;
    periodRatio_ = other.periodRatio_;
    tableStep_ = other.tableStep_;
    blendFraction_ = other.blendFraction_;
    envelope = other.envelope;
    envelopeDepth = other.envelopeDepth;
    customSamplePresent = other.customSamplePresent;
    customSampleTable = other.customSampleTable;
    customDepth = other.customDepth;
    smoothness = other.smoothness;
    smoother_ = other.smoother_;
    lockLink_ = other.lockLink_;
    steps = other.steps;
    operations = other.operations;
    harmonics = other.harmonics;
    changeFlags = other.changeFlags;
    return *this;
}

void NSignalGenerator::Reset() {
    envelopeDepth = 0.0;
    steps.depth = 0.0;
    customDepth = 0.0;
    smoothness = 0.0;
    mode = NSignalGeneratorMode::Normal;
    steps.baseLowest = true;
    customSamplePresent = false;

    harmonics.count = 32;
    harmonics.magnitudes.fill(0.0f);
    harmonics.magnitudes[0] = 1.0f;
    vkZero(harmonics.phases.data(), kHarmonicCount);
    harmonics.harmonicity = 0.5;
    harmonics.slope = -0.5;
    harmonics.fullness = 0.5;
    harmonics.fundamentalMinimum = 0.75;
    harmonics.seed = static_cast<int64_t>(NRandom64());
    harmonics.sampleRatio = 1.0;
    harmonics.samplePosition = 0.2;
    harmonics.postProcess = PostProcess{};

    operations.ResetValues();
    UpdateTable();
}

void NSignalGenerator::SetCustomSampleTable(const NAudioSample& sample) {
    NFillCustomSampleTable(sample, customSampleTable);
    customSamplePresent = true;
}

// The table.

void NSignalGenerator::UpdateTable() {
    NSynchronizerLocker locker(lockLink_);
    switch (mode) {
    case NSignalGeneratorMode::Normal:
        ComputeNormal();
        break;
    case NSignalGeneratorMode::Harmonics:
        ComputeHarmonics();
        break;
    default:
        break;
    }
    float* table = area_->table.data();
    table[N] = table[0];
    periodRatio_ = secondRatio / firstRatio;
    tableStep_ = firstRatio / secondRatio * N;
}

float NSignalGenerator::GetValue(double x) const noexcept {
    const double p = N * x;
    if (!(std::fabs(p) < kLargestPosition))
        return area_->table[0];
    // Below the sample, also for a negative phase, so that t lies in 0..1.
    const double whole = std::floor(p);
    const int32_t i = Wrap(static_cast<int64_t>(whole));
    const float t = static_cast<float>(p - whole);
    return area_->table[i] * (1.0f - t) + t * area_->table[i + 1];
}

void NSignalGenerator::ComputeNormal() {
    shapePosition = std::clamp(std::isnan(shapePosition) ? 0.0 : shapePosition, 0.0, 15.0);
    FillLayers();
    ApplyPhase();
    ApplySkew();
    ApplyFullSkew();
    ApplyHalve();
    ApplyAddedHarmonics();
    ApplyTransform();
    ApplySmoothness();
    NormalizeIntoTable();
    ApplyAmplitudeTransform();
}

void NSignalGenerator::RenderEnvelopeLayer(float* destination) {
    NEnvelopeComputer computer(envelope);
    computer.FillFloat(destination, 0.0, 1.0 / N, N);
}

void NSignalGenerator::RenderShapeMorph(float* destination) {
    const NSignalGeneratorTables& tables = NInitSignalGeneratorTables();
    const NShapeSplit split = NSplitShapePosition(shapePosition);
    NFloatArrayLinearCombination(
        destination, tables.shapes[split.index].data(), static_cast<float>(1.0 - split.fraction),
        tables.shapes[split.index + 1].data(), static_cast<float>(split.fraction), N);
}

/// Work area A becomes the blend of the shape morph, the drawn curve, the steps and the custom sample.
/// Layers below `kDepthOn` are not computed; a full layer hides the ones beneath it. The steps are rendered
/// into C unless they are all there is; the drawn curve goes through B.
void NSignalGenerator::FillLayers() {
    float* a = area_->a.data();
    float* b = area_->b.data();
    float* c = area_->c.data();
    const float* custom = customSampleTable.data();
    blendFraction_ = NSplitShapePosition(shapePosition).fraction;
    if (!customSamplePresent)
        customDepth = 0.0;
    const double e = envelopeDepth;
    const double s = steps.depth;
    const double d = customDepth;
    const bool eFull = e >= kFullDepth;
    const bool eOn = e >= kDepthOn;
    const bool sFull = s >= kFullDepth;
    const bool sOn = s >= kDepthOn;
    const bool dFull = d >= kFullDepth;
    const bool dOn = d >= kDepthOn;

    if (dFull) {
        NFloatArrayCopy(a, custom, N);
        return;
    }
    if (sOn) {
        const bool stepsAlone = sFull && !dOn;
        NRenderStepSequence(steps, stepsAlone ? a : c, s);
        if (stepsAlone)
            return;
    }
    if (eFull && !sOn && !dOn) {
        RenderEnvelopeLayer(a);
        return;
    }
    if (!eOn && !sOn && !dOn) {
        RenderShapeMorph(a);
        return;
    }
    if (eFull && sOn && !sFull && !dOn) {
        // The steps enter with weight 1 here, the drawn curve with what they leave.
        NFloatArrayCopy(a, c, N);
        RenderEnvelopeLayer(b);
        NFloatArrayAddScaled(a, b, N, static_cast<float>(1.0 - s));
        return;
    }
    // Under a full layer the morph would be weighed by at most 0.00001; it is left out, and so is
    // whatever A held before.
    if (eFull || sFull)
        vkZero(a, N);
    else
        RenderShapeMorph(a);
    if (eOn && !sFull) {
        RenderEnvelopeLayer(b);
        NFloatArrayLinearCombination(a, a, static_cast<float>(1.0 - e), b, static_cast<float>(e), N);
    }
    if (sOn)
        NFloatArrayLinearCombination(a, a, static_cast<float>(1.0 - s), c, static_cast<float>(s), N);
    if (dOn)
        NFloatArrayLinearCombination(a, a, static_cast<float>(1.0 - d), custom, static_cast<float>(d), N);
}

void NSignalGenerator::ApplyPhase() {
    const double phase = operations.phase;
    if (!(std::fabs(phase) >= kNegligible) || !(std::fabs(phase) < 2.0))
        return;
    const double p = N * phase;
    const double whole = std::floor(p);
    int32_t n = static_cast<int32_t>(whole) + (p - whole >= 0.5 ? 1 : 0);
    if (n < 0)
        n += N;
    if (n < 1 || n > N - 1)
        return;
    // A'[k] = A[(k - n) mod N]: the last n samples move to the front.
    float* a = area_->a.data();
    float* b = area_->b.data();
    NFloatArrayCopy(b, a, N);
    NFloatArrayCopy(a, b + (N - n), n);
    NFloatArrayCopy(a + n, b, N - n);
}

void NSignalGenerator::ApplySkew() {
    const double skew = operations.skew;
    if (!(std::fabs(skew) >= kNegligible))
        return;
    // The cubic through (0, 0) and (1, 1) with slope k at both ends.
    const double k = std::pow(3.0, skew);
    double h[4];
    NComputeCubicThroughPoints({0.0, 0.0}, k, {1.0, 1.0}, k, h);
    WarpTimeAxis(area_->a.data(), area_->b.data(), [&h](double x) {
        return static_cast<double>(static_cast<float>(((h[0] * x + h[1]) * x + h[2]) * x + h[3]));
    });
}

void NSignalGenerator::ApplyFullSkew() {
    const double fullSkew = operations.fullSkew;
    if (!(std::fabs(fullSkew) >= kNegligible))
        return;
    const double p = std::pow(10.0, std::fabs(fullSkew));
    WarpTimeAxis(area_->a.data(), area_->b.data(), [fullSkew, p](double x) {
        return fullSkew > 0.0 ? std::pow(x, p) : 1.0 - std::pow(1.0 - x, p);
    });
}

void NSignalGenerator::ApplyHalve() {
    const double halve = operations.halve;
    if (!(std::fabs(halve) >= kNegligible))
        return;
    // Inside -1..1 the boundary m stays within 2..8190, so both halves keep at least two samples.
    const int32_t d = static_cast<int32_t>(-4094.0 * std::clamp(halve, -1.0, 1.0));
    const int32_t m = N / 2 - d;
    if (m == N / 2)
        return;
    float* a = area_->a.data();
    float* b = area_->b.data();
    NFloatArrayCopy(b, a, N);
    NResampleLinear(a, m, b, N / 2);
    NResampleLinear(a + m, N - m, b + N / 2, N / 2);
}

void NSignalGenerator::ApplyAddedHarmonics() {
    const auto& amplitudes = operations.harmonicAmplitudes;
    const auto active = [](double a) { return std::fabs(a) >= kNegligible && std::isfinite(a); };
    if (std::none_of(amplitudes.begin(), amplitudes.end(), active))
        return;
    float* a = area_->a.data();
    float* b = area_->b.data();
    // Every copy is taken of the waveform before any was added.
    NFloatArrayCopy(b, a, N);
    for (int32_t h = 0; h < kAddedHarmonicCount; ++h) {
        const double amplitude = amplitudes[h];
        if (!active(amplitude))
            continue;
        const int64_t n = kFirstAddedHarmonic + h;
        const double phase = operations.harmonicPhases[h];
        const double r = std::isfinite(phase) ? std::fmod(phase, 1.0) : 0.0;
        if (std::fabs(r) < kNegligible) {
            const float level = static_cast<float>(amplitude);
            for (int64_t i = 0; i < N; ++i)
                a[i] += level * b[Wrap(n * i)];
            continue;
        }
        const double g = std::trunc(N * r);
        const double t = N * r - g;
        const int64_t offset = static_cast<int64_t>(g);
        for (int64_t i = 0; i < N; ++i) {
            const int64_t j = offset + n * i;
            a[i] += static_cast<float>(amplitude * (b[Wrap(j)] * (1.0 - t) + b[Wrap(j + 1)] * t));
        }
    }
}

void NSignalGenerator::ApplyTransform() {
    if (!operations.transformEnable)
        return;
    float* a = area_->a.data();
    float* b = area_->b.data();
    float* c = area_->c.data();
    NFloatArrayCopy(b, a, N);
    NEnvelopeComputer computer(operations.transform);
    computer.FillFloat(c, 0.0, 1.0 / 8191.0, N);
    for (int32_t i = 0; i < N; ++i)
        a[i] = Lookup(b, c[i] * static_cast<double>(N));
}

void NSignalGenerator::ApplySmoothness() {
    if (!(std::fabs(smoothness) >= kNegligible))
        return;
    // With the editors' range 0..1 the kernel's radius is at most 256.
    NSetGaussianKernelWidth(smoother_, std::clamp(smoothness, 0.0, 1.0) * 256.0);
    smoother_.Apply(area_->a.data(), area_->a.data(), N, true);
}

void NSignalGenerator::NormalizeIntoTable() {
    SilenceIfNotFinite(area_->a.data(), N);
    float peak = PeakOf(area_->a.data(), N);
    if (!(peak >= 0.1f))
        peak = 0.1f;
    NFloatArrayScaleCopy(area_->table.data(), area_->a.data(), N, static_cast<float>(1.0 / peak));
}

void NSignalGenerator::ApplyAmplitudeTransform() {
    if (!operations.amplitudeTransformEnable)
        return;
    NEnvelopeComputer computer(operations.amplitudeTransform);
    float* table = area_->table.data();
    for (int32_t i = 0; i < N; ++i) {
        const double v = table[i];
        computer.SetPosition(v);
        table[i] = static_cast<float>(computer.GetValue(v));
    }
}

void NSignalGenerator::ComputeHarmonics() {
    float* table = area_->table.data();
    float* sines = area_->a.data();
    float* cosines = area_->b.data();
    float* angles = area_->c.data();
    vkZero(table, N);
    const int32_t count = std::clamp(harmonics.count, 0, kHarmonicCount);
    for (int32_t k = 0; k < count; ++k)
        angles[k] = harmonics.phases[k] * 6.2831855f;
    vkSinCos(angles, sines, cosines, count);
    // Packed spectrum: bin k + 1 at 2 (k + 1); a phase of 0 gives a sine.
    for (int32_t k = 0; k < count; ++k) {
        const float m = harmonics.magnitudes[k] * harmonics.magnitudes[k];
        table[2 * (k + 1)] = m * sines[k];
        table[2 * (k + 1) + 1] = -m * cosines[k];
    }
    harmonics.transform.SetSize(N);
    harmonics.transform.Inverse(table);
    SilenceIfNotFinite(table, N);
    const float peak = PeakOf(table, N);
    if (peak > 1e-10f)
        NFloatArrayScale(table, N, static_cast<float>(1.0 / peak));
}
