#pragma once

// What the tests of the phase, square, absolute-value, reversal and threshold kernels share: a suite base
// over every processor index this machine runs, and arrays placed at any byte offset between guard bytes,
// read and written element by element at any address.

#include "vectorkit/VectorKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

/// Forces the suite's processor index for each test; indices this processor cannot run are skipped.
class OnEveryIndex : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        if (GetParam() > vkSupportedCpuIndex())
            GTEST_SKIP() << "this processor does not run index " << GetParam();
    }
    int32_t Index() const { return GetParam(); }

private:
    VkForcedCpuIndex forced_{GetParam()};
};

std::string IndexSuffix(const ::testing::TestParamInfo<int32_t>& info) {
    return vkCpuIndexSuffix(info.param);
}

#define VK_EVERY_INDEX(Suite)                                                                                \
    INSTANTIATE_TEST_SUITE_P(EveryIndex, Suite, ::testing::Range(0, vkIndexCount), IndexSuffix)

/// `count` elements of E starting `offset` bytes past a 64-byte boundary, between guard bytes. The
/// elements need not be aligned to their size; read and write them with Get and Set.
template <class E> class Placed {
public:
    static constexpr size_t kGuard = 64;
    static constexpr unsigned char kGuardByte = 0xA5;

    Placed(size_t count, size_t offset)
        : storage_(count * sizeof(E) + 2 * kGuard + 128, kGuardByte), count_(count) {
        auto start = reinterpret_cast<uintptr_t>(storage_.data()) + kGuard;
        start = ((start + 63) & ~uintptr_t{63}) + offset;
        bytes_ = reinterpret_cast<unsigned char*>(start);
    }

    E* data() { return reinterpret_cast<E*>(bytes_); }
    size_t size() const { return count_; }

    E Get(size_t i) const {
        E x;
        std::memcpy(&x, bytes_ + sizeof(E) * i, sizeof x);
        return x;
    }
    void Set(size_t i, E x) { std::memcpy(bytes_ + sizeof(E) * i, &x, sizeof x); }
    void Fill(const std::vector<E>& values) {
        for (size_t i = 0; i < values.size(); ++i)
            Set(i, values[i]);
    }
    std::vector<E> Values() const {
        std::vector<E> values(count_);
        for (size_t i = 0; i < count_; ++i)
            values[i] = Get(i);
        return values;
    }

    /// Nothing was written outside the elements.
    bool GuardsIntact() const {
        for (size_t i = 1; i <= kGuard; ++i) {
            if (bytes_[-static_cast<ptrdiff_t>(i)] != kGuardByte ||
                bytes_[count_ * sizeof(E) + i - 1] != kGuardByte)
                return false;
        }
        return true;
    }

private:
    std::vector<unsigned char> storage_;
    unsigned char* bytes_ = nullptr;
    size_t count_ = 0;
};

/// The bit pattern of a float or double, so that NaNs and zeros of either sign compare exactly.
inline uint32_t Bits(float x) {
    uint32_t b;
    std::memcpy(&b, &x, 4);
    return b;
}
inline uint64_t Bits(double x) {
    uint64_t b;
    std::memcpy(&b, &x, 8);
    return b;
}

/// Units in the last place between two finite floats.
inline int64_t UlpDistance(float a, float b) {
    const auto ordered = [](float x) {
        const auto bits = static_cast<int64_t>(Bits(x));
        return bits & 0x80000000 ? 0x80000000 - bits : bits;
    };
    const int64_t d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

/// Lengths around the vector widths and alignment heads, and one long one.
inline const std::vector<int32_t> kLengths{1, 2, 3, 4, 5, 7, 8, 9, 11, 15, 16, 17, 31, 33, 1000};
/// Byte offsets of the arrays past a 64-byte boundary: aligned, 4-, 8- and 12-byte steps and odd ones.
inline const std::vector<size_t> kOffsets{0, 4, 8, 12, 20, 1, 6};

} // namespace
