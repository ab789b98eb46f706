/*
 * Instantiates the phase row for the AVX traits, with the kernels it points to.
 */
#include "vectorkit/convert/vkPhase.h"

template struct VkPhaseVariants<vk::avx::Traits>;
