#pragma once

#include "data/crypto/NBigWords.h"
#include "foundation/text/NString.h"

#include <cstdint>
#include <vector>

class NStream;

/// An unsigned multi-precision integer of 32-bit words, least significant word first. Leading zero words
/// are allowed: the word count is part of the number's form (its size on a stream), not of its value.
/// The modular operations take numbers of at most `kBigMaxWords` words.
class NBigInteger {
public:
    NBigInteger() = default;

    int32_t GetCount() const noexcept { return static_cast<int32_t>(words_.size()); }
    uint32_t* Words() noexcept { return words_.data(); }
    const uint32_t* Words() const noexcept { return words_.data(); }

    /// Sets the word count; new words are 0.
    void Resize(int32_t count);
    /// At least one word: word 0 = `word`, the others 0.
    void SetValue(uint32_t word);

    /// Every word as 4 little-endian bytes, least significant word first.
    void WriteTo(NStream& stream) const;
    /// Reads `GetCount()` words as `WriteTo` writes them; a word that does not arrive whole throws "Could
    /// not read required data from stream.".
    void ReadFrom(NStream& stream);

    /// Every word from the system's random source.
    void Randomize();
    /// Becomes a random probable prime of its word count with the two highest bits set, tested with
    /// `rounds` Miller-Rabin rounds. Throws "Big integer object has not been initialized." (code 0) for a
    /// number of no words, "Big integer is too long for modular arithmetic." above `kBigMaxWords` words.
    void MakeProbablePrime(int32_t rounds);
    /// this = base ^ exponent mod modulus, all brought to the largest of the four word counts. Throws
    /// "Big integer is too long for modular arithmetic." for more than `kBigMaxWords` words and "Division
    /// by zero in big integer arithmetic." for a zero modulus.
    void ModPow(const NBigInteger& base, const NBigInteger& exponent, const NBigInteger& modulus);

    /// -1, 0 or 1 by value; the higher words of a longer number must be 0 for equality.
    int Compare(const NBigInteger& other) const noexcept;
    /// Upper-case hexadecimal, 8 digits a word, most significant word first.
    NString ToHexText() const;

private:
    std::vector<uint32_t> words_;
};
