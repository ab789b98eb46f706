/*
 * Runs RSA on blocks of little-endian words, with plain blocks half as long as the modulus.
 * SetKeyLength sizes the numbers and blocks; GenerateKeys or ReadKey then supplies the key.
 * EncodeBlock and DecodeBlock both go through Transform and differ in exponent and lengths.
 * Transform works in the shared members block_ and result_, so one object cannot process two
 * blocks at once.
 */
#include "data/crypto/NRSAStream.h"

#include "data/crypto/NByteOrder.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"

#include <vector>

NRSAStream::NRSAStream(NStream* target, int32_t bits) : NCryptoStream(target) {
    if (bits != 0)
        SetKeyLength(bits);
}

void NRSAStream::SetKeyLength(int32_t bits) {
    if (bits < 1 || bits > kMaxKeyBits)
        throw NException(
            NFormatter(NTranslate("Key length of {0} bits is not supported.")).Arg(bits).GetText());
    // Rounds up to whole 64-bit units: 100 bits give k = 2, a modulus of 16 bytes (4 words), plain
    // blocks of 8 bytes and processed blocks of 16.
    const int32_t k = (bits + 63) / 64;
    modulusBytes_ = 8 * k;
    SetBlockSizes(4 * k, 8 * k);
    modulus_.Resize(2 * k);
    encoding_.Resize(2 * k);
    decoding_.Resize(2 * k);
}

void NRSAStream::Transform(const uint8_t* input, int32_t inputWords, const NBigInteger& exponent,
                           uint8_t* output, int32_t outputWords) {
    const int32_t n = ModulusWords();
    block_.Resize(n);
    // A plain block fills the lower half of the number and the upper words become 0. They must be
    // written, as block_ still holds the previous block.
    for (int32_t i = 0; i < n; ++i)
        block_.Words()[i] = i < inputWords ? NLoadLittleEndian32(input + 4 * i) : 0;
    result_.ModPow(block_, exponent, modulus_);
    for (int32_t i = 0; i < outputWords; ++i)
        NStoreLittleEndian32(output + 4 * i, result_.Words()[i]);
}

void NRSAStream::EncodeBlock(const uint8_t* plain, uint8_t* processed) {
    Transform(plain, ModulusWords() / 2, encoding_, processed, ModulusWords());
}

void NRSAStream::DecodeBlock(const uint8_t* processed, uint8_t* plain) {
    Transform(processed, ModulusWords(), decoding_, plain, ModulusWords() / 2);
}

void NRSAStream::GenerateKeys(bool randomExponent) {
    const int32_t n = ModulusWords();
    const int32_t half = n / 2;
    // `half` is 0 as long as no key length has been set.
    if (half < 1)
        throw NException(NTranslate("Buffering stream has not been initialized."), NDataError::kNotSetUp);
    NBigInteger p, q, phi, check;
    std::vector<uint32_t> product(static_cast<size_t>(2 * n));
    std::vector<uint32_t> pMinusOne(static_cast<size_t>(half)), qMinusOne(static_cast<size_t>(half));
    for (;;) {
        p.Resize(half);
        p.MakeProbablePrime(50);
        q.Resize(half);
        // The primes must differ, because (p - 1)(q - 1) is the right phi only for two distinct
        // primes.
        do
            q.MakeProbablePrime(50);
        while (q.Compare(p) == 0);

        modulus_.Resize(n);
        NBigMultiply(modulus_.Words(), p.Words(), q.Words(), half);
        NBigSubtractWord(pMinusOne.data(), p.Words(), 1, half);
        NBigSubtractWord(qMinusOne.data(), q.Words(), 1, half);
        phi.Resize(n);
        NBigMultiply(phi.Words(), pMinusOne.data(), qMinusOne.data(), half);

        encoding_.Resize(n);
        if (randomExponent)
            encoding_.MakeProbablePrime(modulusBytes_ / 4 + 50);
        else
            encoding_.SetValue(65537);
        decoding_.Resize(n);
        // Fails when the exponent shares a factor with phi; the loop then starts over with new
        // primes.
        if (NBigModInverse(decoding_.Words(), encoding_.Words(), phi.Words(), n) != 0)
            continue;

        // e x d - 1 must be a multiple of phi.
        NBigMultiply(product.data(), encoding_.Words(), decoding_.Words(), n);
        // For example p = 5, q = 11 give phi = 40; e = 3 and d = 27 give 81 - 1 = 80, remainder 0.
        NBigSubtractWord(product.data(), product.data(), 1, 2 * n);
        check.Resize(n);
        if (NBigDivide(nullptr, check.Words(), product.data(), 2 * n, phi.Words(), n) == 0 &&
            check.Compare(NBigInteger()) == 0)
            return;
    }
}

// Writes the modulus, then the decoding exponent if `which` is true, else the encoding one.
// ReadKey expects the same order.
void NRSAStream::WriteKey(NStream& target, bool which) {
    modulus_.WriteTo(target);
    (which ? decoding_ : encoding_).WriteTo(target);
}

void NRSAStream::ReadKey(NStream& source, bool which) {
    // Read into copies, so that a short source leaves the key as it was.
    NBigInteger modulus = modulus_;
    NBigInteger exponent = which ? decoding_ : encoding_;
    modulus.ReadFrom(source);
    exponent.ReadFrom(source);
    // Both reads have succeeded here, so the modulus and exponent change together. The other
    // exponent keeps its value.
    modulus_ = modulus;
    (which ? decoding_ : encoding_) = exponent;
}
