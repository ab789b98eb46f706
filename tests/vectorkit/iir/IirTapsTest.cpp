// Setting new taps on running float and double states, on every processor index.

#include "IirOracle.h"

#include "vectorkit/iir/vkIirOperations.h"
#include "vectorkit/iir/vkIirState.h"

namespace {

using namespace iirtest;

// New coefficients are set on states that already exist, and the tests look at what changes and
// what stays. Filtering is compared with long double references whose memory outlives the change
// of taps, while stored taps and tables are compared exactly. Taps are taken section by section,
// so a refusal part way leaves a mixture of new and old, which the tests pin down as the expected
// result.
class IirTaps : public EveryIndex {};

TEST_P(IirTaps, RefusesNullPointersAndStatesOfTheOtherFamily) {
    const float taps[6] = {1, 0, 0, 1, 0, 0};
    const double taps64[6] = {1, 0, 0, 1, 0, 0};
    StateHolder biquad, biquad64;
    ASSERT_EQ(vkIirCreateBiquad(biquad.Out(), taps, 1, nullptr), vkOk);
    ASSERT_EQ(vkIirCreateBiquad64(biquad64.Out(&vkIirFree64), taps64, 1, nullptr), vkOk);
    EXPECT_EQ(vkIirSetTaps(nullptr, biquad.get()), vkErrNullPointer);
    EXPECT_EQ(vkIirSetTaps(taps, nullptr), vkErrNullPointer);
    // The state's kind decides, not the layout of the taps: float taps go only to float states,
    // double taps only to double ones.
    EXPECT_EQ(vkIirSetTaps(taps, biquad64.get()), vkErrContextMismatch);
    EXPECT_EQ(vkIirSetTaps64(nullptr, biquad64.get()), vkErrNullPointer);
    EXPECT_EQ(vkIirSetTaps64(taps64, biquad.get()), vkErrContextMismatch);
}

/// Filters x in two halves with new taps (the sections in reverse order) set between them.
template <class Oracle>
void ExpectNewTapsContinue(VkStatus (*create)(VkIirState**, const float*, int32_t, const float*) noexcept) {
    std::vector<Biquad> sections = FourSections();
    const std::vector<float> x = Noise(1200, 17);
    StateHolder state;
    // The vector of taps is a temporary that dies at the end of this statement, so the state has
    // to hold its own values for the filtering that follows.
    ASSERT_EQ(create(state.Out(), TapsOf(sections).data(), 4, nullptr), vkOk);
    Oracle oracle(sections);
    std::vector<float> y(1200);
    ASSERT_EQ(vkIirFilter(x.data(), y.data(), 600, state.get()), vkOk);
    std::vector<long double> expected = oracle.Run(std::vector<float>(x.begin(), x.begin() + 600));
    std::reverse(sections.begin(), sections.end());
    ASSERT_EQ(vkIirSetTaps(TapsOf(sections).data(), state.get()), vkOk);
    // Only the reference's coefficients change; its memory from the first 600 samples stays, as
    // the state's must.
    for (size_t s = 0; s < 4; ++s)
        oracle.Replace(s, sections[s]);
    ASSERT_EQ(vkIirFilter(x.data() + 600, y.data() + 600, 600, state.get()), vkOk);
    const std::vector<long double> second = oracle.Run(std::vector<float>(x.begin() + 600, x.end()));
    expected.insert(expected.end(), second.begin(), second.end());
    // Both halves are judged together, relative to the largest magnitude of the whole reference
    // output.
    EXPECT_LE(RelativeError(y.data(), expected), 4e-6);
}

TEST_P(IirTaps, NewTapsContinueFromTheOldMemory) {
    ExpectNewTapsContinue<TransposedOracle>(&vkIirCreateBiquad);
    ExpectNewTapsContinue<CascadeOracle>(&vkIirCreateBiquadDf1);
}

// There is no rollback: a caller who receives vkErrDivByZero holds a state that filters with a
// mixture of new and old sections.
TEST_P(IirTaps, RefusedSectionStopsTheSettingAfterTheAcceptedOnes) {
    // Three sections; new taps with a zero a0 (or b0) in the second: the first filters with its new taps
    // and tables, the second and third with their old ones.
    const std::vector<Biquad> before = {
        {0.25, 0.5, 0.25, 1, -1, 0.5}, {1, 0, 0, 1, -0.5, 0}, {0.5, 0.25, 0, 1, 0.25, 0}};
    // The third section is valid and differs from the old one, so taking it in spite of the
    // refusal before it would show in the output.
    const std::vector<Biquad> after = {
        {1, 0.75, -0.5, 1, 0.25, 0.5625}, {1, 0.5, 0, 0, 0.25, 0}, {2, 0, 0, 1, 0, 0}};
    std::vector<Biquad> after2 = after;
    after2[1] = {0, 0.5, 0, 1, 0.25, 0};
    const std::vector<Biquad> expected = {after[0], before[1], before[2]};
    const std::vector<float> x = Noise(900, 23);
    for (const auto& bad : {after, after2}) {
        StateHolder state, state64, df1;
        ASSERT_EQ(vkIirCreateBiquad(state.Out(), TapsOf(before).data(), 3, nullptr), vkOk);
        ASSERT_EQ(vkIirCreateBiquad64(state64.Out(&vkIirFree64), Taps64Of(before).data(), 3, nullptr), vkOk);
        ASSERT_EQ(vkIirCreateBiquadDf1(df1.Out(), TapsOf(before).data(), 3, nullptr), vkOk);
        EXPECT_EQ(vkIirSetTaps(TapsOf(bad).data(), state.get()), vkErrDivByZero);
        EXPECT_EQ(vkIirSetTaps64(Taps64Of(bad).data(), state64.get()), vkErrDivByZero);
        const VkStatus df1Status = vkIirSetTaps(TapsOf(bad).data(), df1.get());
        const bool refused = bad[1].a0 == 0 || GetParam() != vkIndexX87;
        EXPECT_EQ(df1Status, refused ? vkErrDivByZero : vkOk) << "direct form I takes b0 = 0 at index 0 only";
        // At index 0 the zero b0 is accepted and all three sections are new, so the mixture is
        // expected only after a refusal.
        if (df1Status != vkOk) {
            std::vector<float> y(900);
            ASSERT_EQ(vkIirFilter(x.data(), y.data(), 900, df1.get()), vkOk);
            // Nothing was filtered before the taps were set, so the memory is still clear and a
            // new reference starts from the same point.
            EXPECT_LE(RelativeError(y.data(), CascadeOracle(expected).Run(x)), 4e-6);
        }
        std::vector<float> y(900);
        ASSERT_EQ(vkIirFilter(x.data(), y.data(), 900, state.get()), vkOk);
        EXPECT_LE(RelativeError(y.data(), CascadeOracle(expected).Run(x)), 4e-6);
        const double* t = state64.get()->d.taps;
        // Five taps per section without a0: the first five are new, the other ten are the old
        // ones.
        EXPECT_EQ(std::vector<double>(t, t + 15), (std::vector<double>{1, 0.75, -0.5, 0.25, 0.5625, 1, 0, 0,
                                                                       -0.5, 0, 0.5, 0.25, 0, 0.25, 0}));
        const double* ff = state64.get()->d.feedForward;
        // Each b stands twice, once per double of a vector, which makes six values per section.
        EXPECT_EQ(std::vector<double>(ff, ff + 12),
                  (std::vector<double>{1, 1, 0.75, 0.75, -0.5, -0.5, 1, 1, 0, 0, 0, 0}));
        // A section takes 20 values here, so index 20 opens the table of section 1. Each table
        // begins with -a1: -0.25 from the new taps, 0.5 from the old -0.5.
        EXPECT_EQ(state64.get()->d.feedback[1][0], -0.25) << "section 0 has its new table";
        EXPECT_EQ(state64.get()->d.feedback[1][20], 0.5) << "section 1 keeps its old one";
    }
}

TEST_P(IirTaps, DoubleTapsAndTablesAreExactForExactCoefficients) {
    const double taps[6] = {2, 1, 0.5, 2, -1, 0.5};
    StateHolder state;
    ASSERT_EQ(vkIirCreateBiquad64(state.Out(&vkIirFree64), taps, 1, nullptr), vkOk);
    const VkIirRegions<double>& r = state.get()->d;
    EXPECT_EQ(std::vector<double>(r.taps, r.taps + 5), (std::vector<double>{1, 0.5, 0.25, -0.5, 0.25}));
    // The order is b0 b0 b1 b2 and then -a1 -a2, so the feedback can be added.
    EXPECT_EQ(std::vector<double>(r.sectionTable, r.sectionTable + 6),
              (std::vector<double>{1, 1, 0.5, 0.25, 0.5, -0.25}));
    // A1 = 0.5, A2 = -0.25: h2 = 0, h3 = -0.125, h4 = -0.0625; g1 = -0.125, g2 = 0, g3 = 0.03125.
    EXPECT_EQ(std::vector<double>(r.feedback[1], r.feedback[1] + 20),
              (std::vector<double>{0.5, 0,      -0.125, -0.0625, -0.25, -0.125, 0, 0.03125, 1, 0.5,
                                   0,   -0.125, 0,      1,       0.5,   0,      0, 0,       1, 0.5}));
    // Double states have only the second table; code that reads the first must be limited to float
    // states.
    EXPECT_EQ(r.feedback[0], nullptr);
    // Direct form of order 2 with double taps: the same look-ahead rows.
    const double direct[6] = {2, 1, 0.5, 2, -1, 0.5};
    StateHolder d64;
    ASSERT_EQ(vkIirCreateDirect64(d64.Out(&vkIirFree64), direct, 2, nullptr), vkOk);
    const VkIirRegions<double>& q = d64.get()->d;
    EXPECT_EQ(std::vector<double>(q.taps, q.taps + 5), (std::vector<double>{1, 0.5, 0.25, -0.5, 0.25}));
    EXPECT_EQ(std::vector<double>(q.feedForward, q.feedForward + 6),
              (std::vector<double>{1, 1, 0.5, 0.5, 0.25, 0.25}));
    EXPECT_EQ(std::vector<double>(q.feedback[1], q.feedback[1] + 20),
              (std::vector<double>{0.5, 0,      -0.125, -0.0625, -0.25, -0.125, 0, 0.03125, 1, 0.5,
                                   0,   -0.125, 0,      1,       0.5,   0,      0, 0,       1, 0.5}));
    // No order is passed, so the number of taps to read comes from the state, and the array must
    // match the order it was created with.
    EXPECT_EQ(vkIirSetTaps64(direct, d64.get()), vkOk);
}

IIR_ON_EVERY_INDEX(IirTaps);

} // namespace
