/*
 * Emits the SSE3 tile row that vkFftTileTable refers to by address.
 */
#include "vectorkit/fft/vkFftTile.h"

template struct VkFftTileKernels<vk::sse3::Traits>;
