#pragma once

#include "dsp/queues/NSampleRing.h"

#include <cstdint>

namespace NAudioFilters {

/// A circular delay line of `Length()` samples.
///
/// The ring holds the last `Length()` samples written; the position is both the oldest sample and where
/// the next one goes. A fresh line of some length holds zeros. Only `SetLength` allocates.
template <class T> class Delay : public NSampleRing<T> {
public:
    Delay() noexcept = default;

    int32_t Length() const noexcept { return this->count_; }

    /// Sets the delay to max(n, 1) samples; returns whether it changed. The buffered audio is kept, put
    /// in order and stretched or shrunk to the new length by linear interpolation, so a length that glides
    /// does not click. Allocates when the line grows beyond its buffer.
    bool SetLength(int32_t n);

    /// Copies `n` samples from the position on, wrapping at the length, without moving the position: the
    /// samples written one length earlier. Zeros while the length is 0.
    void Read(T* dst, int32_t n) const noexcept;
    /// Writes `n` samples at the position, wrapping at the length, and advances the position by `n`
    /// modulo the length. Reading n samples and then writing n new ones delays by exactly the length.
    void Write(const T* src, int32_t n) noexcept;

    /// Delays `n` samples by the length: each output sample is the buffered one at the position, which
    /// the input sample then replaces. `output` may be `input`; a line of length 0 copies.
    void Process(T* output, const T* input, int32_t n) noexcept;
};

extern template class Delay<float>;

} // namespace NAudioFilters
