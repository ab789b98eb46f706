/*
 * Explicitly instantiates VkPixelRowSet for SSE4.1, emitting the row that vkPixelRowTable points
 * to.
 */
#include "vectorkit/image/vkPixelRows.h"

template struct VkPixelRowSet<vk::sse41::Traits>;
