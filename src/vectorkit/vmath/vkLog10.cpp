/*
 * Builds the base-10 logarithm's x87 row and the constant-initialised table of rows.
 */
#include "vectorkit/vmath/vkLog10.h"

template struct VkLog10Variants<vk::x87::Traits>;

constinit const VkTable<VkLog10Row> vkLog10Table = vkTableOf<VkLog10Variants>();
