// The real FFT's entry points and dispatch table. vkFftFree is the release family's (vkRelease.cpp).

#include "vectorkit/fft/vkFft.h"

#include "vectorkit/dispatch/vkOperations.h"

template struct VkFftVariants<vk::x87::Traits>;

// constinit makes the compiler reject a table that needs run-time initialization, so static
// constructors in other units already find its rows filled in.
constinit const VkTable<VkFftRow> vkFftTable = vkTableOf<VkFftVariants>();

VkStatus vkFftCreate(VkFftSpec** spec, int32_t order, int32_t flag, int32_t hint) noexcept {
    return vkRowOf(vkFftTable).create(spec, order, flag, hint);
}

VkStatus vkFftGetBufferSize(const VkFftSpec* spec, int32_t* size) noexcept {
    return vkRowOf(vkFftTable).getBufferSize(spec, size);
}

// A null buffer is allowed: when the specification needs work space, the worker allocates its own
// block and returns vkErrMemory if that fails.
VkStatus vkFftForward(float* srcdst, const VkFftSpec* spec, void* buffer) noexcept {
    return vkRowOf(vkFftTable).forward(srcdst, spec, buffer);
}

VkStatus vkFftInverse(float* srcdst, const VkFftSpec* spec, void* buffer) noexcept {
    return vkRowOf(vkFftTable).inverse(srcdst, spec, buffer);
}
