// The analyser graphs' display path on plain arrays: post-processing, display values, value functions,
// release, peaks with their frequencies, and the colours of strips, labels and chain B.

#include "editor/equalizer/NSpectralAnalyzerGraphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

using Graphs = NSpectralAnalyzerGraphs;
using Values = Graphs::Values;
constexpr int32_t kPoints = Graphs::kPoints;

Values Filled(float value) {
    Values values;
    values.fill(value);
    return values;
}

/// A graph over values the test sets.
class FixedGraph : public Graphs::GraphFunctionBase {
public:
    Values source = Filled(0.0f);
    void FillData(float* out) override { std::copy(source.begin(), source.end(), out); }
};

} // namespace

TEST(AnalyzerPostProcessor, SlopeGainAndBandsAsSet) {
    struct Case {
        const char* what;
        double slope;
        double gain;
        int32_t viewType;
        /// values[1023] / values[0] after a flat input of 1, and values[0].
        double ratio;
        double first;
    };
    // The ratio compares the last point with the first, which the slope leaves at 1: 3 dB per
    // octave over 9.96 octaves is a factor of 10^(29.87 / 20) = 31.1. Gain moves both alike, so
    // its ratio is 1 and +6 dB shows in values[0] as 1.995.
    const Case cases[] = {
        // 3 dB per octave over 1023 points of 0.0097 octaves: +29.87 dB at the top.
        {"slope 3", 3.0, 0.0, 0, std::pow(10.0, 3.0 * 0.0097322265625 * 1023 / 20.0), 1.0},
        {"slope -9", -9.0, 0.0, 0, std::pow(10.0, -9.0 * 0.0097322265625 * 1023 / 20.0), 1.0},
        {"slope below 0.0001 is none", 0.00005, 0.0, 0, 1.0, 1.0},
        {"gain +6 dB", 0.0, 6.0, 0, 1.0, std::pow(10.0, 0.3)},
        {"gain -48 dB", 0.0, -48.0, 0, 1.0, std::pow(10.0, -2.4)},
    };
    for (const Case& c : cases) {
        // A fresh post-processor for each case keeps the settings of one from reaching the next.
        // It holds pointers into the case, so a lent setting has to outlive the last Apply.
        Graphs::PostProcessor post;
        post.slope = &c.slope;
        post.gain = &c.gain;
        post.viewType = &c.viewType;
        Values values = Filled(1.0f);
        post.Apply(values.data());
        EXPECT_NEAR(values[0], c.first, 1e-4 * c.first) << c.what;
        EXPECT_NEAR(values[1023] / values[0], c.ratio, 1e-4 * c.ratio) << c.what;
    }
}

TEST(AnalyzerPostProcessor, NullSettingsChangeNothing) {
    Graphs::PostProcessor post;
    Values values;
    std::iota(values.begin(), values.end(), 1.0f);
    const Values before = values;
    post.Apply(values.data());
    EXPECT_EQ(values, before);
    EXPECT_EQ(post.GetSlope(), 0.0);
    EXPECT_FALSE(post.IsNormalizing());
}

TEST(AnalyzerPostProcessor, BandsHoldTheirLargestValue) {
    for (const auto& [viewType, bands] : {std::pair{1, 30}, std::pair{2, 10}}) {
        Graphs::PostProcessor post;
        post.viewType = &viewType;
        ASSERT_EQ(post.BandCount(), bands);
        Values values;
        std::iota(values.begin(), values.end(), 0.0f);
        post.Apply(values.data());
        int32_t start = 0;
        for (int32_t band = 0; band < bands; ++band) {
            // Multiplying before dividing spreads the remainder and makes the last end exactly
            // kPoints. With 30 bands the first ends at 34 and the eighth runs from 238 to 273, one
            // point wider.
            const int32_t end = kPoints * (band + 1) / bands;
            const int32_t width = end - start;
            EXPECT_TRUE(width == kPoints / bands || width == kPoints / bands + 1) << band;
            // The input rises with the index, so the largest value of a band is that of its last
            // point, end − 1: 33 throughout the first of 30 bands.
            for (int32_t i = start; i < end; ++i)
                ASSERT_EQ(values[i], static_cast<float>(end - 1)) << bands << " bands, point " << i;
            start = end;
        }
    }
    const int32_t normal = 0;
    Graphs::PostProcessor post;
    post.viewType = &normal;
    EXPECT_EQ(post.BandCount(), 0);
}

TEST(AnalyzerPostProcessor, SmoothingSpreadsAPeakAndTheMaximumMethodKeepsItsLevel) {
    NGaussianKernel kernel;
    kernel.Build(10.0);
    for (bool maximized : {false, true}) {
        Graphs::PostProcessor post;
        post.kernel = &kernel;
        post.maximizedSmoothing = &maximized;
        Values values = Filled(0.001f);
        values[500] = 1.0f;
        post.Apply(values.data());
        // Five points off at width 10 the kernel's raw weight is exp(−1) = 0.37. A weighted mean
        // divides by a total of about 8.8, which takes a lone peak of 1 to about 0.11; the
        // weighted maximum leaves it at its level.
        EXPECT_GT(values[505], 0.01f) << maximized;
        if (maximized)
            EXPECT_GE(values[500], 0.999f);
        else
            EXPECT_LT(values[500], 0.5f);
    }
    // A kernel of half-width 1 or less smooths nothing.
    NGaussianKernel narrow;
    // This kernel is not neutral in itself: its side weight exp(−4) = 0.018 would lower the peak
    // to about 0.965. The exact 1 shows that it is passed over.
    narrow.Build(1.0);
    Graphs::PostProcessor post;
    post.kernel = &narrow;
    Values values = Filled(0.0f);
    values[500] = 1.0f;
    post.Apply(values.data());
    EXPECT_EQ(values[500], 1.0f);
}

TEST(AnalyzerInterpolator, DisplayValuesSpanTheFloorToZeroDecibels) {
    Graphs::Interpolator interpolator;
    interpolator.values.fill(0.0f);
    interpolator.values[0] = 0.001f;
    interpolator.values[1] = 1.0f;
    interpolator.values[2] = 2.0f;
    interpolator.values[3] = 0.0f;
    // The floor maps to 0 and 0 dB to 1, by (dB + 60) / 60. The value 2 is +6.02 dB and gives
    // 66.02 / 60 = 1.1003.
    interpolator.MakeDisplayValues(-60.0);
    EXPECT_NEAR(interpolator.display[0], 0.0f, 1e-5);
    EXPECT_NEAR(interpolator.display[1], 1.0f, 1e-6);
    EXPECT_NEAR(interpolator.display[2], 1.1003f, 1e-4);
    // Silence sits at −200 dB, far below the floor; nothing is clamped.
    EXPECT_NEAR(interpolator.display[3], (-200.0f + 60.0f) / 60.0f, 1e-5);
}

TEST(AnalyzerInterpolator, ValueFunctionByPointsPerPixel) {
    struct Case {
        double pointsPerPixel;
        Graphs::Interpolator::Mode mode;
        int32_t halfWidth;
    };
    using Mode = Graphs::Interpolator::Mode;
    // Up to one point per pixel the value is interpolated, up to three the larger of a pair is
    // taken, and above that the maximum of a window whose half-width is half the points, rounded
    // down: 3.5 gives 1 and 9.9 gives 4. A negative count falls back to linear.
    const Case cases[] = {{0.5, Mode::Linear, 0},    {1.0, Mode::Linear, 0},    {1.01, Mode::MaxPair, 0},
                          {3.0, Mode::MaxPair, 0},   {3.5, Mode::MaxWindow, 1}, {8.0, Mode::MaxWindow, 4},
                          {9.9, Mode::MaxWindow, 4}, {-1.0, Mode::Linear, 0}};
    Graphs::Interpolator interpolator;
    for (const Case& c : cases) {
        interpolator.SetPointsPerPixel(c.pointsPerPixel);
        EXPECT_EQ(interpolator.GetMode(), c.mode) << c.pointsPerPixel;
        EXPECT_EQ(interpolator.GetHalfWidth(), c.halfWidth) << c.pointsPerPixel;
    }

    interpolator.display.fill(0.0f);
    interpolator.display[100] = 1.0f;
    interpolator.display[104] = 0.5f;
    const double at100 = 100.0 / 1023.0;
    const double between = 100.25 / 1023.0;
    // Positions 0 … 1 span 1023 steps. At 100.25 the mix is 0.75 · 1 + 0.25 · 0; at 99.5 the pair
    // is points 99 and 100.
    EXPECT_NEAR(interpolator.ValueLinear(between), 0.75, 1e-6);
    EXPECT_NEAR(interpolator.ValueMaxPair(99.5 / 1023.0), 1.0, 1e-6);
    interpolator.SetPointsPerPixel(8.0);
    // With half-width 4 the window at 104.5 still reaches the 1 at point 100; one point further
    // on, the 0.5 at point 104 is the largest left.
    EXPECT_NEAR(interpolator.ValueMaxWindow(at100 + 4.5 / 1023.0), 1.0, 1e-6);
    EXPECT_NEAR(interpolator.ValueMaxWindow(at100 + 5.5 / 1023.0), 0.5, 1e-6);
    // The ends and positions outside 0 … 1 read the end points.
    interpolator.display[1023] = 0.25f;
    EXPECT_NEAR(interpolator.ValueLinear(1.0), 0.25, 1e-6);
    EXPECT_NEAR(interpolator.ValueLinear(7.0), 0.25, 1e-6);
    EXPECT_NEAR(interpolator.ValueLinear(std::nan("")), 0.0, 1e-6);
}

TEST(AnalyzerRelease, FallsBySquareRootOfDecayPerUpdate) {
    FixedGraph graph;
    const double decay = 0.25;
    graph.decay = &decay;
    graph.source = Filled(1.0f);
    EXPECT_FLOAT_EQ(graph.UpdateData(), 1.0f);
    graph.source = Filled(0.0f);
    // Each update keeps √0.25 = 0.5 of the held value: 1 falls to 0.5, then to 0.25. A third
    // silent update would give 0.125, so the 0.9 that follows is the larger and wins.
    EXPECT_FLOAT_EQ(graph.UpdateData(), 0.5f);
    EXPECT_FLOAT_EQ(graph.UpdateData(), 0.25f);
    // A louder input takes over at once.
    graph.source = Filled(0.9f);
    EXPECT_FLOAT_EQ(graph.UpdateData(), 0.9f);

    // Without the setting the graph follows its input.
    FixedGraph plain;
    plain.source = Filled(1.0f);
    plain.UpdateData();
    plain.source = Filled(0.0f);
    EXPECT_EQ(plain.UpdateData(), 0.0f);
}

TEST(AnalyzerNormalization, TheLoudestGraphReachesZeroDecibels) {
    float common = 0.0f;
    const bool normalize = true;
    FixedGraph loud;
    FixedGraph quiet;
    for (FixedGraph* graph : {&loud, &quiet}) {
        graph->normalize = &normalize;
        graph->commonMaximum = &common;
    }
    loud.source = Filled(0.01f);
    loud.source[300] = 4.0f;
    quiet.source = Filled(0.01f);
    quiet.source[600] = 0.5f;
    // Both graphs have to be updated before either is normalised, because the divisor is the
    // maximum of the two. They read it through their pointers: 0.5 / 4 = 0.125 for the quiet one.
    common = std::max(loud.UpdateData(), quiet.UpdateData());
    loud.Normalize();
    quiet.Normalize();
    EXPECT_FLOAT_EQ(loud.values[300], 1.0f);
    EXPECT_FLOAT_EQ(quiet.values[600], 0.125f);

    // Each graph alone when no common maximum is lent; nothing below 1e-6.
    FixedGraph alone;
    alone.normalize = &normalize;
    alone.source = Filled(0.0f);
    alone.source[10] = 0.25f;
    alone.UpdateData();
    alone.Normalize();
    EXPECT_FLOAT_EQ(alone.values[10], 1.0f);
    // Dividing by itself would raise this near silence to 1, so a maximum below 1e-6 leaves the
    // values alone. No decay is lent, so the earlier 0.25 is not held.
    alone.source[10] = 1e-7f;
    alone.UpdateData();
    alone.Normalize();
    EXPECT_FLOAT_EQ(alone.values[10], 1e-7f);
}

TEST(AnalyzerPeaks, AtMostFourLoudestAboveATenthOfTheLargest) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, float>> spikes;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {"five peaks give four, loudest first",
         {{100, 1.0f}, {200, 0.9f}, {300, 0.8f}, {400, 0.7f}, {500, 0.6f}},
         {100, 200, 300, 400}},
        {"points 1 and 1022 are never peaks", {{1, 1.0f}, {1022, 1.0f}, {600, 0.5f}}, {600}},
        {"20 dB below is too quiet, a little less is labelled",
         {{100, 1.0f}, {200, 0.1f}, {300, 0.1001f}},
         {100, 300}},
        {"a plateau is no peak", {{100, 1.0f}, {200, 0.5f}, {201, 0.5f}}, {100}},
        {"equal peaks keep their order", {{700, 0.5f}, {100, 0.5f}}, {100, 700}},
    };
    for (const Case& c : cases) {
        Values values = Filled(0.001f);
        for (const auto& [index, value] : c.spikes)
            values[index] = value;
        std::array<Graphs::Peak, Graphs::kMaxPeaks> peaks{};
        const int32_t count = Graphs::FindPeaks(values.data(), peaks);
        ASSERT_EQ(count, static_cast<int32_t>(c.expected.size())) << c.what;
        for (int32_t i = 0; i < count; ++i)
            EXPECT_EQ(peaks[i].index, c.expected[i]) << c.what;
    }
    // Silence has no peaks.
    std::array<Graphs::Peak, Graphs::kMaxPeaks> peaks{};
    Values silence = Filled(1e-11f);
    // This point is higher than its neighbours and ten times as loud, so only an absolute lower
    // limit can reject it.
    silence[500] = 1e-10f;
    EXPECT_EQ(Graphs::FindPeaks(silence.data(), peaks), 0);
}

TEST(AnalyzerPeaks, FrequencyLeansTowardTheHigherNeighbourAtMostHalfway) {
    const Graphs::Context context;
    const float* f = context.frequencies.data();
    // The points are spaced evenly in the logarithm, a step of about 0.68 %, so halfway between
    // two is their geometric mean, about 0.34 % from either.
    const double half = std::sqrt(f[500] * f[501]);
    struct Case {
        float left;
        float right;
        double low;
        double high;
    };
    // The factor 1.0001 keeps the point's own frequency out of the leaning cases: the result has
    // to move, but not past the halfway mark.
    const Case cases[] = {
        {0.5f, 0.5f, f[500], f[500]},        // equal neighbours: the point itself
        {0.5f, 0.8f, f[500] * 1.0001, half}, // toward the right
        {0.8f, 0.5f, std::sqrt(f[499] * f[500]), f[500] / 1.0001},
        {0.0f, 0.999f, half * 0.999, half}, // nearly equal to the centre: nearly halfway
    };
    for (const Case& c : cases) {
        std::array<float, kPoints> display{};
        display[499] = c.left;
        display[500] = 1.0f;
        display[501] = c.right;
        const double hertz = Graphs::PeakFrequency(display.data(), f, 500);
        EXPECT_GE(hertz, c.low * (1 - 1e-9)) << c.left << " " << c.right;
        EXPECT_LE(hertz, c.high * (1 + 1e-9)) << c.left << " " << c.right;
    }
    EXPECT_NEAR(context.frequencies[0], 20.0, 1e-3);
    EXPECT_NEAR(context.frequencies[1023], 20000.0, 0.1);
}

TEST(AnalyzerColors, SonogramScaleContrastAndChainB) {
    NValueToColor<5> scale;
    // NColor lists blue, green, red, alpha, so the last three entries are blue, green and red.
    scale.colors = {NColor{0, 0, 0, 0}, NColor{0, 0, 0, 128}, NColor{255, 0, 0, 255}, NColor{0, 255, 0, 255},
                    NColor{0, 0, 255, 255}};
    struct Case {
        double level;
        NColor expected;
    };
    const Case cases[] = {
        {0.0, NColor{0, 0, 0, 0}},
        {-3.0, NColor{0, 0, 0, 0}},
        // 0.5: a = 2.5 between the third and fourth colour, weights 128 and 127.
        {0.5, NColor{127, 126, 0, 254}},
        {0.8, NColor{0, 0, 254, 254}},
        {1.0, NColor{0, 0, 254, 254}},
        {std::nan(""), NColor{0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Five colours share the range, so 0.8 already reaches the last one. The two weights add
        // up to 255 and are divided by 256, which makes a full channel 255 · 255 / 256 = 254.
        const NColor color = Graphs::SonogramColor(scale, c.level);
        EXPECT_EQ(color.blue, c.expected.blue) << c.level;
        EXPECT_EQ(color.green, c.expected.green) << c.level;
        EXPECT_EQ(color.red, c.expected.red) << c.level;
        EXPECT_EQ(color.alpha, c.expected.alpha) << c.level;
    }

    EXPECT_EQ(Graphs::ContrastColor(NColor{255, 255, 255, 255}).red, 0);
    // A pure blue of 172 takes white text, while 200 in both green and red takes black. Even a
    // fully transparent colour gets opaque text.
    EXPECT_EQ(Graphs::ContrastColor(NColor{172, 0, 0, 255}).red, 255);
    EXPECT_EQ(Graphs::ContrastColor(NColor{0, 200, 200, 255}).red, 0);
    EXPECT_EQ(Graphs::ContrastColor(NColor{0, 0, 0, 0}).alpha, 255);

    // A peak label's box: the fade over the plot where that reads 7:1 with its text, else taken farther
    // from the text; quieter ranks fade more.
    struct Box {
        NColor color;
        int32_t rank;
        NColor backdrop;
        bool asBlended;
    };
    // Mid grey 128 reads about 5.3:1 with black and 3.9:1 with white by the usual luminance
    // formula, so even at full weight it cannot stay as it is.
    const Box boxes[] = {
        {NColor{0, 0, 90, 255}, 0, NColor{253, 253, 253, 255}, true},
        {NColor{0, 0, 90, 127}, 0, NColor{253, 253, 253, 255}, false},
        {NColor{128, 128, 128, 255}, 0, NColor{0, 0, 0, 255}, false},
        {NColor{235, 110, 70, 127}, 3, NColor{22, 22, 22, 255}, false},
        {NColor{235, 110, 70, 127}, 3, NColor{253, 253, 253, 255}, true},
    };
    for (const Box& b : boxes) {
        const NColor box = Graphs::LabelBoxColor(b.color, b.rank, b.backdrop);
        EXPECT_EQ(box.alpha, 255);
        EXPECT_GE(Graphs::ContrastRatio(box, Graphs::ContrastColor(box)), Graphs::kLabelContrast)
            << int(b.color.red) << " rank " << b.rank;
        // Integer arithmetic up to the last division: alpha 127 at rank 3 gives 128 · 162 / 256 =
        // 81, a weight of 0.318, while alpha 255 at rank 0 gives 1 and hides the backdrop.
        const double weight = ((b.color.alpha + 1) * (255 - 31 * b.rank) / 256) / 255.0;
        const auto blended = [&](uint8_t under, uint8_t over) { return under + (over - under) * weight; };
        if (b.asBlended) {
            EXPECT_NEAR(box.red, blended(b.backdrop.red, b.color.red), 1.5) << int(b.color.red);
        }
    }

    // (red 200, green 50, blue 50): value 200 loses 64; dark colours gain 64, bright ones end at 0 or 255.
    EXPECT_EQ(NColorToHSV(Graphs::ChainBColor(NColor{50, 50, 200, 255})).value, 136);
    EXPECT_EQ(NColorToHSV(Graphs::ChainBColor(NColor{0, 100, 0, 255})).value, 164);
    EXPECT_EQ(NColorToHSV(Graphs::ChainBColor(NColor{0, 0, 0, 255})).value, 64);
    EXPECT_EQ(Graphs::ChainBColor(NColor{0, 0, 172, 77}).alpha, 77);
}
