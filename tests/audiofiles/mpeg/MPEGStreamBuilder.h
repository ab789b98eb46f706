#pragma once

#include "AudioTestSupport.h"

#include <cstdint>
#include <vector>

namespace mpegtest {

/// Writes bits, most significant first, for frames built bit by bit.
class BitWriter {
public:
    BitWriter& Put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            if (count_ % 8 == 0)
                bytes_.push_back(0);
            if ((value >> i) & 1)
                bytes_.back() |= static_cast<uint8_t>(0x80 >> (count_ % 8));
            ++count_;
        }
        return *this;
    }
    /// A bit string such as "01".
    BitWriter& Code(const char* bits) {
        for (; *bits; ++bits)
            Put(*bits == '1' ? 1 : 0, 1);
        return *this;
    }
    int Count() const noexcept { return count_; }
    /// The bytes, zero-padded to `size` (at least the bytes written).
    std::vector<uint8_t> Bytes(size_t size = 0) const {
        std::vector<uint8_t> out = bytes_;
        if (out.size() < size)
            out.resize(size, 0);
        return out;
    }

private:
    std::vector<uint8_t> bytes_;
    int count_ = 0;
};

/// Appends `times` copies of `frame`.
inline void Repeat(std::vector<uint8_t>& stream, const std::vector<uint8_t>& frame, int times) {
    for (int i = 0; i < times; ++i)
        stream.insert(stream.end(), frame.begin(), frame.end());
}

} // namespace mpegtest
