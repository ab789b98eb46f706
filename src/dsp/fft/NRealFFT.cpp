/*
 * Owns the kit's transform specification and work buffer for one size, and runs in-place real
 * transforms with them. `SetSize` builds both, and a size of 0 marks the object as having neither,
 * which turns `Forward` and `Inverse` into no-ops. Copies build their own pair; moves hand it
 * over.
 */
#include "dsp/fft/NRealFFT.h"

#include "foundation/NException.h"
#include "vectorkit/dispatch/vkMemory.h"
#include "vectorkit/dispatch/vkOperations.h"

#include <cmath>
#include <utility>

namespace {

/// The kit's normalisation flags.
constexpr int32_t kInverseDividedByN = 2;
constexpr int32_t kUnscaled = 8;

int FloorLog2(int n) noexcept {
    int order = 0;
    while (n > 1) {
        n >>= 1;
        ++order;
    }
    return order;
}

} // namespace

NRealFFT::NRealFFT(const NRealFFT& other)
    : normalizing_(other.normalizing_), outputScale_(other.outputScale_),
      builtNormalizing_(other.normalizing_) {
    SetSize(other.size_);
}

NRealFFT& NRealFFT::operator=(const NRealFFT& other) {
    if (this != &other) {
        // The copy is built first, so if that throws, this object keeps its old transform.
        NRealFFT copy(other);
        *this = std::move(copy);
    }
    return *this;
}

NRealFFT::NRealFFT(NRealFFT&& other) noexcept
    : size_(std::exchange(other.size_, 0)), normalizing_(other.normalizing_),
      outputScale_(other.outputScale_), order_(std::exchange(other.order_, 0)),
      builtNormalizing_(other.builtNormalizing_), spec_(std::exchange(other.spec_, nullptr)),
      workBuffer_(std::exchange(other.workBuffer_, nullptr)) {}

NRealFFT& NRealFFT::operator=(NRealFFT&& other) noexcept {
    if (this != &other) {
        Release();
        // Zeroing the source's size along with its pointers keeps its transforms from running on a
        // null specification.
        size_ = std::exchange(other.size_, 0);
        normalizing_ = other.normalizing_;
        outputScale_ = other.outputScale_;
        order_ = std::exchange(other.order_, 0);
        builtNormalizing_ = other.builtNormalizing_;
        spec_ = std::exchange(other.spec_, nullptr);
        workBuffer_ = std::exchange(other.workBuffer_, nullptr);
    }
    return *this;
}

NRealFFT::~NRealFFT() {
    Release();
}

void NRealFFT::Release() noexcept {
    if (spec_ != nullptr)
        vkFftFree(spec_);
    vkMemFree(workBuffer_);
    spec_ = nullptr;
    workBuffer_ = nullptr;
    size_ = 0;
    order_ = 0;
}

void NRealFFT::SetSize(int n) {
    if (n < 1) {
        Release();
        return;
    }
    const int order = FloorLog2(n);
    const int size = 1 << order;
    // Compares the rounded size, so asking for 1000 when 512 is built costs nothing. The mode
    // counts too, because it is fixed in the specification.
    if (size == size_ && normalizing_ == builtNormalizing_)
        return;
    // The old transform goes before the new one is made, so a failure below leaves size 0 and null
    // pointers.
    Release();
    VkFftSpec* spec = nullptr;
    if (vkFftCreate(&spec, order, normalizing_ ? kInverseDividedByN : kUnscaled, 1) != vkOk ||
        spec == nullptr)
        NThrowOutOfMemory();
    int32_t bytes = 0;
    void* buffer = nullptr;
    // A request for 0 bytes is valid and leaves the buffer null; only a failed allocation counts
    // as an error.
    if (vkFftGetBufferSize(spec, &bytes) != vkOk || (bytes > 0 && (buffer = vkMemAlloc(bytes)) == nullptr)) {
        vkFftFree(spec);
        NThrowOutOfMemory();
    }
    // Members change only once both parts exist, so a throw above cannot leave a half-built
    // transform.
    spec_ = spec;
    workBuffer_ = buffer;
    builtNormalizing_ = normalizing_;
    order_ = order;
    size_ = size;
}

void NRealFFT::Forward(float* data) const noexcept {
    if (size_ > 0)
        vkFftForward(data, spec_, workBuffer_);
}

void NRealFFT::Inverse(float* data) const noexcept {
    if (size_ == 0)
        return;
    vkFftInverse(data, spec_, workBuffer_);
    if (std::fabs(outputScale_ - 1.0f) >= 1e-20f)
        vkMulConstantInPlace(outputScale_, data, size_);
}
