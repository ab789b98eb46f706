#pragma once

// What the FFT tests share: specifications that free themselves, work buffers of the reported size, an
// allocator that counts and can refuse, and bit-for-bit comparison of float arrays.

#include "vectorkit/VectorKit.h"
#include "vectorkit/fft/vkFftSpec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace fft_test {

struct SpecRelease {
    void operator()(VkFftSpec* spec) const noexcept { vkFftFree(spec); }
};
using Spec = std::unique_ptr<VkFftSpec, SpecRelease>;

/// A specification made by vkFftCreate at the current index; null (with a failure) when refused.
inline Spec Create(int32_t order, int32_t flag) {
    VkFftSpec* spec = nullptr;
    const VkStatus status = vkFftCreate(&spec, order, flag, 1);
    EXPECT_EQ(status, vkOk) << "order " << order << " flag " << flag;
    return Spec(status == vkOk ? spec : nullptr);
}

/// A work buffer of the size vkFftGetBufferSize reports (empty when none is needed).
inline std::vector<unsigned char> WorkBufferFor(const VkFftSpec* spec) {
    int32_t size = -1;
    EXPECT_EQ(vkFftGetBufferSize(spec, &size), vkOk);
    return std::vector<unsigned char>(static_cast<size_t>(size > 0 ? size : 0));
}

inline void* DataOrNull(std::vector<unsigned char>& buffer) {
    return buffer.empty() ? nullptr : buffer.data();
}

inline bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

inline uint32_t BitsOf(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

/// Replaces the kit's allocator for its lifetime: counts the blocks handed out and released, and refuses
/// the allocation numbered `refuseAt` (1 for the first) when it is set.
class CountingAllocator {
public:
    CountingAllocator() noexcept : saved_(vkAllocatorTable) {
        allocations = 0;
        releases = 0;
        refuseAt = 0;
        vkAllocatorTable.allocate = &Allocate;
        vkAllocatorTable.release = &Release;
    }
    ~CountingAllocator() { vkAllocatorTable = saved_; }
    CountingAllocator(const CountingAllocator&) = delete;
    CountingAllocator& operator=(const CountingAllocator&) = delete;

    static inline int allocations = 0;
    static inline int releases = 0;
    static inline int refuseAt = 0;

private:
    static void* Allocate(size_t size) noexcept {
        ++allocations;
        return allocations == refuseAt ? nullptr : std::malloc(size);
    }
    static void Release(void* block) noexcept {
        ++releases;
        std::free(block);
    }

    VkAllocatorTable saved_;
};

} // namespace fft_test
