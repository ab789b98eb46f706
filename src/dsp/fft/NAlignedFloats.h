#pragma once

#include <cstdint>

/// A zeroed array of floats on a 32-byte boundary, so that the vector kit's transforms and loops run on
/// aligned data. Move-only; allocates only when made.
class NAlignedFloats {
public:
    NAlignedFloats() noexcept = default;
    /// `count` zeros; throws "Out of memory." when the block cannot be had.
    explicit NAlignedFloats(int32_t count);
    NAlignedFloats(NAlignedFloats&& other) noexcept;
    NAlignedFloats& operator=(NAlignedFloats&& other) noexcept;
    NAlignedFloats(const NAlignedFloats&) = delete;
    NAlignedFloats& operator=(const NAlignedFloats&) = delete;
    ~NAlignedFloats();

    float* Data() noexcept { return data_; }
    const float* Data() const noexcept { return data_; }
    int32_t Count() const noexcept { return count_; }
    /// Sets every element to 0.
    void Clear() noexcept;

private:
    float* data_ = nullptr;
    int32_t count_ = 0;
};
