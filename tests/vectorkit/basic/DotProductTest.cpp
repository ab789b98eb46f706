// The dot product on every processor index, against the exact sum of the products.

#include "BasicTest.h"

#include "vectorkit/basic/vkDotProduct.h"

namespace {

// Compares dot products with sums computed alongside in a wider type. Small integers make the
// float result exact, so a missed or repeated element shows as a plain inequality; random reals
// are held to an error bound that depends on the index. The real-by-complex and complex forms are
// called through the table row for the current index. The vector indices are also compared bit for
// bit with index 1, which is forced for the reference call only.
class DotProduct : public EveryIndex {};
class VectorDotProduct : public EveryIndex {};

// Lengths crowd around 16 and 32, where a block loop hands over to its tail.
const int32_t kLengths[] = {1, 2, 3, 4, 5, 15, 16, 17, 18, 19, 31, 32, 33, 47, 100, 1001, 4099};

TEST_P(DotProduct, SmallIntegersSumExactlySoEveryElementCountsOnce) {
    // Products and partial sums of small integers are exact in float: any element missed or counted
    // twice, at any length and alignment, changes the result.
    std::mt19937 random(51);
    for (const int32_t len : kLengths) {
        for (const size_t offset1 : {0, 1, 4, 8, 12}) {
            for (const size_t offset2 : {0, 4, 6, 12}) {
                const size_t bytes = 4 * static_cast<size_t>(len);
                Placed a(bytes, offset1), b(bytes, offset2);
                long long exact = 0;
                for (int32_t i = 0; i < len; ++i) {
                    // x lies in -7..7 and y in -4..4, so a product is at most 28 in magnitude.
                    // Even 4099 of them reach only 114772, far below 2^24, up to which float holds
                    // every integer. Wider ranges or longer arrays must keep that limit.
                    const int x = static_cast<int>(random() % 15) - 7;
                    const int y = static_cast<int>(random() % 9) - 4;
                    SetFloatAt(a.data(), i, static_cast<float>(x));
                    SetFloatAt(b.data(), i, static_cast<float>(y));
                    exact += x * y;
                }
                // Starting at -1 keeps a result that was never written from passing for a sum of
                // 0, which is common at length 1.
                float result = -1.0f;
                ASSERT_EQ(vkDotProduct(a.As<float>(), b.As<float>(), len, &result), vkOk);
                ASSERT_EQ(result, static_cast<float>(exact)) << len << " " << offset1 << " " << offset2;
            }
        }
    }
}

TEST_P(DotProduct, RandomProductsStayWithinTheRoundingOfTheirPrecision) {
    // Index 0 sums in double and rounds once; the vector indices round every product and partial sum to
    // float, which stays within len float epsilons of the sum of the products' magnitudes.
    std::mt19937 random(52);
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    for (const int32_t len : kLengths) {
        for (const size_t offset : {0, 4, 8}) {
            const size_t bytes = 4 * static_cast<size_t>(len);
            Placed a(bytes, offset), b(bytes, 4);
            long double exact = 0.0L;
            long double magnitudes = 0.0L;
            for (int32_t i = 0; i < len; ++i) {
                const float x = value(random);
                const float y = value(random);
                SetFloatAt(a.data(), i, x);
                SetFloatAt(b.data(), i, y);
                // The product of two floats needs at most 48 significant bits, so widening one
                // factor first makes each product exact; only the additions can round.
                exact += static_cast<long double>(x) * y;
                // Terms of opposite sign may cancel to a small sum while their rounding errors
                // remain, so the bound grows with the sum of magnitudes and not with the result.
                magnitudes += std::fabs(static_cast<long double>(x) * y);
            }
            float result = 0.0f;
            ASSERT_EQ(vkDotProduct(a.As<float>(), b.As<float>(), len, &result), vkOk);
            // Index 0 is allowed half a unit in the last place for the final rounding to float,
            // plus the far smaller error of summing in double. The others get 2^-24 of the
            // magnitudes per rounding: at len 100 that is 101 * 2^-24, about 6.0e-6 of their sum.
            const long double bound = Index() == vkIndexX87
                                          ? UlpOf(result) * 0.5L + len * 0x1p-52L * magnitudes
                                          : (len + 1) * 0x1p-24L * magnitudes;
            EXPECT_LE(std::fabs(result - exact), bound) << len << " " << offset;
        }
    }
}

TEST_P(DotProduct, ShortCasesAreExact) {
    const float a[3] = {1, 2, 3};
    const float b[3] = {4, 5, 6};
    float result = 0.0f;
    ASSERT_EQ(vkDotProduct(a, b, 3, &result), vkOk);
    // 1*4 + 2*5 + 3*6 = 32.
    EXPECT_EQ(result, 32.0f);
    // The exact square is 1 + 2^-11 + 2^-24. Its last term is half a float step, and the tie goes
    // to the even neighbour 1 + 2^-11, whether the product is rounded at once or after a sum in
    // double.
    const float x = 1.0f + 0x1p-12f;
    ASSERT_EQ(vkDotProduct(&x, &x, 1, &result), vkOk);
    EXPECT_EQ(result, x * x);
}

TEST_P(DotProduct, ComplexFormsSumSmallIntegersExactly) {
    // Exact in float, so a part summed into the wrong lane, a sign or a pair missed shows at once.
    const VkDotProductRow& row = *vkDotProductTable[Index()];
    std::mt19937 random(54);
    const auto small = [&random] { return static_cast<int>(random() % 15) - 7; };
    for (const int32_t len : {1, 2, 3, 4, 5, 33, 1001}) {
        for (const size_t offset : {0, 4, 8, 12}) {
            const size_t pairBytes = 8 * static_cast<size_t>(len);
            // The second operand sits at 12 - offset, so the two complex arrays never share an
            // offset: the pairs are 0/12, 4/8, 8/4 and 12/0.
            Placed real(4 * static_cast<size_t>(len), offset), a(pairBytes, offset),
                b(pairBytes, 12 - offset);
            long long realRe = 0, realIm = 0, re = 0, im = 0;
            for (int32_t i = 0; i < len; ++i) {
                const int x = small(), ar = small(), ai = small(), br = small(), bi = small();
                SetFloatAt(real.data(), i, static_cast<float>(x));
                SetFloatAt(a.data(), 2 * i, static_cast<float>(ar));
                SetFloatAt(a.data(), 2 * i + 1, static_cast<float>(ai));
                SetFloatAt(b.data(), 2 * i, static_cast<float>(br));
                SetFloatAt(b.data(), 2 * i + 1, static_cast<float>(bi));
                realRe += x * br;
                realIm += x * bi;
                // This is the plain complex product without conjugation: (1+2i)(3+4i) adds 3 - 8 =
                // -5 to re and 4 + 6 = 10 to im. With parts up to 7 a term is at most 98, so 1001
                // of them stay exact in float.
                re += ar * br - ai * bi;
                im += ar * bi + ai * br;
            }
            VkComplex32 result{-1.0f, -1.0f};
            row.realComplex(real.As<float>(), b.As<VkComplex32>(), len, &result);
            EXPECT_EQ(result.re, static_cast<float>(realRe)) << len << " " << offset;
            EXPECT_EQ(result.im, static_cast<float>(realIm)) << len << " " << offset;
            // The result still holds the previous sums here, so this call must overwrite them and
            // not add to them.
            row.complex(a.As<VkComplex32>(), b.As<VkComplex32>(), len, &result);
            EXPECT_EQ(result.re, static_cast<float>(re)) << len << " " << offset;
            EXPECT_EQ(result.im, static_cast<float>(im)) << len << " " << offset;
        }
    }
}

TEST_P(VectorDotProduct, AgreesWithIndex1BitForBit) {
    // One design for indices 1 to 5: the same partial sums in the same lanes.
    std::mt19937 random(53);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    // One element more than the longest length, because the first operand is read from element 1
    // on; this also puts the two operands 4 bytes apart in alignment.
    std::vector<float> a(2001), b(2001);
    for (size_t i = 0; i < a.size(); ++i) {
        a[i] = value(random);
        b[i] = value(random);
    }
    for (const int32_t len : {7, 16, 33, 2000}) {
        float result = 0.0f, reference = 0.0f;
        ASSERT_EQ(vkDotProduct(a.data() + 1, b.data(), len, &result), vkOk);
        {
            // The braces confine the forced index to the reference call, so that the result of the
            // next length is again computed on the index under test.
            VkForcedCpuIndex sse2(vkIndexSse2);
            ASSERT_EQ(vkDotProduct(a.data() + 1, b.data(), len, &reference), vkOk);
        }
        EXPECT_EQ(BitsOf(result), BitsOf(reference)) << len;
    }
}

VK_ON_EVERY_INDEX(DotProduct);
// Index 0 is left out because it sums in double, so its last bits need not match those of index 1.
VK_ON_VECTOR_INDICES(VectorDotProduct);

} // namespace
