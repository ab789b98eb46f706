#include "foundation/text/NByteBuffer.h"

#include "foundation/NException.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

NByteBuffer::~NByteBuffer() {
    Clear();
}

NByteBuffer::NByteBuffer(NByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      flags_(std::exchange(other.flags_, 0)) {}

NByteBuffer& NByteBuffer::operator=(NByteBuffer&& other) noexcept {
    if (this != &other) {
        Clear();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        flags_ = std::exchange(other.flags_, 0);
    }
    return *this;
}

void NByteBuffer::Borrow(void* data, int32_t size) noexcept {
    Clear();
    data_ = static_cast<uint8_t*>(data);
    size_ = std::max(size, 0);
    flags_ = kBorrowed;
}

void NByteBuffer::Resize(int32_t size) {
    size = std::max(size, 0);
    // A zero-byte block is still a block, so that a null result always means failure.
    const size_t bytes = std::max<size_t>(static_cast<size_t>(size), 1);
    uint8_t* data;
    if (IsBorrowed()) {
        data = static_cast<uint8_t*>(std::malloc(bytes));
        if (!data)
            NThrowOutOfMemory();
        if (data_)
            std::memcpy(data, data_, static_cast<size_t>(std::min(size, size_)));
    } else {
        data = static_cast<uint8_t*>(std::realloc(data_, bytes));
        if (!data)
            NThrowOutOfMemory();
    }
    data_ = data;
    size_ = size;
    flags_ = 0;
}

void NByteBuffer::Clear() noexcept {
    if (!IsBorrowed())
        std::free(data_);
    data_ = nullptr;
    size_ = 0;
    flags_ = 0;
}
