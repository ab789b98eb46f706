#pragma once

// The argument checks of the entry layer. Every variant of an operation checks its pointers first (-8),
// then its lengths (-6), then any mode (-5) or object kind (-17), and touches no data when it refuses a
// call; kernels below the variants check nothing. The routines are always inlined, so that the copy in a
// unit built for a higher index never stands in for a lower one's.

#include "vectorkit/dispatch/vkObjects.h"
#include "vectorkit/dispatch/vkStatus.h"

#include <cstdint>
#include <cstring>

#define VK_CHECK_INLINE [[gnu::always_inline]] inline

/// -8 when any of the pointers is null, else 0.
template <class... P> VK_CHECK_INLINE VkStatus vkCheckPointers(const P*... pointers) noexcept {
    return ((pointers == nullptr) || ...) ? vkErrNullPointer : vkOk;
}

/// -6 for a length below `minimum` (1 as a rule, 3 for the windows), else 0.
VK_CHECK_INLINE VkStatus vkCheckLength(int32_t len, int32_t minimum = 1) noexcept {
    return len < minimum ? vkErrSize : vkOk;
}

/// The general rule: -8 when any pointer is null, then -6 for a length of 0 or less.
template <class... P> VK_CHECK_INLINE VkStatus vkCheckArguments(int32_t len, const P*... pointers) noexcept {
    const VkStatus status = vkCheckPointers(pointers...);
    return status != vkOk ? status : vkCheckLength(len);
}

/// The kind word of a kit state or specification, which begins with a `VkObjectHeader`.
VK_CHECK_INLINE VkObjectKind vkKindOf(const void* object) noexcept {
    VkObjectKind kind;
    std::memcpy(&kind, object, sizeof kind);
    return kind;
}

/// -17 (`vkErrContextMismatch`) unless the object's kind is one of `accepted`.
template <class... K> VK_CHECK_INLINE VkStatus vkCheckKind(const void* object, K... accepted) noexcept {
    const VkObjectKind kind = vkKindOf(object);
    return ((kind == accepted) || ...) ? vkOk : vkErrContextMismatch;
}
