/*
 * Implements file access over a Win32 handle kept as an integer in handle_, where kNoHandle means
 * closed. Open fills it and Close resets it; the other File operations check it first and fail
 * with ERROR_INVALID_HANDLE when nothing is open. Reads, writes and Truncate work at the handle's
 * file position, which Seek moves. ReplaceFileAtomically stands apart and works on paths alone.
 */
#include "platform/NPlatformFile.h"

#include "platform/win32/WinSupport.h"

namespace nt::platform {

namespace {

constexpr std::size_t kLargestPiece = 1u << 30; // ReadFile and WriteFile take 32-bit counts

DWORD Disposition(FileCreation creation) noexcept {
    switch (creation) {
    case FileCreation::OpenExisting:
        return OPEN_EXISTING;
    case FileCreation::CreateOrTruncate:
        return CREATE_ALWAYS;
    case FileCreation::CreateNew:
        return CREATE_NEW;
    case FileCreation::OpenOrCreate:
        return OPEN_ALWAYS;
    }
    return OPEN_EXISTING;
}

HANDLE AsHandle(std::intptr_t handle) noexcept {
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

Status File::Open(std::u16string_view path, FileAccess access, FileCreation creation) noexcept {
    // The previous file is closed before the attempt, so a failed Open leaves the object closed.
    Close();
    return win32::WithWidePath(path, [&](const wchar_t* wide) {
        const DWORD rights = access == FileAccess::ReadWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
        // Full sharing lets others read, write, rename or delete the file while it is open here.
        HANDLE file = CreateFileW(wide, rights, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, Disposition(creation), FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return win32::FailFromLastError();
        handle_ = reinterpret_cast<std::intptr_t>(file);
        return Status();
    });
}

void File::Close() noexcept {
    if (handle_ == kNoHandle)
        return;
    CloseHandle(AsHandle(handle_));
    handle_ = kNoHandle;
}

// Makes a single call, so it may return fewer bytes than asked for, at most 1 GiB; 0 for a nonzero
// request on a disk file means its end. Callers that need everything must loop.
Result<std::size_t> File::Read(void* buffer, std::size_t count) noexcept {
    if (!IsOpen())
        return win32::Fail(ERROR_INVALID_HANDLE);
    DWORD got = 0;
    const DWORD piece = static_cast<DWORD>(count < kLargestPiece ? count : kLargestPiece);
    if (!ReadFile(AsHandle(handle_), buffer, piece, &got, nullptr))
        return win32::FailFromLastError();
    return static_cast<std::size_t>(got);
}

// Loops until all bytes are written: 3 GiB go out in at least three pieces. After a failure the
// earlier pieces stay in the file and the position has moved past them.
Status File::Write(const void* bytes, std::size_t count) noexcept {
    if (!IsOpen())
        return win32::Fail(ERROR_INVALID_HANDLE);
    const auto* at = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        DWORD put = 0;
        const DWORD piece = static_cast<DWORD>(count < kLargestPiece ? count : kLargestPiece);
        if (!WriteFile(AsHandle(handle_), at, piece, &put, nullptr))
            return win32::FailFromLastError();
        // Success with no progress would repeat forever, so it is reported as a full disk.
        if (put == 0)
            return win32::Fail(ERROR_DISK_FULL);
        at += put;
        count -= put;
    }
    return {};
}

// A position past the end is allowed; seeking there does not by itself enlarge the file.
Result<std::int64_t> File::Seek(std::int64_t offset, SeekOrigin origin) noexcept {
    if (!IsOpen())
        return win32::Fail(ERROR_INVALID_HANDLE);
    const DWORD method = origin == SeekOrigin::Begin     ? FILE_BEGIN
                         : origin == SeekOrigin::Current ? FILE_CURRENT
                                                         : FILE_END;
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    LARGE_INTEGER position{};
    if (!SetFilePointerEx(AsHandle(handle_), distance, &position, method))
        return win32::FailFromLastError();
    return static_cast<std::int64_t>(position.QuadPart);
}

Result<std::int64_t> File::Position() noexcept {
    return Seek(0, SeekOrigin::Current);
}

Result<std::int64_t> File::Size() noexcept {
    if (!IsOpen())
        return win32::Fail(ERROR_INVALID_HANDLE);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(AsHandle(handle_), &size))
        return win32::FailFromLastError();
    return static_cast<std::int64_t>(size.QuadPart);
}

Status File::Truncate() noexcept {
    if (!IsOpen())
        return win32::Fail(ERROR_INVALID_HANDLE);
    // The end is set at the current position, so Seek must come first. A position beyond the end
    // extends the file instead.
    return win32::Check(SetEndOfFile(AsHandle(handle_)));
}

Status File::Flush() noexcept {
    if (!IsOpen())
        return win32::Fail(ERROR_INVALID_HANDLE);
    return win32::Check(FlushFileBuffers(AsHandle(handle_)));
}

Status ReplaceFileAtomically(std::u16string_view replacement, std::u16string_view target) noexcept {
    try {
        const std::wstring from = win32::Wide(replacement);
        const std::wstring to = win32::Wide(target);
        // Without MOVEFILE_COPY_ALLOWED both paths must be on the same volume. WRITE_THROUGH
        // delays the return until the move has reached the disk.
        return win32::Check(
            MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    } catch (...) {
        return win32::Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
}

} // namespace nt::platform
