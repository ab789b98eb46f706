// The release operations of the FFT specifications and IIR states. They read only the object header and
// compute nothing, so every processor index shares one variant.

#include "vectorkit/dispatch/vkOperations.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

namespace {

struct ReleaseRow {
    VkStatus (*fftFree)(VkFftSpec* spec) noexcept;
    VkStatus (*iirFree)(VkIirState* state) noexcept;
    VkStatus (*iirFree64)(VkIirState* state) noexcept;
    VkStatus (*iirFree64Alt)(VkIirState* state) noexcept;
};

using Plain = vk::x87::Traits;

constexpr ReleaseRow kReleaseRow{&vkFftFreeVariant<Plain>, &vkIirFreeVariant<Plain>,
                                 &vkIirFree64Variant<Plain>, &vkIirFree64AltVariant<Plain>};

constexpr VkTable<ReleaseRow> kReleaseTable{&kReleaseRow, &kReleaseRow, &kReleaseRow,
                                            &kReleaseRow, &kReleaseRow, &kReleaseRow};

} // namespace

VkStatus vkFftFree(VkFftSpec* spec) noexcept {
    return vkRowOf(kReleaseTable).fftFree(spec);
}

VkStatus vkIirFree(VkIirState* state) noexcept {
    return vkRowOf(kReleaseTable).iirFree(state);
}

VkStatus vkIirFree64(VkIirState* state) noexcept {
    return vkRowOf(kReleaseTable).iirFree64(state);
}

VkStatus vkIirFree64Alt(VkIirState* state) noexcept {
    return vkRowOf(kReleaseTable).iirFree64Alt(state);
}
