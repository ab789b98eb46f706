/*
 * Emits the SSE2 phase row, whose kernels take the four-lane approximation path.
 */
#include "vectorkit/convert/vkPhase.h"

template struct VkPhaseVariants<vk::sse2::Traits>;
