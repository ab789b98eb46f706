#pragma once

// What the image tests share: a canvas of random bytes holding a rectangle of rows at any step and byte
// offset, and the plain byte loops that the kit's image operations are compared with.

#include "../basic/BasicTest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

/// Random bytes around a rectangle of `height` rows of `rowBytes` bytes whose first row starts `offset`
/// bytes past a 64-byte boundary and whose rows are `step` bytes apart (any sign, also smaller than a row).
class Canvas {
public:
    static constexpr size_t kMargin = 64;

    Canvas(size_t rowBytes, int32_t height, int32_t step, size_t offset, std::mt19937& random) : step_(step) {
        const auto reach =
            static_cast<size_t>(std::llabs(static_cast<long long>(step))) * static_cast<size_t>(height - 1);
        bytes_.resize(reach + rowBytes + 2 * kMargin + 64 + offset);
        for (unsigned char& b : bytes_)
            b = static_cast<unsigned char>(random());
        const size_t aligned = (64 - reinterpret_cast<uintptr_t>(bytes_.data()) % 64) % 64;
        first_ = aligned + kMargin + offset + (step < 0 ? reach : 0);
    }

    unsigned char* First() { return bytes_.data() + first_; }
    int32_t Step() const { return step_; }
    /// The index in Bytes() of byte `byte` of row `row`.
    size_t At(int32_t row, size_t byte) const {
        return static_cast<size_t>(static_cast<int64_t>(first_) + static_cast<int64_t>(row) * step_) + byte;
    }
    const std::vector<unsigned char>& Bytes() const { return bytes_; }
    std::vector<unsigned char>& Bytes() { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
    size_t first_ = 0;
    int32_t step_ = 0;
};

/// The destination's bytes after copying the rows of `src` one after another, byte by byte.
inline std::vector<unsigned char> CopiedByBytes(const Canvas& src, const Canvas& dst, size_t rowBytes,
                                                int32_t height) {
    std::vector<unsigned char> expected = dst.Bytes();
    for (int32_t r = 0; r < height; ++r) {
        for (size_t b = 0; b < rowBytes; ++b)
            expected[dst.At(r, b)] = src.Bytes()[src.At(r, b)];
    }
    return expected;
}

/// The destination's bytes after setting every pixel of the rows to `pixel`.
inline std::vector<unsigned char> FilledByBytes(const Canvas& dst, const unsigned char (&pixel)[4],
                                                size_t rowBytes, int32_t height) {
    std::vector<unsigned char> expected = dst.Bytes();
    for (int32_t r = 0; r < height; ++r) {
        for (size_t b = 0; b < rowBytes; ++b)
            expected[dst.At(r, b)] = pixel[b % 4];
    }
    return expected;
}

/// Where two byte arrays first differ, for failure messages.
inline std::string FirstDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i])
            return "first difference at byte " + std::to_string(i);
    }
    return a.size() == b.size() ? "equal" : "sizes differ";
}
