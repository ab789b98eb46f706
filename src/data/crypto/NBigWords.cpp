/*
 * Does unsigned arithmetic on arrays of 32-bit words, least significant first, in buffers the
 * caller supplies. The simple loops return the carry, borrow or bits that leave the number;
 * NBigDivide builds on them, the modular routines reduce their products through NBigDivide, and
 * the primality test rests on modular powers. Working copies lie on the stack with sizes set by
 * kBigMaxWords and kBigMaxProductWords, which is why the routines that use them check the word
 * count first.
 */
#include "data/crypto/NBigWords.h"

#include "data/crypto/NCryptoStream.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

/// The length without leading zero words.
int32_t SignificantWords(const uint32_t* a, int32_t n) noexcept {
    while (n > 0 && a[n - 1] == 0)
        --n;
    return n;
}

bool IsZero(const uint32_t* a, int32_t n) noexcept {
    return SignificantWords(a, n) == 0;
}

bool IsWord(const uint32_t* a, int32_t n, uint32_t word) noexcept {
    return n > 0 && a[0] == word && SignificantWords(a + 1, n - 1) == 0;
}

// 2 is left out because even numbers are rejected before the table is used.
constexpr uint32_t kSmallPrimes[] = {3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37,  41,  43, 47,
                                     53, 59, 61, 67, 71, 73, 79, 83, 89, 97, 101, 103, 107};

} // namespace

uint32_t NBigAdd(uint32_t* a, const uint32_t* b, const uint32_t* c, int32_t n) noexcept {
    uint64_t carry = 0;
    for (int32_t i = 0; i < n; ++i) {
        // Both operands are read before a[i] is written, so `a` may be `b` or `c`.
        const uint64_t sum = uint64_t{b[i]} + c[i] + carry;
        a[i] = static_cast<uint32_t>(sum);
        carry = sum >> 32;
    }
    return static_cast<uint32_t>(carry);
}

uint32_t NBigSubtract(uint32_t* a, const uint32_t* b, const uint32_t* c, int32_t n) noexcept {
    uint32_t borrow = 0;
    for (int32_t i = 0; i < n; ++i) {
        // When the word goes below zero the 64-bit difference wraps and its top bit is set: 0 - 1
        // stores 0xFFFFFFFF and borrows 1.
        const uint64_t difference = uint64_t{b[i]} - c[i] - borrow;
        a[i] = static_cast<uint32_t>(difference);
        borrow = static_cast<uint32_t>(difference >> 63);
    }
    return borrow;
}

uint32_t NBigSubtractWord(uint32_t* a, const uint32_t* b, uint32_t word, int32_t n) noexcept {
    // The word is taken as the borrow into word 0, so {0, 1} minus 1 gives {0xFFFFFFFF, 0}.
    uint32_t borrow = word;
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t value = b[i];
        a[i] = value - borrow;
        borrow = value < borrow ? 1 : 0;
    }
    return borrow;
}

int NBigCompareWords(const uint32_t* b, const uint32_t* c, int32_t n) noexcept {
    // The highest word that differs decides, so the walk starts at the top.
    for (int32_t i = n - 1; i >= 0; --i) {
        if (b[i] != c[i])
            return b[i] > c[i] ? 1 : -1;
    }
    return 0;
}

void NBigAssign(uint32_t* a, const uint32_t* b, int32_t n) noexcept {
    if (n > 0 && a != b)
        std::memmove(a, b, sizeof(uint32_t) * static_cast<size_t>(n));
}

void NBigAssignWord(uint32_t* a, uint32_t word, int32_t n) noexcept {
    if (n <= 0)
        return;
    std::fill(a, a + n, 0u);
    a[0] = word;
}

uint32_t NBigShiftLeft(uint32_t* a, const uint32_t* b, int32_t bits, int32_t n) noexcept {
    if (bits < 0 || bits >= 32 || n <= 0)
        return 0;
    // A shift of 0 is handled apart because the code below would shift a 32-bit word by 32, which
    // is undefined.
    if (bits == 0) {
        NBigAssign(a, b, n);
        return 0;
    }
    const uint32_t out = b[n - 1] >> (32 - bits);
    // Going from the top down reads b[i - 1] before it is overwritten, so a number can be shifted
    // in place.
    for (int32_t i = n - 1; i > 0; --i)
        a[i] = b[i] << bits | b[i - 1] >> (32 - bits);
    a[0] = b[0] << bits;
    return out;
}

uint32_t NBigShiftRight(uint32_t* a, const uint32_t* b, int32_t bits, int32_t n) noexcept {
    if (bits < 0 || bits >= 32 || n <= 0)
        return 0;
    if (bits == 0) {
        NBigAssign(a, b, n);
        return 0;
    }
    // The bits that drop out are returned at the top of the word: shifting 5 right by 1 returns
    // 0x80000000.
    const uint32_t out = b[0] << (32 - bits);
    // Going upwards allows shifting in place, as each step needs the next higher word unchanged.
    for (int32_t i = 0; i < n - 1; ++i)
        a[i] = b[i] >> bits | b[i + 1] << (32 - bits);
    a[n - 1] = b[n - 1] >> bits;
    return out;
}

uint64_t NBigWordMultiply(uint32_t b, uint32_t c) noexcept {
    return uint64_t{b} * c;
}

void NBigMultiply(uint32_t* a, const uint32_t* b, const uint32_t* c, int32_t n) noexcept {
    if (n <= 0)
        return;
    // The result is cleared first and takes 2n words, so `a` must not overlap either factor.
    std::fill(a, a + 2 * n, 0u);
    for (int32_t i = 0; i < n; ++i) {
        if (b[i] == 0)
            continue;
        uint64_t carry = 0;
        for (int32_t j = 0; j < n; ++j) {
            // This cannot overflow: 0xFFFFFFFF squared plus twice 0xFFFFFFFF is exactly 2^64 - 1.
            const uint64_t t = NBigWordMultiply(b[i], c[j]) + a[i + j] + carry;
            a[i + j] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        // No earlier row has reached this word, so the carry is stored, not added.
        a[i + n] = static_cast<uint32_t>(carry);
    }
}

// Subtracts word x b from `a` in one pass; the result is what the caller must still take from the
// word above a[n - 1].
uint32_t NBigSubtractWordMultiple(uint32_t* a, uint32_t word, const uint32_t* b, int32_t n) noexcept {
    uint64_t carry = 0;
    for (int32_t i = 0; i < n; ++i) {
        const uint64_t product = NBigWordMultiply(word, b[i]) + carry;
        const uint32_t low = static_cast<uint32_t>(product);
        carry = (product >> 32) + (a[i] < low ? 1 : 0);
        a[i] -= low;
    }
    return static_cast<uint32_t>(carry);
}

int NBigWordDivide(uint32_t& quotient, uint32_t& remainder, uint32_t high, uint32_t low,
                   uint32_t divisor) noexcept {
    // With high below the divisor the quotient fits in 32 bits. On -1 the outputs are left
    // untouched.
    if ((divisor & 0x80000000u) == 0 || high >= divisor)
        return -1;
    const uint64_t value = uint64_t{high} << 32 | low;
    quotient = static_cast<uint32_t>(value / divisor);
    remainder = static_cast<uint32_t>(value % divisor);
    return 0;
}

uint32_t NBigDivideByWord(uint32_t* quotient, const uint32_t* a, uint32_t word, int32_t n) noexcept {
    if (word == 0)
        return 0;
    uint64_t remainder = 0;
    for (int32_t i = n - 1; i >= 0; --i) {
        // The remainder is below `word`, so each partial quotient fits in 32 bits. For {5, 1} by
        // 3, the top word leaves 1, and then 4294967301 / 3 gives 1431655767 with remainder 0.
        const uint64_t value = remainder << 32 | a[i];
        if (quotient != nullptr)
            quotient[i] = static_cast<uint32_t>(value / word);
        remainder = value % word;
    }
    return static_cast<uint32_t>(remainder);
}

int NBigDivide(uint32_t* quotient, uint32_t* remainder, const uint32_t* a, int32_t n, const uint32_t* d,
               int32_t m) noexcept {
    if (n < 0 || m < 0 || n > kBigMaxProductWords || m > kBigMaxProductWords)
        return -1;
    const int32_t divisorWords = SignificantWords(d, m);
    if (divisorWords == 0)
        return -1;
    const int32_t dividendWords = SignificantWords(a, n);
    // The quotient is cleared before `a` is read, so the two must not overlap. It has n words, of
    // which the long division sets just the low ones.
    if (quotient != nullptr)
        std::fill(quotient, quotient + n, 0u);

    // A dividend smaller than the divisor is itself the remainder. `remainder` is cleared before
    // the copy, so it must not overlap `a`.
    if (dividendWords < divisorWords ||
        (dividendWords == divisorWords && NBigCompareWords(a, d, divisorWords) < 0)) {
        if (remainder != nullptr) {
            std::fill(remainder, remainder + m, 0u);
            NBigAssign(remainder, a, dividendWords);
        }
        return 0;
    }

    // The long division below reads the divisor's two top words, so a one-word divisor needs its
    // own way.
    if (divisorWords == 1) {
        const uint32_t rest = NBigDivideByWord(quotient, a, d[0], dividendWords);
        if (remainder != nullptr)
            NBigAssignWord(remainder, rest, m);
        return 0;
    }

    // Knuth's algorithm D on a normalised divisor, whose top bit is set.
    uint32_t divisor[kBigMaxProductWords];
    // The extra word takes the bits that the normalising shift pushes out of the top.
    uint32_t dividend[kBigMaxProductWords + 1];
    const int shift = std::countl_zero(d[divisorWords - 1]);
    NBigShiftLeft(divisor, d, shift, divisorWords);
    dividend[dividendWords] = NBigShiftLeft(dividend, a, shift, dividendWords);

    const uint64_t top = divisor[divisorWords - 1];
    const uint64_t next = divisor[divisorWords - 2];
    // Each step sets one quotient word. On entry the top divisorWords words of the running
    // dividend are below the divisor, which keeps the quotient word within 32 bits.
    for (int32_t j = dividendWords - divisorWords; j >= 0; --j) {
        const uint64_t numerator =
            uint64_t{dividend[j + divisorWords]} << 32 | dividend[j + divisorWords - 1];
        // The quotient word is guessed from the two top words and corrected with the third. For
        // 2^64 by 2^32 + 1 the last guess is 2^32; one correction makes it 0xFFFFFFFF, and the
        // remainder is 1.
        uint64_t estimate = numerator / top;
        uint64_t rest = numerator % top;
        while (estimate > 0xFFFFFFFFu || estimate * next > (rest << 32 | dividend[j + divisorWords - 2])) {
            --estimate;
            rest += top;
            // Once `rest` passes 32 bits the comparison can no longer hold, and rest << 32 would
            // overflow.
            if (rest > 0xFFFFFFFFu)
                break;
        }
        const uint32_t borrow =
            NBigSubtractWordMultiple(dividend + j, static_cast<uint32_t>(estimate), divisor, divisorWords);
        if (dividend[j + divisorWords] < borrow) {
            // The estimate was one too large: add the divisor back.
            --estimate;
            const uint32_t carry = NBigAdd(dividend + j, dividend + j, divisor, divisorWords);
            // The unsigned wrap is intended: the carry from adding back cancels the borrow, and
            // this word ends at 0.
            dividend[j + divisorWords] = dividend[j + divisorWords] - borrow + carry;
        } else {
            dividend[j + divisorWords] -= borrow;
        }
        if (quotient != nullptr)
            quotient[j] = static_cast<uint32_t>(estimate);
    }
    if (remainder != nullptr) {
        std::fill(remainder, remainder + m, 0u);
        // What is left of the dividend is the remainder times 2^shift, so the shift is undone.
        NBigShiftRight(remainder, dividend, shift, divisorWords);
    }
    return 0;
}

int NBigModMultiply(uint32_t* a, const uint32_t* b, const uint32_t* c, const uint32_t* d,
                    int32_t n) noexcept {
    if (n <= 0 || n > kBigMaxWords)
        return -1;
    uint32_t product[kBigMaxProductWords];
    // The product has its own buffer, so `a` may be a factor, as in the squarings of NBigModPow.
    NBigMultiply(product, b, c, n);
    return NBigDivide(nullptr, a, product, 2 * n, d, n);
}

int NBigModPow(uint32_t* a, const uint32_t* b, const uint32_t* c, const uint32_t* d, int32_t n) noexcept {
    if (n <= 0 || n > kBigMaxWords || IsZero(d, n))
        return -1;
    uint32_t base[kBigMaxWords];
    uint32_t result[kBigMaxWords];
    uint32_t one[kBigMaxWords];
    NBigDivide(nullptr, base, b, n, d, n);
    NBigAssignWord(one, 1, n);
    // Starting from 1 mod d rather than 1 gives the right result, 0, for a modulus of 1 even when
    // the exponent is 0.
    NBigDivide(nullptr, result, one, n, d, n);

    // Finds the exponent's highest set bit; for an exponent of 0 `bit` is -1 and the loop below
    // does not run.
    int32_t bit = 32 * SignificantWords(c, n) - 1;
    while (bit >= 0 && (c[bit / 32] >> (bit % 32) & 1) == 0)
        --bit;
    // Each bit squares the result, and a set bit also multiplies by the base: exponent 5 (binary
    // 101) goes through b, b^2, b^4 and b^5.
    for (; bit >= 0; --bit) {
        NBigModMultiply(result, result, result, d, n);
        if (c[bit / 32] >> (bit % 32) & 1)
            NBigModMultiply(result, result, base, d, n);
    }
    // `a` is written last, so it may share storage with any input.
    NBigAssign(a, result, n);
    return 0;
}

int NBigModInverse(uint32_t* a, const uint32_t* b, const uint32_t* c, int32_t n) noexcept {
    if (n <= 0 || n > kBigMaxWords)
        return -1;
    // u1 * b = u3 (mod c) and v1 * b = v3 (mod c) up to signs that alternate from step to step.
    uint32_t u1[kBigMaxWords], u3[kBigMaxWords], v1[kBigMaxWords], v3[kBigMaxWords];
    uint32_t t1[kBigMaxWords], t3[kBigMaxWords], q[kBigMaxWords];
    uint32_t product[kBigMaxProductWords];
    NBigAssignWord(u1, 1, n);
    NBigAssignWord(v1, 0, n);
    NBigAssign(u3, b, n);
    NBigAssign(v3, c, n);
    bool negative = false;
    // Euclid's algorithm on (u3, v3), with u1 and v1 kept as magnitudes and their sign in
    // `negative`. For b = 3 and c = 7 the quotients are 0, 2 and 3, u1 ends at 2 with `negative`
    // set, and the inverse is 7 - 2 = 5.
    while (!IsZero(v3, n)) {
        NBigDivide(q, t3, u3, n, v3, n);
        NBigMultiply(product, q, v1, n);
        // The low n words of the product are enough, because the factors never grow beyond c.
        NBigAdd(t1, u1, product, n);
        NBigAssign(u1, v1, n);
        NBigAssign(v1, t1, n);
        NBigAssign(u3, v3, n);
        NBigAssign(v3, t3, n);
        negative = !negative;
    }
    // u3 is now the greatest common divisor; unless it is 1 there is no inverse, and the result is
    // set to 0.
    if (!IsWord(u3, n, 1)) {
        NBigAssignWord(a, 0, n);
        return -1;
    }
    if (negative)
        NBigSubtract(a, c, u1, n);
    else
        NBigAssign(a, u1, n);
    return 0;
}

uint32_t NBigRandomWord(uint32_t from, uint32_t span) {
    uint32_t random;
    NFillSecureRandom(&random, sizeof random);
    // For the full span, span + 1 would wrap to 0 and the remainder below would divide by zero.
    if (span == 0xFFFFFFFFu)
        return from + random;
    // Both ends are included: from 2 with a span of 109 gives 2 to 111.
    return from + random % (span + 1);
}

bool NBigIsProbablePrime(const uint32_t* number, int32_t n, int32_t rounds) {
    // Dropping leading zero words makes the n == 1 tests hold for small values in long arrays and
    // shortens the powers.
    n = SignificantWords(number, n);
    if (n == 0 || n > kBigMaxWords)
        return false;
    if (n == 1 && number[0] < 3)
        return number[0] == 2;
    if ((number[0] & 1) == 0)
        return false;
    for (uint32_t prime : kSmallPrimes) {
        // Divisible by a small prime means composite, unless the number is that prime.
        if (NBigDivideByWord(nullptr, number, prime, n) == 0)
            return n == 1 && number[0] == prime;
    }

    // number - 1 = 2^s x odd.
    uint32_t minusOne[kBigMaxWords] = {}, odd[kBigMaxWords] = {}, x[kBigMaxWords], base[kBigMaxWords];
    NBigSubtractWord(minusOne, number, 1, n);
    int32_t s = 0;
    // Counts the trailing zero bits. For 113, number - 1 is 112 = 2^4 x 7, so s is 4 and `odd`
    // becomes 7.
    while (s < 32 * n - 1 && (minusOne[s / 32] >> (s % 32) & 1) == 0)
        ++s;
    const int32_t wordShift = s / 32;
    // Whole words are moved first, since NBigShiftRight takes fewer than 32 bits; the words above
    // stay 0 from the initialiser.
    NBigAssign(odd, minusOne + wordShift, n - wordShift);
    NBigShiftRight(odd, odd, s % 32, n);

    for (int32_t round = 0; round < rounds; ++round) {
        // A base from 2 to number - 2 for a one-word number, otherwise any word from 2 up.
        const uint32_t drawn = n == 1 ? NBigRandomWord(2, number[0] - 4) : NBigRandomWord(2, 0xFFFFFFFDu);
        NBigAssignWord(base, drawn, n);
        NBigModPow(x, base, odd, number, n);
        // For a prime, base^odd is either 1 or -1 already, or reaches -1 within the s - 1
        // squarings below.
        if (IsWord(x, n, 1) || NBigCompareWords(x, minusOne, n) == 0)
            continue;
        bool passed = false;
        for (int32_t i = 1; i < s && !passed; ++i) {
            NBigModMultiply(x, x, x, number, n);
            if (NBigCompareWords(x, minusOne, n) == 0)
                passed = true;
            else if (IsWord(x, n, 1))
                return false;
        }
        if (!passed)
            return false;
    }
    // With `rounds` of 0 or less this is reached after the trial divisions alone.
    return true;
}
