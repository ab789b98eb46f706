/*
 * Emits the SSE3 phase row; its kernels share the branch-free approximation.
 */
#include "vectorkit/convert/vkPhase.h"

template struct VkPhaseVariants<vk::sse3::Traits>;
