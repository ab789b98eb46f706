/*
 * Wraps the raw word-array routines in a number that owns its words and turns their failure codes
 * into exceptions. Lengths are checked here before values go into the fixed stack arrays that the
 * modular routines work with.
 */
#include "data/crypto/NBigInteger.h"

#include "data/crypto/NByteOrder.h"
#include "data/crypto/NCryptoStream.h"
#include "data/streams/NStream.h"
#include "foundation/NException.h"
#include "foundation/text/NFormatter.h"

#include <algorithm>

void NBigInteger::Resize(int32_t count) {
    // Shrinking drops the most significant words, so the value can change; a negative count gives
    // an empty number.
    words_.resize(static_cast<size_t>(std::max(count, 0)), 0u);
}

void NBigInteger::SetValue(uint32_t word) {
    if (words_.empty())
        words_.resize(1);
    NBigAssignWord(words_.data(), word, GetCount());
}

void NBigInteger::WriteTo(NStream& stream) const {
    // The word count is not written, so a reader must call Resize with it before ReadFrom.
    for (uint32_t word : words_) {
        uint8_t bytes[4];
        NStoreLittleEndian32(bytes, word);
        stream.Write(bytes, 4);
    }
}

void NBigInteger::ReadFrom(NStream& stream) {
    for (uint32_t& word : words_) {
        uint8_t bytes[4];
        NReadExactly(stream, bytes, 4);
        word = NLoadLittleEndian32(bytes);
    }
}

void NBigInteger::Randomize() {
    if (!words_.empty())
        NFillSecureRandom(words_.data(), words_.size() * sizeof(uint32_t));
}

void NBigInteger::MakeProbablePrime(int32_t rounds) {
    if (words_.empty())
        throw NException("Big integer object has not been initialized.");
    const int32_t n = GetCount();
    if (n > kBigMaxWords)
        throw NException("Big integer is too long for modular arithmetic.");
    Randomize();
    // The number starts odd, and steps of 2 keep it odd.
    words_[0] |= 1;
    const uint32_t two[kBigMaxWords] = {2};
    do {
        // A carry out of the top word is dropped: the highest bits are set again at once, so the number
        // keeps its size.
        NBigAdd(words_.data(), words_.data(), two, n);
        // With both top bits set the number is at least 0.75 of its range, so the product of two
        // such numbers (at least 0.5625) fills its full double length.
        words_.back() |= 0xC0000000u;
    } while (!NBigIsProbablePrime(words_.data(), n, rounds));
}

void NBigInteger::ModPow(const NBigInteger& base, const NBigInteger& exponent, const NBigInteger& modulus) {
    const int32_t n = std::max({GetCount(), base.GetCount(), exponent.GetCount(), modulus.GetCount()});
    if (n > kBigMaxWords)
        throw NException("Big integer is too long for modular arithmetic.");
    // Zero-filled copies bring all operands to n words. As this number is changed only after the
    // power is done, it may itself be the base, exponent or modulus.
    uint32_t b[kBigMaxWords] = {}, e[kBigMaxWords] = {}, m[kBigMaxWords] = {};
    NBigAssign(b, base.Words(), base.GetCount());
    NBigAssign(e, exponent.Words(), exponent.GetCount());
    NBigAssign(m, modulus.Words(), modulus.GetCount());
    uint32_t result[kBigMaxWords];
    // The call also fails for n = 0, so four empty numbers end in this exception too.
    if (NBigModPow(result, b, e, m, n) != 0)
        throw NException("Division by zero in big integer arithmetic.");
    Resize(n);
    NBigAssign(words_.data(), result, n);
}

int NBigInteger::Compare(const NBigInteger& other) const noexcept {
    const int32_t n = std::max(GetCount(), other.GetCount());
    for (int32_t i = n - 1; i >= 0; --i) {
        // Words beyond a number's end count as 0, so {5} and {5, 0} are equal.
        const uint32_t a = i < GetCount() ? words_[static_cast<size_t>(i)] : 0;
        const uint32_t b = i < other.GetCount() ? other.words_[static_cast<size_t>(i)] : 0;
        if (a != b)
            return a > b ? 1 : -1;
    }
    return 0;
}

NString NBigInteger::ToHexText() const {
    NString text;
    // Leading zeros stay: {0x1F, 1} gives 000000010000001F.
    for (auto word = words_.rbegin(); word != words_.rend(); ++word)
        text += NUnsignedToString(*word, 16, 8, u'0');
    return text;
}
