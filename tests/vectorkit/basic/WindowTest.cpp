// The windows on every processor index, against their formulas evaluated in long double.

#include "BasicTest.h"

#include "vectorkit/basic/vkWindow.h"

#include <functional>

namespace {

// Applies the Bartlett, Hann and Blackman windows and compares the weights with the formulas held
// in kKinds, using a tolerance that depends on the index. A window of ones yields the weights
// themselves; random data then shows that elements are multiplied by them. The in-place functions,
// once checked, serve as the reference for the copying and complex forms, which must match them.
// Edge tests pin down infinite ends, lengths of three and less, and null pointers. Tests that need
// a Blackman kernel row or agreement with index 1 run on the vector indices only.
class Window : public EveryIndex {};
class VectorWindow : public EveryIndex {};

constexpr long double kPi = 3.141592653589793238462643383279502884L;
// Widening the float keeps its rounding error, so the formula uses the very number the kit uses
// and not the decimal -0.16.
constexpr long double kAlpha = -0.16f; // the float the kit passes

// Joins a window function with its formula and error limits, so one loop can test all windows. The
// formula is needed only for the first half; tests reach the second half by mirroring the
// position.
struct Kind {
    const char* name;
    VkStatus (*apply)(float*, int32_t) noexcept;
    /// The weight of element i of n, for i below n/2.
    std::function<long double(int32_t i, int32_t n)> weight;
    /// How far an index's weights may lie from the formula, beyond their rounding to float: the vector
    /// Bartlett weights add a float step up to 160 times.
    long double plainTolerance;
    // Applies to every index but 0, which uses plainTolerance.
    long double vectorTolerance;
};

// Order matters: a later test picks Bartlett and Blackman as entries 0 and 2. For n = 5 and i = 1,
// Bartlett gives 2/4 = 0.5 and Hann gives 0.5 - 0.5 cos(pi/2) = 0.5.
const Kind kKinds[] = {
    {"Bartlett", &vkWindowBartlett, [](int32_t i, int32_t n) { return 2.0L * i / (n - 1); }, 5e-8L, 4e-6L},
    {"Hann", &vkWindowHann,
     [](int32_t i, int32_t n) { return 0.5L - 0.5L * std::cos(2 * kPi * i / (n - 1)); }, 5e-8L, 1e-7L},
    {"Blackman", &vkWindowBlackman,
     [](int32_t i, int32_t n) {
         const long double t = 2 * kPi * i / (n - 1);
         // With alpha -0.16 the coefficients are 0.42, 0.5 and 0.08, so element 0 weighs 0.42 -
         // 0.5 + 0.08 = 0, up to the rounding of the float alpha.
         return (kAlpha + 1) / 2 - 0.5L * std::cos(t) - kAlpha / 2 * std::cos(2 * t);
     },
     5e-8L, 1.5e-7L},
};

// Starts at 4 because three elements have a rule and a test of their own; the larger values sit
// just past 1024 and on both sides of 1282.
const int32_t kLengths[] = {4,  5,   6,   7,    8,    9,    10,   11,   12,  16,
                            17, 100, 101, 1025, 1026, 1281, 1282, 1283, 4001};

TEST_P(Window, WeightsFollowTheFormulaAndTheWindowIsSymmetric) {
    // 2^-24 is the spacing of floats from 0.5 to 1, enough for rounding a weight to float on top
    // of the tolerance.
    const long double ulp = 0x1p-24L;
    for (const Kind& kind : kKinds) {
        const long double tolerance = Index() == vkIndexX87 ? kind.plainTolerance : kind.vectorTolerance;
        for (const int32_t n : kLengths) {
            // Ones as data turn the in-place result into the weights.
            std::vector<float> w(n, 1.0f);
            ASSERT_EQ(kind.apply(w.data(), n), vkOk);
            for (int32_t i = 0; i < n / 2; ++i) {
                ASSERT_NEAR(w[i], kind.weight(i, n), tolerance + ulp) << kind.name << " " << n << " at " << i;
                // Mirrored weights must have equal bits, not merely be close: for n = 5, element 1
                // must match element 3.
                ASSERT_EQ(BitsOf(w[i]), BitsOf(w[n - 1 - i])) << kind.name << " " << n << " at " << i;
            }
            // Zero bits mean +0; a weight of -0 or a tiny rounding remainder fails.
            EXPECT_EQ(BitsOf(w[0]), 0u) << kind.name << " " << n;
            // An odd length has a middle element of its own, which the loop over n / 2 pairs does
            // not reach.
            if (n % 2 != 0) {
                EXPECT_EQ(w[n / 2], 1.0f) << kind.name << " " << n;
            }
        }
    }
}

TEST_P(Window, DataIsMultipliedByTheWeightAndAnOddMiddleIsLeftAlone) {
    std::mt19937 random(81);
    std::uniform_real_distribution<float> value(-100.0f, 100.0f);
    for (const Kind& kind : kKinds) {
        const long double tolerance = Index() == vkIndexX87 ? kind.plainTolerance : kind.vectorTolerance;
        for (const int32_t n : {9, 40, 1025, 1283}) {
            for (const size_t offset : {0, 4, 8, 1}) {
                Placed data(4 * static_cast<size_t>(n), offset);
                for (int32_t i = 0; i < n; ++i)
                    SetFloatAt(data.data(), i, value(random));
                // A middle that a computed weight of 1 would still change: a NaN with a payload.
                if (n % 2 != 0)
                    std::memcpy(data.data() + 4 * (n / 2), "\x21\x43\xC5\x7F", 4);
                // The window overwrites its input, so the original values are kept for the
                // expected products.
                const auto before = data.Contents();
                ASSERT_EQ(kind.apply(data.As<float>(), n), vkOk);
                for (int32_t i = 0; i < n; ++i) {
                    // Folds the second half onto the first, where the formula is defined: for n =
                    // 9, element 7 has the weight of element 1.
                    const int32_t k = i < n / 2 ? i : n - 1 - i;
                    // The middle holds a NaN, which no distance check could accept, so its bits
                    // are compared and the rest of the loop is skipped.
                    if (n % 2 != 0 && i == n / 2) {
                        EXPECT_EQ(BitsAt(data.data(), i), BitsAt(before.data(), i)) << kind.name << " " << n;
                        continue;
                    }
                    const long double x = FloatAt(before.data(), i);
                    // The allowed error scales with the size of the datum; the extra 2^-23 leaves
                    // room for rounding both the weight and the product.
                    ASSERT_NEAR(FloatAt(data.data(), i), x * kind.weight(k, n),
                                std::fabs(x) * (tolerance + 0x1p-23L))
                        << kind.name << " " << n << " " << offset << " at " << i;
                }
                ASSERT_TRUE(data.GuardsIntact());
            }
        }
    }
}

TEST_P(Window, EndsOfInfiniteDataFollowTheIndexsRule) {
    // Index 0 writes the Bartlett ends; the vector indices set the Blackman ends to +0; every other end is
    // infinity times a zero weight.
    const bool plain = Index() == vkIndexX87;
    for (const Kind& kind : kKinds) {
        std::vector<float> data(12, 2.0f);
        data.front() = INFINITY;
        data.back() = -INFINITY;
        ASSERT_EQ(kind.apply(data.data(), 12), vkOk);
        // Picks the window whose ends this index stores as zero instead of multiplying. Hann is
        // never that window, so its ends must be NaN on every index, since infinity times 0 is
        // NaN.
        const bool written = plain ? kind.apply == &vkWindowBartlett : kind.apply == &vkWindowBlackman;
        for (const float end : {data.front(), data.back()}) {
            if (written)
                EXPECT_EQ(BitsOf(end), 0u) << kind.name;
            else
                EXPECT_TRUE(std::isnan(end)) << kind.name;
        }
    }
}

TEST_P(Window, ThreeElementsClearTheEndsAndShorterOnesAreRefused) {
    for (const Kind& kind : kKinds) {
        for (const size_t offset : {0, 1}) {
            Placed data(12, offset);
            SetFloatAt(data.data(), 0, INFINITY);
            std::memcpy(data.data() + 4, "\x21\x43\xC5\x7F", 4);
            // Multiplying -7 by 0 would give -0, with bits 0x80000000; the check for zero bits
            // therefore demands that the end is stored as +0. The infinity at the other end would
            // become NaN in the same way.
            SetFloatAt(data.data(), 2, -7.0f);
            ASSERT_EQ(kind.apply(data.As<float>(), 3), vkOk);
            EXPECT_EQ(BitsAt(data.data(), 0), 0u);
            // The four bytes written above, read as a little-endian word; the NaN in the middle
            // must keep its payload.
            EXPECT_EQ(BitsAt(data.data(), 1), 0x7FC54321u);
            EXPECT_EQ(BitsAt(data.data(), 2), 0u);
            EXPECT_TRUE(data.GuardsIntact());
        }
        float two[2] = {5.0f, 6.0f};
        EXPECT_EQ(kind.apply(two, 2), vkErrSize);
        EXPECT_EQ(kind.apply(two, 0), vkErrSize);
        // The null pointer is reported even though the length is bad as well.
        EXPECT_EQ(kind.apply(nullptr, -1), vkErrNullPointer);
        EXPECT_EQ(two[0], 5.0f);
    }
}

TEST_P(Window, BartlettAndHannFormsWeighLikeTheInPlaceWindow) {
    const VkWindowFormRow& forms = *vkWindowFormTable[Index()];
    // Sets each in-place window beside its copying, complex and complex copying forms, so all can
    // be compared with one reference.
    struct Form {
        VkStatus (*inPlace)(float*, int32_t) noexcept;
        void (*copy)(const float*, float*, int32_t) noexcept;
        void (*complex)(VkComplex32*, int32_t) noexcept;
        void (*complexCopy)(const VkComplex32*, VkComplex32*, int32_t) noexcept;
    };
    const Form kForms[] = {
        {&vkWindowBartlett, forms.bartlettCopy, forms.bartlettComplex, forms.bartlettComplexCopy},
        {&vkWindowHann, forms.hannCopy, forms.hannComplex, forms.hannComplexCopy},
    };
    std::mt19937 random(83);
    std::uniform_real_distribution<float> value(-10.0f, 10.0f);
    for (const Form& form : kForms) {
        for (const int32_t n : {4, 5, 8, 9, 513, 1026, 1283, 1284}) {
            std::vector<float> re(n), im(n);
            for (int32_t i = 0; i < n; ++i) {
                re[i] = value(random);
                im[i] = value(random);
            }
            // The real and imaginary parts are windowed as two separate arrays. A complex form
            // must give the same numbers, which means one weight for both parts of a pair.
            std::vector<float> weighedRe = re, weighedIm = im;
            ASSERT_EQ(form.inPlace(weighedRe.data(), n), vkOk);
            ASSERT_EQ(form.inPlace(weighedIm.data(), n), vkOk);

            // Data lie within -10..10 and weights do not exceed 1, so an element left at 99 was
            // never written.
            std::vector<float> copied(n, 99.0f);
            form.copy(re.data(), copied.data(), n);
            EXPECT_EQ(copied, weighedRe) << n;

            std::vector<VkComplex32> pairs(n), copiedPairs(n, VkComplex32{99.0f, 99.0f});
            for (int32_t i = 0; i < n; ++i)
                pairs[i] = {re[i], im[i]};
            // Must be copied before the in-place complex form runs, since that overwrites pairs.
            const std::vector<VkComplex32> source = pairs;
            form.complex(pairs.data(), n);
            form.complexCopy(source.data(), copiedPairs.data(), n);
            for (int32_t i = 0; i < n; ++i) {
                for (const VkComplex32& p : {pairs[i], copiedPairs[i]}) {
                    ASSERT_EQ(BitsOf(p.re), BitsOf(weighedRe[i])) << n << " at " << i;
                    ASSERT_EQ(BitsOf(p.im), BitsOf(weighedIm[i])) << n << " at " << i;
                }
            }
            EXPECT_EQ(source[n / 2].re, re[n / 2]) << "the copy forms leave the source alone";
        }
    }
}

TEST(WindowKernels, Index0HasNoBlackmanKernels) {
    // The entry for index 0 is null, so a user of this table has to check the row before calling
    // through it.
    EXPECT_EQ(vkBlackmanKernelTable[vkIndexX87], nullptr);
}

TEST_P(VectorWindow, BlackmanCopyAndComplexKernelsWeighLikeTheInPlaceOne) {
    const VkBlackmanKernelRow* kernels = vkBlackmanKernelTable[Index()];
    ASSERT_NE(kernels, nullptr);
    std::mt19937 random(82);
    std::uniform_real_distribution<float> value(-10.0f, 10.0f);
    for (const int32_t n : {4, 5, 8, 9, 10, 11, 1025, 1026, 1027}) {
        // The cosine of the angle between neighbouring elements, with the angle rounded to float
        // before it is widened. For n = 9 the angle is pi/4 and c is about 0.7071.
        const double c = std::cos(static_cast<double>(6.283185307179586L / (n - 1)));
        // b is the formula's term 0.5 cos(t) at element 1, and d is the factor in cos((k+1)t) = 2
        // cos(t) cos(kt) - cos((k-1)t). For n = 9 they are about 0.3536 and 1.4142.
        const double b = 0.5 * c, d = 2 * c;
        std::vector<float> re(n), im(n);
        for (int32_t i = 0; i < n; ++i) {
            re[i] = value(random);
            im[i] = value(random);
        }
        std::vector<float> weighedRe = re, weighedIm = im;
        // The kernel takes pointers to the first and the last element, the latter inclusive, and
        // the number of pairs, n / 2.
        kernels->inPlace(weighedRe.data(), &weighedRe.back(), -0.16f, n / 2, b, d);
        kernels->inPlace(weighedIm.data(), &weighedIm.back(), -0.16f, n / 2, b, d);
        ASSERT_EQ(BitsOf(weighedRe.front()), 0u);
        ASSERT_EQ(BitsOf(weighedIm.back()), 0u);

        std::vector<float> copied(n, 99.0f);
        // The copying kernels get the whole length n, not n / 2. Their output must also hold the
        // middle element of an odd n, which the comparison with the in-place result covers.
        kernels->copy(re.data(), &re.back(), copied.data(), &copied.back(), -0.16f, n, b, d);
        EXPECT_EQ(copied, weighedRe) << n;

        std::vector<VkComplex32> pairs(n), copiedPairs(n, VkComplex32{99.0f, 99.0f});
        for (int32_t i = 0; i < n; ++i)
            pairs[i] = {re[i], im[i]};
        const std::vector<VkComplex32> source = pairs;
        // In place the count is again n / 2, here of complex elements, while the copying form
        // below takes n.
        kernels->complex(pairs.data(), &pairs.back(), -0.16f, n / 2, b, d);
        kernels->complexCopy(source.data(), &source.back(), copiedPairs.data(), &copiedPairs.back(), -0.16f,
                             n, b, d);
        for (int32_t i = 0; i < n; ++i) {
            for (const VkComplex32& p : {pairs[i], copiedPairs[i]}) {
                ASSERT_EQ(BitsOf(p.re), BitsOf(weighedRe[i])) << n << " at " << i;
                ASSERT_EQ(BitsOf(p.im), BitsOf(weighedIm[i])) << n << " at " << i;
            }
        }
        EXPECT_EQ(source[n / 2].re, re[n / 2]) << "the copy kernels leave the source alone";
    }
}

TEST_P(VectorWindow, BlackmanAndBartlettWeightsAgreeWithIndex1) {
    // Chooses Bartlett and Blackman by their place in kKinds; Hann is not held to equality with
    // index 1 here.
    for (const Kind& kind : {kKinds[0], kKinds[2]}) {
        for (const int32_t n : {17, 1283}) {
            std::vector<float> w(n, 1.0f), reference(n, 1.0f);
            ASSERT_EQ(kind.apply(w.data(), n), vkOk);
            {
                // Index 1 is forced inside the braces only, after the window under test has been
                // applied on its own index.
                VkForcedCpuIndex sse2(vkIndexSse2);
                ASSERT_EQ(kind.apply(reference.data(), n), vkOk);
            }
            EXPECT_EQ(w, reference) << kind.name << " " << n;
        }
    }
}

VK_ON_EVERY_INDEX(Window);
// Index 0 cannot join, as its Blackman kernel row is null.
VK_ON_VECTOR_INDICES(VectorWindow);

} // namespace
