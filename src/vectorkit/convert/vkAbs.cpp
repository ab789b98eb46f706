/*
 * Instantiates the index 0 absolute-value row and defines the table through which the rows are
 * reached.
 */
#include "vectorkit/convert/vkAbs.h"

template struct VkAbsVariants<vk::x87::Traits>;

constinit const VkTable<VkAbsRow> vkAbsTable = vkTableOf<VkAbsVariants>();
