/*
 * Turns a copy of the user's settings into a ready analysis set-up and swaps it into the running
 * analyser under one lock. Configure drives this: PrepareSetUp does the slow building on the side,
 * ApplySetUp exchanges the result, and a counter shows whether another thread got in between.
 * Feeding, prefiltering, display updates and settings storage take the same lock, which must be
 * re-enterable because locked methods call others that lock again. Changed settings reach the
 * running switches, prefilter and chains only through a later ApplySetUp.
 */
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
#include <memory>

namespace {

/// ln 10 / 20: dB to natural-log units.
constexpr double kLnPerDb = 0.115129254758358;
/// Bytes of a stored spectrum: 1024 IEEE singles.
constexpr int32_t kSpectrumBytes = 4 * NSpectralAnalyzer::kPoints;

/// Exactly the stored spectrum's digits: two hexadecimal digits (either case) per byte, nothing else.
bool IsSpectrumText(const NString& text) noexcept {
    // Checking the whole text before decoding means a cut-off or damaged spectrum is refused as a
    // whole and never loaded in part.
    if (text.GetLength() != 2 * kSpectrumBytes)
        return false;
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

} // namespace

// Passes the default smoothness back through SetSmoothness only to get the matching kernel built;
// the running switches stay as they were initialised until a set-up is applied.
NSpectralAnalyzerAdvancedT<float, 1024>::NSpectralAnalyzerAdvancedT() {
    SetSmoothness(settings_.smoothness);
}

NSpectralAnalyzerAdvancedT<float, 1024>::~NSpectralAnalyzerAdvancedT() = default;

bool NSpectralAnalyzerAdvancedT<float, 1024>::IsListening() const noexcept {
    // "EnableWhenHidden" keeps the chains (and the sonogram's history) going while the editor is closed,
    // so that they are up to date when it opens again.
    const bool running = analyzerRunning_ || sonogramRunning_;
    // The running flags date from the last ApplySetUp, while freeze and enableWhenHidden are read
    // live, so those two act without a new Configure.
    return running && (display_ != nullptr || settings_.enableWhenHidden) && !settings_.freeze;
}

void NSpectralAnalyzerAdvancedT<float, 1024>::Configure(double sampleRate, bool rebuildChains) {
    // On the heap: a set-up holds the read-out copies, too large for a host thread's stack.
    auto setUp = std::make_unique<PreparedSetUp>();
    // Decided once, before the loop, because the loop overwrites sampleRate with a valid value.
    // Testing it again on a second pass would keep the rate read on the first pass, even if the
    // host had changed it since.
    const bool currentRate = !(std::isfinite(sampleRate) && sampleRate > 0.0);
    for (;;) {
        uint64_t configured = 0;
        {
            NSynchronizerLocker locker(lock_);
            setUp->settings = settings_;
            configured = configureCount_;
            if (currentRate)
                sampleRate = GetSampleRate();
        }
        PrepareSetUp(*setUp, sampleRate, rebuildChains);
        // This lock spans both the count test and ApplySetUp, which locks again inside. Releasing
        // it between the two would let another configuration slip in and then be overwritten by
        // this older one.
        NSynchronizerLocker locker(lock_);
        // Another thread that set the analyser up meanwhile (a new rate from the host, a state load) made
        // this copy of the settings, or the current rate, stale: the set-up is made again.
        if (configureCount_ == configured) {
            ApplySetUp(*setUp);
            break;
        }
    }
    // The old set-up, now in `setUp`, is freed after the lock is released.
}

void NSpectralAnalyzerAdvancedT<float, 1024>::PrepareSetUp(PreparedSetUp& setUp, double sampleRate,
                                                           bool rebuildChains) const {
    if (!(std::isfinite(sampleRate) && sampleRate > 0.0)) {
        NSynchronizerLocker locker(lock_);
        sampleRate = GetSampleRate();
    }
    const NAdvancedSettings& settings = setUp.settings;
    const bool running = settings.enabled || settings.sonogramEnabled;
    NSpectralAnalyzerT<float, 1024>& staging = setUp.staging;
    staging.SetWindowType(settings.AppliedWindowType());
    staging.SetupAnalysis(sampleRate, settings.AppliedFftSize(), kMaxFrequency,
                          settings.AppliedTimeResolution());
    staging.SetPeakDetection(settings.AppliedPeakDetection(), settings.AppliedPeakDetectionThreshold());
    // Records the rate the staging engine reports, not the argument.
    setUp.sampleRate = staging.GetSampleRate();
    setUp.rebuildChains = rebuildChains;
    // With analyser and sonogram both off the curve is not evaluated, and ApplySetUp then leaves
    // the previous factors in place.
    setUp.prefilterInUse = running && BuildPrefilter(settings, setUp.prefilterFactors);
    setUp.chains = 0;
    if (rebuildChains && running) {
        const ChainSettings chain = MakeChainSettings(settings);
        staging.ConfigureChain(kChainA, chain);
        setUp.chains |= 1u << kChainA;
        if (settings.AppliedChannelMode() == NSpectralAnalyzerChannelMode::LeftAndRight) {
            staging.ConfigureChain(kChainB, chain);
            setUp.chains |= 1u << kChainB;
        }
    }
}

void NSpectralAnalyzerAdvancedT<float, 1024>::ApplySetUp(PreparedSetUp& setUp) {
    const NAdvancedSettings& settings = setUp.settings;
    const bool running = settings.enabled || settings.sonogramEnabled;
    const NSpectralAnalyzerChannelMode mode = settings.AppliedChannelMode();
    const bool both = mode == NSpectralAnalyzerChannelMode::LeftAndRight;
    NSynchronizerLocker locker(lock_);
    // Raised under the same lock as the swap, so a thread that compares counts sees either the old
    // set-up with the old count or the new one with the new count.
    ++configureCount_;
    TakeSetUp(setUp.staging, setUp.chains);
    if (running) {
        prefilterInUse_ = setUp.prefilterInUse;
        prefilterFactors_ = setUp.prefilterFactors;
    }
    // Without a rebuild the chains keep their processors and channel mode, so the fields that
    // describe them must stay too; otherwise graphs could be shown for processors that no chain
    // was set up for.
    if (setUp.rebuildChains) {
        activeProcessors_ = ShownProcessors(settings);
        SetAppliedChannelMode(static_cast<int32_t>(mode));
        for (int32_t kind = 0; kind < kSpectralProcessorKinds; ++kind) {
            const bool shown = settings.enabled && settings.processors[kind].enabled;
            visibility_.processors[kind] = {shown, shown && both};
        }
        visibility_.sonogram = settings.sonogramEnabled;
    }
    analyzerRunning_ = settings.enabled;
    sonogramRunning_ = settings.sonogramEnabled;
    visibility_.comparison = settings.comparisonEnable;
    // Runs with the lock still held, so the display's callback sees switches, visibility and floor
    // that belong together, and its duration counts as lock time.
    UpdateGraphAppearance();
}

NSpectralAnalyzer::ChainSettings
NSpectralAnalyzerAdvancedT<float, 1024>::MakeChainSettings(const NAdvancedSettings& settings) noexcept {
    ChainSettings chain;
    chain.averagingTime = settings.AppliedAverageLength();
    // Each step of the power halves the hop between blocks: 0 gives no overlap, 1 gives 0.5, 2
    // gives 1 - 1/4 = 0.75.
    chain.overlapFraction = 1.0 - 1.0 / static_cast<double>(1 << settings.AppliedOverlapPow());
    chain.superResolution = settings.superResolution;
    chain.wantedKinds = ShownProcessors(settings);
    // The sonogram draws the average of chain A.
    if (settings.sonogramEnabled)
        chain.wantedKinds |= 1u << static_cast<int32_t>(NSpectralProcessorKind::Average);
    return chain;
}

uint32_t
NSpectralAnalyzerAdvancedT<float, 1024>::ShownProcessors(const NAdvancedSettings& settings) noexcept {
    // Kinds 0 and 2 enabled give 1 | 4 = 5; with the analyser off the result is 0 whatever the
    // processors say.
    uint32_t kinds = 0;
    if (settings.enabled)
        for (int32_t kind = 0; kind < kSpectralProcessorKinds; ++kind)
            if (settings.processors[kind].enabled)
                kinds |= 1u << kind;
    return kinds;
}

bool NSpectralAnalyzerAdvancedT<float, 1024>::BuildPrefilter(const NAdvancedSettings& settings,
                                                             std::array<float, kPoints>& factors) {
    const NEnvelope& curve = settings.prefilter;
    const double depth = settings.AppliedPrefilterDepth();
    // At zero depth or with a curve flat at 0 dB each factor would be 1, so the multiplication is
    // skipped altogether.
    if (depth <= 1e-20 || curve.IsFlatAt(0.0))
        return false;
    // factor = 10^(−depth × dB / 20) at each display point, the curve read across its whole x range.
    try {
        NEnvelopeComputer computer(curve);
        const double first = curve.GetMinX();
        // The step is the range divided by kPoints, so the last sample lies one step before the
        // curve's right end: for x from 0 to 1 it is read at 1023/1024.
        computer.FillFloat(factors.data(), first, (curve.GetMaxX() - first) / kPoints, kPoints);
    } catch (...) {
        // A curve that can't be evaluated means no prefilter; the factors may be half written
        // then, so they count only when true is returned.
        return false;
    }
    for (float& value : factors) {
        const double db =
            std::isfinite(value) ? std::clamp<double>(value, kPrefilterMinDb, kPrefilterMaxDb) : 0.0;
        // The minus sign makes a raised curve attenuate: +6 dB at depth 1 gives -0.691, which the
        // exponential below turns into a factor of about 0.501. A non-finite point became 0 dB
        // above and ends as factor 1.
        value = static_cast<float>(-db * depth * kLnPerDb);
    }
    vkExp(factors.data(), factors.data(), kPoints);
    return true;
}

void NSpectralAnalyzerAdvancedT<float, 1024>::ApplyPrefilter(float* values) {
    NSynchronizerLocker locker(lock_);
    if ((analyzerRunning_ || sonogramRunning_) && prefilterInUse_)
        NFloatArrayMultiply(values, values, prefilterFactors_.data(), kPoints);
}

void NSpectralAnalyzerAdvancedT<float, 1024>::FeedTap(NSpectralAnalyzerTap tap, const float* const* channels,
                                                      int32_t frames, int32_t channelCount,
                                                      bool editorOpen) noexcept {
    // Locked by hand so that a failed lock can be told apart: the block is then dropped without an
    // unlock. A null lock means working without one.
    NSynchronizer* lock = lock_;
    if (lock != nullptr && lock->Lock(NSynchronizer::kWaitForever) != 0)
        return;
    const bool listening = editorOpen || settings_.enableWhenHidden;
    // True for Input with pre on and for Output with pre off, so of the two taps exactly one feeds
    // the chains.
    const bool atThisTap = settings_.pre == (tap == NSpectralAnalyzerTap::Input);
    if (listening && atThisTap)
        Feed(channels, frames, channelCount);
    if (lock != nullptr)
        lock->Unlock();
}

void NSpectralAnalyzerAdvancedT<float, 1024>::UpdateDisplay() {
    NSynchronizerLocker locker(lock_);
    // Tests the settings, not the running flags, so a switch edited there counts before the next
    // Configure.
    if (display_ != nullptr && (settings_.enabled || settings_.sonogramEnabled))
        display_->InvalidateAnalyzer();
}

void NSpectralAnalyzerAdvancedT<float, 1024>::UpdateGraphAppearance() {
    NSynchronizerLocker locker(lock_);
    // The floor is updated before the callback, so a display that reads it there gets the new
    // value.
    ApplyDisplayFloor();
    if (display_ != nullptr)
        display_->OnAnalyzerConfigured();
}

void NSpectralAnalyzerAdvancedT<float, 1024>::ApplyDisplayFloor() noexcept {
    NSynchronizer* lock = lock_;
    if (lock != nullptr && lock->Lock(NSynchronizer::kWaitForever) != 0)
        return;
    displayFloorDb_ = settings_.AppliedResolutionDb();
    if (lock != nullptr)
        lock->Unlock();
}

void NSpectralAnalyzerAdvancedT<float, 1024>::Store(NStoreContext& context) {
    // The settings are copied under the lock, which the audio thread meets; writing and reading the XML,
    // and the kernel's allocation, happen outside it, and a load only swaps its result in.
    NAdvancedSettings settings;
    {
        NSynchronizerLocker locker(lock_);
        settings = settings_;
    }
    settings.Store(context);
    if (context.IsStoring())
        return;
    // Built from the loaded settings, so that smoothness and kernel change together in the single
    // locked swap below.
    NGaussianKernel kernel = KernelFor(settings);
    NSynchronizerLocker locker(lock_);
    std::swap(settings_, settings);
    std::swap(smoothingKernel_, kernel);
    // The replaced settings and kernel are freed after the lock is released: the locker was made last.
}

void NSpectralAnalyzerAdvancedT<float, 1024>::StoreSpectrum(float* values, NStoreContext& context) {
    NXMLItem& item = context.GetItem();
    uint8_t bytes[kSpectrumBytes];
    if (context.IsStoring()) {
        for (int32_t i = 0; i < kPoints; ++i) {
            uint32_t bits = 0;
            // Copying the bits into an integer and shifting them out makes the byte order
            // independent of the machine: 1.0f is 0x3F800000 and is written as 00 00 80 3F.
            std::memcpy(&bits, &values[i], 4);
            for (int32_t b = 0; b < 4; ++b)
                bytes[4 * i + b] = static_cast<uint8_t>(bits >> (8 * b));
        }
        item.SetTextDataFromBuffer(bytes, kSpectrumBytes, false);
        return;
    }
    if (!IsSpectrumText(item.Text())) {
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

void NSpectralAnalyzerAdvancedT<float, 1024>::SwapSmoothingKernel(NGaussianKernel& kernel) noexcept {
    NSynchronizer* lock = lock_;
    if (lock != nullptr && lock->Lock(NSynchronizer::kWaitForever) != 0)
        return;
    // The caller gets the previous kernel back and can free it outside the lock; if locking
    // failed, it still holds its own.
    std::swap(smoothingKernel_, kernel);
    if (lock != nullptr)
        lock->Unlock();
}

void NSpectralAnalyzerAdvancedT<float, 1024>::SetSmoothness(double x) {
    // The probe carries x through the same AppliedSmoothness step as real settings, while the raw
    // x is what gets stored.
    NAdvancedSettings probe;
    probe.smoothness = x;
    NGaussianKernel kernel = KernelFor(probe);
    NSynchronizerLocker locker(lock_);
    settings_.smoothness = x;
    std::swap(smoothingKernel_, kernel);
}

NGaussianKernel NSpectralAnalyzerAdvancedT<float, 1024>::KernelFor(const NAdvancedSettings& settings) {
    // Smoothness becomes a whole number of display points: an applied 0.01 gives 10.24, rounded to
    // 10. Widths up to 2 collapse to 1, so 0.002 (2.048, rounded to 2) builds width 1, and kPoints
    // is the upper limit.
    const double width = std::floor(settings.AppliedSmoothness() * kPoints + 0.5);
    NGaussianKernel kernel;
    kernel.Build(width > 2.0 ? std::min(width, static_cast<double>(kPoints)) : 1.0);
    return kernel;
}
