/*
 * Explicitly instantiates VkPixelRowSet for SSE3, emitting the row that vkPixelRowTable points to.
 */
#include "vectorkit/image/vkPixelRows.h"

template struct VkPixelRowSet<vk::sse3::Traits>;
