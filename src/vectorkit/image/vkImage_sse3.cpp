/*
 * Explicitly instantiates VkImageVariants for SSE3, emitting its copy and fill row here.
 */
#include "vectorkit/image/vkImage.h"

template struct VkImageVariants<vk::sse3::Traits>;
