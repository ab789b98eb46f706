/*
 * Emits the SSE4.1 phase row, using the same four-lane steps as SSE2.
 */
#include "vectorkit/convert/vkPhase.h"

template struct VkPhaseVariants<vk::sse41::Traits>;
