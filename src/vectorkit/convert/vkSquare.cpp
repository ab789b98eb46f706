/*
 * Instantiates the x87 square row, defines the table and forwards both entry points to the checked
 * variants of the row vkRowOf picks.
 */
#include "vectorkit/convert/vkSquare.h"

#include "vectorkit/dispatch/vkOperations.h"

template struct VkSquareVariants<vk::x87::Traits>;

constinit const VkTable<VkSquareRow> vkSquareTable = vkTableOf<VkSquareVariants>();

VkStatus vkSquare(const float* src, float* dst, int32_t len) noexcept {
    return vkRowOf(vkSquareTable).square(src, dst, len);
}

VkStatus vkSquareInPlace(float* srcdst, int32_t len) noexcept {
    return vkRowOf(vkSquareTable).squareInPlace(srcdst, len);
}
