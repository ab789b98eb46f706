/*
 * Compiles the x87 variant, gathers the variants' rows in a table built before run time, and sends
 * calls through it.
 */
#include "vectorkit/dispatch/vkAddProduct.h"

#include "vectorkit/dispatch/vkOperations.h"

template struct VkAddProductVariants<vk::x87::Traits>;

constinit const VkTable<VkAddProductRow> vkAddProductTable = vkTableOf<VkAddProductVariants>();

VkStatus vkAddProduct(const float* src1, const float* src2, float* srcdst, int32_t len) noexcept {
    return vkRowOf(vkAddProductTable).addProduct(src1, src2, srcdst, len);
}
