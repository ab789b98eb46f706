/*
 * Instantiates the row holding the SSSE3 forms of ln and lnFast.
 */
#include "vectorkit/vmath/vkLn.h"

template struct VkLnVariants<vk::ssse3::Traits>;
