#pragma once

#include "dsp/filters/NBiquadCoefficients.h"

#include <array>
#include <cstdint>

struct VkIirState;

/// The vector kit's filter state of one section, kept in step with a coefficient record.
///
/// Double records run with 64-bit taps, float records with 32-bit taps; the samples are floats either way.
/// The kit state is made by the first `Apply` (which allocates) and lives until `Release`; new coefficients
/// only replace the taps, so the filter memory carries over a change without a click.
template <class Real> class NIIRBiquadStateT {
public:
    NIIRBiquadStateT() noexcept = default;
    NIIRBiquadStateT(const NIIRBiquadStateT&) = delete;
    NIIRBiquadStateT& operator=(const NIIRBiquadStateT&) = delete;
    NIIRBiquadStateT(NIIRBiquadStateT&& other) noexcept;
    NIIRBiquadStateT& operator=(NIIRBiquadStateT&& other) noexcept;
    ~NIIRBiquadStateT() { Release(); }

    /// Creates the kit state from the record (memory cleared), or loads its taps when the record's version
    /// differs from the one taken last; nothing otherwise. Throws "Out of memory." when the state cannot
    /// be made.
    void Apply(const NBiquadCoefficientsT<Real>& record);
    /// `Apply` under the name the analyser's filter banks use.
    void Update(const NBiquadCoefficientsT<Real>& record) { Apply(record); }
    /// `count` samples through the section; `dst` may be `src`. Nothing before the first `Apply`.
    void Filter(const float* src, float* dst, int32_t count) noexcept;
    /// Frees the kit state; the next `Apply` makes a new one with cleared memory.
    void Release() noexcept;

    bool HasState() const noexcept { return state_ != nullptr; }
    /// The record version whose taps the state holds.
    int32_t Version() const noexcept { return version_; }

private:
    VkIirState* state_ = nullptr;
    int32_t version_ = 0;
};

using NIIRBiquadState = NIIRBiquadStateT<double>;
using NBiquadState = NIIRBiquadStateT<float>;

/// Up to `kSections` sections run in series, and the Butterworth set-up.
template <class Real, int32_t kSections> struct NBiquadCascadeT {
    using Record = NBiquadCoefficientsT<Real>;
    /// One filter state per section, owned by whoever runs the cascade over its own signal.
    using States = std::array<NIIRBiquadStateT<Real>, kSections>;

    std::array<Record, kSections> sections{};
    /// Number of sections in use, 0 .. kSections.
    int32_t count = 0;

    /// Sets the first `n` sections (clamped to 1 .. kSections) to `type` at one frequency with gain 0 dB
    /// and the Qs of a Butterworth filter of order 2n, largest first, and uses `n` sections.
    void SetButterworth(NBiquadType type, double frequency, double sampleRate, int32_t n);
    /// `SetButterworth` under the name the analyser's filter banks use: `order` sections.
    void Design(NBiquadType type, double frequency, double sampleRate, int32_t order) {
        SetButterworth(type, frequency, sampleRate, order);
    }

    /// Runs `n` samples through the sections in use, the first from `src` into `dst`, the others in place
    /// in `dst`, adding 1e-15 after each. With no section in use `dst` stays untouched. Throws as
    /// `NIIRBiquadStateT::Apply`; allocates only when a section's state is made.
    void Process(States& states, const float* src, float* dst, int32_t n) const;
};

/// Cascades of double records with 64-bit taps: the oversampling filters (10) and the loudness weighting (2).
template <int32_t kSections> using NIIRCascade = NBiquadCascadeT<double, kSections>;
/// Four float sections: the analyser's decimation and half-band low-passes (order up to 8).
using NButterworthCascade = NBiquadCascadeT<float, 4>;
using NBiquadBank = NButterworthCascade;

/// Releases every state of a set; they are made again on first use.
template <class Real, std::size_t kCount>
void NFreeIIRFilterStates(std::array<NIIRBiquadStateT<Real>, kCount>& states) noexcept {
    for (auto& state : states)
        state.Release();
}

extern template class NIIRBiquadStateT<double>;
extern template class NIIRBiquadStateT<float>;
extern template struct NBiquadCascadeT<double, 10>;
extern template struct NBiquadCascadeT<double, 2>;
extern template struct NBiquadCascadeT<float, 4>;
