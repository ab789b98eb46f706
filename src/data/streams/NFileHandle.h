#pragma once

#include "data/streams/NStream.h"

#include <cstddef>
#include <cstdint>

/// What a file stream reads from or writes to: a disk file with a buffer of its own, or a standard handle
/// of the console. Failures are results, never exceptions; the stream turns them into its messages.
class NFileHandle {
public:
    virtual ~NFileHandle();

    /// Reads up to `count` bytes; fewer only at the end of the data or on an error (then `failed` is set).
    virtual size_t Read(void* buffer, size_t count, bool& failed) = 0;
    /// Writes all bytes (perhaps into a buffer first); false when the data could not be written.
    virtual bool Write(const void* bytes, size_t count) = 0;
    virtual bool Seek(int64_t offset, NSeekOrigin origin) = 0;
    /// The position, or -1 when it cannot be told.
    virtual int64_t Position() = 0;
    /// The size, or -1 when it cannot be told.
    virtual int64_t Size() = 0;
    virtual bool Truncate() = 0;
    /// Hands buffered data on to the system; false when that fails.
    virtual bool Flush() = 0;
    /// Flushes and releases the handle; false when the flush failed (the handle is released anyway).
    virtual bool Close() = 0;
};
