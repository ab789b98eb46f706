#include "vectorkit/convert/vkSubtractScale.h"

template struct VkSubVariants<vk::sse3::Traits>;
