/*
 * Explicitly instantiates VkPixelRowSet for AVX, emitting the row that vkPixelRowTable points to.
 */
#include "vectorkit/image/vkPixelRows.h"

template struct VkPixelRowSet<vk::avx::Traits>;
