#pragma once

#include "data/crypto/NBigInteger.h"
#include "data/crypto/NCryptoStream.h"

/// RSA as a block-cipher stream: each block, read as a number of little-endian 32-bit words, is raised to
/// an exponent modulo the key's modulus.
///
/// A key of k x 64 bits has a modulus of 2k words; plain blocks have k words (half the modulus) and
/// processed blocks 2k words, so 1024 bits give 128-byte blocks on the target carrying 64 plain bytes
/// each. The last partial block is padded with zero bytes. Encoding needs the encoding exponent and the
/// modulus, decoding the decoding exponent and the modulus.
class NRSAStream : public NCryptoStream {
public:
    /// The longest key: the modulus must fit the modular arithmetic's `kBigMaxWords` words.
    static constexpr int32_t kMaxKeyBits = 64 * (kBigMaxWords / 2);

    /// `SetKeyLength(bits)` unless `bits` is 0.
    NRSAStream(NStream* target, int32_t bits);

    /// Rounds `bits` up to a multiple of 64 and sizes the blocks and numbers. Throws "Key length of {0} bits
    /// is not supported." for lengths below 1 or above `kMaxKeyBits`.
    void SetKeyLength(int32_t bits) override;
    /// Draws two distinct primes of half the modulus each from the system's random source, and the
    /// exponents: the encoding one 65537, or a random probable prime with `randomExponent`.
    void GenerateKeys(bool randomExponent) override;
    /// The modulus, then the decoding exponent when `which` is set, else the encoding one.
    void WriteKey(NStream& target, bool which) override;
    /// Reads what `WriteKey` writes, in the word counts of the key length; a short source throws "Could not
    /// read required data from stream." and leaves the key as it was.
    void ReadKey(NStream& source, bool which) override;

    const NBigInteger& GetModulus() const noexcept { return modulus_; }
    const NBigInteger& GetEncodingExponent() const noexcept { return encoding_; }
    const NBigInteger& GetDecodingExponent() const noexcept { return decoding_; }

protected:
    void EncodeBlock(const uint8_t* plain, uint8_t* processed) override;
    void DecodeBlock(const uint8_t* processed, uint8_t* plain) override;

private:
    /// Words of the modulus.
    int32_t ModulusWords() const noexcept { return modulusBytes_ / 4; }
    /// block = bytes raised to `exponent` mod the modulus, written as the modulus's word count.
    void Transform(const uint8_t* input, int32_t inputWords, const NBigInteger& exponent, uint8_t* output,
                   int32_t outputWords);

    int32_t modulusBytes_ = 0;
    NBigInteger encoding_;
    NBigInteger decoding_;
    NBigInteger modulus_;
    NBigInteger block_;
    NBigInteger result_;
};
