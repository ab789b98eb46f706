/*
 * Maps each processor index to its row of double-tap kernels for the other sample types.
 */
#include "vectorkit/iir/vkIirOther64.h"

// Indices 1 to 5 each take their own instantiation, so index 4 gives the SSE4.1 row; check index 0
// for null.
constinit const VkTable<VkIirOther64Row> vkIirOther64Table{nullptr,
                                                           &VkIirOther64Kernels<vk::sse2::Traits>::row,
                                                           &VkIirOther64Kernels<vk::sse3::Traits>::row,
                                                           &VkIirOther64Kernels<vk::ssse3::Traits>::row,
                                                           &VkIirOther64Kernels<vk::sse41::Traits>::row,
                                                           &VkIirOther64Kernels<vk::avx::Traits>::row};
