#pragma once

#include "data/streams/NStream.h"

#include <cstdint>
#include <memory>

class NFileHandle;

/// A stream over a disk file (or, in `NConsoleStream`, over the console's standard handles).
///
/// The stream has a read handle and a write handle; a disk file uses one buffered file for both. Every
/// stream operation first checks that a handle is set ("File stream is not initialized.", code 258).
/// Write failures, those that show only when buffered data reach the file included, throw "Error writing
/// to file "{0}". Probably disk full." (code 256). Other readers and writers may use the file meanwhile.
///
/// To replace a file safely, so that a failure leaves the old file whole, write it through
/// `NReplacingFileStream` instead.
class NStdFileStream : public NStream {
public:
    /// Mode bits of `Open`. The library opens files with `kRead` and with `kCreateForWriting`.
    static constexpr uint32_t kRead = 1;
    static constexpr uint32_t kReadWrite = 2;
    /// With `kReadWrite`: the file is created anew (an existing one is deleted first, read-only or not).
    static constexpr uint32_t kCreate = 4;
    static constexpr uint32_t kCreateForWriting = kReadWrite | kCreate;

    /// Opens `path` in `mode`; a failed open throws out of the constructor.
    NStdFileStream(const NString& path, uint32_t mode);
    /// Closes the file quietly: call `Close` first where a late write failure must be seen.
    ~NStdFileStream() override;

    /// Closes the stream, then opens `path` (an empty `path` reopens the previous one) in `mode`. Throws
    /// (code 257) "File "{0}" could not be created. Make sure there is no write-protected file already
    /// existing." for a mode with `kCreate`, otherwise "File "{0}" could not be open. Make sure it exists.";
    /// the handles are then cleared and the path keeps its new value.
    void Open(const NString& path, uint32_t mode);
    /// Writes out buffered data and closes the handles; closing a closed stream does nothing. Throws the
    /// write error when buffered data could not be written (the handles are closed all the same).
    virtual void Close();
    /// Throws "File stream is not initialized." when neither handle is set.
    void CheckOpen() const;
    /// The path of the last `Open`; empty before the first.
    const NString& GetPath() const noexcept { return path_; }

    void Write(const void* bytes, int32_t count) override;
    int32_t Read(void* buffer, int32_t count) override;
    /// Throws "Could not perform file seek." (code 256) on failure; a position before the start fails.
    void Seek(int64_t offset, NSeekOrigin origin) override;
    int64_t GetPosition() override;
    /// Writes out buffered data; throws the write error when that fails.
    void Flush() override;
    /// True when the position is at or beyond the size the file had when it was opened.
    bool IsEnd() override;
    /// Sets the file's length to the position.
    void Truncate() override;
    int64_t GetSize() override;
    /// True when either handle is set.
    bool IsOpen() override;

protected:
    /// A stream over handles of a subclass's own (borrowed): `path` names them in messages.
    NStdFileStream(const NString& path, NFileHandle* read, NFileHandle* write) noexcept;
    /// Replaces the handles without closing the old ones.
    void SetHandles(NFileHandle* read, NFileHandle* write) noexcept;
    /// Records the size that `IsEnd` compares with.
    void RecordSizeAtOpen();

    [[noreturn]] void ThrowWriteError() const;

private:
    class DiskFile;

    /// Closes the handles; false when buffered data could not be written.
    bool CloseHandles() noexcept;

    NString path_;
    NFileHandle* read_ = nullptr;
    NFileHandle* write_ = nullptr;
    int64_t sizeAtOpen_ = 0;
    std::unique_ptr<DiskFile> disk_;
};
