/*
 * Implements a first-in, first-out queue on a ring buffer. Most operations first unroll the ring,
 * so that the values start at slot 0 and changing the count is enough to add or remove some.
 * AppendDroppingOldest instead overwrites in place and leaves the ring rotated, which is why the
 * others call Compact before they touch the data.
 */
#include "dsp/queues/NArrayQueue.h"

#include "foundation/NException.h"

#include <algorithm>

template <class T> void NArrayQueue<T>::Append(const T* values, int32_t n) {
    if (n <= 0)
        return;
    Compact();
    // This may move the buffer, so values must not point into the queue itself.
    this->Reserve(this->count_ + n);
    std::copy(values, values + n, this->Data() + this->count_);
    this->count_ += n;
}

template <class T> void NArrayQueue<T>::AppendRepeated(const T* value, int32_t n) {
    if (n <= 0)
        return;
    Compact();
    this->Reserve(this->count_ + n);
    std::fill(this->Data() + this->count_, this->Data() + this->count_ + n, *value);
    this->count_ += n;
}

template <class T> void NArrayQueue<T>::AppendDroppingOldest(const T* values, int32_t n) noexcept {
    const int32_t count = this->count_;
    if (n <= 0 || count <= 0)
        return;
    T* data = this->Data();
    if (n >= count) {
        std::copy(values + (n - count), values + n, data);
        this->position_ = 0;
        return;
    }
    // The oldest values lie from the position on, wrapping at the count. The new ones take their slots in
    // order, and the position moves past them to the oldest value kept.
    const int32_t first = std::min(n, count - this->position_);
    // With count 5, position 3 and n = 4, two values go to slots 3–4 and two to slots 0–1, and the
    // position becomes 7 mod 5 = 2.
    std::copy(values, values + first, data + this->position_);
    std::copy(values + first, values + n, data);
    this->position_ = (this->position_ + n) % count;
}

template <class T> void NArrayQueue<T>::Read(T* dst, int32_t n) {
    if (!TryRead(dst, n))
        throw NException("Not enough data in the queue.");
}

template <class T> bool NArrayQueue<T>::TryRead(T* dst, int32_t n) noexcept {
    if (n <= 0)
        return true;
    if (this->count_ < n)
        return false;
    Compact();
    T* data = this->Data();
    std::copy(data, data + n, dst);
    // The ranges may overlap; a forward copy towards the front handles that. Each read thus costs
    // a move of everything that remains.
    std::copy(data + n, data + this->count_, data);
    this->count_ -= n;
    return true;
}

template <class T> void NArrayQueue<T>::Discard(int32_t n) noexcept {
    if (n <= 0)
        return;
    Compact();
    n = std::min(n, this->count_);
    T* data = this->Data();
    std::copy(data + n, data + this->count_, data);
    this->count_ -= n;
}

template class NArrayQueue<float>;
