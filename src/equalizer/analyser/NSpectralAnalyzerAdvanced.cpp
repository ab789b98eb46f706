#include "equalizer/analyser/NSpectralAnalyzerAdvanced.h"

#include "data/xml/NXMLItem.h"
#include "dsp/NFloatArray.h"
#include "dsp/envelope/NEnvelopeComputer.h"
#include "foundation/threads/NSynchronizer.h"
#include "values/NStoreContext.h"
#include "vectorkit/vmath/vkMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

/// ln 10 / 20: dB to natural-log units.
constexpr double kLnPerDb = 0.115129254758358;
/// Bytes of a stored spectrum: 1024 IEEE singles.
constexpr int32_t kSpectrumBytes = 4 * NSpectralAnalyzer::kPoints;

} // namespace

NSpectralAnalyzerAdvancedT<float, 1024>::NSpectralAnalyzerAdvancedT() {
    SetSmoothness(settings_.smoothness);
}

NSpectralAnalyzerAdvancedT<float, 1024>::~NSpectralAnalyzerAdvancedT() = default;

bool NSpectralAnalyzerAdvancedT<float, 1024>::IsListening() const noexcept {
    // "EnableWhenHidden" keeps the chains (and the sonogram's history) going while the editor is closed,
    // so that they are up to date when it opens again.
    const bool running = analyzerRunning_ || sonogramRunning_;
    return running && (display_ != nullptr || settings_.enableWhenHidden) && !settings_.freeze;
}

void NSpectralAnalyzerAdvancedT<float, 1024>::Configure(double sampleRate, bool rebuildChains) {
    NSynchronizerLocker locker(lock_);
    ++configureCount_;
    const bool running = settings_.enabled || settings_.sonogramEnabled;
    SetWindowType(settings_.AppliedWindowType());
    SetupAnalysis(sampleRate, settings_.AppliedFftSize(), kMaxFrequency, settings_.AppliedTimeResolution());
    SetPeakDetection(settings_.AppliedPeakDetection(), settings_.AppliedPeakDetectionThreshold());
    if (running)
        BuildPrefilter();

    if (rebuildChains) {
        const ChainSettings chain = MakeChainSettings();
        activeProcessors_ = ShownProcessors();
        const NSpectralAnalyzerChannelMode mode = settings_.AppliedChannelMode();
        const bool both = mode == NSpectralAnalyzerChannelMode::LeftAndRight;
        SetAppliedChannelMode(static_cast<int32_t>(mode));
        if (running) {
            ConfigureChain(kChainA, chain);
            if (both)
                ConfigureChain(kChainB, chain);
        }
        for (int32_t kind = 0; kind < kSpectralProcessorKinds; ++kind) {
            const bool shown = settings_.enabled && settings_.processors[kind].enabled;
            visibility_.processors[kind] = {shown, shown && both};
        }
        visibility_.sonogram = settings_.sonogramEnabled;
    }
    analyzerRunning_ = settings_.enabled;
    sonogramRunning_ = settings_.sonogramEnabled;
    visibility_.comparison = settings_.comparisonEnable;
    UpdateGraphAppearance();
}

NSpectralAnalyzer::ChainSettings NSpectralAnalyzerAdvancedT<float, 1024>::MakeChainSettings() const noexcept {
    ChainSettings chain;
    chain.averagingTime = settings_.AppliedAverageLength();
    chain.overlapFraction = 1.0 - 1.0 / static_cast<double>(1 << settings_.AppliedOverlapPow());
    chain.superResolution = settings_.superResolution;
    chain.wantedKinds = ShownProcessors();
    // The sonogram draws the average of chain A.
    if (settings_.sonogramEnabled)
        chain.wantedKinds |= 1u << static_cast<int32_t>(NSpectralProcessorKind::Average);
    return chain;
}

uint32_t NSpectralAnalyzerAdvancedT<float, 1024>::ShownProcessors() const noexcept {
    uint32_t kinds = 0;
    if (settings_.enabled)
        for (int32_t kind = 0; kind < kSpectralProcessorKinds; ++kind)
            if (settings_.processors[kind].enabled)
                kinds |= 1u << kind;
    return kinds;
}

void NSpectralAnalyzerAdvancedT<float, 1024>::BuildPrefilter() {
    const NEnvelope& curve = settings_.prefilter;
    const double depth = settings_.AppliedPrefilterDepth();
    prefilterInUse_ = !(depth <= 1e-20 || curve.IsFlatAt(0.0));
    if (!prefilterInUse_)
        return;
    // factor = 10^(−depth × dB / 20) at each display point, the curve read across its whole x range.
    try {
        NEnvelopeComputer computer(curve);
        const double first = curve.GetMinX();
        computer.FillFloat(prefilterFactors_.data(), first, (curve.GetMaxX() - first) / kPoints, kPoints);
    } catch (...) {
        prefilterInUse_ = false;
        return;
    }
    for (float& value : prefilterFactors_) {
        const double db =
            std::isfinite(value) ? std::clamp<double>(value, kPrefilterMinDb, kPrefilterMaxDb) : 0.0;
        value = static_cast<float>(-db * depth * kLnPerDb);
    }
    vkExp(prefilterFactors_.data(), prefilterFactors_.data(), kPoints);
}

void NSpectralAnalyzerAdvancedT<float, 1024>::ApplyPrefilter(float* values) {
    NSynchronizerLocker locker(lock_);
    if ((analyzerRunning_ || sonogramRunning_) && prefilterInUse_)
        NFloatArrayMultiply(values, values, prefilterFactors_.data(), kPoints);
}

void NSpectralAnalyzerAdvancedT<float, 1024>::FeedTap(NSpectralAnalyzerTap tap, const float* const* channels,
                                                      int32_t frames, int32_t channelCount,
                                                      bool editorOpen) noexcept {
    NSynchronizer* lock = lock_;
    if (lock != nullptr && lock->Lock(NSynchronizer::kWaitForever) != 0)
        return;
    const bool listening = editorOpen || settings_.enableWhenHidden;
    const bool atThisTap = settings_.pre == (tap == NSpectralAnalyzerTap::Input);
    if (listening && atThisTap)
        Feed(channels, frames, channelCount);
    if (lock != nullptr)
        lock->Unlock();
}

void NSpectralAnalyzerAdvancedT<float, 1024>::UpdateDisplay() {
    NSynchronizerLocker locker(lock_);
    if (display_ != nullptr && (settings_.enabled || settings_.sonogramEnabled))
        display_->InvalidateAnalyzer();
}

void NSpectralAnalyzerAdvancedT<float, 1024>::UpdateGraphAppearance() {
    NSynchronizerLocker locker(lock_);
    displayFloorDb_ = settings_.AppliedResolutionDb();
    if (display_ != nullptr)
        display_->OnAnalyzerConfigured();
}

void NSpectralAnalyzerAdvancedT<float, 1024>::Store(NStoreContext& context) {
    NSynchronizerLocker locker(lock_);
    if (context.IsStoring()) {
        settings_.Store(context);
        return;
    }
    NAdvancedSettings loaded = settings_;
    loaded.Store(context);
    settings_ = std::move(loaded);
    SetSmoothness(settings_.smoothness);
}

void NSpectralAnalyzerAdvancedT<float, 1024>::StoreSpectrum(float* values, NStoreContext& context) {
    NXMLItem& item = context.GetItem();
    uint8_t bytes[kSpectrumBytes];
    if (context.IsStoring()) {
        for (int32_t i = 0; i < kPoints; ++i) {
            uint32_t bits = 0;
            std::memcpy(&bits, &values[i], 4);
            for (int32_t b = 0; b < 4; ++b)
                bytes[4 * i + b] = static_cast<uint8_t>(bits >> (8 * b));
        }
        item.SetTextDataFromBuffer(bytes, kSpectrumBytes, false);
        return;
    }
    if (item.Text().GetLength() / 2 != kSpectrumBytes) {
        std::fill(values, values + kPoints, 0.0f);
        return;
    }
    item.ReadTextDataToBuffer(bytes, kSpectrumBytes, false);
    for (int32_t i = 0; i < kPoints; ++i) {
        uint32_t bits = 0;
        for (int32_t b = 0; b < 4; ++b)
            bits |= static_cast<uint32_t>(bytes[4 * i + b]) << (8 * b);
        float value = 0.0f;
        std::memcpy(&value, &bits, 4);
        // Magnitudes: a stored NaN, infinity or negative number would reach the drawing as a position.
        values[i] = std::isfinite(value) && value > 0.0f ? value : 0.0f;
    }
}

void NSpectralAnalyzerAdvancedT<float, 1024>::SetSmoothness(double x) {
    NSynchronizerLocker locker(lock_);
    settings_.smoothness = x;
    const double width = std::floor(settings_.AppliedSmoothness() * kPoints + 0.5);
    smoothingKernel_.Build(width > 2.0 ? std::min(width, static_cast<double>(kPoints)) : 1.0);
}
