/*
 * Emits the members of VkExpVariants for the SSE2 traits here.
 */
#include "vectorkit/vmath/vkExp.h"

template struct VkExpVariants<vk::sse2::Traits>;
