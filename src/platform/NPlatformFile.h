#pragma once

#include "platform/NPlatformError.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

/// File names throughout the platform layer are UTF-16. On Windows they go to the system as they are, with
/// either separator. On POSIX they are converted to UTF-8 and '/' is the separator (a '\' is an ordinary
/// character there); a name that is not valid UTF-16 fails with EILSEQ.
namespace nt::platform {

enum class FileAccess {
    Read,      ///< reading only
    ReadWrite, ///< reading and writing
};

enum class FileCreation {
    OpenExisting,     ///< the file must exist
    CreateOrTruncate, ///< a new file, or an existing one cut to length 0
    CreateNew,        ///< a new file; fails when the name exists
    OpenOrCreate,     ///< an existing file as it is, or a new one
};

enum class SeekOrigin { Begin, Current, End };

/// An open file (a system file handle; a descriptor on POSIX) with 64-bit offsets and no buffering of its
/// own. Other handles may read and write the file meanwhile (and, on Windows, rename or delete it).
/// A folder cannot be opened as a file.
class File {
public:
    File() noexcept = default;
    ~File() { Close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept : handle_(std::exchange(other.handle_, kNoHandle)) {}
    File& operator=(File&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = std::exchange(other.handle_, kNoHandle);
        }
        return *this;
    }

    /// Closes a file already open, then opens `path`.
    Status Open(std::u16string_view path, FileAccess access, FileCreation creation) noexcept;

    bool IsOpen() const noexcept { return handle_ != kNoHandle; }

    /// Closes the file; does nothing when none is open.
    void Close() noexcept;

    /// Reads up to `count` bytes at the current position: the count read, 0 at the end of the file.
    Result<std::size_t> Read(void* buffer, std::size_t count) noexcept;

    /// Writes all `count` bytes at the current position; what was written before a failure stays written.
    Status Write(const void* bytes, std::size_t count) noexcept;

    /// Moves the position; the result is the new position from the start. A position beyond the end is
    /// allowed (a write there extends the file); one before the start fails.
    Result<std::int64_t> Seek(std::int64_t offset, SeekOrigin origin) noexcept;

    Result<std::int64_t> Position() noexcept;
    Result<std::int64_t> Size() noexcept;

    /// Cuts (or extends) the file to end at the current position.
    Status Truncate() noexcept;

    /// Hands everything written to the storage device (FlushFileBuffers, fsync).
    Status Flush() noexcept;

private:
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle; ///< HANDLE on Windows, descriptor on POSIX
};

/// Makes `replacement` the file `target` in one step, replacing a `target` that exists (MoveFileExW with
/// MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH on Windows, rename on POSIX). Both must lie on the
/// same volume. On failure both files stay as they were.
Status ReplaceFileAtomically(std::u16string_view replacement, std::u16string_view target) noexcept;

/// Saves a file so that a failure at any point leaves the old file whole: the data go to a temporary file
/// beside the target, which `Commit` flushes to the device and then moves over the target.
///
///     AtomicFileWriter writer;
///     if (!writer.Begin(path) || !writer.GetFile().Write(data, size) || !writer.Commit()) { ...report... }
///
/// A writer that is destroyed, or `Discard`ed, before `Commit` deletes its temporary file and leaves the
/// target untouched.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter() { Discard(); }
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    /// Discards a save in progress, then creates the temporary file, named after `target` with a random
    /// suffix and the extension "tmp" in the same folder, open for reading and writing.
    Status Begin(std::u16string_view target);

    /// The temporary file; write the new content here.
    File& GetFile() noexcept { return file_; }

    /// The temporary file's path; empty when no save is in progress.
    const std::u16string& TemporaryPath() const noexcept { return temporary_; }

    /// Flushes and closes the temporary file and moves it over the target. On failure the temporary file is
    /// deleted and the target keeps its old content. Either way no save is in progress afterwards.
    Status Commit() noexcept;

    /// Closes and deletes the temporary file; does nothing when no save is in progress.
    void Discard() noexcept;

private:
    File file_;
    std::u16string target_;
    std::u16string temporary_;
};

} // namespace nt::platform
