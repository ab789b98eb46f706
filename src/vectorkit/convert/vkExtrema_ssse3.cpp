#include "vectorkit/convert/vkExtrema.h"

template struct VkMinMaxVariants<vk::ssse3::Traits>;
template struct VkExtremaKernels<vk::ssse3::Traits>;
