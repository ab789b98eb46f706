/*
 * Explicitly instantiates VkImageVariants for AVX, emitting its copy and fill row here.
 */
#include "vectorkit/image/vkImage.h"

template struct VkImageVariants<vk::avx::Traits>;
