#pragma once

// The real FFT: the workers that vkFftForward and vkFftInverse reach through the variants of vkVariants.h,
// one template over the traits row T for every processor index, and the family's dispatch row. A worker
// picks the method by order from the index's plan (vkFftSpec.h) and runs the kernel families of
// vkFftFamilies.h:
//
//   real order up to the small-order limit   one fixed kernel, scaled inside when asked
//   complex order m up to 5                  a fixed complex kernel, then the split pass
//   m from 6 to the complete limit           the complete transform, the scaling, the split pass
//   m one above it (vector indices)          the bit reversal, the passes, the scaling, the split pass
//   m from the first large order             the large-size driver (which scales), the split pass
//
// The forward split pass follows the fold of point 0 into DC and Nyquist; the inverse runs the mirror
// order: unfold, inverse split pre-pass, complex inverse in place on the destination, scaling. Scaling the
// half-length spectrum scales the packed one alike, the split passes being linear.

#include "vectorkit/convert/vkSubtractScale.h"
#include "vectorkit/dispatch/vkMemory.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"
#include "vectorkit/fft/vkFftFamilies.h"
#include "vectorkit/fft/vkFftSpec.h"

#include <cstdint>

template <class T>
VkStatus vkFftCreateKernel(VkFftSpec** spec, int32_t order, int32_t flag, int32_t hint) noexcept {
    return vkFftBuild(T::kIndex, spec, order, flag, hint);
}

template <class T> int32_t vkFftWorkBufferBytes(const VkFftSpec* spec) noexcept {
    return spec->workBufferSize;
}

/// The work buffer of one transform: none when the specification needs none, else the caller's buffer
/// rounded up to a 32-byte boundary, or a block of the transform's own, released at the end.
template <class T> class VkFftWorkBuffer {
public:
    VkFftWorkBuffer(const VkFftSpec* spec, void* buffer) noexcept {
        if (spec->workBufferSize < 1)
            return;
        if (buffer != nullptr) {
            const uintptr_t address = reinterpret_cast<uintptr_t>(buffer);
            work_ = reinterpret_cast<void*>((address + 31) & ~uintptr_t{31});
        } else {
            owned_ = vkMemAlloc(spec->workBufferSize);
            work_ = owned_;
            failed_ = owned_ == nullptr;
        }
    }
    ~VkFftWorkBuffer() { vkMemFree(owned_); }
    VkFftWorkBuffer(const VkFftWorkBuffer&) = delete;
    VkFftWorkBuffer& operator=(const VkFftWorkBuffer&) = delete;

    bool Failed() const noexcept { return failed_; }
    void* Get() const noexcept { return work_; }

private:
    void* work_ = nullptr;
    void* owned_ = nullptr;
    bool failed_ = false;
};

/// The method between the complete transform and the large-size driver: bit reversal, then the passes.
template <class T>
void vkFftForwardTwoStep(const float* src, float* dst, int32_t n, const VkFftSpec* spec,
                         void* work) noexcept {
    if constexpr (vkFftPlans[T::kIndex].HasTwoStepOrder()) {
        if (src == dst)
            vkFftBitReverseInPlace<T>(dst, n, spec->bitReverse);
        else
            vkFftBitReverseCopy<T>(src, dst, n, spec->bitReverse);
        vkFftForwardRadix4Passes<T>(dst, n, spec->radix4Twiddles, work, 1);
    }
}

template <class T>
void vkFftInverseTwoStep(float* data, int32_t n, const VkFftSpec* spec, void* work) noexcept {
    if constexpr (vkFftPlans[T::kIndex].HasTwoStepOrder()) {
        vkFftBitReverseInPlace<T>(data, n, spec->bitReverse);
        vkFftInverseRadix4Passes<T>(data, n, spec->radix4Twiddles, work, 1);
    }
}

/// The small orders, forward or inverse: one fixed kernel.
template <class T>
void vkFftSmall(const VkFftKernelTable& kernels, const float* src, float* dst, int32_t order, bool scaled,
                float scale) noexcept {
    if (scaled)
        kernels.realScaled[order](src, dst, scale);
    else
        kernels.real[order](src, dst);
}

/// The fixed complex kernel of 2^m points (m up to 5).
template <class T>
void vkFftSmallComplex(const VkFftKernelTable& kernels, const float* src, float* dst, int32_t m, bool scaled,
                       float scale) noexcept {
    if (scaled)
        kernels.complexScaled[m](src, dst, scale);
    else
        kernels.complex[m](src, dst);
}

template <class T>
VkStatus vkFftForwardKernel(const float* src, float* dst, const VkFftSpec* spec, void* buffer) noexcept {
    constexpr VkFftPlan kPlan = vkFftPlans[T::kIndex];
    using Scalar = typename T::Scalar;
    const int32_t order = spec->order;
    const bool scaled = spec->scaleForward != 0;
    const VkFftKernelTable& kernels = vkFftForwardKernels<T>();
    if (order <= kPlan.smallOrderLimit) {
        vkFftSmall<T>(kernels, src, dst, order, scaled, spec->scale);
        return vkOk;
    }
    const VkFftWorkBuffer<T> work(spec, buffer);
    if (work.Failed())
        return vkErrMemory;
    const int32_t m = order - 1;
    const int32_t n = 1 << m;
    if (m <= 5) {
        vkFftSmallComplex<T>(kernels, src, dst, m, scaled, spec->scale);
    } else if (m < kPlan.firstLargeOrder) {
        if (m <= kPlan.completeLimit)
            vkFftForwardComplex<T>(src, dst, n, spec->radix4Twiddles, spec->bitReverse, work.Get());
        else
            vkFftForwardTwoStep<T>(src, dst, n, spec, work.Get());
        if (scaled)
            vkMulConstantInPlaceVariant<T>(spec->scale, dst, 2 * n);
    } else {
        vkFftForwardLarge<T>(spec, src, dst, m, work.Get());
    }
    const Scalar d0 = Scalar::Load(dst);
    const Scalar d1 = Scalar::Load(dst + 1);
    (d1 + d0).Store(dst);
    (d0 - d1).Store(dst + 1);
    vkFftForwardSplitPass<T>(dst, n, 1, spec->forwardSplit);
    return vkOk;
}

template <class T>
VkStatus vkFftInverseKernel(const float* src, float* dst, const VkFftSpec* spec, void* buffer) noexcept {
    constexpr VkFftPlan kPlan = vkFftPlans[T::kIndex];
    using Scalar = typename T::Scalar;
    const int32_t order = spec->order;
    const bool scaled = spec->scaleInverse != 0;
    const VkFftKernelTable& kernels = vkFftInverseKernels<T>();
    if (order <= kPlan.smallOrderLimit) {
        vkFftSmall<T>(kernels, src, dst, order, scaled, spec->scale);
        return vkOk;
    }
    const VkFftWorkBuffer<T> work(spec, buffer);
    if (work.Failed())
        return vkErrMemory;
    const int32_t m = order - 1;
    const int32_t n = 1 << m;
    const Scalar s0 = Scalar::Load(src);
    const Scalar s1 = Scalar::Load(src + 1);
    (s0 - s1).Store(dst + 1);
    (s0 + s1).Store(dst);
    vkFftInverseSplitPass<T>(src, dst, n, -1, spec->inverseSplit);
    if (m <= 5) {
        vkFftSmallComplex<T>(kernels, dst, dst, m, scaled, spec->scale);
    } else if (m < kPlan.firstLargeOrder) {
        if (m <= kPlan.completeLimit)
            vkFftInverseComplex<T>(dst, dst, n, spec->radix4Twiddles, spec->bitReverse, work.Get());
        else
            vkFftInverseTwoStep<T>(dst, n, spec, work.Get());
        if (scaled)
            vkMulConstantInPlaceVariant<T>(spec->scale, dst, 2 * n);
    } else {
        vkFftInverseLarge<T>(spec, dst, dst, m, work.Get());
    }
    return vkOk;
}

/// The family's row: creation, the work-buffer size and the two in-place transforms.
struct VkFftRow {
    VkStatus (*create)(VkFftSpec** spec, int32_t order, int32_t flag, int32_t hint) noexcept;
    VkStatus (*getBufferSize)(const VkFftSpec* spec, int32_t* size) noexcept;
    VkStatus (*forward)(float* srcdst, const VkFftSpec* spec, void* buffer) noexcept;
    VkStatus (*inverse)(float* srcdst, const VkFftSpec* spec, void* buffer) noexcept;
};

template <class T> struct VkFftVariants { static const VkFftRow row; };

template <class T>
const VkFftRow VkFftVariants<T>::row{&vkFftCreateVariant<T>, &vkFftGetBufferSizeVariant<T>,
                                     &vkFftForwardVariant<T>, &vkFftInverseVariant<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkFftVariants);

/// Every index's row; entries 1 to 5 come from the units vkFft_sse2.cpp ... vkFft_avx.cpp.
extern const VkTable<VkFftRow> vkFftTable;
