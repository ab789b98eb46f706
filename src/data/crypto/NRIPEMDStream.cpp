/*
 * Computes RIPEMD-160 by running two independent lines of 80 steps over each 64-byte block and
 * merging them into state_. The base class collects the bytes and calls ProcessBlock, which loads
 * the words, calls Compress and counts the bytes. Finish replaces the base's version: it counts
 * the pending bytes, builds the final one or two blocks itself and calls Compress directly.
 */
#include "data/crypto/NRIPEMDStream.h"

#include "data/crypto/NByteOrder.h"

#include <cstring>

namespace {

constexpr uint32_t kStart[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

// The word order and rotations of the two parallel lines, five rounds of 16 steps each.
constexpr uint8_t kWordLeft[80] = {
    0,  1, 2,  3,  4, 5,  6,  7,  8, 9, 10, 11, 12, 13, 14, 15, 7, 4,  13, 1, 10, 6, 15, 3,  12, 0, 9,
    5,  2, 14, 11, 8, 3,  10, 14, 4, 9, 15, 8,  1,  2,  7,  0,  6, 13, 11, 5, 12, 1, 9,  11, 10, 0, 8,
    12, 4, 13, 3,  7, 15, 14, 5,  6, 2, 4,  0,  5,  9,  7,  12, 2, 10, 14, 1, 3,  8, 11, 6,  15, 13};
constexpr uint8_t kWordRight[80] = {
    5,  14, 7, 0,  9, 2,  11, 4, 13, 6,  15, 8,  1,  10, 3, 12, 6, 11, 3, 7, 0,  13, 5, 10, 14, 15, 8,
    12, 4,  9, 1,  2, 15, 5,  1, 3,  7,  14, 6,  9,  11, 8, 12, 2, 10, 0, 4, 13, 8,  6, 4,  1,  3,  11,
    15, 0,  5, 12, 2, 13, 9,  7, 10, 14, 12, 15, 10, 4,  1, 5,  8, 7,  6, 2, 13, 14, 0, 3,  9,  11};
constexpr uint8_t kShiftLeft[80] = {
    11, 14, 15, 12, 5,  8,  7,  9, 11, 13, 14, 15, 6,  7,  9, 8,  7,  6,  8,  13, 11, 9,  7,  15, 7,  12, 15,
    9,  11, 7,  13, 12, 11, 13, 6, 7,  14, 9,  13, 15, 14, 8, 13, 6,  5,  12, 7,  5,  11, 12, 14, 15, 14, 15,
    9,  8,  9,  14, 5,  6,  8,  6, 5,  12, 9,  15, 5,  11, 6, 8,  13, 12, 5,  12, 13, 14, 11, 8,  5,  6};
constexpr uint8_t kShiftRight[80] = {
    8, 9,  9,  11, 13, 15, 15, 5,  7,  7, 8, 11, 14, 14, 12, 6, 9,  13, 15, 7,  12, 8,  9,  11, 7,  7,  12,
    7, 6,  15, 13, 11, 9,  7,  15, 11, 8, 6, 6,  14, 12, 13, 5, 14, 13, 13, 7,  5,  15, 5,  8,  11, 14, 14,
    6, 14, 6,  9,  12, 9,  12, 5,  15, 8, 8, 5,  12, 9,  12, 5, 14, 6,  8,  13, 6,  5,  15, 13, 11, 11};
constexpr uint32_t kConstantLeft[5] = {0x00000000, 0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xA953FD4E};
constexpr uint32_t kConstantRight[5] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0x7A6D76E9, 0x00000000};

/// The round function of round `round` (0-4).
inline uint32_t Mix(int round, uint32_t x, uint32_t y, uint32_t z) noexcept {
    switch (round) {
    case 0:
        return x ^ y ^ z;
    case 1:
        return (x & y) | (~x & z);
    case 2:
        return (x | ~y) ^ z;
    case 3:
        return (x & z) | (y & ~z);
    default:
        return x ^ (y | ~z);
    }
}

} // namespace

NRIPEMDStream::NRIPEMDStream() : NHashStream(64) {
    Initialize();
}

void NRIPEMDStream::Initialize() {
    NHashStream::Initialize();
    std::memcpy(state_, kStart, sizeof state_);
    byteCountLow_ = byteCountHigh_ = 0;
}

void NRIPEMDStream::ProcessBlock(const uint8_t* block) {
    uint32_t words[16];
    for (int i = 0; i < 16; ++i)
        words[i] = NLoadLittleEndian32(block + 4 * i);
    Compress(words);
    byteCountLow_ += 64;
    // After adding 64 the low word can be below 64 only if it wrapped, as 0xFFFFFFC0 + 64 gives 0.
    if (byteCountLow_ < 64)
        ++byteCountHigh_;
}

void NRIPEMDStream::Compress(const uint32_t* x) noexcept {
    uint32_t al = state_[0], bl = state_[1], cl = state_[2], dl = state_[3], el = state_[4];
    // Both lines start from the same state and do not meet until the end of the loop.
    uint32_t ar = al, br = bl, cr = cl, dr = dl, er = el;
    for (int j = 0; j < 80; ++j) {
        const int round = j / 16;
        // The right line takes the round functions in reverse: step 5 uses Mix 0 on the left and
        // Mix 4 on the right, while step 37 uses Mix 2 on both.
        uint32_t t = NRotateLeft32(al + Mix(round, bl, cl, dl) + x[kWordLeft[j]] + kConstantLeft[round],
                                   kShiftLeft[j]) +
                     el;
        // The registers move along by one, so each assignment must read its source before that is
        // overwritten.
        al = el;
        el = dl;
        dl = NRotateLeft32(cl, 10);
        cl = bl;
        bl = t;
        t = NRotateLeft32(ar + Mix(4 - round, br, cr, dr) + x[kWordRight[j]] + kConstantRight[round],
                          kShiftRight[j]) +
            er;
        ar = er;
        er = dr;
        dr = NRotateLeft32(cr, 10);
        cr = br;
        br = t;
    }
    // Holds the new state_[0] back, since the old one is still needed for state_[4]. Each sum
    // mixes one old state word with one register from each line.
    const uint32_t t = state_[1] + cl + dr;
    state_[1] = state_[2] + dl + er;
    state_[2] = state_[3] + el + ar;
    state_[3] = state_[4] + al + br;
    state_[4] = state_[0] + bl + cr;
    state_[0] = t;
}

void NRIPEMDStream::Finish() {
    // Always 0 to 63, as the base processes a block as soon as it is full.
    const uint32_t pending = static_cast<uint32_t>(GetFill());
    byteCountLow_ += pending;
    if (byteCountLow_ < pending)
        ++byteCountHigh_;

    uint32_t words[16] = {};
    const uint8_t* block = GetBlock();
    // Packs the bytes little-endian into the zeroed words, so the tail needs no separate padding.
    for (uint32_t i = 0; i < pending; ++i)
        words[i >> 2] ^= static_cast<uint32_t>(block[i]) << (8 * (i & 3));
    // Sets the top bit of the byte after the message, a 0x80 byte. With 3 bytes pending this is
    // bit 31 of words[0].
    words[pending >> 2] ^= uint32_t{1} << (8 * (pending & 3) + 7);
    // From 56 bytes on, the marker falls in words[14] or words[15], which the length needs, so
    // this block goes out first.
    if (pending > 55) {
        Compress(words);
        std::memset(words, 0, sizeof words);
    }
    // The byte count times 8 over two words: a 3-byte message gives 24 and 0. The shift by 29
    // carries the bits lost from the low word.
    words[14] = byteCountLow_ << 3;
    words[15] = (byteCountLow_ >> 29) | (byteCountHigh_ << 3);
    Compress(words);
    SetFill(0);
}

void NRIPEMDStream::WriteDigest(NStream& target) {
    uint8_t digest[20];
    for (int i = 0; i < 5; ++i)
        NStoreLittleEndian32(digest + 4 * i, state_[i]);
    target.Write(digest, 20);
}
