/*
 * Checks how NFillCustomSampleTable turns a sample into a table of fixed size: values are picked
 * by position, then multiplied by the reciprocal of the largest picked magnitude. The tests that
 * fill a table go through WithAndWithoutSSE, which switches a global processor flag, so both
 * settings must give exactly the same values. An empty sample must throw and leave the table as it
 * was.
 */
#include "AudioTestSupport.h"

#include "audiofiles/NCustomSampleTable.h"
#include "foundation/simd/NProcessorFeatures.h"

#include <array>

using namespace audiotest;

namespace {

using Table = std::array<float, kCustomSampleTableSize>;

NAudioSample Mono(const std::vector<float>& values) {
    NAudioSample sample;
    sample.Allocate(1, static_cast<int32_t>(values.size()));
    std::copy(values.begin(), values.end(), sample.GetChannelData(0));
    return sample;
}

/// Runs `check` with the library's SSE routines and with the plain loops.
template <class Check> void WithAndWithoutSSE(Check&& check) {
    // The flags are global. A fatal assertion in the check leaves just that lambda, so they are
    // still restored for later tests.
    const NProcessorFeatureFlags saved = NProcessorFeatures;
    for (const bool sse : {false, true}) {
        SCOPED_TRACE(sse ? "SSE" : "plain");
        NProcessorFeatures.sse = sse;
        check();
    }
    NProcessorFeatures = saved;
}

} // namespace

TEST(CustomSampleTable, PicksChannelZeroOntoTheTableAndScalesItsPeakToOne) {
    WithAndWithoutSSE([] {
        NAudioSample four = Mono({0.1f, -0.4f, 0.2f, 0.3f});
        Table table;
        NFillCustomSampleTable(four, table);
        // Four values give runs of 2048 entries, so entry 5000 holds value 2. The peak is 0.4, the
        // magnitude of a negative value.
        for (int32_t k = 0; k < kCustomSampleTableSize; ++k)
            ASSERT_EQ(table[k], four.GetChannelData(0)[k / 2048] * (1.0f / 0.4f)) << k;

        std::vector<float> values(16384);
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<float>(i) / 16384.0f - 0.25f;
        NFillCustomSampleTable(Mono(values), table);
        // Entry k takes value 2k, so the last one picked is 16382, about 0.74988. Value 16383 is
        // larger but falls between entries and must not count as the peak.
        const float peak = values[16382] > 0.25f ? values[16382] : 0.25f;
        for (int32_t k = 0; k < kCustomSampleTableSize; ++k)
            ASSERT_EQ(table[k], values[2 * k] * (1.0f / peak)) << k;
    });
}

TEST(CustomSampleTable, UnitAndSilentPeaksStayUnscaledAndOnlyChannelZeroCounts) {
    WithAndWithoutSSE([] {
        NAudioSample sample;
        sample.Allocate(2, kCustomSampleTableSize);
        for (int32_t k = 0; k < kCustomSampleTableSize; ++k) {
            // The peak of 1 comes from a negative value; the rest cycle through -0.5, 0 and 0.5.
            // Were the 4.0 of channel 1 counted, the table would come out at a quarter.
            sample.GetChannelData(0)[k] = k == 0 ? -1.0f : 0.5f * static_cast<float>(k % 3 - 1);
            sample.GetChannelData(1)[k] = 4.0f;
        }
        Table table;
        NFillCustomSampleTable(sample, table);
        EXPECT_TRUE(std::equal(table.begin(), table.end(), sample.GetChannelData(0)));

        // Scaling by this tiny peak would blow 1e-8 up to 1.
        NAudioSample silent = Mono({1e-8f, -0.5e-8f, 0.0f});
        NFillCustomSampleTable(silent, table);
        EXPECT_EQ(table[0], 1e-8f);
        EXPECT_EQ(table[kCustomSampleTableSize - 1], 0.0f);
    });
}

TEST(CustomSampleTable, AnEmptySampleThrowsBeforeTheTableIsTouched) {
    Table table;
    table.fill(7.0f);
    NAudioSample empty;
    EXPECT_EQ(MessageOf([&] { NFillCustomSampleTable(empty, table); }), "Specified sample is empty");
    EXPECT_EQ(table[100], 7.0f);
}
