#pragma once

// What the tests of the basic operations share: a suite over every processor index this machine runs,
// arrays placed at any byte offset with guard bytes around them, and element access at any address.

#include "vectorkit/VectorKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

/// Runs its tests once per processor index, with that index forced; indices this processor cannot run
/// are skipped.
class EveryIndex : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        if (GetParam() > vkSupportedCpuIndex())
            GTEST_SKIP() << "this processor does not run index " << GetParam();
    }
    int32_t Index() const { return GetParam(); }

private:
    VkForcedCpuIndex forced_{GetParam()};
};

inline std::string IndexName(const ::testing::TestParamInfo<int32_t>& info) {
    return vkCpuIndexSuffix(info.param);
}

#define VK_ON_EVERY_INDEX(Suite)                                                                             \
    INSTANTIATE_TEST_SUITE_P(EveryIndex, Suite, ::testing::Range(0, vkIndexCount), IndexName)

/// Indices 1 to 5 only, for what the plain index does differently or not at all.
#define VK_ON_VECTOR_INDICES(Suite)                                                                          \
    INSTANTIATE_TEST_SUITE_P(VectorIndex, Suite, ::testing::Range(1, vkIndexCount), IndexName)

/// `bytes` bytes that start `offset` bytes (0 to 63) past a 64-byte boundary, between guard bytes.
class Placed {
public:
    static constexpr size_t kGuard = 64;
    static constexpr unsigned char kGuardByte = 0xA5;

    Placed(size_t bytes, size_t offset) : storage_(bytes + 2 * kGuard + 128, kGuardByte), size_(bytes) {
        auto start = reinterpret_cast<uintptr_t>(storage_.data()) + kGuard;
        start = ((start + 63) & ~uintptr_t{63}) + offset;
        data_ = reinterpret_cast<unsigned char*>(start);
    }

    unsigned char* data() { return data_; }
    const unsigned char* data() const { return data_; }
    size_t size() const { return size_; }
    template <class E> E* As() { return reinterpret_cast<E*>(data_); }

    /// Random bytes in the region.
    void Randomise(std::mt19937& random) {
        for (size_t i = 0; i < size_; ++i)
            data_[i] = static_cast<unsigned char>(random());
    }
    std::vector<unsigned char> Contents() const { return {data_, data_ + size_}; }

    /// The guard bytes on both sides still hold their value: nothing was written outside the region.
    bool GuardsIntact() const {
        for (size_t i = 1; i <= kGuard; ++i) {
            if (data_[-static_cast<ptrdiff_t>(i)] != kGuardByte || data_[size_ + i - 1] != kGuardByte)
                return false;
        }
        return true;
    }

private:
    std::vector<unsigned char> storage_;
    unsigned char* data_ = nullptr;
    size_t size_ = 0;
};

/// Element `i` of a float array at any address.
inline float FloatAt(const void* p, size_t i) {
    float x;
    std::memcpy(&x, static_cast<const unsigned char*>(p) + 4 * i, 4);
    return x;
}

inline void SetFloatAt(void* p, size_t i, float x) {
    std::memcpy(static_cast<unsigned char*>(p) + 4 * i, &x, 4);
}

/// The bits of element `i` (read as an integer: no floating-point register can quiet a signalling NaN).
inline uint32_t BitsAt(const void* p, size_t i) {
    uint32_t bits;
    std::memcpy(&bits, static_cast<const unsigned char*>(p) + 4 * i, 4);
    return bits;
}

inline uint32_t BitsOf(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, 4);
    return bits;
}

inline float FloatOfBits(uint32_t bits) {
    float x;
    std::memcpy(&x, &bits, 4);
    return x;
}

/// The distance between adjacent floats at the magnitude of `x`.
inline long double UlpOf(float x) {
    const float magnitude = std::fabs(x);
    return static_cast<long double>(std::nextafter(magnitude, INFINITY)) - magnitude;
}
