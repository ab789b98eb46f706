// Feeding, framing, decimation and the chains' set-up.

#include "AllocationCounter.h"
#include "AnalyzerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace analysertest;

namespace {

using Kind = NSpectralProcessorKind;

// Bit k switches on processor kind k when the mask is given to Rig, so 0xF runs kinds 0 to 3 side
// by side.
constexpr uint32_t kAllKinds = 0xFu;

/// Feeds `samples` to chain A in blocks whose sizes cycle through `sizes`.
void FeedInBlocks(NSpectralAnalyzer& analyser, const std::vector<float>& samples, std::vector<int> sizes) {
    // Block b takes sizes[b % sizes.size()] samples and the last block takes what is left: 30000
    // samples in sizes {511, 2} end with a block of 246. `sizes` must hold at least one positive
    // number, since an empty list would divide by zero and a list of zeros would never advance.
    size_t done = 0;
    for (size_t b = 0; done < samples.size(); ++b) {
        const int n = std::min<int>(sizes[b % sizes.size()], static_cast<int>(samples.size() - done));
        // Feed takes an array of channel pointers, so the address of this single pointer serves as
        // the array of a mono block.
        const float* channel = samples.data() + done;
        analyser.Feed(&channel, n, 1);
        done += static_cast<size_t>(n);
    }
}

} // namespace

// The borders matter most here: 100000 Hz is still taken whole, while 120000 Hz is halved to 60000
// Hz. The factor doubles as the rate grows, so 384000 / 4 and 768000 / 8 both end at 96000 Hz.
TEST(AnalyserDecimation, ReducesHighRatesToBetween50And100Kilohertz) {
    struct Case {
        double rate;
        int decimation;
    };
    for (const Case c : {Case{44100, 1}, Case{96000, 1}, Case{100000, 1}, Case{120000, 2}, Case{176400, 2},
                         Case{192000, 2}, Case{384000, 4}, Case{768000, 8}}) {
        Rig rig;
        rig.Configure(c.rate);
        EXPECT_EQ(rig.analyser.GetDecimation(), c.decimation) << c.rate;
        EXPECT_DOUBLE_EQ(rig.analyser.GetEffectiveSampleRate(), c.rate / c.decimation) << c.rate;
        // The display ends at 20 kHz at every rate.
        EXPECT_DOUBLE_EQ(rig.analyser.GetMainMap().HighFrequency(), 20000.0) << c.rate;
    }
}

TEST(AnalyserDecimation, TheSpectrumDoesNotDependOnHowTheStreamIsCut) {
    // At 192 kHz every second sample is kept. Blocks of odd sizes must keep the samples two apart across
    // their borders, and silence must advance the decimation as audio does.
    const double rate = 192000.0;
    const std::vector<float> tone = Sine(5000.0, rate, 30000, 0.5);
    // The count is odd on purpose: the second tone then starts at sample 37001, so the samples
    // kept from it are the odd ones of the tone. If silence did not advance the decimation, the
    // even ones would be kept and the spectra would differ.
    const std::vector<float> zeros(7001, 0.0f);
    auto run = [&](std::vector<int> sizes, bool silenceAsCall) {
        Rig rig(kAllKinds);
        // One second is 93 frames at the effective 96 kHz, while the whole stream lasts about 0.35
        // s, so the average still holds every frame and a difference in an early one cannot drop
        // out of it.
        rig.Settings().averageLength = 1.0;
        rig.Configure(rate);
        FeedInBlocks(rig.analyser, tone, sizes);
        if (silenceAsCall) {
            // The two calls add up to the 7001 zeros of the other branch, and the odd first one
            // leaves the decimation between two kept samples when the second begins.
            rig.analyser.FeedSilence(3001);
            rig.analyser.FeedSilence(4000);
        } else {
            FeedInBlocks(rig.analyser, zeros, sizes);
        }
        FeedInBlocks(rig.analyser, tone, sizes);
        // The read-outs of all kinds are joined into one vector, so a single comparison in the
        // caller covers each processor.
        std::vector<float> all;
        for (int kind = 0; kind < kSpectralProcessorKinds; ++kind) {
            const std::vector<float> spectrum = rig.Spectrum(static_cast<Kind>(kind));
            all.insert(all.end(), spectrum.begin(), spectrum.end());
        }
        return all;
    };
    // A block size of 1 << 20 exceeds both signals, so each goes in as one block. This run is the
    // reference for the others.
    const std::vector<float> whole = run({1 << 20}, false);
    // The floats are compared for equality, not closeness: the cut of the stream may not even
    // change the rounding. Sizes such as 1, 7 and 333 make blocks start on kept and on skipped
    // samples alike.
    EXPECT_EQ(run({1, 7, 333, 999, 4097}, false), whole);
    EXPECT_EQ(run({511, 2}, true), whole);
    EXPECT_EQ(run({1 << 20}, true), whole);
}

TEST(AnalyserDecimation, KeepsTheLevelOfAToneBelow20Kilohertz) {
    Rig rig;
    // An averaging length of 0 comes down to a single frame, so the display shows the last frame
    // alone, without the earlier ones mixed in.
    rig.Settings().averageLength = 0.0;
    rig.Configure(192000.0);
    // Bin 200 at the effective 96 kHz: 4687.5 Hz, where each display point spans more than one bin.
    const double frequency = 200.0 * 96000.0 / 4096.0;
    // 40000 samples leave 20000 after decimation, well over the 4096 of a frame, so the last frame
    // is filled with the steady tone.
    rig.FeedMono(Sine(frequency, 192000.0, 40000, 1.0));
    const std::vector<float> display = rig.Spectrum();
    // A sine of amplitude 1 reads 0.5 in its bin, and 20 log10(0.5) is -6.0206 dB. The decimation
    // must not lower that level.
    EXPECT_NEAR(Db(*std::max_element(display.begin(), display.end())), -6.0206, 0.01);
}

TEST(AnalyserFraming, FramesFollowTheOverlapAndTheRateFollowsTheHop) {
    // The frame rate is the level's rate over the hop N − keep, and sets the averaging length in frames and
    // the fall of the maximum.
    struct Case {
        int fftSizePow;
        int overlapPow;
        double averageLength;
        double rate;
        int keep;
        double frameRate;
        int averagingFrames;
    };
    // The hop is N >> overlapPow but at least 4: 4096 >> 2 gives 1024 and keeps 3072, whereas 1024
    // >> 12 would be 0 and is held at 4, keeping 1020. The averaging frames are the length times
    // the frame rate, cut down to a whole number and at least 1: 0.1 × 44100 / 4 = 1102.5 becomes
    // 1102, and 0.5 × 93.75 becomes 46.
    for (const Case c :
         {Case{12, 2, 0.1, 44100, 3072, 44100.0 / 1024, 4}, Case{10, 0, 0.1, 44100, 0, 44100.0 / 1024, 4},
          Case{10, 12, 0.1, 44100, 1020, 44100.0 / 4, 1102}, Case{12, 2, 0.0, 48000, 3072, 48000.0 / 1024, 1},
          Case{13, 3, 1.0, 96000, 7168, 96000.0 / 1024, 93},
          Case{11, 1, 0.5, 192000, 1024, 96000.0 / 1024, 46},
          // 750 frames of 131072 bins would ask for 393 MB: the ring stops at 2^23 values, 64 frames.
          Case{18, 12, 1.0, 48000, 262080, 48000.0 / 64, 64}}) {
        Rig rig(kAllKinds);
        rig.Settings().fftSizePow = c.fftSizePow;
        rig.Settings().overlapPow = c.overlapPow;
        rig.Settings().averageLength = c.averageLength;
        rig.Configure(c.rate);
        const NSpectralAnalysisChain& chain = rig.analyser.GetChain(0);
        EXPECT_EQ(chain.keep, c.keep) << c.fftSizePow << "/" << c.overlapPow;
        EXPECT_DOUBLE_EQ(chain.levels[0].frameRate, c.frameRate) << c.fftSizePow << "/" << c.overlapPow;
        EXPECT_EQ(chain.levels[0].averagingFrames, c.averagingFrames) << c.fftSizePow << "/" << c.overlapPow;
        // Processor returns the base type, and the kind asked for decides the concrete class. The
        // casts here and below are valid only as long as kind and class match.
        const auto* average =
            static_cast<const NSpectralAverageProcessor*>(chain.Processor(0, Kind::Average));
        EXPECT_EQ(average->RingLength(), c.averagingFrames);
        const auto* maximum =
            static_cast<const NSpectralMaximumProcessor*>(chain.Processor(0, Kind::Maximum));
        // The fall is spread over the frames of one second, so it does not depend on the hop: at
        // 44100 / 1024 = 43.07 frames a second each frame lowers the maximum by 0.0232, which adds
        // up to 1 after a second.
        EXPECT_FLOAT_EQ(maximum->FallPerFrame(), static_cast<float>(-1.0 / c.frameRate));

        // A frame after the first N samples at the chain's rate, then one every N − keep.
        FrameCounter counter;
        counter.ListenTo(rig.analyser.GetChain(0));
        const int n = 1 << c.fftSizePow;
        const int hop = n - c.keep;
        const int d = rig.analyser.GetDecimation();
        // One sample short of the fifth frame: with N = 4096 and a hop of 1024 the frames end at
        // 4096, 5120, 6144 and 7168, and 8191 samples do not reach 8192. Feeding counts samples at
        // the input rate, hence the factor d.
        rig.analyser.FeedSilence((n + 4 * hop - 1) * d);
        EXPECT_EQ(counter.frames, 4) << c.fftSizePow << "/" << c.overlapPow;
        // d input samples make one sample at the chain's rate, which is just what the fifth frame
        // lacks.
        rig.analyser.FeedSilence(d);
        EXPECT_EQ(counter.frames, 5) << c.fftSizePow << "/" << c.overlapPow;
    }
}

TEST(AnalyserFraming, SuperResolutionRunsFiveLevelsAnOctaveApartAt2048) {
    Rig rig(kAllKinds);
    rig.Settings().superResolution = true;
    // A power of 15 would mean 32768 points. Super resolution has to override it, as the next
    // check shows.
    rig.Settings().fftSizePow = 15;
    rig.Configure(44100.0);
    EXPECT_EQ(rig.analyser.GetFftSize(), 2048);
    const NSpectralAnalysisChain& chain = rig.analyser.GetChain(0);
    for (int level = 0; level < NSpectralAnalysisChain::kLevels; ++level) {
        EXPECT_EQ(chain.levels[level].fftSize, 2048) << level;
        // The hop of 512 is a quarter of 2048 points. Each level runs at half the rate of the one
        // above, so level 4 makes only 44100 / 16 / 512 = 5.4 frames a second.
        EXPECT_DOUBLE_EQ(chain.levels[level].frameRate, 44100.0 / (1 << level) / 512) << level;
        // Each level reads its display points at the frequencies where they are drawn.
        const NLogFrequencyMap& map = rig.analyser.GetLevelMap(level);
        EXPECT_DOUBLE_EQ(map.SampleRate(), 44100.0 / (1 << level));
        // The bounds fall as the level rises. A level's map runs from bound level + 2 up to its
        // own bound, both ends included, hence the + 1 below; it therefore also covers the range
        // of the next level down. The index stops at 5, so levels 3 and 4 both start at the last
        // bound.
        const int first = NSpectralAnalyzer::kLevelBounds[std::min(level + 2, 5)];
        // Assertions stop the test here, because the loop below pairs point j of this map with
        // point first + j of the main map and means nothing if the counts differ.
        ASSERT_EQ(map.Points(), NSpectralAnalyzer::kLevelBounds[level] - first + 1);
        for (int j = 0; j < map.Points(); ++j)
            ASSERT_NEAR(map.Frequency(j), rig.analyser.GetMainMap().Frequency(first + j),
                        1e-5 * map.Frequency(j))
                << level << "/" << j;
        for (int kind = 0; kind < kSpectralProcessorKinds; ++kind)
            EXPECT_NE(chain.Processor(level, static_cast<Kind>(kind)), nullptr);
    }
    // Back to one level: the lower ones are released.
    rig.Settings().superResolution = false;
    rig.Configure(44100.0);
    // `chain` was taken before the second Configure and is still read here: the set-up changes the
    // chain object in place. A frame size of 0 marks a level that is not in use.
    EXPECT_EQ(chain.levels[1].fftSize, 0);
    EXPECT_EQ(chain.Processor(1, Kind::Average), nullptr);
}

// The bins are 44100 / 2048 = 21.5 Hz wide on one level and 1.35 Hz wide at 1/16 of the rate,
// where the 10 Hz between the tones span more than seven bins.
TEST(AnalyserFraming, SuperResolutionResolvesLowTonesThatTheCoarseBinsSmear) {
    // 45 Hz and 55 Hz lie one bin apart at 2048 points and 44.1 kHz, so one level cannot tell them apart;
    // the lowest level, at 1/16 of the rate, shows both with a dip between them.
    auto dipBetween = [](bool superResolution) {
        Rig rig;
        rig.Settings().superResolution = superResolution;
        rig.Settings().fftSizePow = 11;
        rig.Settings().averageLength = 1.0;
        rig.Configure(44100.0);
        // Three seconds are needed because a frame of the lowest level takes 2048 / 2756.25 = 0.74
        // s to fill, and the average there covers several frames.
        std::vector<float> samples = Sine(45.0, 44100.0, 44100 * 3, 0.5);
        const std::vector<float> second = Sine(55.0, 44100.0, 44100 * 3, 0.5);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] += second[i];
        rig.FeedMono(samples);
        const std::vector<float> display = rig.Spectrum();
        const NLogFrequencyMap& map = rig.analyser.GetMainMap();
        // The display points lie at logarithmic steps and need not fall on 45, 50 or 55 Hz, so
        // each reading is the highest value within half a hertz of its frequency.
        double at45 = 0, at50 = 0, at55 = 0;
        for (int i = 0; i < 1024; ++i) {
            const double f = map.Frequency(i);
            if (std::fabs(f - 45.0) < 0.5)
                at45 = std::max<double>(at45, display[i]);
            if (std::fabs(f - 50.0) < 0.5)
                at50 = std::max<double>(at50, display[i]);
            if (std::fabs(f - 55.0) < 0.5)
                at55 = std::max<double>(at55, display[i]);
        }
        // Taking the weaker of the two peaks means both tones must rise above the middle; one
        // strong tone beside a smeared one does not count as a dip.
        return Db(std::min(at45, at55)) - Db(at50);
    };
    EXPECT_LT(dipBetween(false), 3.0);
    EXPECT_GT(dipBetween(true), 10.0);
}

TEST(AnalyserFeeding, ChannelModesRouteChannelsToTheChains) {
    // Left carries a tone at bin 300, right one at bin 500: which chain sees which tells the routing.
    struct Case {
        NSpectralAnalyzerChannelMode mode;
        int channels;
        bool aHasLeft, aHasRight, bHasRight;
    };
    using Mode = NSpectralAnalyzerChannelMode;
    // The last two cases feed one channel to modes that ask for the right one: Right falls back to
    // the only channel there is, and LeftAndRight fills chain A but finds no right tone for chain
    // B.
    for (const Case c :
         {Case{Mode::Left, 2, true, false, false}, Case{Mode::Right, 2, false, true, false},
          Case{Mode::Mix, 2, true, true, false}, Case{Mode::Mix, 3, true, true, false},
          Case{Mode::LeftAndRight, 2, true, false, true}, Case{Mode::Right, 1, true, false, false},
          Case{Mode::LeftAndRight, 1, true, false, false}}) {
        Rig rig;
        rig.Settings().channelMode = c.mode;
        rig.Settings().averageLength = 0.0;
        rig.Configure(48000.0);
        // Exactly one frame is fed, and both tones make a whole number of periods in it (300 and
        // 500), so neither spills into the bin where the other is looked for.
        const int n = 4096;
        const std::vector<float> left = Sine(300.0 * 48000 / n, 48000.0, n, 1.0);
        const std::vector<float> right = Sine(500.0 * 48000 / n, 48000.0, n, 1.0);
        const std::vector<float> third(n, 0.0f);
        const float* channels[] = {left.data(), right.data(), third.data()};
        rig.analyser.Feed(channels, n, c.channels);

        auto has = [&](int chain, int bin) {
            const NSpectralBlockProcessor* p = rig.analyser.GetChain(chain).Processor(0, Kind::Average);
            // Chain B has no processor in the modes that do not use it. That counts as not having
            // the tone, and Bins is not asked about it.
            if (p == nullptr)
                return false;
            return rig.Bins(Kind::Average, chain)[bin] > 1e-3;
        };
        const std::string label = std::to_string(static_cast<int>(c.mode)) + "/" + std::to_string(c.channels);
        EXPECT_EQ(has(0, 300), c.aHasLeft) << label;
        EXPECT_EQ(has(0, 500), c.aHasRight) << label;
        EXPECT_EQ(has(1, 500), c.bHasRight) << label;
        if (c.mode == Mode::Mix) {
            // The mix is the mean of the channels: the left tone reads 1/2 × 1/count × 1.
            EXPECT_NEAR(rig.Bins()[300], 0.5 / c.channels, 1e-4) << label;
        }
    }
}

TEST(AnalyserFeeding, NothingIsAnalysedWhenHiddenFrozenOrSwitchedOff) {
    struct Case {
        const char* name;
        bool display, whenHidden, freeze, enabled, sonogram;
        bool fed;
    };
    // enableWhenHidden stands in for a missing display only; freeze, or having both the analyser
    // and the sonogram off, stops the feeding regardless. The last case shows that the sonogram
    // alone keeps it going.
    for (const Case c : {Case{"running", true, false, false, true, false, true},
                         Case{"no display", false, false, false, true, false, false},
                         Case{"no display, kept going", false, true, false, true, false, true},
                         Case{"no display, kept going, frozen", false, true, true, true, false, false},
                         Case{"no display, kept going, off", false, true, false, false, false, false},
                         Case{"frozen", true, false, true, true, false, false},
                         Case{"off", true, false, false, false, false, false},
                         Case{"sonogram only", true, false, false, false, true, true}}) {
        Rig rig;
        rig.Settings().enabled = c.enabled;
        rig.Settings().sonogramEnabled = c.sonogram;
        rig.Settings().freeze = c.freeze;
        rig.Settings().enableWhenHidden = c.whenHidden;
        rig.Configure(44100.0);
        if (!c.display)
            rig.analyser.SetDisplay(nullptr);
        FrameCounter counter;
        counter.ListenTo(rig.analyser.GetChain(0));
        // Audio and silence each bring a full frame of 4096 samples, so the counter stays at 0
        // only if both ways of feeding are held back.
        rig.FeedMono(std::vector<float>(4096, 0.25f));
        rig.analyser.FeedSilence(4096);
        EXPECT_EQ(counter.frames > 0, c.fed) << c.name;
    }
}

TEST(AnalyserFeeding, SilenceAdvancesBothChainsInLeftAndRight) {
    Rig rig;
    rig.Settings().channelMode = NSpectralAnalyzerChannelMode::LeftAndRight;
    rig.Configure(44100.0);
    FrameCounter a, b;
    a.ListenTo(rig.analyser.GetChain(0));
    b.ListenTo(rig.analyser.GetChain(1));
    // The first frame ends at 4096 samples and three more follow at 1024 samples each, so each
    // chain must count 4.
    rig.analyser.FeedSilence(4096 + 3 * 1024);
    EXPECT_EQ(a.frames, 4);
    EXPECT_EQ(b.frames, 4);
}

TEST(AnalyserFeeding, TheTapFollowsPreAndEnableWhenHidden) {
    struct Case {
        bool pre, enableWhenHidden, editorOpen;
        int inputFrames, outputFrames;
    };
    // `pre` picks the tap that is analysed, input or output, and the other one is ignored. Either
    // enableWhenHidden or an open editor lets the chosen tap through; the third case has neither.
    for (const Case c : {Case{false, true, false, 0, 1}, Case{true, true, false, 1, 0},
                         Case{false, false, false, 0, 0}, Case{false, false, true, 0, 1}}) {
        Rig rig;
        rig.Settings().pre = c.pre;
        rig.Settings().enableWhenHidden = c.enableWhenHidden;
        rig.Configure(44100.0);
        FrameCounter counter;
        counter.ListenTo(rig.analyser.GetChain(0));
        const std::vector<float> block(4096, 0.1f);
        const float* channel = block.data();
        rig.analyser.FeedTap(NSpectralAnalyzerTap::Input, &channel, 4096, 1, c.editorOpen);
        EXPECT_EQ(counter.frames, c.inputFrames);
        // The count starts again, so the second check sees only what the output tap adds.
        counter.frames = 0;
        rig.analyser.FeedTap(NSpectralAnalyzerTap::Output, &channel, 4096, 1, c.editorOpen);
        EXPECT_EQ(counter.frames, c.outputFrames);
    }
}

TEST(AnalyserFeeding, ASizeChangeWithoutRebuildStopsTheFeedingUntilTheNextRebuild) {
    Rig rig;
    rig.Configure(44100.0);
    FrameCounter counter;
    counter.ListenTo(rig.analyser.GetChain(0));
    rig.Settings().fftSizePow = 13;
    // The false leaves the processors as they were for 4096 points while the settings already ask
    // for 8192.
    rig.analyser.Configure(44100.0, false);
    // 20000 samples are more than two frames of 8192, so a count of 0 means the feeding has
    // stopped and not that a frame is still filling.
    rig.FeedMono(std::vector<float>(20000, 0.1f));
    EXPECT_EQ(counter.frames, 0);
    // The old processors no longer fit the new maps: the read-out shows silence, not foreign bins.
    const std::vector<float> display = rig.Spectrum();
    EXPECT_TRUE(std::all_of(display.begin(), display.end(), [](float v) { return v == 0.0f; }));
    // The rebuild makes processors of the new size. The counter, attached before it, goes on
    // counting for the same chain.
    rig.Configure(44100.0);
    rig.FeedMono(std::vector<float>(20000, 0.1f));
    EXPECT_GT(counter.frames, 0);
}

TEST(AnalyserFeeding, AChainIsSetUpOnlyOnceTheAnalysisHasAFrameSize) {
    NSpectralAnalyzerAdvanced analyser;
    CountingDisplay display;
    analyser.SetDisplay(&display);
    // No frame size is known before SetupAnalysis, so this call must return without touching the
    // chain; the same call after it takes effect.
    analyser.ConfigureChain(NSpectralAnalyzer::kChainA, {});
    analyser.ConfigureChain(NSpectralAnalyzer::kChains, {});
    EXPECT_EQ(analyser.GetChain(0).levels[0].fftSize, 0);
    EXPECT_EQ(analyser.GetChain(0).Processor(0, Kind::Average), nullptr);
    analyser.SetupAnalysis(44100.0, 1024, 20000.0, 0.0);
    analyser.ConfigureChain(NSpectralAnalyzer::kChainA, {});
    EXPECT_EQ(analyser.GetChain(0).levels[0].fftSize, 1024);
    // 0.1 s at one frame every 1024 − 768 samples.
    EXPECT_EQ(analyser.GetChain(0).levels[0].averagingFrames, 17);
    // `display` is declared after the analyser and is destroyed first, so it is detached here to
    // leave no dangling pointer behind.
    analyser.SetDisplay(nullptr);
}

TEST(AnalyserFeeding, FeedingAllocatesNothing) {
    struct Case {
        double rate;
        bool superResolution;
        NSpectralAnalyzerChannelMode mode;
    };
    using Mode = NSpectralAnalyzerChannelMode;
    for (const Case c : {Case{44100, false, Mode::Mix}, Case{192000, false, Mode::LeftAndRight},
                         Case{48000, true, Mode::Mix}, Case{384000, true, Mode::Left}}) {
        Rig rig(kAllKinds);
        rig.Settings().superResolution = c.superResolution;
        rig.Settings().channelMode = c.mode;
        rig.Settings().peakDetection = 0.5;
        rig.Configure(c.rate);
        FrameCounter counter;
        counter.ListenTo(rig.analyser.GetChain(0));
        const std::vector<float> tone = Sine(1000.0, c.rate, 3000, 0.5);
        const float* channels[] = {tone.data(), tone.data(), tone.data()};
        // The counter starts after the rig, the tone and the frame counter are built, so only what
        // happens while feeding is counted.
        ffttest::AllocationCounter allocations;
        for (int block = 0; block < 40; ++block) {
            // The block sizes run from 1000 to 2443, within the 3000 samples of the tone, and the
            // channel count cycles through 1, 2 and 3, so frames end at ever different places in a
            // block.
            rig.analyser.Feed(channels, 1000 + block * 37, block % 3 + 1);
            rig.analyser.FeedSilence(777);
        }
        EXPECT_EQ(allocations.Count(), 0) << c.rate;
        // Without a finished frame the check above would pass for the wrong reason, as the
        // analysis itself would not have run.
        EXPECT_GT(counter.frames, 0);
    }
}

TEST(AnalyserFraming, TimeResolutionShortensTheWindowDownTo20Milliseconds) {
    struct Case {
        double timeResolution, rate;
        int fftSizePow, window;
    };
    // W = r + (N − r)(1 − x)², r = 20 ms of the chains' rate.
    for (const Case c :
         {Case{1.0, 48000, 12, 960}, Case{0.0, 48000, 12, 4096}, Case{0.5, 48000, 12, 1744},
          Case{1.0, 192000, 12, 1920}, Case{1.0, 48000, 10, 960}, Case{1.0, 96000, 10, 1024}}) {
        Rig rig;
        rig.Settings().timeResolution = c.timeResolution;
        rig.Settings().fftSizePow = c.fftSizePow;
        rig.Configure(c.rate);
        EXPECT_EQ(rig.analyser.GetWindow().length, c.window) << c.timeResolution << " at " << c.rate;
        // The scale divides by the window's sum, so a tone keeps its level when the window gets
        // shorter.
        EXPECT_FLOAT_EQ(rig.analyser.GetMagnitudeScale(), 1.0f / rig.analyser.GetWindow().sum);
    }
}

TEST(AnalyserFeeding, NonFiniteInputLeavesNoLastingTrace) {
    // A NaN or an infinity in one frame reads as silence or as the ceiling there; the frames after it
    // analyse as if it had never come.
    Rig rig(kAllKinds);
    rig.Settings().averageLength = 0.0;
    rig.Configure(48000.0);
    std::vector<float> poisoned(4096, 0.0f);
    poisoned[100] = std::numeric_limits<float>::quiet_NaN();
    poisoned[200] = std::numeric_limits<float>::infinity();
    // The block fills the first frame exactly. The next frame starts 1024 samples later, past
    // samples 100 and 200, so no other frame contains them.
    rig.FeedMono(poisoned);
    rig.FeedMono(Sine(300.0 * 48000 / 4096, 48000.0, 4096, 1.0));
    for (int kind = 0; kind < kSpectralProcessorKinds; ++kind) {
        const std::vector<float> display = rig.Spectrum(static_cast<Kind>(kind));
        EXPECT_TRUE(std::all_of(display.begin(), display.end(), [](float v) { return std::isfinite(v); }))
            << kind;
    }
    // The last frame holds only the sine, and bin 300 reads its usual 0.5. A NaN left in any
    // running sum would show here.
    EXPECT_NEAR(Db(rig.Bins()[300]), -6.02, 0.01);
}
