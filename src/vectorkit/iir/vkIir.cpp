/*
 * Routes the IIR entry points to the row that vkRowOf picks from vkIirTable. Each entry hands its
 * arguments on unchanged and returns the row's status, so argument checks and state set-up belong
 * to the variants. A state has to be created or initialised before its taps can be replaced or a
 * signal filtered. The section kernels have a separate table, which no entry point here reads.
 */
#include "vectorkit/iir/vkIir.h"

#include "vectorkit/dispatch/vkOperations.h"
#include "vectorkit/iir/vkIirOperations.h"

template struct VkIirVariants<vk::x87::Traits>;

// Constant initialisation lets static constructors in other units call the entry points before any
// dynamic initialisation has run here.
constinit const VkTable<VkIirRow> vkIirTable = vkTableOf<VkIirVariants>();

// Position is the processor index, so the order of the rows matters, and a reader must expect null
// at index 0.
constinit const VkTable<VkIirKernelRow> vkIirKernelTable{nullptr,
                                                         &VkIirKernels<vk::sse2::Traits>::row,
                                                         &VkIirKernels<vk::sse3::Traits>::row,
                                                         &VkIirKernels<vk::ssse3::Traits>::row,
                                                         &VkIirKernels<vk::sse41::Traits>::row,
                                                         &VkIirKernels<vk::avx::Traits>::row};

VkStatus vkIirCreateBiquad(VkIirState** state, const float* taps, int32_t sections,
                           const float* delay) noexcept {
    return vkRowOf(vkIirTable).createBiquad(state, taps, sections, delay);
}

VkStatus vkIirSetTaps(const float* taps, VkIirState* state) noexcept {
    return vkRowOf(vkIirTable).setTaps(taps, state);
}

VkStatus vkIirFilter(const float* src, float* dst, int32_t len, VkIirState* state) noexcept {
    return vkRowOf(vkIirTable).filter(src, dst, len, state);
}

VkStatus vkIirCreateBiquad64(VkIirState** state, const double* taps, int32_t sections,
                             const double* delay) noexcept {
    return vkRowOf(vkIirTable).createBiquad64(state, taps, sections, delay);
}

VkStatus vkIirSetTaps64(const double* taps, VkIirState* state) noexcept {
    return vkRowOf(vkIirTable).setTaps64(taps, state);
}

VkStatus vkIirCreateBiquadDf1(VkIirState** state, const float* taps, int32_t sections,
                              const float* delay) noexcept {
    return vkRowOf(vkIirTable).createBiquadDf1(state, taps, sections, delay);
}

// Order 0 is accepted here, whereas the biquad creators with a section count need at least 1.
VkStatus vkIirCreateDirect(VkIirState** state, const float* taps, int32_t order,
                           const float* delay) noexcept {
    return vkRowOf(vkIirTable).createDirect(state, taps, order, delay);
}

VkStatus vkIirCreateDirect64(VkIirState** state, const double* taps, int32_t order,
                             const double* delay) noexcept {
    return vkRowOf(vkIirTable).createDirect64(state, taps, order, delay);
}

VkStatus vkIirCreateBiquad64OfKind(VkIirState** state, const double* taps, int32_t sections,
                                   const double* delay, VkObjectKind kind) noexcept {
    return vkRowOf(vkIirTable).createBiquad64OfKind(state, taps, sections, delay, kind);
}

// The kind is tested before the count, and *size is written only on success.
VkStatus vkIirGetStateSize(VkObjectKind kind, int32_t count, int32_t* size) noexcept {
    return vkRowOf(vkIirTable).getStateSize(kind, count, size);
}

// The state starts at the block's first 32-byte boundary: a block at 0x1008 gives (0x1008 + 31) &
// ~31 = 0x1020, so 24 bytes are skipped. An unaligned block therefore needs up to 31 bytes beyond
// the reported size.
VkStatus vkIirInitBiquad(VkIirState** state, const float* taps, int32_t sections, const float* delay,
                         void* block, VkObjectKind kind) noexcept {
    return vkRowOf(vkIirTable).initBiquad(state, taps, sections, delay, block, kind);
}

VkStatus vkIirInitBiquad64(VkIirState** state, const double* taps, int32_t sections, const double* delay,
                           void* block, VkObjectKind kind) noexcept {
    return vkRowOf(vkIirTable).initBiquad64(state, taps, sections, delay, block, kind);
}

VkStatus vkMulConstant(const float* src, float value, float* dst, int32_t len) noexcept {
    return vkRowOf(vkIirTable).mulConstant(src, value, dst, len);
}
