#pragma once

// What the conversion and extrema tests share: suites over every processor index this machine runs, and
// arrays placed at chosen byte offsets from a 64-byte boundary with sentinels around them.

#include "vectorkit/VectorKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

/// A test run once per processor index, with that index forced; indices above what this processor runs
/// are skipped.
class EveryIndexTest : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        if (GetParam() > vkSupportedCpuIndex())
            GTEST_SKIP() << "this processor does not run index " << GetParam();
    }
    int32_t Index() const { return GetParam(); }
    VkForcedCpuIndex forced_{GetParam()};
};

/// The kernel suites run indices 1 to 5: index 0 has no kernels of its own.
class KernelIndexTest : public EveryIndexTest {};

inline std::string IndexName(const ::testing::TestParamInfo<int32_t>& info) {
    return vkCpuIndexSuffix(info.param);
}

/// `count` elements of E starting `offset` bytes past a 64-byte boundary, with a byte sentinel filling the
/// 64 bytes before and after them. Elements are read and written through Get and Set, so that arrays off
/// their type's alignment are handled without undefined behaviour.
template <class E> class PlacedArray {
public:
    static constexpr unsigned char kSentinel = 0xA5;

    PlacedArray(size_t count, size_t offset) : count_(count), storage_(count * sizeof(E) + offset + 192) {
        std::memset(storage_.data(), kSentinel, storage_.size());
        const uintptr_t base = reinterpret_cast<uintptr_t>(storage_.data());
        start_ = storage_.data() + ((64 - base % 64) % 64) + 64 + offset;
    }

    E* data() { return reinterpret_cast<E*>(start_); }
    size_t size() const { return count_; }

    E Get(size_t i) const {
        E x;
        std::memcpy(&x, start_ + i * sizeof(E), sizeof x);
        return x;
    }
    void Set(size_t i, E x) { std::memcpy(start_ + i * sizeof(E), &x, sizeof x); }
    void Fill(const std::vector<E>& values) {
        for (size_t i = 0; i < values.size() && i < count_; ++i)
            Set(i, values[i]);
    }
    std::vector<E> Values() const {
        std::vector<E> out(count_);
        for (size_t i = 0; i < count_; ++i)
            out[i] = Get(i);
        return out;
    }

    /// Whether the 64 bytes on either side still hold the sentinel.
    bool Intact() const {
        const unsigned char* end = start_ + count_ * sizeof(E);
        for (int k = 1; k <= 64; ++k) {
            if (start_[-k] != kSentinel || end[k - 1] != kSentinel)
                return false;
        }
        return true;
    }

private:
    size_t count_;
    std::vector<unsigned char> storage_;
    unsigned char* start_ = nullptr;
};

/// Float and double bits, for comparisons that must tell -0 from +0 and NaN payloads apart.
inline uint32_t BitsOf(float x) {
    uint32_t b;
    std::memcpy(&b, &x, 4);
    return b;
}
inline float FloatOf(uint32_t b) {
    float x;
    std::memcpy(&x, &b, 4);
    return x;
}
inline uint64_t BitsOf(double x) {
    uint64_t b;
    std::memcpy(&b, &x, 8);
    return b;
}

/// Restores the thread's MXCSR when it goes out of scope.
class MxcsrGuard {
public:
    MxcsrGuard() : saved_(vkGetMxcsr()) {}
    ~MxcsrGuard() { vkLoadMxcsr(saved_); }
    MxcsrGuard(const MxcsrGuard&) = delete;
    MxcsrGuard& operator=(const MxcsrGuard&) = delete;

private:
    uint32_t saved_;
};

inline constexpr uint32_t kMxcsrRoundDown = 0x2000;
inline constexpr uint32_t kMxcsrRoundUp = 0x4000;
inline constexpr uint32_t kMxcsrRoundTowardZero = 0x6000;
inline constexpr uint32_t kMxcsrInvalid = 0x0001;
inline constexpr uint32_t kMxcsrFlushToZero = 0x8000;
