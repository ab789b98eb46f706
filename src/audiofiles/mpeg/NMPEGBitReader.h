#pragma once

#include <cstdint>

/// Reads bits, most significant first, from a byte block that is followed by at least
/// `kMPEGBitReaderPadding` readable bytes, so that a read may look a few bytes beyond the block's end (it
/// finds whatever lies there; callers bound what they take by their own counts).
class NMPEGBitReader {
public:
    NMPEGBitReader(const uint8_t* data, int32_t bitPosition = 0) noexcept
        : data_(data), position_(bitPosition) {}

    /// The next `count` bits (0 to 25) without consuming them.
    uint32_t Peek(int32_t count) const noexcept {
        const uint8_t* p = data_ + (position_ >> 3);
        const uint32_t word = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                              static_cast<uint32_t>(p[2]) << 8 | p[3];
        return count == 0 ? 0 : (word << (position_ & 7)) >> (32 - count);
    }
    void Skip(int32_t count) noexcept { position_ += count; }
    /// The next `count` bits (0 to 25).
    uint32_t Read(int32_t count) noexcept {
        const uint32_t value = Peek(count);
        position_ += count;
        return value;
    }
    bool ReadFlag() noexcept { return Read(1) != 0; }

    /// In bits from the block's start.
    int32_t Position() const noexcept { return position_; }
    void SetPosition(int32_t bitPosition) noexcept { position_ = bitPosition; }

private:
    const uint8_t* data_;
    int32_t position_;
};

/// Readable bytes that every block read through `NMPEGBitReader` keeps behind its end.
inline constexpr int32_t kMPEGBitReaderPadding = 8;
