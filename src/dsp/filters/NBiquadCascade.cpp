/*
 * Runs biquad sections in series over float samples, with coefficients and filter memory kept
 * apart. A cascade holds the coefficient records, while the caller holds one set of states per
 * signal, so one cascade can serve several channels. On each block, `Process` first brings a
 * section's state up to its record's version and then filters through it.
 */
#include "dsp/filters/NBiquadCascade.h"

#include "foundation/NException.h"
#include "foundation/NNumericConstants.h"
#include "vectorkit/VectorKit.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace {

/// The kit's operations for the tap precision of a record.
template <class Real> struct KitBiquad;

// Only the taps are 64-bit here; source and destination remain 32-bit floats.
template <> struct KitBiquad<double> {
    static VkStatus Create(VkIirState** state, const double* taps) noexcept {
        return vkIirCreateBiquad64(state, taps, 1, nullptr);
    }
    static VkStatus SetTaps(const double* taps, VkIirState* state) noexcept {
        return vkIirSetTaps64(taps, state);
    }
    static VkStatus Filter(const float* src, float* dst, int32_t n, VkIirState* state) noexcept {
        return vkIirFilter64(src, dst, n, state);
    }
    static VkStatus Free(VkIirState* state) noexcept { return vkIirFree64(state); }
};

template <> struct KitBiquad<float> {
    static VkStatus Create(VkIirState** state, const float* taps) noexcept {
        return vkIirCreateBiquad(state, taps, 1, nullptr);
    }
    static VkStatus SetTaps(const float* taps, VkIirState* state) noexcept {
        return vkIirSetTaps(taps, state);
    }
    static VkStatus Filter(const float* src, float* dst, int32_t n, VkIirState* state) noexcept {
        return vkIirFilter(src, dst, n, state);
    }
    static VkStatus Free(VkIirState* state) noexcept { return vkIirFree(state); }
};

} // namespace

template <class Real>
NIIRBiquadStateT<Real>::NIIRBiquadStateT(NIIRBiquadStateT&& other) noexcept
    : state_(std::exchange(other.state_, nullptr)), version_(other.version_) {}

template <class Real>
NIIRBiquadStateT<Real>& NIIRBiquadStateT<Real>::operator=(NIIRBiquadStateT&& other) noexcept {
    if (this != &other) {
        Release();
        state_ = std::exchange(other.state_, nullptr);
        version_ = other.version_;
    }
    return *this;
}

template <class Real> void NIIRBiquadStateT<Real>::Apply(const NBiquadCoefficientsT<Real>& record) {
    // Only the version number is compared, so a state should stay with one record: another record
    // with an equal version would not be loaded.
    if (state_ != nullptr && version_ == record.version)
        return;
    const std::array<Real, 6> taps = record.template KitTaps<Real>();
    if (state_ == nullptr) {
        VkIirState* created = nullptr;
        // Negative codes are errors; a positive status is accepted as long as a state came back.
        if (KitBiquad<Real>::Create(&created, taps.data()) < 0 || created == nullptr)
            NThrowOutOfMemory();
        state_ = created;
    } else {
        KitBiquad<Real>::SetTaps(taps.data(), state_);
    }
    version_ = record.version;
}

template <class Real>
void NIIRBiquadStateT<Real>::Filter(const float* src, float* dst, int32_t count) noexcept {
    if (state_ != nullptr && count > 0)
        KitBiquad<Real>::Filter(src, dst, count, state_);
}

template <class Real> void NIIRBiquadStateT<Real>::Release() noexcept {
    // The pointer is cleared as it is handed over, so a second `Release` finds null and does
    // nothing.
    if (state_ != nullptr)
        KitBiquad<Real>::Free(std::exchange(state_, nullptr));
}

template <class Real, int32_t kSections>
void NBiquadCascadeT<Real, kSections>::SetButterworth(NBiquadType type, double frequency, double sampleRate,
                                                      int32_t n) {
    n = std::clamp<int32_t>(n, 1, kSections);
    // The Q index counts from 1. With n = 3 the sections get the three Qs of a 6th-order filter;
    // sections beyond n keep their old coefficients but are not run.
    for (int32_t k = 0; k < n; ++k)
        sections[k].Set(type, 0.0, frequency, sampleRate, NButterworthQ(n, k + 1));
    count = n;
}

template <class Real, int32_t kSections>
void NBiquadCascadeT<Real, kSections>::Process(States& states, const float* src, float* dst,
                                               int32_t n) const {
    if (n <= 0)
        return;
    // `count` is a public field, so it is limited here to keep the indices inside both arrays.
    const int32_t used = std::clamp<int32_t>(count, 0, kSections);
    for (int32_t i = 0; i < used; ++i) {
        // A throw here leaves `dst` holding the output of the sections already run.
        states[i].Apply(sections[i]);
        states[i].Filter(i == 0 ? src : dst, dst, n);
        // The tiny offset keeps a decaying tail from feeding denormal floats, which many
        // processors handle slowly, into the next section.
        vkAddConstantInPlace(kAntiDenormal, dst, n);
    }
}

// The member definitions live in this source file, so another precision or section count needs a
// line here and a matching extern declaration in the header.
template class NIIRBiquadStateT<double>;
template class NIIRBiquadStateT<float>;
template struct NBiquadCascadeT<double, 10>;
template struct NBiquadCascadeT<double, 2>;
template struct NBiquadCascadeT<float, 4>;
