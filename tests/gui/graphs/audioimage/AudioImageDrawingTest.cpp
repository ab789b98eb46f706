#include "audiofiles/NAudioSample.h"
#include "graphics/NBitmap.h"
#include "gui/graphs/NAudioImageGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

namespace {

constexpr NColor kWhite{255, 255, 255, 0};
constexpr NColor kRed{0, 0, 255, 255};
constexpr NColor kBlue{255, 0, 0, 255};
/// Softening never lifts a pixel outside a trace this high, and never lowers one inside it below.
constexpr int kInkAlpha = 128;

NAudioSample MakeSample(const std::vector<std::vector<float>>& channels) {
    NAudioSample sample;
    const auto length = static_cast<int32_t>(channels.front().size());
    sample.Allocate(static_cast<int32_t>(channels.size()), length);
    for (size_t c = 0; c < channels.size(); ++c)
        std::copy(channels[c].begin(), channels[c].end(), sample.GetChannelData(static_cast<int32_t>(c)));
    return sample;
}

/// A waveform that crosses zero many times per column, with runs that stay on one side for longer.
std::vector<float> Wave(int32_t length) {
    std::vector<float> values(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i)
        values[static_cast<size_t>(i)] =
            static_cast<float>(0.7 * std::sin(i * 0.05) * std::sin(i * 0.0021) + 0.2 * std::sin(i * 1.3));
    return values;
}

NBitmap WhiteBitmap(int32_t width, int32_t height) {
    NBitmap bitmap(width, height);
    bitmap.Fill(kWhite);
    return bitmap;
}

bool Inked(const NBitmap& bitmap, int32_t x, int32_t y) {
    return bitmap.PixelAt(x, y).alpha >= kInkAlpha;
}

/// The picture's expected runs, computed the plain way: for each column (row) of the time axis, the
/// smallest and largest value of its slice, joined to the previous slice, mapped through the mode.
struct ColumnOracle {
    NAudioImageMode mode;
    double lo;
    double hi;
    int32_t across;

    double Transfer(double v) const {
        switch (mode) {
        case NAudioImageMode::Magnitude:
            return std::fabs(v);
        case NAudioImageMode::Power:
            return v * v;
        case NAudioImageMode::Decibels90:
            return std::fabs(v) < 3.16227766e-05 ? 0.0 : 1.0 + 20.0 * std::log10(std::fabs(v)) / 90.0;
        case NAudioImageMode::Decibels120:
            return std::fabs(v) < 1e-06 ? 0.0 : 1.0 + 20.0 * std::log10(std::fabs(v)) / 120.0;
        default:
            return v;
        }
    }
    int32_t Level(double v) const { return static_cast<int32_t>((hi - Transfer(v)) * across / (hi - lo)); }

    /// For each slice the first and last pixel across (ordered).
    std::vector<std::pair<int32_t, int32_t>> Runs(const std::vector<float>& values, int32_t along) const {
        std::vector<std::pair<int32_t, int32_t>> runs;
        const auto n = static_cast<int64_t>(values.size());
        double prevMin = 0.0;
        double prevMax = 0.0;
        for (int64_t k = 0; k < along; ++k) {
            const auto begin = values.begin() + k * n / along;
            const auto end = values.begin() + (k + 1) * n / along;
            double low = std::max(-1.0, static_cast<double>(*std::min_element(begin, end)));
            double high = std::min(1.0, static_cast<double>(*std::max_element(begin, end)));
            if (prevMax <= low)
                low = prevMax;
            if (prevMin >= high)
                high = prevMin;
            int32_t a = Level(high);
            int32_t b = Level(low);
            if (mode != NAudioImageMode::Wave && low < 0.0 && high > 0.0) {
                a = Level(std::max(-low, high));
                b = across - 1;
            }
            runs.emplace_back(std::min(a, b), std::max(a, b));
            prevMin = low;
            prevMax = high;
        }
        return runs;
    }
};

struct ColumnCase {
    NAudioImageMode mode;
    bool vertical;
    float lo;
    float hi;
};

void PrintTo(const ColumnCase& c, std::ostream* out) {
    *out << "mode " << static_cast<int>(c.mode) << (c.vertical ? " vertical" : " horizontal") << " window "
         << c.lo << " .. " << c.hi;
}

class AudioImageColumns : public testing::TestWithParam<ColumnCase> {};

} // namespace

TEST_P(AudioImageColumns, EveryColumnShowsTheRangeOfItsSliceJoinedToThePreviousOne) {
    const ColumnCase& c = GetParam();
    const std::vector<float> values = Wave(7919);
    const NAudioSample sample = MakeSample({values});
    const int32_t along = 97;
    const int32_t across = 60;
    NBitmap bitmap = c.vertical ? WhiteBitmap(across, along) : WhiteBitmap(along, across);
    NDrawAudioImage(bitmap, sample, c.vertical, 0, sample.GetLength() - 1, c.lo, c.hi, kRed, kBlue, c.mode);

    const ColumnOracle oracle{c.mode, c.lo, c.hi, across};
    const auto runs = oracle.Runs(values, along);
    int32_t mismatches = 0;
    for (int32_t k = 0; k < along; ++k) {
        for (int32_t p = 0; p < across; ++p) {
            const bool expected =
                p >= runs[static_cast<size_t>(k)].first && p <= runs[static_cast<size_t>(k)].second;
            const bool inked = c.vertical ? Inked(bitmap, p, along - 1 - k) : Inked(bitmap, k, p);
            if (expected != inked && ++mismatches <= 5)
                ADD_FAILURE() << "slice " << k << ", pixel " << p << " across: expected " << expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(AudioImageDrawing, AudioImageColumns,
                         testing::Values(ColumnCase{NAudioImageMode::Wave, false, -1.0f, 1.0f},
                                         ColumnCase{NAudioImageMode::Wave, false, -0.5f, 0.25f},
                                         ColumnCase{NAudioImageMode::Magnitude, false, 0.0f, 1.0f},
                                         ColumnCase{NAudioImageMode::Power, false, 0.0f, 0.5f},
                                         ColumnCase{NAudioImageMode::Decibels90, false, 0.0f, 1.0f},
                                         ColumnCase{NAudioImageMode::Decibels120, false, 0.2f, 1.0f},
                                         ColumnCase{NAudioImageMode::Wave, true, -1.0f, 1.0f},
                                         ColumnCase{NAudioImageMode::Decibels90, true, 0.0f, 1.0f}));

TEST(AudioImageDrawing, MagnitudeSliceAcrossZeroRunsFromItsLargerMagnitudeToTheBottomRow) {
    // Mode 3: -0.5 .. 0.25 in one column gives a run from the level of 0.5 (-6 dB, about 0.93 of the
    // window) down to the last row. A column of 1e-5 (below -90 dB, so 0) inside the previous range lies
    // at zero magnitude, just past the bottom row.
    std::vector<float> values(200, 1e-5f);
    for (int i = 0; i < 100; ++i)
        values[static_cast<size_t>(i)] = i % 2 == 0 ? -0.5f : 0.25f;
    const NAudioSample sample = MakeSample({values});
    NBitmap bitmap = WhiteBitmap(2, 100);
    NDrawAudioImage(bitmap, sample, false, 0, 199, 0.0f, 1.0f, kRed, kBlue, NAudioImageMode::Decibels90);
    const int32_t top = static_cast<int32_t>((1.0 - (1.0 + 20.0 * std::log10(0.5) / 90.0)) * 100);
    EXPECT_EQ(top, 6);
    // Both columns are border columns, which softening leaves exact.
    EXPECT_EQ(bitmap.PixelAt(0, top - 1).alpha, 0);
    for (int32_t y = top; y < 100; ++y)
        EXPECT_EQ(bitmap.PixelAt(0, y).alpha, 240) << y;
    for (int32_t y = 0; y < 100; ++y)
        EXPECT_EQ(bitmap.PixelAt(1, y).alpha, 0) << y;
}

TEST(AudioImageDrawing, ColumnAboveThePreviousRangeReachesDownToThePreviousMaximum) {
    // Column 0: -0.5 .. 0.125; column 1: 0.5 .. 0.75, wholly above, so its run reaches down to 0.125.
    // Level(v) = trunc((1 - v) × 100); border columns are not softened, so the runs are exact.
    const NAudioSample sample = MakeSample({{-0.5f, 0.125f, -0.25f, 0.5f, 0.75f, 0.625f}});
    NBitmap bitmap = WhiteBitmap(2, 200);
    NDrawAudioImage(bitmap, sample, false, 0, 5, -1.0f, 1.0f, kRed, kBlue, NAudioImageMode::Wave);
    auto inkedRows = [&](int32_t x) {
        std::vector<int32_t> rows;
        for (int32_t y = 0; y < 200; ++y)
            if (bitmap.PixelAt(x, y).alpha == 240) {
                rows.push_back(y);
            }
        return rows;
    };
    const std::vector<int32_t> first = inkedRows(0);
    const std::vector<int32_t> second = inkedRows(1);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(first.front(), 87);
    EXPECT_EQ(first.back(), 150);
    EXPECT_EQ(second.front(), 25);
    EXPECT_EQ(second.back(), 87);
    EXPECT_EQ(second.size(), 63u) << "one span, no gap";
}

TEST(AudioImageDrawing, LineModeStartsAtTheMiddleOfTheLeftEdge) {
    // Two samples at 1.0 over 10 columns: the pen starts at (0, 10) and goes up to sample 0 at (0, 0),
    // then along row 0 to (10, 0). Border pixels are not softened.
    const NAudioSample sample = MakeSample({{1.0f, 1.0f}});
    NBitmap bitmap = WhiteBitmap(10, 21);
    NDrawAudioImage(bitmap, sample, false, 0, 1, -1.0f, 1.0f, kRed, kBlue, NAudioImageMode::Wave);
    for (int32_t y = 0; y <= 10; ++y)
        EXPECT_EQ(bitmap.PixelAt(0, y), (NColor{0, 0, 0, 240})) << y;
    EXPECT_EQ(bitmap.PixelAt(0, 11).alpha, 0);
    for (int32_t x = 0; x < 10; ++x)
        EXPECT_EQ(bitmap.PixelAt(x, 0).alpha, 240) << x;
}

TEST(AudioImageDrawing, LineModesLastPointLiesOnePixelPastTheFarEdge) {
    // -1 then 1 over 10 columns of 21 rows: the last sample goes to (10, 0), so the last column holds the
    // line near row 2, not at the top.
    const NAudioSample sample = MakeSample({{-1.0f, 1.0f}});
    NBitmap bitmap = WhiteBitmap(10, 21);
    NDrawAudioImage(bitmap, sample, false, 0, 1, -1.0f, 1.0f, kRed, kBlue, NAudioImageMode::Wave);
    EXPECT_TRUE(Inked(bitmap, 9, 2));
    EXPECT_LT(bitmap.PixelAt(9, 0).alpha, kInkAlpha);
}

TEST(AudioImageDrawing, VerticalLineModeRunsUpFromThePenAtTheBottomMiddle) {
    // Hi at the left: both samples (1.0) on column 0, the first one just past the bottom row, the last
    // on row 0; the pen starts at (W / 2, H - 1) = (10, 9).
    const NAudioSample sample = MakeSample({{1.0f, 1.0f}});
    NBitmap bitmap = WhiteBitmap(21, 10);
    NDrawAudioImage(bitmap, sample, true, 0, 1, -1.0f, 1.0f, kRed, kBlue, NAudioImageMode::Wave);
    for (int32_t y = 0; y < 10; ++y)
        EXPECT_EQ(bitmap.PixelAt(0, y).alpha, 240) << y;
    EXPECT_EQ(bitmap.PixelAt(10, 9).alpha, 240);
    EXPECT_EQ(bitmap.PixelAt(20, 9).alpha, 0);
}

TEST(AudioImageDrawing, SingleVisibleSampleIsALineAcrossTheWholePictureAtItsLevel) {
    const NAudioSample sample = MakeSample({{0.0f, 0.5f, 0.0f}});
    NBitmap bitmap = WhiteBitmap(30, 20);
    NDrawAudioImage(bitmap, sample, false, 1, 1, -1.0f, 1.0f, kRed, kBlue, NAudioImageMode::Wave);
    for (int32_t x = 0; x < 30; ++x) {
        for (int32_t y = 0; y < 20; ++y)
            ASSERT_EQ(Inked(bitmap, x, y), y == 5) << x << ", " << y;
    }
}

TEST(AudioImageDrawing, ChannelColoursFollowTheChannelCount) {
    // One level per channel on rows that softening leaves apart; the border column keeps exact pixels.
    NBitmap mono = WhiteBitmap(8, 40);
    NDrawAudioImage(mono, MakeSample({{0.5f}}), false, 0, 0, -1.0f, 1.0f, kRed, kBlue, NAudioImageMode::Wave);
    EXPECT_EQ(mono.PixelAt(0, 10), (NColor{0, 0, 0, 240}));

    NBitmap multichannel = WhiteBitmap(8, 40);
    NDrawAudioImage(multichannel, MakeSample({{0.5f}, {-0.5f}, {0.0f}}), false, 0, 0, -1.0f, 1.0f, kRed,
                    kBlue, NAudioImageMode::Wave);
    EXPECT_EQ(multichannel.PixelAt(0, 10), (NColor{255, 0, 0, 240})) << "channel 0 in colour B";
    EXPECT_EQ(multichannel.PixelAt(0, 30), (NColor{0, 0, 255, 240})) << "channel 1 in colour A";
    EXPECT_EQ(multichannel.PixelAt(0, 20), (NColor{255, 0, 0, 240})) << "channel 2 in colour B";
}

TEST(AudioImageDrawing, OverlappingChannelsDarkenEachOtherInColumnMode) {
    const std::vector<float> values = Wave(4000);
    NBitmap bitmap = WhiteBitmap(40, 30);
    NDrawAudioImage(bitmap, MakeSample({values, values}), false, 0, 3999, -1.0f, 1.0f, kRed, kBlue,
                    NAudioImageMode::Wave);
    // Blue modulated by red: black where both traces cover the border column's zero row.
    EXPECT_EQ(bitmap.PixelAt(0, 15), (NColor{0, 0, 0, 240}));
}

TEST(AudioImageDrawing, EmptyInputDrawsNothingAndLeavesTheBitmapUnsoftened) {
    NBitmap bitmap = WhiteBitmap(5, 5);
    bitmap.PixelAt(2, 2) = NColor{0, 0, 0, 255};
    const NBitmap before = bitmap;
    NDrawAudioImage(bitmap, NAudioSample(), false, 0, 10, -1.0f, 1.0f, kRed, kBlue, NAudioImageMode::Wave);
    EXPECT_EQ(std::vector<NColor>(bitmap.Pixels(), bitmap.Pixels() + 25),
              std::vector<NColor>(before.Pixels(), before.Pixels() + 25));

    NBitmap empty;
    NDrawAudioImage(empty, MakeSample({{0.5f}}), false, 0, 0, -1.0f, 1.0f, kRed, kBlue,
                    NAudioImageMode::Wave);
    EXPECT_EQ(empty.Width(), 0);
}

TEST(AudioImageDrawing, OutOfRangeIndicesAndDegenerateWindowsStayInsideTheBitmap) {
    // Indices beyond the sample are clamped to it; a window of no extent draws no trace; a window of 1e-8
    // gives saturated levels that the raster routines clip. Sanitizers watch the rest.
    const NAudioSample sample = MakeSample({Wave(5000), Wave(5000)});
    struct Case {
        int32_t first;
        int32_t last;
        float lo;
        float hi;
        bool vertical;
    };
    for (const Case& c : {Case{-100, 1 << 30, -1.0f, 1.0f, false}, Case{4999, 4999, 0.3f, 0.3f, false},
                          Case{0, 4999, 0.3f, 0.3f, true}, Case{0, 4999, 0.5f, 0.50000001f, false},
                          Case{10, 3, -1.0f, 1.0f, true}, Case{0, 4999, 1.0f, -1.0f, false}}) {
        for (int32_t mode = 0; mode <= 4; ++mode) {
            NBitmap bitmap = WhiteBitmap(33, 17);
            NDrawAudioImage(bitmap, sample, c.vertical, c.first, c.last, c.lo, c.hi, kRed, kBlue,
                            NAudioImageModeFrom(mode));
            EXPECT_EQ(bitmap.Width(), 33);
        }
    }
}

TEST(AudioImageDrawing, ModeNumbersOutsideTheTableDrawAsTheWaveMode) {
    EXPECT_EQ(NAudioImageModeFrom(3), NAudioImageMode::Decibels90);
    for (int32_t mode : {-1, 5, 1 << 30})
        EXPECT_EQ(NAudioImageModeFrom(mode), NAudioImageMode::Wave) << mode;
    const NAudioImageWindow wave = NAudioImageValueWindow(NAudioImageMode::Wave, 0.25, 0.75);
    EXPECT_FLOAT_EQ(wave.lo, -0.5f);
    EXPECT_FLOAT_EQ(wave.hi, 0.5f);
    const NAudioImageWindow power = NAudioImageValueWindow(NAudioImageMode::Power, 0.25, 0.75);
    EXPECT_FLOAT_EQ(power.lo, 0.25f);
    EXPECT_FLOAT_EQ(power.hi, 0.75f);
}

TEST(BitmapSoftening, InnerPixelsMixWithTheirNeighboursByteByByteAndBordersStay) {
    NBitmap bitmap(3, 3);
    bitmap.Fill(NColor{9, 99, 199, 255});
    bitmap.PixelAt(1, 0) = NColor{8, 16, 32, 64};
    bitmap.PixelAt(1, 2) = NColor{4, 8, 12, 255};
    bitmap.PixelAt(0, 1) = NColor{0, 0, 0, 0};
    bitmap.PixelAt(2, 1) = NColor{200, 100, 50, 25};
    bitmap.PixelAt(1, 1) = NColor{100, 100, 100, 100};
    const NBitmap before = bitmap;
    NSoftenBitmap(bitmap, 0.2f);
    // c = 51: blue (100 × 204 + (2 + 1 + 0 + 50) × 51) >> 8 = 90; green avg 31 → 85; red avg 23 → 84;
    // alpha avg 16 + 63 + 0 + 6 = 85 → 96.
    EXPECT_EQ(bitmap.PixelAt(1, 1), (NColor{90, 85, 84, 96}));
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 3; ++x) {
            if (x != 1 || y != 1) {
                EXPECT_EQ(bitmap.PixelAt(x, y), before.PixelAt(x, y)) << x << ", " << y;
            }
        }
    }
}

TEST(BitmapSoftening, WorksInPlaceSoTheLeftNeighbourIsAlreadySoftened) {
    NBitmap bitmap(4, 3);
    bitmap.Fill(NColor{});
    bitmap.PixelAt(1, 1) = NColor{255, 255, 255, 255};
    NSoftenBitmap(bitmap, 0.2f);
    EXPECT_EQ(bitmap.PixelAt(1, 1).blue, 203); // 255 × 204 >> 8
    EXPECT_EQ(bitmap.PixelAt(2, 1).blue, 9); // (203 >> 2) × 51 >> 8; from the unsoftened 255 it would be 12
}

TEST(BitmapSoftening, NarrowBitmapsAndTheFactorsLimits) {
    NBitmap low(5, 2);
    low.Fill(NColor{1, 2, 3, 4});
    low.PixelAt(2, 1) = NColor{200, 200, 200, 200};
    NSoftenBitmap(low, 0.2f);
    EXPECT_EQ(low.PixelAt(2, 1), (NColor{200, 200, 200, 200}));

    // Factor 1 and above: the average replaces the pixel (with the >> 8 of the mix). A factor that is no
    // number softens nothing, which on a flat bitmap gives the same (100 × 255) >> 8.
    for (float factor : {1.0f, 7.0f}) {
        NBitmap bitmap(3, 3);
        bitmap.Fill(NColor{100, 100, 100, 100});
        NSoftenBitmap(bitmap, factor);
        EXPECT_EQ(bitmap.PixelAt(1, 1).blue, (100 * 255) >> 8) << factor;
    }
    NBitmap bitmap(3, 3);
    bitmap.Fill(NColor{100, 100, 100, 100});
    NSoftenBitmap(bitmap, std::nanf(""));
    EXPECT_EQ(bitmap.PixelAt(1, 1).blue, (100 * 255) >> 8);
}
