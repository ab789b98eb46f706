/*
 * Delays a signal by a fixed number of samples, using a ring whose single position serves both
 * reading and writing. Process reads the old samples at the position and then writes the new ones
 * over them, and only Write moves the position. SetLength resamples the stored audio when the
 * length changes.
 */
#include "dsp/filters/NDelay.h"

#include "dsp/queues/NResampleLinear.h"

#include <algorithm>

namespace NAudioFilters {

template <class T> bool Delay<T>::SetLength(int32_t n) {
    n = std::max<int32_t>(n, 1);
    const int32_t old = this->count_;
    if (n == old)
        return false;
    // Resampling takes slot 0 as the oldest sample, so the ring has to be unrolled first.
    this->Linearize();
    if (n > old) {
        this->Reserve(n);
        // Slots behind the old length may hold what a longer line left there.
        std::fill(this->Data() + old, this->Data() + n, T{});
    }
    // Growing from 3 to 5 samples turns 0, 1, 2 into 0, 0.5, 1, 1.5, 2. From length 0 this does
    // nothing and the zeros above remain.
    NResampleLinearInPlace(this->Data(), old, n);
    this->count_ = n;
    return true;
}

template <class T> void Delay<T>::Read(T* dst, int32_t n) const noexcept {
    const int32_t length = this->count_;
    if (length <= 0) {
        std::fill(dst, dst + std::max<int32_t>(n, 0), T{});
        return;
    }
    const T* ring = this->Data();
    int32_t at = this->position_;
    while (n > 0) {
        // With length 5, position 3 and n = 4, the runs are slots 3–4 and then 0–1.
        const int32_t run = std::min(n, length - at);
        std::copy(ring + at, ring + at + run, dst);
        dst += run;
        n -= run;
        at = 0;
    }
}

template <class T> void Delay<T>::Write(const T* src, int32_t n) noexcept {
    const int32_t length = this->count_;
    if (length <= 0 || n <= 0)
        return;
    T* ring = this->Data();
    int32_t at = this->position_;
    while (n > 0) {
        const int32_t run = std::min(n, length - at);
        std::copy(src, src + run, ring + at);
        src += run;
        n -= run;
        at += run;
        if (at == length)
            at = 0;
    }
    this->position_ = at;
}

template <class T> void Delay<T>::Process(T* output, const T* input, int32_t n) noexcept {
    const int32_t length = this->count_;
    if (length <= 0) {
        if (output != input)
            std::copy(input, input + std::max<int32_t>(n, 0), output);
        return;
    }
    // In pieces through a local buffer, so that `output` may be `input` and no piece wraps twice.
    constexpr int32_t kPiece = 128;
    T delayed[kPiece];
    while (n > 0) {
        // A piece longer than the line would read samples that its own input should have replaced
        // first. Length 100 and n = 250 give pieces of 100, 100 and 50.
        const int32_t run = std::min({n, kPiece, length});
        Read(delayed, run);
        Write(input, run);
        std::copy(delayed, delayed + run, output);
        input += run;
        output += run;
        n -= run;
    }
}

template class Delay<float>;

} // namespace NAudioFilters
