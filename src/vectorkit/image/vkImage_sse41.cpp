/*
 * Explicitly instantiates VkImageVariants for SSE4.1, emitting its copy and fill row here.
 */
#include "vectorkit/image/vkImage.h"

template struct VkImageVariants<vk::sse41::Traits>;
