/*
 * Instantiates the x87 row and defines the constant-initialized dispatch table.
 */
#include "vectorkit/vmath/vkPow.h"

template struct VkPowVariants<vk::x87::Traits>;

constinit const VkTable<VkPowRow> vkPowTable = vkTableOf<VkPowVariants>();
