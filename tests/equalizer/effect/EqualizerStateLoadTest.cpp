#include "AllocationCounter.h"
#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelope.h"
#include "equalizer/effect/NPlotShaperAudioEffectPlugin.h"
#include "foundation/threads/NLock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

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

/// An equalizer on a counting lock, prepared for processing at 48 kHz.
struct Fixture {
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
    Effect effect;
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

// The commit takes the curve, the areas and the analyser's settings (whose weighting curve holds many
// points) over by swapping, and the analyser's set-up made while reading: nothing allocates under the lock.
TEST(EqualizerStateLoad, TheCommitSwapsEverythingInWithoutAllocatingUnderTheLock) {
    Fixture f;
    const NXMLItem state = OtherState();
    NPluginLoad load;
    f.effect.PrepareCustomState(state, load);
    EXPECT_EQ(f.CountUnderLock([&] { f.effect.CommitCustomState(load); }), 0);
    EXPECT_EQ(f.effect.GetAnalyzer().Settings().prefilter.GetPointCount(), kPrefilterPoints);
    EXPECT_EQ(f.effect.GetAnalyzer().GetFftSize(), 16384);
    EXPECT_EQ(f.effect.GetShapeEnvelope().GetPointCount(), 20);
    EXPECT_EQ(f.effect.GetAreas().GetItems().GetCount(), 1);
}

} // namespace
