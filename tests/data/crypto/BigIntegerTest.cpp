/*
 * Checks multiword arithmetic on arrays of 32-bit words, least significant word first, and the big
 * integer class that holds such an array. Long results are compared with fixed hex vectors, while
 * random division is verified by multiplying back. Hex text is written most significant digit
 * first and is turned into words by the helpers before a call. The raw functions take explicit
 * word counts, so the caller sizes the output arrays beforehand. Failures show up as -1 from the
 * raw functions and as exceptions from the class.
 */
#include "../support/DataTestSupport.h"
#include "CryptoTestSupport.h"

#include "data/crypto/NBigInteger.h"
#include "data/crypto/NBigWords.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using testsupport::Thrown;
using testsupport::Utf8;
using testsupport::Words;

namespace {

// Widens a number by adding zero words at its end, the most significant side, so its value stays
// the same. A count below the current size would cut off high words; callers pass at least that
// size.
std::vector<uint32_t> Sized(std::vector<uint32_t> words, size_t count) {
    words.resize(count, 0);
    return words;
}

// Keeps leading zero digits as stored words: 24 hex digits give a count of 3 even when the top
// word is zero. Resize must come first, since the copy writes straight into the number's words.
NBigInteger Number(const std::string& hex) {
    const std::vector<uint32_t> words = Words(hex);
    NBigInteger number;
    number.Resize(static_cast<int32_t>(words.size()));
    std::copy(words.begin(), words.end(), number.Words());
    return number;
}

/// Words drawn mostly from the edge values, where carries, borrows and estimate corrections happen.
std::vector<uint32_t> EdgeWords(std::mt19937& random, int32_t n) {
    static const uint32_t edges[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    std::vector<uint32_t> words(static_cast<size_t>(n));
    // About two draws in three take an edge value and the rest are arbitrary words, so long carry
    // chains turn up often without being the only input.
    for (uint32_t& word : words)
        word = random() % 3 == 0 ? static_cast<uint32_t>(random()) : edges[random() % 6];
    return words;
}

} // namespace

TEST(BigWords, LongDivisionMatchesAnIndependentProgram) {
    // a, d, a / d, a mod d, most significant digit first.
    const struct {
        const char* a;
        const char* d;
        const char* quotient;
        const char* remainder;
    } cases[] = {
        {"9531985D5D9DC9F81818E811892F902BD23F0824128B2F330C5C7FD0A6A3A4506513270E269E0D37F2A74DE452E6B438",
         "0000012336F675CC81E74EF5E8E25D940ED90475",
         "00000000000000000000000000000000008327179FA428B165C8A888D421F068F680544E9122682E1B20678F6FC93235",
         "000000C9CB04E5A249BCC137582EB1A8A23CEDFF"},
        {"FFFFFFFF3D9C172411E20B8F6B0D549B6F03675A1600A35A",
         "8000000190C192CFD3AC94AF0F21DDB66CAD4A268D116ECE",
         "000000000000000000000000000000000000000000000001",
         "7FFFFFFDACDA84543E3576E05BEB76E502561D3388EF348C"},
        {"95E60AF593BD04CF0FD630F1F29D0DA9953F48F1A09F76B5A170B33839263059F28C105D", "00000007",
         "156A0190CBF66E66B91E994722A8B8CF15522EFDF25FEC631710199A514E99316BCADDC4", "00000001"},
        {"00000001F9EBDACC0CB1E29C", "00000002DBC496CB8E81973E0BECD7B0", "000000000000000000000000",
         "0000000000000001F9EBDACC0CB1E29C"},
    };
    for (const auto& c : cases) {
        // The quotient gets as many words as the dividend and the remainder as many as the
        // divisor, which is why the expected texts carry leading zeros. The cases include a
        // one-word divisor, a divisor whose top bit is already set, and a four-word divisor over a
        // three-word dividend, where the quotient is zero and the remainder is the dividend.
        const auto a = Words(c.a), d = Words(c.d);
        std::vector<uint32_t> q(a.size()), r(d.size());
        ASSERT_EQ(NBigDivide(q.data(), r.data(), a.data(), static_cast<int32_t>(a.size()), d.data(),
                             static_cast<int32_t>(d.size())),
                  0);
        EXPECT_EQ(q, Words(c.quotient)) << c.a;
        EXPECT_EQ(r, Words(c.remainder)) << c.a;
    }
    // A divisor whose words are all zero must be reported by -1.
    const uint32_t zero[2] = {0, 0}, one[2] = {5, 0};
    uint32_t q[2], r[2];
    EXPECT_EQ(NBigDivide(q, r, one, 2, zero, 2), -1);
}

TEST(BigWords, QuotientTimesDivisorPlusRemainderGivesTheDividend) {
    // The fixed seed gives the same operands on each run, so a trial number in a failure message
    // can be reproduced.
    std::mt19937 random(20110607);
    for (int trial = 0; trial < 3000; ++trial) {
        // The divisor has 1 to 6 words and the dividend 0 to 5 more, so equal lengths are covered
        // too.
        const int32_t m = 1 + static_cast<int32_t>(random() % 6);
        const int32_t n = m + static_cast<int32_t>(random() % 6);
        const auto a = EdgeWords(random, n);
        auto d = EdgeWords(random, m);
        if (std::all_of(d.begin(), d.end(), [](uint32_t w) { return w == 0; }))
            d[0] = 3;
        std::vector<uint32_t> q(static_cast<size_t>(n)), r(static_cast<size_t>(m));
        ASSERT_EQ(NBigDivide(q.data(), r.data(), a.data(), n, d.data(), m), 0);
        // r < d, and q x d + r = a (computed in n words, where it must fit).
        ASSERT_LT(NBigCompareWords(r.data(), d.data(), m), 0) << trial;
        // NBigMultiply and NBigAdd take one length for both operands, so divisor and remainder are
        // widened to the dividend's n words. The product needs 2n.
        const auto dn = Sized(d, static_cast<size_t>(n)), rn = Sized(r, static_cast<size_t>(n));
        std::vector<uint32_t> product(2 * static_cast<size_t>(n)), sum(static_cast<size_t>(n));
        NBigMultiply(product.data(), q.data(), dn.data(), n);
        // Since q x d + r equals a, which fits in n words, the addition may carry nothing out and
        // the product's upper n words must be zero.
        EXPECT_EQ(NBigAdd(sum.data(), product.data(), rn.data(), n), 0u);
        EXPECT_TRUE(std::all_of(product.begin() + n, product.end(), [](uint32_t w) { return w == 0; }));
        ASSERT_EQ(sum, a) << trial;
    }
}

TEST(BigWords, ModularPowerAndInverseMatchAnIndependentProgram) {
    const auto b = Words(
        "7731AF10506BF2EFC6F877186D76B07E881ED162AE2EB1547F15052434B9B5DF9E7769B10F4205B4907A70C31012F03"
        "7B64CE4228C38FB2918F135D25F557203301850C5A38FD547923A736994E3BF911A61DBE22E44158BAE97BA94D0EDA"
        "82F8F6D05584EF8AA38922766581E27A1C08A6A63EC24EDE6A46B4CB2424A23D596");
    const auto e = Words(
        "EEEACBE226E875555790F82EC1D3FCFF2A3AF4D46B0A18E8830E07BC1E398F1012BD4ACEFAECBD389BE4BCFC49B64A0"
        "872E6CC3ABABCED2057EE05CDE00902C77EBFF206867347214CDD2055930D6EAF14F4733F3E7D1BFBC7A2EA20B2F14"
        "C942E05319ACB5C74273F98E2774CBD87AD5C90A9587403E430EC66A78795E761D1");
    const auto m = Words(
        "C00000010F88080B10A3D6B2AA05E11AB2715945795E8229451ABD81F1D69ED617F5E837D70820FE119A72D174C9DF6"
        "ACC011CDD9474031B7F26144B98289FCD59A54A7BB1FEE08F571242425051C1CCD17F9ACAE01F5057CA02135E92B1D"
        "3F28EDE0D7AC3BAEA9E13DEEF86AB1031D0F646E1F40A097C976BF46C697D2CAF83");
    const auto expected = Words("A3821E96B42DA18F3F299854AA0ECFA86EA6AB8C2FDAC14C823DE85CACC019489CC8EAA2B723"
                                "BF4F4E4469E15D617D802D36B"
                                "C9D73EC619CA21CC855B3DE9485610D65795D057084F14382C37DF6E49D180486A45A83EA940"
                                "FD7A3A87E1A500E6DDAD985FB7"
                                "EA68DCA5C5C1B90EE1BA7B4F94217077560C192E4B8A1D3DEE4EB");
    std::vector<uint32_t> result(32);
    ASSERT_EQ(NBigModPow(result.data(), b.data(), e.data(), m.data(), 32), 0);
    EXPECT_EQ(result, expected);

    const auto x = Words("0CA3515360F35BBBFC0A37D5AEB5C107BB2C8121176EC14D18F00FBAE1B14A41");
    const auto c = Words("72158370D269A9A5AE658F33FE3B890B93F448B3A5AA3C814F426DCBB394FB37");
    std::vector<uint32_t> inverse(8);
    ASSERT_EQ(NBigModInverse(inverse.data(), x.data(), c.data(), 8), 0);
    EXPECT_EQ(inverse, Words("1CACD9B04693A89EC43E3AFB1CAB04A258F2F56500E1926B38241C81632C31FB"));

    // 6 and 9 share the factor 3, so 6 has no inverse modulo 9. A length of zero words is refused
    // as well.
    const uint32_t six[1] = {6}, nine[1] = {9};
    uint32_t none[1];
    EXPECT_EQ(NBigModInverse(none, six, nine, 1), -1);
    EXPECT_EQ(NBigModPow(none, six, nine, nine, 0), -1);
}

TEST(BigWords, ModularArithmeticRefusesNumbersBeyondItsScratchSpace) {
    // The arrays really hold one word more than the limit, so the calls are given valid memory and
    // the count alone is what must be refused.
    std::vector<uint32_t> big(kBigMaxWords + 1, 1), out(kBigMaxWords + 1);
    EXPECT_EQ(NBigModPow(out.data(), big.data(), big.data(), big.data(), kBigMaxWords + 1), -1);
    EXPECT_EQ(NBigModMultiply(out.data(), big.data(), big.data(), big.data(), kBigMaxWords + 1), -1);
    EXPECT_EQ(NBigModInverse(out.data(), big.data(), big.data(), kBigMaxWords + 1), -1);
}

TEST(BigWords, ShiftsAndSmallSteps) {
    // Shifting in place by 2, the low word becomes 4 and passes binary 10 up. The high word
    // 0x40000000 becomes 0 plus those bits, 2, and its lost bit is returned as 1.
    uint32_t a[2] = {0x80000001, 0x40000000};
    EXPECT_EQ(NBigShiftLeft(a, a, 2, 2), 1u);
    EXPECT_EQ(a[0], 0x00000004u);
    EXPECT_EQ(a[1], 0x00000002u);
    // Shifting right by 3 moves the high word's 2 into the low word as 2 << 29, 0x40000000. The 4
    // pushed out of the low word comes back aligned to the top, 4 << 29.
    EXPECT_EQ(NBigShiftRight(a, a, 3, 2), 0x80000000u);
    EXPECT_EQ(a[0], 0x40000000u);
    // A shift by the full word width returns 0 and leaves the low word as it was; in C++ a 32-bit
    // shift by 32 is undefined.
    EXPECT_EQ(NBigShiftLeft(a, a, 32, 2), 0u);
    EXPECT_EQ(a[0], 0x40000000u);

    uint32_t q, r;
    // The two-word dividend is 2^32 + 5, and divided by 2^31 it gives 2, remainder 5. The divisor
    // needs its top bit set, so 0x7FFFFFFF is refused although that quotient would fit.
    EXPECT_EQ(NBigWordDivide(q, r, 1, 5, 0x80000000), 0);
    EXPECT_EQ(q, 2u);
    EXPECT_EQ(r, 5u);
    EXPECT_EQ(NBigWordDivide(q, r, 1, 5, 0x7FFFFFFF), -1);
    EXPECT_EQ(NBigWordMultiply(0xFFFFFFFF, 0xFFFFFFFF), 0xFFFFFFFE00000001ull);

    const uint32_t zero[2] = {0, 0};
    uint32_t borrowed[2];
    // Taking 1 from zero borrows through both words and out of the top.
    EXPECT_EQ(NBigSubtractWord(borrowed, zero, 1, 2), 1u);
    EXPECT_EQ(borrowed[1], 0xFFFFFFFFu);
}

TEST(BigWords, PrimeTestRejectsCompositesAndAcceptsKnownPrimes) {
    EXPECT_FALSE(NBigIsProbablePrime(std::vector<uint32_t>{105}.data(), 1, 20));
    // 561 = 3 x 11 x 17 is a Carmichael number: it passes the plain Fermat test for each base
    // coprime to it.
    EXPECT_FALSE(NBigIsProbablePrime(std::vector<uint32_t>{561}.data(), 1, 20));
    // A strong pseudoprime to the bases 2, 3, 5 and 7: 151 x 751 x 28351.
    EXPECT_FALSE(NBigIsProbablePrime(std::vector<uint32_t>{3215031751u}.data(), 1, 40));
    // This is 2^32, an even number whose low word is zero.
    EXPECT_FALSE(NBigIsProbablePrime(std::vector<uint32_t>{0, 1}.data(), 2, 20));
    EXPECT_TRUE(NBigIsProbablePrime(std::vector<uint32_t>{2147483647u}.data(), 1, 20));
    EXPECT_TRUE(NBigIsProbablePrime(std::vector<uint32_t>{101}.data(), 1, 20));
    EXPECT_TRUE(NBigIsProbablePrime(std::vector<uint32_t>{109}.data(), 1, 20));

    std::vector<uint32_t> mersenne127(4, 0xFFFFFFFF);
    mersenne127[3] = 0x7FFFFFFF;
    EXPECT_TRUE(NBigIsProbablePrime(mersenne127.data(), 4, 20));
    // 521 bits are 16 full words and 9 bits, hence 0x1FF on top.
    std::vector<uint32_t> mersenne521(17, 0xFFFFFFFF);
    mersenne521[16] = 0x1FF;
    EXPECT_TRUE(NBigIsProbablePrime(mersenne521.data(), 17, 10));
    // (2^61 - 1) x (2^89 - 1): no small factor, so Miller-Rabin must find it out.
    const std::vector<uint32_t> p61 = {0xFFFFFFFF, 0x1FFFFFFF, 0, 0, 0};
    const std::vector<uint32_t> p89 = {0xFFFFFFFF, 0xFFFFFFFF, 0x01FFFFFF, 0, 0};
    // The product has 150 bits, so the upper five of its ten words are zero and the test must cope
    // with leading zero words.
    std::vector<uint32_t> product(10);
    NBigMultiply(product.data(), p61.data(), p89.data(), 5);
    EXPECT_FALSE(NBigIsProbablePrime(product.data(), 10, 20));
}

TEST(BigInteger, ComparesByValueAndPrintsHex) {
    NBigInteger two = Number("000000000000000100000002");
    NBigInteger three = Number("00000001"
                               "00000002");
    // The leading zero word counts as stored and is printed, yet the comparison with the two-word
    // number must find them equal.
    EXPECT_EQ(two.GetCount(), 3);
    EXPECT_EQ(two.Compare(three), 0);
    three.Words()[0] = 3;
    EXPECT_EQ(two.Compare(three), -1);
    EXPECT_EQ(three.Compare(two), 1);
    EXPECT_EQ(Utf8(two.ToHexText()), "000000000000000100000002");
    NBigInteger small;
    small.SetValue(7);
    EXPECT_EQ(small.GetCount(), 1);
}

TEST(BigInteger, StreamsItsWordsLittleEndian) {
    NBigInteger number = Number("0A0B0C0D01020304");
    NMemoryStream stream;
    number.WriteTo(stream);
    // The low word 0x01020304 goes first, each word with its low byte first.
    EXPECT_EQ(testsupport::Contents(stream), "\x04\x03\x02\x01\x0D\x0C\x0B\x0A");
    stream.Seek(0, NSeekOrigin::Start);
    NBigInteger back;
    // The size is set before reading because the stream holds only the words, not their count.
    back.Resize(2);
    back.ReadFrom(stream);
    EXPECT_EQ(back.Compare(number), 0);
    // Three bytes remain where two words need eight, so the read must throw.
    stream.Seek(-3, NSeekOrigin::End);
    EXPECT_EQ(Thrown([&] { back.ReadFrom(stream); }).Code(), 256);
}

TEST(BigInteger, ProbablePrimesHaveTheirTopBitsSet) {
    NBigInteger empty;
    EXPECT_EQ(Utf8(Thrown([&] { empty.MakeProbablePrime(5); }).Message()),
              "Big integer object has not been initialized.");
    NBigInteger prime;
    prime.Resize(4);
    prime.MakeProbablePrime(20);
    // With both top bits set a prime is at least 3/4 of 2^128, so the product of two such primes
    // is at least 9/16 of 2^256 and has the full 256 bits.
    EXPECT_EQ(prime.Words()[3] & 0xC0000000u, 0xC0000000u);
    EXPECT_TRUE(NBigIsProbablePrime(prime.Words(), 4, 30));
}
