#include "vectorkit/convert/vkExtrema.h"

template struct VkMinMaxVariants<vk::sse41::Traits>;
template struct VkExtremaKernels<vk::sse41::Traits>;
