#include "vectorkit/convert/vkExtrema.h"

template struct VkMinMaxVariants<vk::sse2::Traits>;
template struct VkExtremaKernels<vk::sse2::Traits>;
