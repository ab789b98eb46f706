/*
 * Forwards the public add and subtract calls, arguments unchanged, to the row that vkRowOf picks
 * from the table defined here, and returns that row's status.
 */
#include "vectorkit/basic/vkArithmetic.h"

#include "vectorkit/dispatch/vkOperations.h"

// The other five rows are instantiated in the units named after their index.
template struct VkArithmeticVariants<vk::x87::Traits>;

// constinit makes the table constant-initialized, so it is complete before any dynamic initializer
// runs.
constinit const VkTable<VkArithmeticRow> vkArithmeticTable = vkTableOf<VkArithmeticVariants>();

VkStatus vkAdd(const float* src1, const float* src2, float* dst, int32_t len) noexcept {
    return vkRowOf(vkArithmeticTable).add(src1, src2, dst, len);
}

VkStatus vkAddInPlace(const float* src, float* srcdst, int32_t len) noexcept {
    return vkRowOf(vkArithmeticTable).addInPlace(src, srcdst, len);
}

VkStatus vkAddConstant(const float* src, float value, float* dst, int32_t len) noexcept {
    return vkRowOf(vkArithmeticTable).addConstant(src, value, dst, len);
}

VkStatus vkAddConstantInPlace(float value, float* srcdst, int32_t len) noexcept {
    return vkRowOf(vkArithmeticTable).addConstantInPlace(value, srcdst, len);
}

VkStatus vkSubInPlace(const float* src, float* srcdst, int32_t len) noexcept {
    return vkRowOf(vkArithmeticTable).subInPlace(src, srcdst, len);
}
