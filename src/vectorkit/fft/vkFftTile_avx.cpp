/*
 * Emits the AVX tile row that the last entry of vkFftTileTable points to.
 */
#include "vectorkit/fft/vkFftTile.h"

template struct VkFftTileKernels<vk::avx::Traits>;
