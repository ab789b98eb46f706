/*
 * Emits the SSE2 tile row, the first non-null entry of vkFftTileTable.
 */
#include "vectorkit/fft/vkFftTile.h"

template struct VkFftTileKernels<vk::sse2::Traits>;
