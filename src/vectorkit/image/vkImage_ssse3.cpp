/*
 * Explicitly instantiates VkImageVariants for SSSE3, emitting its copy and fill row here.
 */
#include "vectorkit/image/vkImage.h"

template struct VkImageVariants<vk::ssse3::Traits>;
