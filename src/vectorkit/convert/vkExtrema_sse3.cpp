#include "vectorkit/convert/vkExtrema.h"

template struct VkMinMaxVariants<vk::sse3::Traits>;
template struct VkExtremaKernels<vk::sse3::Traits>;
