#pragma once

#include <cstddef>

/// An address range reserved with no memory behind it, of which single stretches can be made usable: room
/// for rows gigabytes apart of which only the rows' own pages exist.
class ReservedSpan {
public:
    /// data() is null when the system refuses the range (a 32-bit process, for one).
    explicit ReservedSpan(size_t bytes);
    ~ReservedSpan();
    ReservedSpan(const ReservedSpan&) = delete;
    ReservedSpan& operator=(const ReservedSpan&) = delete;

    unsigned char* data() const { return data_; }

    /// Makes the pages that hold `bytes` bytes from `offset` on readable and writable, zero-filled.
    bool Commit(size_t offset, size_t bytes);

private:
    unsigned char* data_ = nullptr;
    size_t size_ = 0;
};
