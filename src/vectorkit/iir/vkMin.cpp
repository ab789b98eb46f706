/*
 * Instantiates the x87 minimum row and defines the compile-time initialised table of rows.
 */
#include "vectorkit/iir/vkMin.h"

template struct VkMinimumVariants<vk::x87::Traits>;

constinit const VkTable<VkMinimumRow> vkMinimumTable = vkTableOf<VkMinimumVariants>();
