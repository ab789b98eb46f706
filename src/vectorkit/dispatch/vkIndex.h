#pragma once

#include "vectorkit/dispatch/vkStatus.h"

#include <atomic>
#include <cstdint>

/// The processor indices: which variant of every kit operation runs. A variant may use the instructions
/// of its own index and of the indices below it, and nothing else.
enum VkCpuIndexValue : int32_t {
    vkIndexX87 = 0,   ///< nothing beyond scalar floating point (computed with double intermediates)
    vkIndexSse2 = 1,  ///< SSE2
    vkIndexSse3 = 2,  ///< SSE3
    vkIndexSsse3 = 3, ///< SSSE3
    vkIndexSse41 = 4, ///< SSE4.1
    vkIndexAvx = 5,   ///< AVX, enabled by the operating system
};
inline constexpr int32_t vkIndexCount = 6;

/// The process-wide processor index, 0 until `vkInit` runs; written by `vkInit`, `vkInitForCpu` and
/// `vkForceCpuIndex`, read by every entry point.
extern std::atomic<int32_t> vkCpuIndex;

inline int32_t vkCurrentCpuIndex() noexcept {
    return vkCpuIndex.load(std::memory_order_relaxed);
}

/// Which form index 5 gives the kernels that it has in two forms with the same results, one on 32-byte
/// vectors and one on 16-byte vectors: 1 (the default) for the 32-byte form. `vkInit` sets 0 on processors
/// that run a 32-byte operation as two 16-byte halves (`vkCpuSplitsWideVectors`), where the shuffles across
/// the halves that the 32-byte form needs make it the slower one. Results never depend on it.
extern std::atomic<int32_t> vkWideVectorForm;

inline bool vkUsesWideVectorForm() noexcept {
    return vkWideVectorForm.load(std::memory_order_relaxed) != 0;
}

/// Sets `vkWideVectorForm`, for tests and benchmarks that run one form.
void vkForceWideVectorForm(bool wide) noexcept;

/// The suffix of the variants of an index: "X87", "Sse2", "Sse3", "Ssse3", "Sse41", "Avx" ("" outside).
const char* vkCpuIndexSuffix(int32_t index) noexcept;

/// The highest index that this processor runs: what `vkInit` chooses.
int32_t vkSupportedCpuIndex() noexcept;

/// Sets `vkCpuIndex` directly, for tests and benchmarks that run one variant. 0, or 21 (`vkErrBadCpuKind`)
/// outside 0 to 5 with the index unchanged. Like `vkInitForCpu` it tests nothing: an index above
/// `vkSupportedCpuIndex` faults at the first operation.
VkStatus vkForceCpuIndex(int32_t index) noexcept;

/// Forces an index for its lifetime and restores the previous one.
class VkForcedCpuIndex {
public:
    explicit VkForcedCpuIndex(int32_t index) noexcept : previous_(vkCurrentCpuIndex()) {
        vkForceCpuIndex(index);
    }
    ~VkForcedCpuIndex() { vkForceCpuIndex(previous_); }
    VkForcedCpuIndex(const VkForcedCpuIndex&) = delete;
    VkForcedCpuIndex& operator=(const VkForcedCpuIndex&) = delete;

private:
    int32_t previous_;
};
