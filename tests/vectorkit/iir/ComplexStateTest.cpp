// States with complex taps: their tables, the normalisation by a complex a0, the checks and statuses of
// creation, tap setting and release.

#include "ComplexOracle.h"

#include "vectorkit/iir/vkIirOperations.h"
#include "vectorkit/iir/vkIirState.h"

#include <vector>

namespace {

using namespace iirtest;

// Copies n elements so that a whole region is compared and printed at once. Nothing checks n
// against the length of the region, so the caller must stay inside it.
template <class E> std::vector<E> Region(const E* at, size_t n) {
    return std::vector<E>(at, at + n);
}

// b0 = 1 + 2i, b1 = 3 + 4i, b2 = 5 + 6i, a1 = 0.5 - 0.25i, a2 = 0.125 + 0.5i, a0 = 1: values whose
// products are exact.

TEST(ComplexState, FloatDirectFormTablesHaveTheirLayout) {
    // The caller's order is b0, b1, a0, a1: order 1 takes 2 * (1 + 1) = 4 complex taps.
    const VkComplex32 taps[4] = {{1, 2}, {3, 4}, {1, 0}, {0.5f, -0.25f}};
    StateHolder state;
    ASSERT_EQ(vkIirCreateComplexDirect(state.Out(&vkIirFreeComplex), taps, 1, nullptr), vkOk);
    const VkIirRegions<float>& r = state.get()->f;
    // Three complex taps remain, since a0 is divided out and not stored.
    EXPECT_EQ(Region(r.taps, 6), (std::vector<float>{1, 2, 3, 4, 0.5f, -0.25f}));
    // The step table: b0's head, then one block for the single delay element (second halves unused).
    EXPECT_EQ(
        Region(r.sectionTable, 20),
        (std::vector<float>{1, 1, -2, 2, 3, 3, 0, 0, -4, 4, 0, 0, -0.5f, 0.25f, 0, 0, -0.25f, -0.5f, 0, 0}));
    // Each tap fills two groups of four floats: its real part four times, then -im and im
    // alternating. For b0 = 1 + 2i that is 1 1 1 1 and -2 2 -2 2. The first group multiplies two
    // samples as they are, the second the same samples with their parts swapped, and the sum is
    // the complex product.
    EXPECT_EQ(Region(r.feedForward, 16),
              (std::vector<float>{1, 1, 1, 1, -2, 2, -2, 2, 3, 3, 3, 3, -4, 4, -4, 4}));
    // The output one back weighs -a1 = G0 in the next output, a1^2 = G1 in the one after, and so on; the
    // group's first feed-forward value 1, -a1, a1^2, -a1^3.
    EXPECT_EQ(Region(r.feedback[0], 8),
              (std::vector<float>{-0.5f, 0.25f, 0.1875f, -0.25f, -0.25f, -0.5f, 0.25f, 0.1875f}));
    // The second four floats are the first four times i, to be weighted by the imaginary part of
    // the input: i * (-0.5 + 0.25i) = -0.25 - 0.5i.
    EXPECT_EQ(Region(r.feedback[0] + 16, 8), (std::vector<float>{1, 0, -0.5f, 0.25f, 0, 1, -0.25f, -0.5f}));
    // a1^2 = 0.25 - 0.0625 - 0.25i = 0.1875 - 0.25i, and multiplying by -a1 gives -0.03125 +
    // 0.171875i.
    EXPECT_EQ(Region(r.feedback[0] + 24, 4), (std::vector<float>{0.1875f, -0.25f, -0.03125f, 0.171875f}));
}

TEST(ComplexState, DoubleDirectFormTablesHaveTheirLayout) {
    const VkComplex64 taps[4] = {{1, 2}, {3, 4}, {1, 0}, {0.5, -0.25}};
    StateHolder state;
    ASSERT_EQ(vkIirCreateComplexDirect64(state.Out(&vkIirFreeComplex64), taps, 1, nullptr), vkOk);
    const VkIirRegions<double>& r = state.get()->d;
    // b0, b1, c1 = -a1 in the swap form.
    EXPECT_EQ(Region(r.sectionTable, 12),
              (std::vector<double>{1, 1, -2, 2, 3, 3, -4, 4, -0.5, -0.5, -0.25, 0.25}));
    // One complex double fills a 16-byte vector, so a tap takes four doubles, re re -im im,
    // without the repetition of the float table.
    EXPECT_EQ(Region(r.feedForward, 8), (std::vector<double>{1, 1, -2, 2, 3, 3, -4, 4}));
    // c1, then d1 = c1 c1 (+ c2 = 0), then eight unread doubles.
    EXPECT_EQ(Region(r.feedback[0], 16), (std::vector<double>{-0.5, -0.5, -0.25, 0.25, 0.1875, 0.1875, 0.25,
                                                              -0.25, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ComplexState, CascadeTablesHaveTheirLayouts) {
    const VkComplex32 taps[6] = {{1, 2}, {3, 4}, {5, 6}, {1, 0}, {0.5f, -0.25f}, {0.125f, 0.5f}};
    StateHolder single;
    ASSERT_EQ(vkIirCreateComplexBiquad(single.Out(&vkIirFreeComplex), taps, 1, nullptr), vkOk);
    // b0 stands alone as re im -im re. Then b1 and b2 lie side by side, followed by both times i:
    // i * (3 + 4i) = -4 + 3i and i * (5 + 6i) = -6 + 5i. -a1 and -a2 follow in the same
    // arrangement.
    EXPECT_EQ(Region(single.get()->f.sectionTable, 20),
              (std::vector<float>{1,  2, -2,    1,     3,       4,     5,      6,     -4,   3,
                                  -6, 5, -0.5f, 0.25f, -0.125f, -0.5f, -0.25f, -0.5f, 0.5f, -0.125f}));
    const VkComplex64 taps64[6] = {{1, 2}, {3, 4}, {5, 6}, {1, 0}, {0.5, -0.25}, {0.125, 0.5}};
    StateHolder wide;
    ASSERT_EQ(vkIirCreateComplexBiquad64(wide.Out(&vkIirFreeComplex64), taps64, 1, nullptr), vkOk);
    // b0, b1, b2, -a1, -a2 in the broadcast form.
    EXPECT_EQ(Region(wide.get()->d.sectionTable, 20),
              (std::vector<double>{1,  2, -2,   1,    3,     4,    -4,     3,    5,   6,
                                   -6, 5, -0.5, 0.25, -0.25, -0.5, -0.125, -0.5, 0.5, -0.125}));
}

// An imaginary a0 is the telling case: its real part is 0, so a division that ignored the
// imaginary part could not give these values. The quotients are exact in binary, which permits
// comparison for equality.
TEST(ComplexState, TapsAreDividedByTheComplexA0) {
    // (1 + 2i) / 2i = 1 - 0.5i, (3 + 4i) / 2i = 2 - 1.5i, (1 - i) / 2i = -0.5 - 0.5i.
    const VkComplex32 taps[4] = {{1, 2}, {3, 4}, {0, 2}, {1, -1}};
    StateHolder state;
    ASSERT_EQ(vkIirCreateComplexDirect(state.Out(&vkIirFreeComplex), taps, 1, nullptr), vkOk);
    EXPECT_EQ(Region(state.get()->f.taps, 6), (std::vector<float>{1, -0.5f, 2, -1.5f, -0.5f, -0.5f}));
    const VkComplex64 taps64[6] = {{1, 2}, {3, 4}, {0, 0}, {0, 2}, {1, -1}, {0, 0}};
    StateHolder wide;
    ASSERT_EQ(vkIirCreateComplexBiquad64(wide.Out(&vkIirFreeComplex64), taps64, 1, nullptr), vkOk);
    EXPECT_EQ(Region(wide.get()->d.taps, 10),
              (std::vector<double>{1, -0.5, 2, -1.5, 0, 0, -0.5, -0.5, 0, 0}));
}

TEST(ComplexState, CreationCopiesTheDelayLineAndRefusesWhatItCannotBuild) {
    // Six taps serve as a direct form of order 2 and equally as one biquad section, so the
    // refusals below are due to the argument under test and not to the taps.
    const VkComplex32 taps[6] = {{1, 0}, {0.5f, 0}, {0, 0}, {1, 0}, {0, 0.5f}, {0, 0}};
    const VkComplex32 delay[2] = {{1, 2}, {3, 4}};
    StateHolder direct;
    ASSERT_EQ(vkIirCreateComplexDirect(direct.Out(&vkIirFreeComplex), taps, 2, delay), vkOk);
    // The two complex elements given are followed by a zero element. delayLength counts complex
    // elements, so it is 2 and not 4.
    EXPECT_EQ(Region(direct.get()->f.delayLine, 6), (std::vector<float>{1, 2, 3, 4, 0, 0}));
    EXPECT_EQ(direct.get()->delayLength, 2);
    // Only a recognisable non-null address, which is never dereferenced. Comparing it at the end
    // shows whether any refused creation stored something.
    VkIirState* untouched = reinterpret_cast<VkIirState*>(&direct);
    VkIirState* out = untouched;
    EXPECT_EQ(vkIirCreateComplexDirect(nullptr, taps, 2, nullptr), vkErrNullPointer);
    EXPECT_EQ(vkIirCreateComplexDirect(&out, nullptr, 2, nullptr), vkErrNullPointer);
    EXPECT_EQ(vkIirCreateComplexDirect(&out, taps, -1, nullptr), vkErrIirOrder);
    EXPECT_EQ(vkIirCreateComplexBiquad(&out, taps, 0, nullptr), vkErrIirOrder);
    const VkComplex32 noA0[4] = {{1, 0}, {0, 0}, {0, 0}, {0, 0}};
    EXPECT_EQ(vkIirCreateComplexDirect(&out, noA0, 1, nullptr), vkErrDivByZero);
    // Only the second section has a0 = 0, at index 9, so the check has to reach every section and
    // not just the first.
    const VkComplex64 secondBad[12] = {{1, 0}, {0, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 0},
                                       {1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
    EXPECT_EQ(vkIirCreateComplexBiquad64(&out, secondBad, 2, nullptr), vkErrDivByZero);
    EXPECT_EQ(out, untouched) << "a refused creation wrote the state pointer";
    int32_t size = 0;
    EXPECT_EQ(vkIirGetStateSize(IirKindComplexDirect, 0, &size), vkOk);
    EXPECT_GT(size, 0);
}

TEST(ComplexState, NewTapsKeepTheDelayLineAndOnlyTheirOwnKindsAreAccepted) {
    const VkComplex32 taps[4] = {{1, 0}, {0.5f, 0}, {1, 0}, {0, 0.5f}};
    const VkComplex32 delay[1] = {{7, 8}};
    StateHolder state;
    ASSERT_EQ(vkIirCreateComplexDirect(state.Out(&vkIirFreeComplex), taps, 1, delay), vkOk);
    const VkComplex32 other[4] = {{2, 0}, {0, 1}, {2, 0}, {1, 1}};
    ASSERT_EQ(vkIirSetTapsComplex(other, state.get()), vkOk);
    // The new taps are normalised like those at creation: a0 = 2 turns b1 = i into 0.5i and a1 = 1
    // + i into 0.5 + 0.5i.
    EXPECT_EQ(Region(state.get()->f.taps, 6), (std::vector<float>{1, 0, 0, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Region(state.get()->f.delayLine, 4), (std::vector<float>{7, 8, 0, 0}));
    // The other taps are 5, so a partial write before the zero a0 was found would show up in the
    // stored taps.
    const VkComplex32 noA0[4] = {{5, 0}, {5, 0}, {0, 0}, {5, 0}};
    EXPECT_EQ(vkIirSetTapsComplex(noA0, state.get()), vkErrDivByZero);
    EXPECT_EQ(Region(state.get()->f.taps, 6), (std::vector<float>{1, 0, 0, 0.5f, 0.5f, 0.5f}))
        << "a refused direct form wrote taps";
    EXPECT_EQ(vkIirSetTapsComplex(nullptr, state.get()), vkErrNullPointer);
    EXPECT_EQ(vkIirSetTapsComplex(other, nullptr), vkErrNullPointer);
    const VkComplex64 taps64[4] = {{1, 0}, {0, 0}, {1, 0}, {0, 0}};
    // These taps are valid in themselves, so the refusal can only come from the state holding
    // floats.
    EXPECT_EQ(vkIirSetTapsComplex64(taps64, state.get()), vkErrContextMismatch);
    // Each release takes its own kinds only.
    const float real[6] = {1, 0, 0, 1, 0, 0};
    StateHolder biquad;
    ASSERT_EQ(vkIirCreateBiquad(biquad.Out(), real, 1, nullptr), vkOk);
    EXPECT_EQ(vkIirSetTapsComplex(taps, biquad.get()), vkErrContextMismatch);
    EXPECT_EQ(vkIirFreeComplex(biquad.get()), vkErrContextMismatch);
    // The same state is passed to two wrong release functions in a row, so a refusal has to leave
    // it intact.
    EXPECT_EQ(vkIirFreeComplex64(state.get()), vkErrContextMismatch);
    EXPECT_EQ(vkIirFree(state.get()), vkErrContextMismatch);
    EXPECT_EQ(vkIirFreeComplex(nullptr), vkErrNullPointer);
}

} // namespace
