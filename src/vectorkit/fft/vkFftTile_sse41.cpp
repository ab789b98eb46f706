/*
 * Emits the SSE4.1 tile row that vkFftTileTable refers to by address.
 */
#include "vectorkit/fft/vkFftTile.h"

template struct VkFftTileKernels<vk::sse41::Traits>;
