#include "vectorkit/convert/vkExtrema.h"

template struct VkMinMaxVariants<vk::avx::Traits>;
template struct VkExtremaKernels<vk::avx::Traits>;
