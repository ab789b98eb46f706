// Float biquad cascades (transposed direct form II and direct form I) on every processor index, against a
// long-double cascade.

#include "IirOracle.h"

#include "vectorkit/iir/vkIir.h"
#include "vectorkit/iir/vkIirOperations.h"

#include <cstring>

namespace {

using namespace iirtest;

/// What each index's arithmetic allows for FourSections over noise: index 0 rounds each output and each
/// delay element once from double, the others every float operation.
double Tolerance(int32_t index) {
    // The vector indices get four times the allowance of index 0, since their rounding errors
    // build up over many float operations.
    return index == vkIndexX87 ? 1e-6 : 4e-6;
}

using Creator = VkStatus (*)(VkIirState**, const float*, int32_t, const float*) noexcept;

// Both creators share one signature, so each test can run the two forms through the same loop; the
// name appears only in failure messages.
struct Form {
    const char* name;
    Creator create;
};

// The creator's address also identifies the form: the group test further down compares it to
// choose the expected grouping.
const Form kForms[] = {{"biquad", &vkIirCreateBiquad}, {"direct form I", &vkIirCreateBiquadDf1}};

class BiquadFilter : public EveryIndex {};

TEST_P(BiquadFilter, MatchesTheCascadeForLengthsAroundEveryPathAndBlock) {
    const std::vector<Biquad> sections = FourSections();
    const std::vector<float> taps = TapsOf(sections);
    for (const Form& form : kForms) {
        // 16 samples: four per section, sample by sample at indices 1 and 2; 17 the section passes;
        // 2500: blocks of 1024, 1024 and 452.
        for (const int32_t len : {1, 2, 3, 4, 5, 7, 16, 17, 33, 1000, 2500}) {
            // Each length starts with a new state and a new oracle, so no memory is carried over
            // from the length before.
            StateHolder state;
            ASSERT_EQ(form.create(state.Out(), taps.data(), 4, nullptr), vkOk);
            CascadeOracle oracle(sections);
            const std::vector<float> x = Noise(len, len);
            // The one extra element is a guard, and 777 in it shows that the filter wrote no more
            // than len samples.
            std::vector<float> y(len + 1, 777.0f);
            ASSERT_EQ(vkIirFilter(x.data(), y.data(), len, state.get()), vkOk);
            EXPECT_LE(RelativeError(y.data(), oracle.Run(x)), Tolerance(GetParam()))
                << form.name << " " << len;
            EXPECT_EQ(y[len], 777.0f) << "wrote past the end";
            // The memory goes on: a second call continues the same signal.
            const std::vector<float> more = Noise(len, len + 99);
            // The oracle also keeps its memory between runs, so the two agree on this call only if
            // the filter saved its delay line correctly at the end of the first.
            ASSERT_EQ(vkIirFilter(more.data(), y.data(), len, state.get()), vkOk);
            EXPECT_LE(RelativeError(y.data(), oracle.Run(more)), Tolerance(GetParam()))
                << form.name << " second call of " << len;
        }
    }
}

TEST_P(BiquadFilter, CallsOfAnyLengthContinueOneSignal) {
    const std::vector<float> taps = TapsOf(FourSections());
    const std::vector<float> x = Noise(1000, 5);
    for (const Form& form : kForms) {
        StateHolder whole, pieces;
        ASSERT_EQ(form.create(whole.Out(), taps.data(), 4, nullptr), vkOk);
        ASSERT_EQ(form.create(pieces.Out(), taps.data(), 4, nullptr), vkOk);
        std::vector<float> a(1000), b(1000);
        ASSERT_EQ(vkIirFilter(x.data(), a.data(), 1000, whole.get()), vkOk);
        int32_t at = 0;
        // The pieces add up to 1000 and start at samples 0, 1, 3 and 6, so the long one begins
        // with memory left by three very short calls.
        for (const int32_t len : {1, 2, 3, 994}) {
            ASSERT_EQ(vkIirFilter(x.data() + at, b.data() + at, len, pieces.get()), vkOk);
            at += len;
        }
        // Cutting the signal changes how samples are grouped, and with that the rounding, so the
        // outputs are compared within a tolerance.
        for (int32_t i = 0; i < 1000; ++i)
            ASSERT_NEAR(a[i], b[i], 4e-6f) << form.name << " at " << i;
        // The same memory: an impulse after both gives the same response.
        std::vector<float> ra(64, 0.0f), rb(64, 0.0f);
        // The response to the impulse also contains what is left in the delay line, so a
        // difference in the memory would show up here even if the outputs so far agreed.
        ra[0] = rb[0] = 1.0f;
        ASSERT_EQ(vkIirFilter(ra.data(), ra.data(), 64, whole.get()), vkOk);
        ASSERT_EQ(vkIirFilter(rb.data(), rb.data(), 64, pieces.get()), vkOk);
        for (int32_t i = 0; i < 64; ++i)
            ASSERT_NEAR(ra[i], rb[i], 4e-6f) << form.name << " after, at " << i;
    }
}

TEST_P(BiquadFilter, InPlaceAndMisalignedArraysGiveTheResultsOfSeparateAlignedOnes) {
    const std::vector<float> taps = TapsOf(FourSections());
    const std::vector<float> x = Noise(301, 8);
    for (const Form& form : kForms) {
        StateHolder reference;
        ASSERT_EQ(form.create(reference.Out(), taps.data(), 4, nullptr), vkOk);
        // This aligned, separate-array run is the reference for both the in-place and the
        // misaligned cases.
        alignas(32) float expected[304];
        ASSERT_EQ(vkIirFilter(x.data(), expected, 301, reference.get()), vkOk);
        // In place, from 16-byte aligned arrays: bit for bit.
        {
            StateHolder state;
            ASSERT_EQ(form.create(state.Out(), taps.data(), 4, nullptr), vkOk);
            alignas(32) float data[304];
            // The input is copied into the array that also receives the output, so each sample
            // must be read before its place is overwritten.
            std::memcpy(data, x.data(), 301 * sizeof(float));
            ASSERT_EQ(vkIirFilter(data, data, 301, state.get()), vkOk);
            // The output lies on the same alignment as the reference, so the result must be
            // identical and not just close.
            EXPECT_EQ(std::memcmp(data, expected, 301 * sizeof(float)), 0) << form.name;
        }
        // Arrays at every 4-byte offset and one not even 4-byte aligned: within rounding.
        for (const size_t offset : {4u, 8u, 12u, 1u, 6u}) {
            StateHolder state;
            ASSERT_EQ(form.create(state.Out(), taps.data(), 4, nullptr), vkOk);
            // The samples take 1204 bytes and the largest start is 15, so 1300 bytes leave room at
            // every offset.
            alignas(32) unsigned char source[1300], destination[1300];
            // The source starts at 16 minus the offset, so the two sides are mostly misaligned by
            // different amounts: offset 4 puts the source at 12 and the destination at 4, offset 1
            // puts them at 15 and 1.
            std::memcpy(source + 16 - offset % 16, x.data(), 301 * sizeof(float));
            auto* src = reinterpret_cast<const float*>(source + 16 - offset % 16);
            auto* dst = reinterpret_cast<float*>(destination + offset);
            ASSERT_EQ(vkIirFilter(src, dst, 301, state.get()), vkOk);
            float y[301];
            // The output may start at an address that is no multiple of four, so it is copied into
            // a proper float array before its elements are read.
            std::memcpy(y, dst, sizeof y);
            for (int32_t i = 0; i < 301; ++i)
                ASSERT_NEAR(y[i], expected[i], 4e-6f) << form.name << " offset " << offset << " at " << i;
        }
    }
}

TEST_P(BiquadFilter, OnePoleImpulseResponseIsExactInGroupsAndSteps) {
    // y = x + 0.5 y[-1]: powers of one half, exact in float whatever the summation order.
    const float taps[6] = {1, 0, 0, 1, -0.5f, 0};
    for (const Form& form : kForms) {
        for (const size_t offset : {0u, 1u, 2u, 3u}) {
            StateHolder state;
            ASSERT_EQ(form.create(state.Out(), taps, 1, nullptr), vkOk);
            // The largest offset plus 40 samples ends at element 43 of 48. The array is cleared
            // for each offset, because the filter writes its output over the input.
            alignas(32) float data[48] = {};
            float* x = data + offset;
            x[0] = 1.0f;
            ASSERT_EQ(vkIirFilter(x, x, 40, state.get()), vkOk);
            // The smallest expected value is 2 to the power -39, well inside float's normal range,
            // so each halving is exact.
            for (int32_t i = 0; i < 40; ++i)
                ASSERT_EQ(x[i], std::ldexp(1.0f, -i)) << form.name << " offset " << offset << " at " << i;
        }
    }
}

TEST_P(BiquadFilter, UnitSectionsPassTheSignalUnchanged) {
    const float unit[12] = {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0};
    // 2100 samples are more than two blocks of 1024, so the test also covers the passage from one
    // block to the next.
    const std::vector<float> x = Noise(2100, 3, 1000.0f);
    for (const Form& form : kForms) {
        StateHolder state;
        ASSERT_EQ(form.create(state.Out(), unit, 2, nullptr), vkOk);
        std::vector<float> y(2100);
        ASSERT_EQ(vkIirFilter(x.data(), y.data(), 2100, state.get()), vkOk);
        // Multiplying by one and adding zero do not round, so two unit sections must return each
        // sample with its exact value.
        EXPECT_EQ(y, x) << form.name;
    }
}

TEST_P(BiquadFilter, TapsAreNormalisedByA0) {
    // The four sections with every tap scaled by its own a0 (powers of two keep them exact, 3 rounds).
    std::vector<Biquad> scaled = FourSections();
    // A section's response depends on the ratios of its taps, so one common factor for all six,
    // even a negative one, leaves the filter the same.
    const double factors[4] = {2.0, -0.5, 3.0, 8.0};
    for (size_t s = 0; s < 4; ++s) {
        // q is a reference, so the loop below changes the section inside scaled, which later feeds
        // both the taps and the oracle.
        Biquad& q = scaled[s];
        for (double* t : {&q.b0, &q.b1, &q.b2, &q.a0, &q.a1, &q.a2})
            *t *= factors[s];
    }
    const std::vector<float> taps = TapsOf(scaled);
    const std::vector<float> x = Noise(1500, 11);
    for (const Form& form : kForms) {
        StateHolder state;
        ASSERT_EQ(form.create(state.Out(), taps.data(), 4, nullptr), vkOk);
        std::vector<float> y(1500);
        ASSERT_EQ(vkIirFilter(x.data(), y.data(), 1500, state.get()), vkOk);
        CascadeOracle oracle(scaled);
        // Dividing by a0 may round the taps themselves, on top of the errors of filtering, so the
        // tolerance is doubled.
        EXPECT_LE(RelativeError(y.data(), oracle.Run(x)), 2 * Tolerance(GetParam())) << form.name;
    }
}

TEST_P(BiquadFilter, InitialDelayLineIsCopiedAtCreation) {
    // A one-section filter started from a given memory: s1 = 0.5, s2 = 0.25 in transposed form, and the
    // same start as direct-form-I history x[-2], x[-1], y[-2], y[-1] = 0, 0, 0.25, 1 for y = x + y[-1]/2
    // + y[-2]/4... checked against the recursion by hand.
    const float taps[6] = {1, 0, 0, 1, -0.5f, -0.25f};
    // The two values are s1 and s2. With zero input, y0 = s1 = 0.5 leaves s1 = 0.25 + 0.25 = 0.5
    // and s2 = 0.125; y1 = 0.5 then leaves s1 = 0.125 + 0.25 = 0.375, which is y2.
    float memory[2] = {0.5f, 0.25f};
    StateHolder state;
    ASSERT_EQ(vkIirCreateBiquad(state.Out(), taps, 1, memory), vkOk);
    // The caller's array is changed before the first filter call, so a state that kept the pointer
    // would give outputs near 100.
    memory[0] = memory[1] = 100.0f;
    // With zero input the output comes from the delay line alone.
    const float zeros[3] = {};
    float y[3];
    ASSERT_EQ(vkIirFilter(zeros, y, 3, state.get()), vkOk);
    // y0 = s1 = 0.5; y1 = s2 + 0.5 y0 = 0.5; y2 = 0.5 y1 + 0.25 y0 = 0.375.
    EXPECT_EQ(y[0], 0.5f);
    EXPECT_EQ(y[1], 0.5f);
    EXPECT_EQ(y[2], 0.375f);

    float history[4] = {0, 0, 0.25f, 1.0f};
    StateHolder df1;
    ASSERT_EQ(vkIirCreateBiquadDf1(df1.Out(), taps, 1, history), vkOk);
    history[3] = 100.0f;
    ASSERT_EQ(vkIirFilter(zeros, y, 3, df1.get()), vkOk);
    // y0 = 0.5 + 0.0625; y1 = 0.5 y0 + 0.25; y2 = 0.5 y1 + 0.25 y0.
    EXPECT_EQ(y[0], 0.5625f);
    // y1 = 0.28125 + 0.25 and y2 = 0.265625 + 0.140625. The terms are sums of powers of two, so
    // the comparisons can be exact.
    EXPECT_EQ(y[1], 0.53125f);
    EXPECT_EQ(y[2], 0.40625f);
}

TEST_P(BiquadFilter, RefusesNullPointersLengthsAndOtherKinds) {
    const float taps[6] = {1, 0, 0, 1, 0, 0};
    StateHolder state;
    ASSERT_EQ(vkIirCreateBiquad(state.Out(), taps, 1, nullptr), vkOk);
    // The output starts at 9, a value the filter would replace, so the last check can show that
    // the refused calls wrote nothing to y[0].
    float x[4] = {1, 2, 3, 4}, y[4] = {9, 9, 9, 9};
    EXPECT_EQ(vkIirFilter(x, y, 4, nullptr), vkErrNullPointer);
    EXPECT_EQ(vkIirFilter(nullptr, y, 4, state.get()), vkErrNullPointer);
    EXPECT_EQ(vkIirFilter(x, nullptr, 4, state.get()), vkErrNullPointer);
    EXPECT_EQ(vkIirFilter(x, y, 0, state.get()), vkErrSize);
    EXPECT_EQ(vkIirFilter(x, y, -1, state.get()), vkErrSize);
    const double taps64[6] = {1, 0, 0, 1, 0, 0};
    StateHolder other;
    // The double-precision state has its own release function, so the holder is told to use it in
    // place of its default.
    ASSERT_EQ(vkIirCreateBiquad64(other.Out(&vkIirFree64), taps64, 1, nullptr), vkOk);
    // Pointers and length are valid here, so the kind of the state is the only reason left for the
    // refusal.
    EXPECT_EQ(vkIirFilter(x, y, 4, other.get()), vkErrContextMismatch);
    EXPECT_EQ(y[0], 9.0f);
}

IIR_ON_EVERY_INDEX(BiquadFilter);

/// The three ways of computing the cascade: index 0, indices 1 and 2, indices 3 to 5.
TEST(BiquadFilterGroups, IndicesOfAGroupAgreeBitForBitAndTheGroupsDiffer) {
    const std::vector<float> taps = TapsOf(FourSections());
    const std::vector<float> x = Noise(3000, 21);
    for (const Form& form : kForms) {
        std::vector<std::vector<float>> results;
        // The loop includes index 0 and stops at the highest index the processor runs, so results
        // may hold fewer entries than the group tables.
        for (int32_t index = 0; index <= vkSupportedCpuIndex(); ++index) {
            // The index is forced before the state is created, so creation and filtering both run
            // under it.
            VkForcedCpuIndex forced(index);
            StateHolder state;
            ASSERT_EQ(form.create(state.Out(), taps.data(), 4, nullptr), vkOk);
            std::vector<float> y(3000);
            ASSERT_EQ(vkIirFilter(x.data(), y.data(), 3000, state.get()), vkOk);
            results.push_back(y);
        }
        // The numbers are labels, and only their being equal or different matters. If vkIndexCount
        // grows, missing entries become 0 without a warning and would place the new index in the
        // group of index 0.
        const int32_t groups[vkIndexCount] = {0, 1, 1, 3, 3, 3};
        // The direct-form-I kind runs the matrix kernel at every vector index.
        const int32_t df1Groups[vkIndexCount] = {0, 1, 1, 1, 1, 1};
        const int32_t* group = form.create == &vkIirCreateBiquad ? groups : df1Groups;
        for (size_t i = 0; i < results.size(); ++i) {
            // Each pair of indices is compared once. Members of different groups must differ in at
            // least one sample, so a change that makes two groups compute alike fails here too.
            for (size_t j = 0; j < i; ++j) {
                if (group[i] == group[j])
                    EXPECT_EQ(results[i], results[j]) << form.name << ": index " << i << " and " << j;
                else
                    EXPECT_NE(results[i], results[j]) << form.name << ": index " << i << " and " << j;
            }
        }
    }
}

TEST(BiquadFilterGroups, SectionPairRunsTwoSignalsLikeAlignedOnesWhereverTheyLie) {
    // Both sections have a0 = 1, and their taps are sums of powers of two, so the double copies
    // given to the oracles below are exactly the same filters.
    const float tapsA[6] = {0.25f, 0.5f, 0.25f, 1, -1, 0.5f};
    const float tapsB[6] = {1, 0.75f, -0.5f, 1, 0.25f, 0.5625f};
    const std::vector<float> x1 = Noise(203, 1), x2 = Noise(203, 2);
    for (int32_t index = 1; index <= vkSupportedCpuIndex(); ++index) {
        VkForcedCpuIndex forced(index);
        StateHolder a, b;
        // The states are not run here; they supply the block matrices that creation derives from
        // the taps.
        ASSERT_EQ(vkIirCreateBiquadDf1(a.Out(), tapsA, 1, nullptr), vkOk);
        ASSERT_EQ(vkIirCreateBiquadDf1(b.Out(), tapsB, 1, nullptr), vkOk);
        // The kernel row is looked up while the index is forced, so it belongs to the index of
        // this pass.
        const VkIirKernelRow& kernels = vkRowOf(vkIirKernelTable);
        CascadeOracle oracleA({{0.25, 0.5, 0.25, 1, -1, 0.5}}), oracleB({{1, 0.75, -0.5, 1, 0.25, 0.5625}});
        const std::vector<long double> ya = oracleA.Run(x1), yb = oracleB.Run(x2);
        std::vector<float> aligned1, aligned2;
        for (const size_t offset : {0u, 1u, 3u}) {
            // The arrays are 32-byte aligned, so the offsets put the output 0, 4 and 12 bytes past
            // a boundary; the inputs stay where they are.
            alignas(32) float d1[212], d2[212];
            // The kernel keeps its memory in these caller-owned arrays, one for each signal, and
            // they are cleared for each offset so that each run starts from rest.
            float history1[4] = {}, history2[4] = {};
            kernels.sectionPair(x1.data(), x2.data(), d1 + offset, d2 + offset, 203, a.get()->f.blockMatrix,
                                b.get()->f.blockMatrix, history1, history2);
            EXPECT_LE(RelativeError(d1 + offset, ya), 2e-6) << index << " " << offset;
            EXPECT_LE(RelativeError(d2 + offset, yb), 2e-6) << index << " " << offset;
            // After the call a history must hold what the next call needs: entry 1 is the last
            // input and entry 3 the last output, here sample 202 of 203.
            EXPECT_EQ(history1[1], x1[202]);
            EXPECT_EQ(history2[3], d2[offset + 202]);
            // Offset 0 must stay first in the list, because its outputs are the reference that the
            // later offsets are compared with.
            if (offset == 0) {
                aligned1.assign(d1, d1 + 203);
                aligned2.assign(d2, d2 + 203);
            } else {
                for (int32_t i = 0; i < 203; ++i) {
                    ASSERT_NEAR(d1[offset + i], aligned1[i], 1e-6f) << index << " " << offset << " at " << i;
                    ASSERT_NEAR(d2[offset + i], aligned2[i], 1e-6f) << index << " " << offset << " at " << i;
                }
            }
        }
    }
}

} // namespace
