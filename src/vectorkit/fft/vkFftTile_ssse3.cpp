/*
 * Emits the SSSE3 tile row that vkFftTileTable refers to by address.
 */
#include "vectorkit/fft/vkFftTile.h"

template struct VkFftTileKernels<vk::ssse3::Traits>;
