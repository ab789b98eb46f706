#pragma once

#include "dsp/queues/NSampleRing.h"

#include <cstdint>

/// A growable first-in, first-out queue of samples, from which exact block sizes are taken: the plug-in's
/// latency and block-size adaptation.
///
/// Appending allocates only when the queue outgrows its buffer, reading never, so a queue whose block sizes
/// have settled allocates nothing.
template <class T> class NArrayQueue : public NSampleRing<T> {
public:
    NArrayQueue() noexcept = default;

    /// Puts the values in order at the buffer's start; same as `Linearize`.
    void Compact() noexcept { this->Linearize(); }

    /// Appends `n` values behind the newest.
    void Append(const T* values, int32_t n);
    /// Appends `n` copies of `*value`.
    void AppendRepeated(const T* value, int32_t n);
    /// Appends `n` values and drops the `n` oldest, so that the count stays: what `Append` and then
    /// `Discard` of `n` leave, but written into the slots of the dropped values, so it costs `n` copies
    /// instead of moving the whole queue, and allocates nothing. With `n` at or above the count the queue
    /// holds the last count values of `values`.
    void AppendDroppingOldest(const T* values, int32_t n) noexcept;

    /// Takes the `n` oldest values out into `dst`. Throws `NException` "Not enough data in the queue."
    /// when fewer are held, and then changes nothing.
    void Read(T* dst, int32_t n);
    /// Takes the `n` oldest values out into `dst` when the queue holds that many, and answers whether it
    /// did; changes nothing otherwise. Never throws: the form for the audio thread.
    bool TryRead(T* dst, int32_t n) noexcept;
    /// Drops the `n` oldest values (all when fewer are held).
    void Discard(int32_t n) noexcept;
    /// Drops every value; keeps the buffer.
    void Clear() noexcept {
        this->count_ = 0;
        this->position_ = 0;
    }
};

extern template class NArrayQueue<float>;
