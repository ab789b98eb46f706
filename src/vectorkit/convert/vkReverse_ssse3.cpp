/*
 * Emits the SSSE3 reversal row, the first index to use _mm_shuffle_epi8.
 */
#include "vectorkit/convert/vkReverse.h"

template struct VkReverseVariants<vk::ssse3::Traits>;
