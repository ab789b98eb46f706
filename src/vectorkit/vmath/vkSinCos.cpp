/*
 * Forwards vkSinCos to the sinCos pointer of the row picked from the dispatch table, and emits the
 * x87 row.
 */
#include "vectorkit/vmath/vkSinCos.h"

#include "vectorkit/vmath/vkMath.h"

constinit const char vkSinCosName[] = "sine and cosine, within one unit in the last place";
constinit const char vkSinCosFastName[] = "sine and cosine, absolute error about 1.4e-5";

template struct VkSinCosVariants<vk::x87::Traits>;

// constinit forces constant initialization, so vkSinCos works even when called from another unit's
// dynamic initializer.
constinit const VkTable<VkSinCosRow> vkSinCosDispatchTable = vkTableOf<VkSinCosVariants>();

VkStatus vkSinCos(const float* src, float* dstSin, float* dstCos, int32_t len) noexcept {
    return vkRowOf(vkSinCosDispatchTable).sinCos(src, dstSin, dstCos, len);
}
