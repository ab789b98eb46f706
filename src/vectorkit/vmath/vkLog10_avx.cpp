/*
 * Instantiates the AVX row of log10 and log10Fast from the header's templates.
 */
#include "vectorkit/vmath/vkLog10.h"

template struct VkLog10Variants<vk::avx::Traits>;
