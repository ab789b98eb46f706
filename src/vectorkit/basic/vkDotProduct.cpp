/*
 * Instantiates the index 0 row, which sums in double, builds the table and sends vkDotProduct
 * through the selected row.
 */
#include "vectorkit/basic/vkDotProduct.h"

#include "vectorkit/dispatch/vkOperations.h"

template struct VkDotProductVariants<vk::x87::Traits>;

constinit const VkTable<VkDotProductRow> vkDotProductTable = vkTableOf<VkDotProductVariants>();

VkStatus vkDotProduct(const float* src1, const float* src2, int32_t len, float* result) noexcept {
    return vkRowOf(vkDotProductTable).dotProduct(src1, src2, len, result);
}
