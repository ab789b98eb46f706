/*
 * Enciphers 8-byte blocks with a 16-round Feistel network whose subkeys and substitution boxes
 * depend on the key. GenerateKeys, ReadKey and SetKeyText fill key_ and then run ScheduleKey,
 * which rebuilds p_ and s_ from the start tables. EncodeBlock and DecodeBlock only read those two
 * tables, so a key operation must come before the first block. Chaining is left to the block
 * processor set in the constructor.
 */
#include "data/crypto/NBlowfishStream.h"

#include "data/crypto/NBlowfishTables.h"
#include "data/crypto/NByteOrder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

NBlowfishStream::NBlowfishStream(NStream* target) : NCryptoStream(target) {
    SetBlockProcessor(std::make_unique<CBCBlockModification>());
    SetBlockSizes(8, 8);
}

uint32_t NBlowfishStream::Round(uint32_t half) const noexcept {
    return ((s_[0][half >> 24] + s_[1][(half >> 16) & 0xFF]) ^ s_[2][(half >> 8) & 0xFF]) +
           s_[3][half & 0xFF];
}

void NBlowfishStream::Encipher(uint32_t& left, uint32_t& right) const noexcept {
    uint32_t l = left, r = right;
    for (int i = 0; i < 16; ++i) {
        l ^= p_[i];
        r ^= Round(l);
        std::swap(l, r);
    }
    // Undoes the swap of the last pass, so that p_[16] meets the right half and p_[17] the left.
    std::swap(l, r);
    r ^= p_[16];
    l ^= p_[17];
    left = l;
    right = r;
}

void NBlowfishStream::Decipher(uint32_t& left, uint32_t& right) const noexcept {
    uint32_t l = left, r = right;
    // Subkeys run backwards, 17 down to 2, then 1 and 0. This undoes Encipher step by step, with
    // no inverse of Round needed.
    for (int i = 17; i > 1; --i) {
        l ^= p_[i];
        r ^= Round(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= p_[1];
    l ^= p_[0];
    left = l;
    right = r;
}

void NBlowfishStream::ScheduleKey() noexcept {
    std::memcpy(p_, kBlowfishInitialP, sizeof p_);
    std::memcpy(s_, kBlowfishInitialS, sizeof s_);
    int index = 0;
    // The 56 key bytes make 14 words, so entries 14 to 17 take the first 16 bytes again.
    for (uint32_t& entry : p_) {
        uint32_t word = 0;
        for (int k = 0; k < 4; ++k) {
            word = word << 8 | key_[index];
            index = (index + 1) % kKeySize;
        }
        entry ^= word;
    }
    uint32_t left = 0, right = 0;
    for (int i = 0; i < 18; i += 2) {
        // The halves carry over from call to call, and each result is stored before the next call,
        // which already uses it. 9 calls fill p_ and 512 fill s_.
        Encipher(left, right);
        p_[i] = left;
        p_[i + 1] = right;
    }
    for (auto& box : s_) {
        for (int i = 0; i < 256; i += 2) {
            Encipher(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

void NBlowfishStream::EncodeBlock(const uint8_t* plain, uint8_t* processed) {
    uint32_t left = NLoadLittleEndian32(plain);
    uint32_t right = NLoadLittleEndian32(plain + 4);
    Encipher(left, right);
    NStoreLittleEndian32(processed, left);
    NStoreLittleEndian32(processed + 4, right);
}

void NBlowfishStream::DecodeBlock(const uint8_t* processed, uint8_t* plain) {
    uint32_t left = NLoadLittleEndian32(processed);
    uint32_t right = NLoadLittleEndian32(processed + 4);
    Decipher(left, right);
    NStoreLittleEndian32(plain, left);
    NStoreLittleEndian32(plain + 4, right);
}

void NBlowfishStream::GenerateKeys(bool) {
    NFillSecureRandom(key_, sizeof key_);
    ScheduleKey();
}

void NBlowfishStream::WriteKey(NStream& target, bool) {
    target.Write(key_, kKeySize);
}

void NBlowfishStream::ReadKey(NStream& source, bool) {
    uint8_t key[kKeySize];
    NReadExactly(source, key, kKeySize);
    std::memcpy(key_, key, sizeof key_);
    ScheduleKey();
}

void NBlowfishStream::SetKeyText(const NString& text) {
    // Clears what an earlier, longer text left: "AB" gives the bytes 0x41 0x42 and then 54 zero
    // bytes.
    std::memset(key_, 0, sizeof key_);
    const int32_t count = std::min(text.GetLength(), kKeySize);
    for (int32_t i = 0; i < count; ++i)
        key_[i] = static_cast<uint8_t>(text[i]);
    ScheduleKey();
}
