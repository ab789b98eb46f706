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
template <class T, VkFftDirection D>
void vkFftTwoStep(const float* src, float* dst, int32_t n, const VkFftSpec* spec, void* work) noexcept {
    if constexpr (vkFftPlans[T::kIndex].HasTwoStepOrder()) {
        if (src == dst)
            vkFftBitReverseInPlace<T>(dst, n, spec->bitReverse);
        else
            vkFftBitReverseCopy<T>(src, dst, n, spec->bitReverse);
        if constexpr (D == VkFftDirection::Forward)
            vkFftForwardRadix4Passes<T>(dst, n, spec->radix4Twiddles, work, 1);
        else
            vkFftInverseRadix4Passes<T>(dst, n, spec->radix4Twiddles, work, 1);
    }
}

/// The half-length complex transform of 2^m points from src into dst (the inverse passes dst twice) by
/// the index's method for m, scaled when `scaled`: the fixed kernels and the large-size drivers scale
/// themselves, the other methods by one pass over the result.
template <class T, VkFftDirection D>
void vkFftComplexStage(const VkFftKernelTable& kernels, const float* src, float* dst, int32_t m,
                       const VkFftSpec* spec, bool scaled, void* work) noexcept {
    constexpr VkFftPlan kPlan = vkFftPlans[T::kIndex];
    constexpr bool kForward = D == VkFftDirection::Forward;
    const int32_t n = 1 << m;
    if (m <= 5) {
        if (scaled)
            kernels.complexScaled[m](src, dst, spec->scale);
        else
            kernels.complex[m](src, dst);
        return;
    }
    if (m >= kPlan.firstLargeOrder) {
        if constexpr (kForward)
            vkFftForwardLarge<T>(spec, src, dst, m, work);
        else
            vkFftInverseLarge<T>(spec, src, dst, m, work);
        return;
    }
    if (m > kPlan.completeLimit)
        vkFftTwoStep<T, D>(src, dst, n, spec, work);
    else if constexpr (kForward)
        vkFftForwardComplex<T>(src, dst, n, spec->radix4Twiddles, spec->bitReverse, work);
    else
        vkFftInverseComplex<T>(src, dst, n, spec->radix4Twiddles, spec->bitReverse, work);
    if (scaled)
        vkMulConstantInPlaceVariant<T>(spec->scale, dst, 2 * n);
}

/// Point 0 of the half-length spectrum and the DC and Nyquist bins turn into each other by one butterfly:
/// (a, b) becomes (a + b, a - b), src may be dst.
template <class T> void vkFftFoldPointZero(const float* src, float* dst) noexcept {
    using Scalar = typename T::Scalar;
    const Scalar a = Scalar::Load(src);
    const Scalar b = Scalar::Load(src + 1);
    (a - b).Store(dst + 1);
    (a + b).Store(dst);
}

/// The worker of both directions. Real orders up to the small-order limit take one fixed kernel. Above
/// it, forward: the complex stage from src into dst, the fold of point 0, the split pass; inverse: the fold,
/// the inverse split pre-pass from src into dst, the complex stage in place on dst.
template <class T, VkFftDirection D>
VkStatus vkFftTransformKernel(const float* src, float* dst, const VkFftSpec* spec, void* buffer) noexcept {
    constexpr bool kForward = D == VkFftDirection::Forward;
    const int32_t order = spec->order;
    const bool scaled = (kForward ? spec->scaleForward : spec->scaleInverse) != 0;
    const VkFftKernelTable& kernels = kForward ? vkFftForwardKernels<T>() : vkFftInverseKernels<T>();
    // A constant copy of the plan: reading the table at run time would give every index unit its own copy.
    constexpr int32_t kSmallOrderLimit = vkFftPlans[T::kIndex].smallOrderLimit;
    if (order <= kSmallOrderLimit) {
        if (scaled)
            kernels.realScaled[order](src, dst, spec->scale);
        else
            kernels.real[order](src, dst);
        return vkOk;
    }
    const VkFftWorkBuffer<T> work(spec, buffer);
    if (work.Failed())
        return vkErrMemory;
    const int32_t m = order - 1;
    const int32_t n = 1 << m;
    if constexpr (kForward) {
        vkFftComplexStage<T, D>(kernels, src, dst, m, spec, scaled, work.Get());
        vkFftFoldPointZero<T>(dst, dst);
        vkFftForwardSplitPass<T>(dst, n, 1, spec->forwardSplit);
    } else {
        vkFftFoldPointZero<T>(src, dst);
        vkFftInverseSplitPass<T>(src, dst, n, -1, spec->inverseSplit);
        vkFftComplexStage<T, D>(kernels, dst, dst, m, spec, scaled, work.Get());
    }
    return vkOk;
}

template <class T>
VkStatus vkFftForwardKernel(const float* src, float* dst, const VkFftSpec* spec, void* buffer) noexcept {
    return vkFftTransformKernel<T, VkFftDirection::Forward>(src, dst, spec, buffer);
}

template <class T>
VkStatus vkFftInverseKernel(const float* src, float* dst, const VkFftSpec* spec, void* buffer) noexcept {
    return vkFftTransformKernel<T, VkFftDirection::Inverse>(src, dst, spec, buffer);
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
