/*
 * Explicitly instantiates VkImageVariants for SSE2, emitting its copy and fill row here.
 */
#include "vectorkit/image/vkImage.h"

template struct VkImageVariants<vk::sse2::Traits>;
