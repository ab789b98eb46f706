/*
 * Instantiates the SSSE3 absolute-value row, the lowest index using packed absolute-value
 * instructions.
 */
#include "vectorkit/convert/vkAbs.h"

template struct VkAbsVariants<vk::ssse3::Traits>;
