#pragma once

#include "data/streams/NStream.h"

/// A growable stream in memory, over an `NSharedBytes` block.
///
/// The block's size is the capacity; the stream's size counts the valid bytes (at most the capacity) and
/// the position lies between 0 and the size. A block shared with another holder is copied before the
/// stream changes it, and borrowed memory (`AttachBuffer`) is never freed or reallocated: a write beyond
/// it moves the data into a block of the stream's own. Sizes are limited to 2^31 - 1 bytes; a write or
/// reservation beyond that throws "Out of memory.".
class NMemoryStream : public NStream {
public:
    /// An empty owned block.
    NMemoryStream();
    ~NMemoryStream() override;

    void Write(const void* bytes, int32_t count) override;
    /// A count of 0 or less reads nothing.
    int32_t Read(void* buffer, int32_t count) override;
    /// Scans the block directly; zero bytes are stored as they are.
    NLineStatus ReadLineBytes(char* buffer, int32_t size) override;
    /// Clamps the new position to 0 ... size.
    void Seek(int64_t offset, NSeekOrigin origin) override;
    int64_t GetPosition() override;
    /// Does nothing.
    void Flush() override;
    bool IsEnd() override;
    int64_t GetSize() override;

    /// The address of the data byte at the position (for reading only: the block may be shared).
    virtual const uint8_t* GetCurrentPointer() const noexcept;

    /// Refers to `length` bytes at `data` without owning them: capacity = size = length, position 0.
    /// The memory must outlive the stream's use of it; writes within `length` change it in place.
    void AttachBuffer(void* data, int32_t length);
    /// Shares `bytes`: size = its size, position 0.
    void AttachData(const NSharedBytes& bytes) noexcept;
    /// The block, shared; its first `GetSize()` bytes are the data, the capacity may be larger.
    NSharedBytes GetData() const noexcept { return data_; }

    /// Drops the block for a new empty owned one; size and position 0.
    void Clear();
    /// Raises the capacity to at least `capacity` by doubling (never shrinks; 0 jumps to `capacity`), then
    /// clamps size and position to at most `capacity`. A negative capacity does nothing.
    void Reserve(int32_t capacity);
    /// Cuts the capacity to the size.
    void Compact();

private:
    NSharedBytes data_;
    /// `data_` is memory given to `AttachBuffer`, written in place while it lasts.
    bool attached_ = false;
    int32_t size_ = 0;
    int32_t position_ = 0;
};
