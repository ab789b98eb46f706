#pragma once

#include "data/streams/NFileHandle.h"
#include "platform/NPlatformFile.h"

#include <memory>

/// A disk file behind one buffer that serves either reading or writing: reads fill it from the file,
/// writes collect in it until it is full or the position is needed. The position seen through the handle
/// is always the logical one.
class NBufferedFile : public NFileHandle {
public:
    /// Buffers `file`, which must outlive this object.
    explicit NBufferedFile(nt::platform::File& file);
    ~NBufferedFile() override;

    size_t Read(void* buffer, size_t count, bool& failed) override;
    bool Write(const void* bytes, size_t count) override;
    bool Seek(int64_t offset, NSeekOrigin origin) override;
    int64_t Position() override;
    int64_t Size() override;
    bool Truncate() override;
    /// Writes the buffer out to the file (without asking the device to store it).
    bool Flush() override;
    /// Flushes and closes the file.
    bool Close() override;

private:
    static constexpr size_t kBufferSize = 65536;

    /// Gives back the unread part of a read buffer by moving the file's position to the logical one.
    bool DropReadAhead();

    nt::platform::File& file_;
    std::unique_ptr<uint8_t[]> buffer_;
    size_t readPosition_ = 0; ///< next unread byte of the read-ahead
    size_t readEnd_ = 0;      ///< end of the read-ahead
    size_t pending_ = 0;      ///< bytes written into the buffer, not yet into the file
};
