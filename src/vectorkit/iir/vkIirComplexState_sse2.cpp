/*
 * Emits the SSE2 set-up row, which the header declares extern and table indices 1 to 5 share.
 */
#include "vectorkit/iir/vkIirComplexState.h"

template struct VkIirComplexSetUpVariants<vk::sse2::Traits>;
