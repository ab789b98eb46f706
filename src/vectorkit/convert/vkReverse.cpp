/*
 * Instantiates the x87 reversal row, which moves single elements, and defines the table.
 */
#include "vectorkit/convert/vkReverse.h"

template struct VkReverseVariants<vk::x87::Traits>;

constinit const VkTable<VkReverseRow> vkReverseTable = vkTableOf<VkReverseVariants>();
