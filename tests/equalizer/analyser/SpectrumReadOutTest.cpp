// Block processors, the logarithmic map, the super-resolution blend, deharmonizing, peaks and the prefilter.

#include "AllocationCounter.h"
#include "AnalyzerTestSupport.h"

#include "equalizer/analyser/NSpectralRelease.h"
#include "foundation/threads/NLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

using namespace analysertest;

namespace {

using Kind = NSpectralProcessorKind;

/// A frame of 4 bins, all at `value`.
std::vector<float> Frame(float value) {
    return std::vector<float>(4, value);
}

/// `count` samples at 48 kHz of a tone of `frequency` Hz at 0.5 with its second harmonic at 0.2: a
/// spectrum that deharmonizing changes.
std::vector<float> ToneWithHarmonic(double frequency, int64_t count) {
    std::vector<float> tone = Sine(frequency, 48000.0, count, 0.5);
    const std::vector<float> harmonic = Sine(2.0 * frequency, 48000.0, count, 0.2);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] += harmonic[i];
    return tone;
}

/// The analyser's lock in a test: counts the holds that a reader takes, and after each release runs
/// `afterRelease` (which may take the lock itself, as feeding does, without counting).
class CountingLock final : public NSynchronizer {
public:
    int Lock(int timeoutMs) override {
        const int result = lock_.Lock(timeoutMs);
        if (result == 0 && depth_++ == 0 && !inside_)
            ++holds;
        return result;
    }
    void Unlock() override {
        const bool outermost = --depth_ == 0;
        lock_.Unlock();
        if (outermost && !inside_ && afterRelease) {
            inside_ = true;
            afterRelease();
            inside_ = false;
        }
    }

    int holds = 0;
    std::function<void()> afterRelease;

private:
    NLock lock_;
    int depth_ = 0;
    bool inside_ = false;
};

float OutputOf(const NSpectralBlockProcessor& processor) {
    std::vector<float> out(static_cast<size_t>(processor.Bins()));
    processor.Output(out.data());
    return out[0];
}

} // namespace

TEST(BlockProcessors, AccumulateTheirFramesEachInItsWay) {
    // Frames of the values 1 … 6 in turn (natural-log units), into processors of a ring of 4 frames at a
    // frame rate of 2 per second (the maximum falls by 0.5 per frame).
    struct Case {
        Kind kind;
        float fresh, afterTwo, afterSix;
    };
    for (const Case c : {Case{Kind::Average, NSpectralBlockProcessor::kSilence, 1.5f, 4.5f},
                         Case{Kind::AverageInfinite, NSpectralBlockProcessor::kSilence, 1.5f, 3.5f},
                         Case{Kind::Maximum, NSpectralBlockProcessor::kNoMaximum, 2.0f, 6.0f},
                         Case{Kind::MaximumInfinite, NSpectralBlockProcessor::kNoMaximum, 2.0f, 6.0f}}) {
        auto processor = NCreateSpectralBlockProcessor(c.kind);
        processor->Configure(4, 8, 2.0);
        ASSERT_EQ(processor->Bins(), 4);
        EXPECT_EQ(OutputOf(*processor), c.fresh);
        for (int frame = 1; frame <= 6; ++frame) {
            processor->Process(Frame(static_cast<float>(frame)).data());
            if (frame == 2) {
                EXPECT_FLOAT_EQ(OutputOf(*processor), c.afterTwo) << static_cast<int>(c.kind);
            }
        }
        EXPECT_FLOAT_EQ(OutputOf(*processor), c.afterSix) << static_cast<int>(c.kind);
        processor->Reset();
        EXPECT_EQ(OutputOf(*processor), c.fresh);
    }
}

TEST(BlockProcessors, TheMaximumFallsByOneUnitPerSecondAndKeepsItsValuesAcrossASetUp) {
    NSpectralMaximumProcessor maximum;
    maximum.Configure(1, 8, 43.06640625);
    maximum.Process(Frame(0.0f).data());
    for (int frame = 0; frame < 43; ++frame)
        maximum.Process(Frame(-30.0f).data());
    EXPECT_NEAR(OutputOf(maximum), -43 / 43.06640625, 1e-4);
    // Same size, new rate: the held values stay, the fall changes.
    maximum.Configure(1, 8, 1.0);
    const float held = OutputOf(maximum);
    maximum.Process(Frame(-30.0f).data());
    EXPECT_FLOAT_EQ(OutputOf(maximum), held - 1.0f);
}

TEST(BlockProcessors, TheAverageStartsOverWhenItsRingChangesAndOnlyThen) {
    NSpectralAverageProcessor average;
    average.Configure(4, 8, 10.0);
    average.Process(Frame(2.0f).data());
    average.Configure(4, 8, 20.0);
    EXPECT_FLOAT_EQ(OutputOf(average), 2.0f);
    average.Configure(5, 8, 20.0);
    EXPECT_EQ(OutputOf(average), NSpectralBlockProcessor::kSilence);
}

TEST(BlockProcessors, TheRunningMeanDoesNotDriftOverManyFrames) {
    // Two million frames through a ring of 3: the mean of the last three is still exact.
    NSpectralAverageProcessor average;
    average.Configure(3, 2, 1.0);
    float frame[1];
    for (int i = 0; i < 2000000; ++i) {
        frame[0] = -20.0f + static_cast<float>(i % 7) * 3.3f;
        average.Process(frame);
    }
    const double expected =
        (-20.0 + (1999997 % 7) * 3.3 + -20.0 + (1999998 % 7) * 3.3 + -20.0 + (1999999 % 7) * 3.3) / 3.0;
    float out[1];
    average.Output(out);
    EXPECT_NEAR(out[0], expected, 1e-5);
}

TEST(LogFrequencyMap, PointsAreCellCentresOnALogAxisAndReadZeroAboveTheTopBin) {
    NLogFrequencyMap map;
    map.Build(4096, 32000.0, 20.0, 20000.0, 1024);
    // The centre of cell i of 1024 equal cells between log10 20 and log10 20000.
    for (int i : {0, 511, 1023}) {
        const long double expected = std::pow(10.0L, std::log10(20.0L) + (i + 0.5L) * 3.0L / 1024);
        EXPECT_NEAR(map.Frequency(i), static_cast<double>(expected), 1e-3 * static_cast<double>(expected));
    }
    EXPECT_NEAR(map.PointsPerDecade(), 1024.0 / 3.0, 1e-9);
    std::vector<float> bins(2048, 0.5f);
    std::vector<float> out(1024, -1.0f);
    map.MapToDisplay(bins.data(), out.data(), true);
    for (int i = 0; i < 1024; ++i)
        EXPECT_EQ(out[i], map.Frequency(i) > 15999.0f ? 0.0f : 0.5f) << i << " at " << map.Frequency(i);
}

TEST(LogFrequencyMap, InterpolatesOnTheLevelScaleAndGathersTheLoudestBinAbove) {
    // 44.1 kHz, N = 4096: 10.77 Hz per bin. Low points lie between two bins and read their geometric
    // blend; high points span several bins and read the loudest.
    NLogFrequencyMap map;
    map.Build(4096, 44100.0, 20.0, 20000.0, 1024);
    std::vector<float> bins(2048);
    for (int k = 0; k < 2048; ++k)
        bins[k] = static_cast<float>(std::exp(-0.01 * k) * (k % 2 == 0 ? 1.0 : 0.5));
    std::vector<float> out(1024);
    map.MapToDisplay(bins.data(), out.data(), true);
    const double binsPerHz = 4096.0 / 44100.0;
    // The switch: point 649 lies within a bin of the one before, point 650 (1609.9 Hz) further.
    EXPECT_LE(map.BinPosition(649) - map.BinPosition(648), 1.0f);
    EXPECT_GT(map.BinPosition(650) - map.BinPosition(649), 1.0f);
    EXPECT_NEAR(map.Frequency(650), 1609.9, 0.1);
    for (int i : {0, 300, 649}) {
        const double position = map.Frequency(i) * binsPerHz;
        const int k = static_cast<int>(position);
        const double t = position - k;
        EXPECT_NEAR(out[i], std::pow(bins[k], 1 - t) * std::pow(bins[k + 1], t), 1e-5 * bins[k]) << i;
    }
    for (int i : {700, 800, 1000}) {
        const int lo = static_cast<int>(map.Frequency(i - 1) * binsPerHz);
        const int hi = static_cast<int>(map.Frequency(i) * binsPerHz);
        ASSERT_GE(hi - lo, 1) << i;
        EXPECT_FLOAT_EQ(out[i], *std::max_element(bins.begin() + lo, bins.begin() + hi)) << i;
    }
}

TEST(LogFrequencyMap, ANewRangeAtTheSameSizeAndRateMovesTheBinPositions) {
    NLogFrequencyMap map;
    map.Build(4096, 44100.0, 20.0, 20000.0, 1024);
    map.Build(4096, 44100.0, 100.0, 1000.0, 512);
    EXPECT_EQ(map.Points(), 512);
    for (int i : {0, 255, 511})
        EXPECT_FLOAT_EQ(map.BinPosition(i), static_cast<float>(map.Frequency(i) * 4096.0 / 44100.0)) << i;
}

TEST(LogFrequencyMap, NeverReadsPastTheLastBin) {
    // 16 points at 40.1 kHz: the display's top at 20 kHz lies above the last bin but below the ceiling.
    NLogFrequencyMap map;
    map.Build(16, 40100.0, 20.0, 20000.0, 1024);
    std::vector<float> bins(8);
    std::iota(bins.begin(), bins.end(), 1.0f);
    std::vector<float> out(1024);
    map.MapToDisplay(bins.data(), out.data(), true);
    EXPECT_FLOAT_EQ(out[1023], 8.0f);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v >= 1.0f && v <= 8.0f; }));
}

TEST(SuperResolution, TheCrossfadeWeightsOfTheFiveLevelsSumToOne) {
    std::vector<double> total(1024, 0.0);
    for (int level = 0; level < NSpectralAnalyzer::kLevels; ++level) {
        std::vector<float> work(1024, 1.0f);
        NSpectralAnalyzer::CrossfadeLevel(level, work.data());
        const int lo = NSpectralAnalyzer::kLevelBounds[std::min(level + 2, 5)];
        const int hi = NSpectralAnalyzer::kLevelBounds[level];
        for (int i = lo; i <= hi; ++i)
            total[i] += work[i];
    }
    for (int i = 0; i < 1024; ++i)
        EXPECT_NEAR(total[i], 1.0, 1e-5) << i;
}

TEST(SuperResolution, AToneReadsTheSameLevelWhereverTheLevelsBlend) {
    // Tones on a bin of every level (multiples of the top level's 23.4 Hz) read −6 dB through the blend,
    // less what a display point between two bins loses on the level scale: at most half a bin's fall of the
    // Hann window's main lobe, 3 dB.
    for (const int bin : {4, 17, 64, 341}) {
        const double frequency = bin * 48000.0 / 2048;
        Rig rig;
        rig.Settings().superResolution = true;
        rig.Settings().averageLength = 1.0;
        rig.Configure(48000.0);
        rig.FeedMono(Sine(frequency, 48000.0, 48000 * 2, 1.0));
        const std::vector<float> display = rig.Spectrum();
        const auto loudest = std::max_element(display.begin(), display.end());
        EXPECT_LE(Db(*loudest), -6.02 + 0.01) << frequency;
        EXPECT_GE(Db(*loudest), -9.04) << frequency;
        const double shownAt =
            rig.analyser.GetMainMap().Frequency(static_cast<int>(loudest - display.begin()));
        EXPECT_NEAR(shownAt / frequency, 1.0, 0.02) << frequency;
    }
}

TEST(SpectrumCopy, MakesTheReadOutsValuesAfterTheAnalyserMovesOn) {
    // A tone and its harmonics, in both modes, deharmonized or not, and a kind without a processor (zeros):
    // the copy's display values equal the read-out at the time of the copy, also once more audio has
    // arrived and the chain is set up anew.
    for (const bool super : {false, true}) {
        for (const double deharmonize : {0.0, 0.7}) {
            for (const Kind kind : {Kind::Average, Kind::Maximum}) {
                Rig rig;
                rig.Settings().superResolution = super;
                rig.Configure(48000.0);
                rig.FeedMono(ToneWithHarmonic(440.0, 24000));
                const std::vector<float> expected = rig.Spectrum(kind, 0, deharmonize);
                NSpectralAnalyzer::SpectrumCopy copy;
                const NSpectralAnalyzer::ReadSize size = rig.analyser.GetReadSize(NSpectralAnalyzer::kChainA);
                copy.Reserve(size.bins, size.levels);
                EXPECT_TRUE(rig.analyser.CopySpectrum(NSpectralAnalyzer::kChainA, kind, deharmonize, copy));
                rig.FeedMono(Sine(5000.0, 48000.0, 24000));
                rig.Settings().superResolution = !super;
                rig.Configure(48000.0);
                std::vector<float> made(1024, -1.0f);
                NSpectralAnalyzer::MakeDisplayValues(copy, deharmonize, made.data());
                EXPECT_EQ(made, expected) << super << " " << deharmonize << " " << static_cast<int>(kind);
            }
        }
    }
    NSpectralAnalyzer::SpectrumCopy outside;
    Rig rig;
    rig.Configure(48000.0);
    rig.analyser.CopySpectrum(7, Kind::Average, 0.0, outside);
    std::vector<float> made(1024, -1.0f);
    NSpectralAnalyzer::MakeDisplayValues(outside, 0.0, made.data());
    EXPECT_EQ(made, std::vector<float>(1024, 0.0f));
}

TEST(SpectrumCopy, HoldsOnlyTheDisplayPointsUnlessDeharmonizingAndNeverAllocates) {
    // 131072 bins a frame. Without deharmonizing the copy takes 1024 values straight from the processor;
    // deharmonizing reads every bin, so its copy needs room made before the locks, and copies nothing
    // without it. Either way the values are the read-out's, and nothing is allocated under the locks.
    Rig rig(1u | 4u);
    rig.Settings().fftSizePow = 18;
    rig.Configure(48000.0);
    rig.FeedMono(ToneWithHarmonic(1000.0, 270000));
    for (const double deharmonize : {0.0, 0.7}) {
        for (const Kind kind : {Kind::Average, Kind::Maximum}) {
            SCOPED_TRACE(deharmonize);
            NSpectralAnalyzer::SpectrumCopy copy;
            bool copied = false;
            long allocations = 0;
            {
                ffttest::AllocationCounter counter;
                copied = rig.analyser.CopySpectrum(NSpectralAnalyzer::kChainA, kind, deharmonize, copy);
                allocations = counter.Count();
            }
            EXPECT_EQ(allocations, 0);
            EXPECT_EQ(copied, deharmonize == 0.0);
            EXPECT_TRUE(copy.outputs[0].empty());
            if (!copied) {
                const NSpectralAnalyzer::ReadSize size = rig.analyser.GetReadSize(NSpectralAnalyzer::kChainA);
                EXPECT_EQ(size.bins, 131072);
                EXPECT_EQ(size.levels, 1);
                copy.Reserve(size.bins, size.levels);
                ffttest::AllocationCounter counter;
                EXPECT_TRUE(rig.analyser.CopySpectrum(NSpectralAnalyzer::kChainA, kind, deharmonize, copy));
                EXPECT_EQ(counter.Count(), 0);
            }
            std::vector<float> made(1024, -1.0f);
            NSpectralAnalyzer::MakeDisplayValues(copy, deharmonize, made.data());
            const std::vector<float> expected = rig.Spectrum(kind, 0, deharmonize);
            EXPECT_EQ(made, expected);
            EXPECT_GT(*std::max_element(made.begin(), made.end()), 0.01f);
        }
    }
}

TEST(SpectrumCopy, InStepsIsOfOneMomentWhateverArrivesBetweenTheSteps) {
    // 32768 bins, copied in steps of `kCopyStepBins` with the lock released between them; the frames overlap
    // so that 16 new samples make a new one, which changes every bin. Whatever arrives between the steps, the
    // copy is the spectrum of one moment, bit for bit as a read-out in one hold gives it: the newest when the
    // copy started anew, the one of its last hold when frames kept coming. The steps stay few, and a copy
    // still current is kept with one hold.
    struct Case {
        const char* name;
        int framesBetweenSteps;
        int holds;
        /// The moment copied, counted back from the newest.
        size_t fromNewest;
    };
    const int steps = 32768 / NSpectralAnalyzer::kCopyStepBins;
    const Case cases[] = {
        {"nothing arrives", 0, steps, 0},
        {"a frame after the first step", 1, steps + 2, 0},
        {"a frame after every step", 1000, 2 * (NSpectralAnalyzer::kCopyAttempts - 1) + 1, 1}};
    for (const Kind kind : {Kind::Average, Kind::Maximum}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(static_cast<int>(kind));
            CountingLock lock;
            Rig rig(1u | 4u);
            rig.analyser.SetLock(&lock);
            rig.Settings().fftSizePow = 16;
            rig.Settings().overlapPow = 12;
            rig.Settings().averageLength = 0.0;
            rig.Configure(48000.0);
            rig.FeedMono(ToneWithHarmonic(1000.0, 65536));
            std::vector<std::vector<float>> moments{rig.Spectrum(kind, 0, 0.7)};
            const std::vector<float> fresh = ToneWithHarmonic(3000.0, 16);
            int fed = 0;
            lock.afterRelease = [&] {
                if (fed++ >= c.framesBetweenSteps)
                    return;
                rig.FeedMono(fresh);
                moments.push_back(rig.Spectrum(kind, 0, 0.7));
            };
            NSpectralAnalyzer::SpectrumCopy copy;
            copy.Reserve(32768, 1);
            lock.holds = 0;
            ffttest::AllocationCounter counter;
            ASSERT_TRUE(rig.analyser.CopySpectrumInSteps(NSpectralAnalyzer::kChainA, kind, 0.7, copy));
            const long allocations = counter.Count();
            lock.afterRelease = nullptr;
            EXPECT_EQ(lock.holds, c.holds);
            if (c.framesBetweenSteps == 0) {
                EXPECT_EQ(allocations, 0);
            } else {
                EXPECT_NE(moments.front(), moments.back());
            }
            std::vector<float> made(1024, -1.0f);
            NSpectralAnalyzer::MakeDisplayValues(copy, 0.7, made.data());
            ASSERT_GT(moments.size(), c.fromNewest);
            EXPECT_EQ(made, moments[moments.size() - 1 - c.fromNewest]);

            lock.holds = 0;
            ASSERT_TRUE(rig.analyser.CopySpectrumInSteps(NSpectralAnalyzer::kChainA, kind, 0.7, copy));
            EXPECT_EQ(lock.holds, c.fromNewest == 0 ? 1 : steps);
            NSpectralAnalyzer::MakeDisplayValues(copy, 0.7, made.data());
            EXPECT_EQ(made, moments.back());
        }
    }
}

TEST(Deharmonize, KeepsFundamentalsAndRemovesTheirHarmonics) {
    // A note at bin 5 with harmonics at 10, 15 and 20, over a floor of 1e-3.
    std::vector<float> values(64, 1e-3f);
    values[5] = 1.0f;
    values[10] = 0.8f;
    values[15] = 0.6f;
    values[20] = 0.4f;
    std::vector<float> scratch(64);
    std::vector<float> untouched = values;
    NSpectralAnalyzer::Deharmonize(untouched.data(), 64, 0.0, scratch.data());
    EXPECT_EQ(untouched, values);

    std::vector<float> full = values;
    NSpectralAnalyzer::Deharmonize(full.data(), 64, 1.0, scratch.data());
    EXPECT_FLOAT_EQ(full[5], 1.0f);
    EXPECT_EQ(std::max_element(full.begin(), full.end()) - full.begin(), 5);
    // The second harmonic's own harmonics are weak: it drops far below the fundamental.
    EXPECT_LT(full[10], 1e-3f);
    EXPECT_LT(full[30], 1e-6f);

    std::vector<float> half = values;
    NSpectralAnalyzer::Deharmonize(half.data(), 64, 0.5, scratch.data());
    EXPECT_FLOAT_EQ(half[5], 1.0f);
    EXPECT_GT(half[10], full[10]);
    EXPECT_LT(half[10], values[10]);
}

TEST(PeakDetection, LowersEverythingButSeparatePeaks) {
    auto bins = [](double amount) {
        Rig rig;
        rig.Settings().averageLength = 0.0;
        rig.Settings().peakDetection = amount;
        rig.Configure(48000.0);
        std::vector<float> samples = Sine(100.0 * 48000 / 4096, 48000.0, 4096, 1.0);
        const std::vector<float> second = Sine(300.0 * 48000 / 4096, 48000.0, 4096, 0.1);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] += second[i];
        rig.FeedMono(samples);
        return rig.Bins();
    };
    const std::vector<double> plain = bins(0.0);
    const std::vector<double> half = bins(0.5);
    // The peaks keep their level; their Hann skirts (one bin beside) drop by 60 dB.
    EXPECT_NEAR(half[100], plain[100], 1e-6);
    EXPECT_NEAR(half[300], plain[300], 1e-6);
    EXPECT_NEAR(Db(half[101]) - Db(plain[101]), -60.0, 0.01);
    EXPECT_NEAR(Db(half[299]) - Db(plain[299]), -60.0, 0.01);
}

TEST(PeakDetection, APeakBelowTheThresholdIsLoweredToo) {
    Rig rig;
    rig.Settings().averageLength = 0.0;
    rig.Settings().peakDetection = 1.0;
    rig.Settings().peakDetectionThreshold = -10.0;
    rig.Configure(48000.0);
    std::vector<float> samples = Sine(100.0 * 48000 / 4096, 48000.0, 4096, 1.0);
    const std::vector<float> quiet = Sine(300.0 * 48000 / 4096, 48000.0, 4096, 0.1);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] += quiet[i];
    rig.FeedMono(samples);
    const std::vector<double> bins = rig.Bins();
    EXPECT_NEAR(Db(bins[100]), -6.02, 0.01);
    EXPECT_LT(Db(bins[300]), -26.0 - 100.0);
}

TEST(Prefilter, WeightsTheDisplayByTheCurveAndDepth) {
    struct Case {
        double curveDb, depth;
        bool inUse;
        float factor;
    };
    for (const Case c : {Case{-20.0, 1.0, true, 10.0f}, Case{6.0, 0.5, true, 0.70794578f},
                         Case{0.0, 1.0, false, 1.0f}, Case{-20.0, 0.0, false, 1.0f}}) {
        Rig rig;
        NEnvelope& curve = rig.Settings().prefilter;
        curve.ClearPoints();
        curve.AddEndPoints(c.curveDb, c.curveDb);
        rig.Settings().prefilterDepth = c.depth;
        rig.Configure(44100.0);
        EXPECT_EQ(rig.analyser.IsPrefilterInUse(), c.inUse) << c.curveDb << "/" << c.depth;
        std::vector<float> values(1024, 2.0f);
        rig.analyser.ApplyPrefilter(values.data());
        EXPECT_NEAR(values[0], 2.0f * c.factor, 1e-5) << c.curveDb << "/" << c.depth;
        EXPECT_NEAR(values[1023], 2.0f * c.factor, 1e-5) << c.curveDb << "/" << c.depth;
    }
}

TEST(Prefilter, ActsOnlyWhileTheAnalyserOrTheSonogramRuns) {
    Rig rig;
    rig.Settings().prefilter.ClearPoints();
    rig.Settings().prefilter.AddEndPoints(-20.0, -20.0);
    rig.Configure(44100.0);
    rig.Settings().enabled = false;
    rig.analyser.Configure(44100.0, false);
    std::vector<float> values(1024, 1.0f);
    rig.analyser.ApplyPrefilter(values.data());
    EXPECT_EQ(values[512], 1.0f);
}

TEST(Release, KeepsTheSquareRootOfDecayPerUpdateAndNeverFallsBelowTheInput) {
    struct Case {
        double decay;
        float afterOne, afterTwo;
    };
    for (const Case c : {Case{0.0, 0.0f, 0.0f}, Case{0.25, 0.5f, 0.25f}, Case{1.0, 1.0f, 1.0f},
                         Case{4.0, 1.0f, 1.0f}, Case{std::nan(""), 0.0f, 0.0f}}) {
        NSpectralRelease release;
        std::vector<float> tone(1024, 0.0f);
        tone[300] = 1.0f;
        const std::vector<float> silence(1024, 0.0f);
        std::vector<float> out(1024);
        release.Update(tone.data(), out.data(), c.decay);
        EXPECT_EQ(out[300], 1.0f);
        release.Update(silence.data(), out.data(), c.decay);
        EXPECT_FLOAT_EQ(out[300], c.afterOne) << c.decay;
        release.Update(silence.data(), out.data(), c.decay);
        EXPECT_FLOAT_EQ(out[300], c.afterTwo) << c.decay;
        // A louder input shows at once.
        tone[300] = 2.0f;
        release.Update(tone.data(), out.data(), c.decay);
        EXPECT_EQ(out[300], 2.0f);
        EXPECT_EQ(out[299], 0.0f);
    }
}
