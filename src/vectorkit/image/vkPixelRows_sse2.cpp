/*
 * Explicitly instantiates VkPixelRowSet for SSE2, emitting the row that vkPixelRowTable points to.
 */
#include "vectorkit/image/vkPixelRows.h"

template struct VkPixelRowSet<vk::sse2::Traits>;
