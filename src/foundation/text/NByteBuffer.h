#pragma once

#include <cstdint>

/// A plain block of bytes from the C heap: {data, size in bytes, borrowed flag}.
///
/// Borrowed data belongs to somebody else: the buffer never frees or reallocates it. Owned data is freed
/// with the buffer. This is the payload of an `NSharedBytes` block and the buffer of the text codecs' byte
/// source and sink. One buffer object is not locked; share it through `NSharedBytes`.
class NByteBuffer {
public:
    NByteBuffer() noexcept = default;
    ~NByteBuffer();

    NByteBuffer(const NByteBuffer&) = delete;
    NByteBuffer& operator=(const NByteBuffer&) = delete;
    /// Takes over the other buffer's data; the other one is left empty.
    NByteBuffer(NByteBuffer&& other) noexcept;
    NByteBuffer& operator=(NByteBuffer&& other) noexcept;

    uint8_t* Data() noexcept { return data_; }
    const uint8_t* Data() const noexcept { return data_; }
    /// Size in bytes, never negative.
    int32_t Size() const noexcept { return size_; }
    bool IsBorrowed() const noexcept { return (flags_ & kBorrowed) != 0; }

    /// Frees owned data, then refers to `size` bytes at `data` without owning them.
    void Borrow(void* data, int32_t size) noexcept;

    /// Makes the data owned and `size` bytes long, keeping the first min(old, new) bytes; bytes beyond
    /// them are undefined. Borrowed data is copied into a block of its own first. A negative size counts
    /// as 0. Throws `NException` "Out of memory." when the heap refuses, leaving the buffer unchanged.
    void Resize(int32_t size);

    /// Frees owned data and leaves the buffer empty and owned.
    void Clear() noexcept;

private:
    static constexpr uint8_t kBorrowed = 1;

    uint8_t* data_ = nullptr;
    int32_t size_ = 0;
    uint8_t flags_ = 0;
};
