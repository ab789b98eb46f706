#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

/// The storage that the sample queue and the delay line share: `count` values kept as a ring in the first
/// `count` slots of a buffer, the oldest at `position`. In order, the values are storage[position .. count)
/// followed by storage[0 .. position).
///
/// The buffer grows to the next power of two of what is needed and never shrinks, so an owner whose sizes
/// have settled stops allocating.
template <class T> class NSampleRing {
public:
    /// Number of values held.
    int32_t Count() const noexcept { return count_; }
    /// Ring offset of the oldest value; 0 when the values lie in order from the buffer's start.
    int32_t Position() const noexcept { return position_; }
    /// Slots allocated.
    int32_t Capacity() const noexcept { return static_cast<int32_t>(storage_.size()); }

    /// Puts the values in order (oldest first) at the buffer's start and the position to 0; allocates
    /// nothing.
    void Linearize() noexcept {
        if (position_ > 0 && position_ < count_)
            std::rotate(storage_.begin(), storage_.begin() + position_, storage_.begin() + count_);
        position_ = 0;
    }

protected:
    NSampleRing() noexcept = default;
    NSampleRing(const NSampleRing&) = default;
    NSampleRing& operator=(const NSampleRing&) = default;
    NSampleRing(NSampleRing&&) noexcept = default;
    NSampleRing& operator=(NSampleRing&&) noexcept = default;
    ~NSampleRing() = default;

    /// Makes room for at least `n` values; allocates when the buffer is smaller. Slots beyond the old
    /// buffer are zero.
    void Reserve(int32_t n) {
        if (n > Capacity())
            storage_.resize(n <= 2 ? static_cast<std::size_t>(n) : std::bit_ceil(static_cast<uint32_t>(n)),
                            T{});
    }

    T* Data() noexcept { return storage_.data(); }
    const T* Data() const noexcept { return storage_.data(); }

    std::vector<T> storage_;
    int32_t count_ = 0;
    int32_t position_ = 0;
};
