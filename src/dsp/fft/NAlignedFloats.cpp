/*
 * Owns one block from the vector kit's allocator, zeroed on creation and released by the
 * destructor or by move assignment.
 */
#include "dsp/fft/NAlignedFloats.h"

#include "foundation/NException.h"
#include "vectorkit/dispatch/vkMemory.h"
#include "vectorkit/dispatch/vkOperations.h"

#include <limits>
#include <utility>

NAlignedFloats::NAlignedFloats(int32_t count) {
    if (count <= 0)
        return;
    // Keeps the byte count within 32 bits: with four-byte floats the largest count accepted is
    // 536870911.
    if (count > std::numeric_limits<int32_t>::max() / static_cast<int32_t>(sizeof(float)))
        NThrowOutOfMemory();
    data_ = static_cast<float*>(vkAlloc(count * static_cast<int32_t>(sizeof(float))));
    if (data_ == nullptr)
        NThrowOutOfMemory();
    count_ = count;
    // The count must be set first, as clearing does nothing while it is 0.
    Clear();
}

// The source is left null and empty, so the block has one owner.
NAlignedFloats::NAlignedFloats(NAlignedFloats&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), count_(std::exchange(other.count_, 0)) {}

NAlignedFloats& NAlignedFloats::operator=(NAlignedFloats&& other) noexcept {
    if (this != &other) {
        vkFree(data_);
        data_ = std::exchange(other.data_, nullptr);
        count_ = std::exchange(other.count_, 0);
    }
    return *this;
}

NAlignedFloats::~NAlignedFloats() {
    vkFree(data_);
}

void NAlignedFloats::Clear() noexcept {
    if (count_ > 0)
        vkZero(data_, count_);
}
