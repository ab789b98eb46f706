#include "AllocationCounter.h"
#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelope.h"
#include "equalizer/effect/NPlotShaperAudioEffectPlugin.h"
#include "foundation/threads/NLock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <string>

namespace {

using Effect = NPlotShaperAudioEffectPlugin;

/// The plug-in lock, counting what the thread that holds it allocates while `counting` is set.
class AllocationCountingLock : public NSynchronizer {
public:
    int Lock(int timeoutMs) override {
        const int result = lock_.Lock(timeoutMs);
        if (result == 0 && depth_++ == 0 && counting)
            counter_.emplace();
        return result;
    }
    void Unlock() override {
        if (--depth_ == 0 && counter_) {
            allocations += counter_->Count();
            counter_.reset();
        }
        lock_.Unlock();
    }

    bool counting = false;
    long allocations = 0;

private:
    NLock lock_;
    int depth_ = 0;
    std::optional<ffttest::AllocationCounter> counter_;
};

/// An equalizer whose next `OnLoaded` fails, as a rebuild out of memory would.
class FailingEffect : public Effect {
public:
    void OnLoaded() override {
        if (failNext) {
            failNext = false;
            throw std::bad_alloc();
        }
        Effect::OnLoaded();
    }
    bool failNext = false;
};

/// An equalizer on a counting lock, prepared for processing at 48 kHz.
template <class E = Effect> struct Fixture {
    Fixture() {
        effect.SetLockReference(&lock);
        effect.InitProcessing(2, 48000.0);
        effect.UpdateFromParameters();
    }
    ~Fixture() { effect.SetLockReference(nullptr); }

    /// Allocations made under the lock while `body` runs.
    template <class Body> long CountUnderLock(Body&& body) {
        lock.allocations = 0;
        lock.counting = true;
        body();
        lock.counting = false;
        return lock.allocations;
    }

    AllocationCountingLock lock;
    E effect;
};

constexpr int kPrefilterPoints = 50;

/// A state whose curve, areas, Range and analyser settings (another FFT size, a weighting curve of many
/// points) all differ from a fresh equalizer's.
NXMLItem OtherState() {
    Effect source;
    NEnvelope& curve = source.GetShapeEnvelope();
    curve.ClearPoints();
    for (int i = 0; i < 20; ++i)
        curve.AddPoint(Effect::kMinX + (Effect::kMaxX - Effect::kMinX) * i / 19.0, 0.5 * std::sin(i), 0.0);
    source.GetAreas().AddItem();
    source.GetDeclaration(Effect::kRange).number.value = 12.0;
    NSpectralAnalyzerSettings& settings = source.GetAnalyzer().Settings();
    settings.enabled = true;
    settings.fftSizePow = 14;
    NEnvelope& prefilter = settings.prefilter;
    const double minX = prefilter.GetMinX();
    const double maxX = prefilter.GetMaxX();
    prefilter.ClearPoints();
    for (int i = 0; i < kPrefilterPoints; ++i)
        prefilter.AddPoint(minX + (maxX - minX) * i / (kPrefilterPoints - 1.0), -3.0 * (i % 5), 0.0);
    NXMLItem state("settings");
    source.Store(state);
    return state;
}

std::string Document(Effect& effect) {
    NXMLItem item("settings");
    effect.Store(item);
    NMemoryStream stream;
    item.WriteDocument(stream, true, "UTF-8");
    std::string text(static_cast<size_t>(stream.GetSize()), '\0');
    stream.Seek(0, NSeekOrigin::Start);
    if (!text.empty())
        stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

// The commit takes the curve, the areas and the analyser's settings (whose weighting curve holds many
// points) over by swapping, and the analyser's set-up made while reading: nothing allocates under the lock.
TEST(EqualizerStateLoad, TheCommitSwapsEverythingInWithoutAllocatingUnderTheLock) {
    Fixture<> f;
    const int freshPrefilter = f.effect.GetAnalyzer().Settings().prefilter.GetPointCount();
    const NXMLItem state = OtherState();
    NPluginLoad load;
    f.effect.PrepareCustomState(state, load);
    EXPECT_EQ(f.CountUnderLock([&] { f.effect.CommitCustomState(load); }), 0);
    EXPECT_EQ(f.effect.GetAnalyzer().Settings().prefilter.GetPointCount(), kPrefilterPoints);
    EXPECT_EQ(f.effect.GetAnalyzer().GetFftSize(), 16384);
    EXPECT_EQ(f.effect.GetShapeEnvelope().GetPointCount(), 20);
    EXPECT_EQ(f.effect.GetAreas().GetItems().GetCount(), 1);

    // Committing again puts the state from before back, the same way; its set-up is made after the lock.
    EXPECT_EQ(f.CountUnderLock([&] { f.effect.CommitCustomState(load); }), 0);
    EXPECT_EQ(f.effect.GetAnalyzer().Settings().prefilter.GetPointCount(), freshPrefilter);
    EXPECT_EQ(f.effect.GetAreas().GetItems().GetCount(), 0);
    f.effect.CompleteLoad();
    EXPECT_EQ(f.effect.GetAnalyzer().GetFftSize(), 4096);
}

// The host sets processing up at another rate between the reading and the commit: the set-up made while
// reading no longer fits, and the one for the new rate is made after the lock.
TEST(EqualizerStateLoad, ANewRateBeforeTheCommitSetsTheAnalyserUpAfterTheLock) {
    Fixture<> f;
    const NXMLItem state = OtherState();
    NPluginLoad load;
    f.effect.PrepareCustomState(state, load);
    f.effect.InitProcessing(2, 96000.0);
    EXPECT_EQ(f.CountUnderLock([&] { f.effect.CommitCustomState(load); }), 0);
    f.effect.CompleteLoad();
    EXPECT_EQ(f.effect.GetAnalyzer().GetSampleRate(), 96000.0);
    EXPECT_EQ(f.effect.GetAnalyzer().GetFftSize(), 16384);
}

// An instance that only reads settings (the morph's reader of preset slots) takes the loaded analyser
// settings without setting the analyser up for them.
TEST(EqualizerStateLoad, AnInstanceThatOnlyReadsSettingsSetsTheAnalyserUpForNone) {
    Effect effect;
    effect.GetInfo().context->settingsOnly = true;
    const uint64_t setUps = effect.GetAnalyzer().GetConfigureCount();
    NXMLItem state = OtherState();
    effect.Load(state);
    EXPECT_EQ(effect.GetAnalyzer().Settings().fftSizePow, 14);
    EXPECT_EQ(effect.GetAnalyzer().Settings().prefilter.GetPointCount(), kPrefilterPoints);
    EXPECT_EQ(effect.GetAnalyzer().GetConfigureCount(), setUps);
    effect.GetAnalyzer().Settings().fftSizePow = 12;
    effect.Load(state);
    EXPECT_EQ(effect.GetAnalyzer().Settings().fftSizePow, 14);
    EXPECT_EQ(effect.GetAnalyzer().GetConfigureCount(), setUps);
}

// A load that fails after the custom state was swapped in leaves everything as it was: declarations,
// curve, areas, analyser settings and set-up. Putting it back swaps too; the set-up for the settings from
// before is made after the lock.
TEST(EqualizerStateLoad, ALoadThatFailsLeavesTheEqualizerAsItWas) {
    Fixture<FailingEffect> f;
    FailingEffect& effect = f.effect;
    const std::string before = Document(effect);
    NXMLItem state = OtherState();
    const std::unique_ptr<NPluginLoad> load = effect.PrepareLoad(state);
    effect.failNext = true;
    EXPECT_EQ(f.CountUnderLock([&] { EXPECT_THROW(effect.CommitLoad(*load), std::bad_alloc); }), 0);
    effect.CompleteLoad();
    EXPECT_EQ(Document(effect), before);
    EXPECT_EQ(effect.GetAnalyzer().GetFftSize(), 4096);
    EXPECT_EQ(effect.GetShapeEnvelope().GetPointCount(), 2);

    // Through `Load`, which completes by itself, and then without a failure.
    effect.failNext = true;
    EXPECT_THROW(effect.Load(state), std::bad_alloc);
    EXPECT_EQ(Document(effect), before);
    EXPECT_EQ(effect.GetAnalyzer().GetFftSize(), 4096);
    effect.Load(state);
    EXPECT_EQ(effect.GetAnalyzer().GetFftSize(), 16384);
    EXPECT_EQ(effect.GetDeclaration(Effect::kRange).number.value, 12.0);
}

} // namespace
