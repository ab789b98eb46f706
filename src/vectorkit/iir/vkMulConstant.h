#pragma once

// dst = src × value: the gain of a direct form of order 0. The checked variant (vkMulConstantVariant) hands
// 1 to the copy and 0 to the clear of its own index; everything else comes here.

#include "vectorkit/basic/vkElementWise.h"
#include "vectorkit/dispatch/vkTraits.h"

#include <cstdint>

/// Aligned results of more steps of eight than this are written around the cache.
template <class T>
inline constexpr int32_t vkMulConstantStreamSteps = T::kIndex == vkIndexSse2 ? 8192 : 16384;

template <class T> void vkMulConstantKernel(const float* src, float value, float* dst, int32_t len) noexcept {
    VkElementWise<T>::Run(
        VkArrayOperand<T>{src}, VkConstantOperand<T>(value), dst, len, [](auto x, auto v) { return x * v; },
        vkMulConstantStreamSteps<T>);
}
