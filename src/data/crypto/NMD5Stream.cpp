/*
 * Computes MD5 over a message that may arrive in pieces. Write keeps the 64-bit bit count, buffers
 * partial blocks in input_ and runs Transform on each 64 bytes, which updates state_. Finish feeds
 * padding and length through Write itself, so the last block takes the same path, and WriteDigest
 * then outputs state_. Initialize must run before the next message, since Finish leaves the state
 * and count as they are.
 */
#include "data/crypto/NMD5Stream.h"

#include "data/crypto/NByteOrder.h"

#include <cstring>

namespace {

constexpr uint32_t kStart[4] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
/// How far a variant moves each start value, per unit.
constexpr uint32_t kVariantStep[4] = {0x9E3779B9, 0x7F4A7C15, 0x85EBCA6B, 0xC2B2AE35};

// Picks bit by bit: y where x is 1, z where x is 0. G does the same with z as the selector.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) {
    return (x & y) | (~x & z);
}
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) {
    return (x & z) | (y & ~z);
}
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) {
    return x ^ y ^ z;
}
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) {
    return y ^ (x | ~z);
}

// Updates `a` in place. The callers rotate the argument order instead of moving the four values,
// so the order of the calls is part of the algorithm.
template <uint32_t (*Mix)(uint32_t, uint32_t, uint32_t)>
inline void Step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, int shift,
                 uint32_t constant) {
    a = b + NRotateLeft32(a + Mix(b, c, d) + word + constant, shift);
}

} // namespace

// Block size 0 leaves the base without a buffer; this class blocks its input in its own Write.
NMD5Stream::NMD5Stream(int32_t variant) : NHashStream(0), variant_(variant) {
    Initialize();
}

void NMD5Stream::Initialize() {
    NHashStream::Initialize();
    bitCountLow_ = bitCountHigh_ = 0;
    // Wraps modulo 2^32: variant 1 turns the first value into 0x67452301 + 0x9E3779B9 =
    // 0x057C9CBA. Variant 0 leaves all four unchanged.
    for (int i = 0; i < 4; ++i)
        state_[i] = kStart[i] + kVariantStep[i] * static_cast<uint32_t>(variant_);
}

void NMD5Stream::Write(const void* bytes, int32_t count) {
    if (count <= 0)
        return;
    const auto* source = static_cast<const uint8_t*>(bytes);
    // Bytes waiting in input_, derived from the count, so it must be read before the count grows.
    uint32_t used = (bitCountLow_ >> 3) & 63;
    const uint32_t bits = static_cast<uint32_t>(count) << 3;
    bitCountLow_ += bits;
    // A sum smaller than what was added has wrapped, so the carry goes to the high word.
    if (bitCountLow_ < bits)
        ++bitCountHigh_;
    // Adds the bits that the shift by 3 pushed out: 2^29 bytes are 2^32 bits, so `bits` is 0 and
    // the high word grows by 1.
    bitCountHigh_ += static_cast<uint32_t>(count) >> 29;

    uint32_t length = static_cast<uint32_t>(count);
    if (used > 0) {
        const uint32_t room = 64 - used;
        if (length < room) {
            std::memcpy(input_ + used, source, length);
            return;
        }
        std::memcpy(input_ + used, source, room);
        Transform(input_);
        source += room;
        length -= room;
    }
    // Whole blocks are processed straight from the caller's memory, without a copy through input_.
    for (; length >= 64; source += 64, length -= 64)
        Transform(source);
    // Fewer than 64 bytes remain, possibly none. They go to the start of input_, where the next
    // call's `used` expects them.
    std::memcpy(input_, source, length);
}

void NMD5Stream::Finish() {
    uint8_t length[8];
    // The length is saved first, because writing the padding below also advances the bit count.
    NStoreLittleEndian32(length, bitCountLow_);
    NStoreLittleEndian32(length + 4, bitCountHigh_);
    const uint32_t used = (bitCountLow_ >> 3) & 63;
    // Leaves exactly 8 bytes free in the last block. With 3 bytes used the padding is 53; with 60
    // used it is 60, which runs into a second block (60 + 60 + 8 = 128).
    const uint32_t padding = used < 56 ? 56 - used : 120 - used;
    static const uint8_t kPadding[64] = {0x80};
    Write(kPadding, static_cast<int32_t>(padding));
    // Completes the block, so this call runs the final Transform.
    Write(length, 8);
}

void NMD5Stream::WriteDigest(NStream& target) {
    uint8_t digest[16];
    for (int i = 0; i < 4; ++i)
        NStoreLittleEndian32(digest + 4 * i, state_[i]);
    target.Write(digest, 16);
}

void NMD5Stream::Transform(const uint8_t* block) noexcept {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = NLoadLittleEndian32(block + 4 * i);
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];

    // Four rounds of 16 steps use each word once a round. The word index starts at 0, 1, 5 and 0
    // and advances by 1, 5, 3 and 7 modulo 16.
    Step<F>(a, b, c, d, x[0], 7, 0xD76AA478);
    Step<F>(d, a, b, c, x[1], 12, 0xE8C7B756);
    Step<F>(c, d, a, b, x[2], 17, 0x242070DB);
    Step<F>(b, c, d, a, x[3], 22, 0xC1BDCEEE);
    Step<F>(a, b, c, d, x[4], 7, 0xF57C0FAF);
    Step<F>(d, a, b, c, x[5], 12, 0x4787C62A);
    Step<F>(c, d, a, b, x[6], 17, 0xA8304613);
    Step<F>(b, c, d, a, x[7], 22, 0xFD469501);
    Step<F>(a, b, c, d, x[8], 7, 0x698098D8);
    Step<F>(d, a, b, c, x[9], 12, 0x8B44F7AF);
    Step<F>(c, d, a, b, x[10], 17, 0xFFFF5BB1);
    Step<F>(b, c, d, a, x[11], 22, 0x895CD7BE);
    Step<F>(a, b, c, d, x[12], 7, 0x6B901122);
    Step<F>(d, a, b, c, x[13], 12, 0xFD987193);
    Step<F>(c, d, a, b, x[14], 17, 0xA679438E);
    Step<F>(b, c, d, a, x[15], 22, 0x49B40821);

    Step<G>(a, b, c, d, x[1], 5, 0xF61E2562);
    Step<G>(d, a, b, c, x[6], 9, 0xC040B340);
    Step<G>(c, d, a, b, x[11], 14, 0x265E5A51);
    Step<G>(b, c, d, a, x[0], 20, 0xE9B6C7AA);
    Step<G>(a, b, c, d, x[5], 5, 0xD62F105D);
    Step<G>(d, a, b, c, x[10], 9, 0x02441453);
    Step<G>(c, d, a, b, x[15], 14, 0xD8A1E681);
    Step<G>(b, c, d, a, x[4], 20, 0xE7D3FBC8);
    Step<G>(a, b, c, d, x[9], 5, 0x21E1CDE6);
    Step<G>(d, a, b, c, x[14], 9, 0xC33707D6);
    Step<G>(c, d, a, b, x[3], 14, 0xF4D50D87);
    Step<G>(b, c, d, a, x[8], 20, 0x455A14ED);
    Step<G>(a, b, c, d, x[13], 5, 0xA9E3E905);
    Step<G>(d, a, b, c, x[2], 9, 0xFCEFA3F8);
    Step<G>(c, d, a, b, x[7], 14, 0x676F02D9);
    Step<G>(b, c, d, a, x[12], 20, 0x8D2A4C8A);

    Step<H>(a, b, c, d, x[5], 4, 0xFFFA3942);
    Step<H>(d, a, b, c, x[8], 11, 0x8771F681);
    Step<H>(c, d, a, b, x[11], 16, 0x6D9D6122);
    Step<H>(b, c, d, a, x[14], 23, 0xFDE5380C);
    Step<H>(a, b, c, d, x[1], 4, 0xA4BEEA44);
    Step<H>(d, a, b, c, x[4], 11, 0x4BDECFA9);
    Step<H>(c, d, a, b, x[7], 16, 0xF6BB4B60);
    Step<H>(b, c, d, a, x[10], 23, 0xBEBFBC70);
    Step<H>(a, b, c, d, x[13], 4, 0x289B7EC6);
    Step<H>(d, a, b, c, x[0], 11, 0xEAA127FA);
    Step<H>(c, d, a, b, x[3], 16, 0xD4EF3085);
    Step<H>(b, c, d, a, x[6], 23, 0x04881D05);
    Step<H>(a, b, c, d, x[9], 4, 0xD9D4D039);
    Step<H>(d, a, b, c, x[12], 11, 0xE6DB99E5);
    Step<H>(c, d, a, b, x[15], 16, 0x1FA27CF8);
    Step<H>(b, c, d, a, x[2], 23, 0xC4AC5665);

    Step<I>(a, b, c, d, x[0], 6, 0xF4292244);
    Step<I>(d, a, b, c, x[7], 10, 0x432AFF97);
    Step<I>(c, d, a, b, x[14], 15, 0xAB9423A7);
    Step<I>(b, c, d, a, x[5], 21, 0xFC93A039);
    Step<I>(a, b, c, d, x[12], 6, 0x655B59C3);
    Step<I>(d, a, b, c, x[3], 10, 0x8F0CCC92);
    Step<I>(c, d, a, b, x[10], 15, 0xFFEFF47D);
    Step<I>(b, c, d, a, x[1], 21, 0x85845DD1);
    Step<I>(a, b, c, d, x[8], 6, 0x6FA87E4F);
    Step<I>(d, a, b, c, x[15], 10, 0xFE2CE6E0);
    Step<I>(c, d, a, b, x[6], 15, 0xA3014314);
    Step<I>(b, c, d, a, x[13], 21, 0x4E0811A1);
    Step<I>(a, b, c, d, x[4], 6, 0xF7537E82);
    Step<I>(d, a, b, c, x[11], 10, 0xBD3AF235);
    Step<I>(c, d, a, b, x[2], 15, 0x2AD7D2BB);
    Step<I>(b, c, d, a, x[9], 21, 0xEB86D391);

    // Adds the result to the state from before the block, which chains the blocks together.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}
