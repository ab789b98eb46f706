/*
 * Explicitly instantiates VkPixelRowSet for SSSE3, emitting the row that vkPixelRowTable points
 * to.
 */
#include "vectorkit/image/vkPixelRows.h"

template struct VkPixelRowSet<vk::ssse3::Traits>;
