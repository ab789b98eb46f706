#include "platform/NPlatformFile.h"

#include "platform/posix/PosixSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nt::platform {

static_assert(sizeof(off_t) == 8, "64-bit file offsets");

namespace {

int OpenFlags(FileAccess access, FileCreation creation) noexcept {
    int flags = O_CLOEXEC | (access == FileAccess::ReadWrite ? O_RDWR : O_RDONLY);
    switch (creation) {
    case FileCreation::OpenExisting:
        break;
    case FileCreation::CreateOrTruncate:
        flags |= O_CREAT | O_TRUNC;
        break;
    case FileCreation::CreateNew:
        flags |= O_CREAT | O_EXCL;
        break;
    case FileCreation::OpenOrCreate:
        flags |= O_CREAT;
        break;
    }
    return flags;
}

std::string ParentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

Status File::Open(std::u16string_view path, FileAccess access, FileCreation creation) noexcept {
    Close();
    try {
        auto native = posix::NativePath(path);
        if (!native)
            return native.GetStatus();
        const int fd = ::open(native.Value().c_str(), OpenFlags(access, creation), 0666);
        if (fd < 0)
            return posix::FailFromErrno();
        struct stat info {};
        if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
            ::close(fd);
            return posix::Fail(EISDIR);
        }
        handle_ = fd;
        return {};
    } catch (...) {
        return posix::Fail(ENOMEM);
    }
}

void File::Close() noexcept {
    if (handle_ == kNoHandle)
        return;
    ::close(static_cast<int>(handle_));
    handle_ = kNoHandle;
}

Result<std::size_t> File::Read(void* buffer, std::size_t count) noexcept {
    if (!IsOpen())
        return posix::Fail(EBADF);
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle_), buffer, count);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return posix::FailFromErrno();
    }
}

Status File::Write(const void* bytes, std::size_t count) noexcept {
    if (!IsOpen())
        return posix::Fail(EBADF);
    const auto* at = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        const ssize_t put = ::write(static_cast<int>(handle_), at, count);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return posix::FailFromErrno();
        }
        if (put == 0)
            return posix::Fail(ENOSPC);
        at += put;
        count -= static_cast<std::size_t>(put);
    }
    return {};
}

Result<std::int64_t> File::Seek(std::int64_t offset, SeekOrigin origin) noexcept {
    if (!IsOpen())
        return posix::Fail(EBADF);
    const int whence = origin == SeekOrigin::Begin     ? SEEK_SET
                       : origin == SeekOrigin::Current ? SEEK_CUR
                                                       : SEEK_END;
    const off_t position = ::lseek(static_cast<int>(handle_), offset, whence);
    if (position < 0)
        return posix::FailFromErrno();
    return static_cast<std::int64_t>(position);
}

Result<std::int64_t> File::Position() noexcept {
    return Seek(0, SeekOrigin::Current);
}

Result<std::int64_t> File::Size() noexcept {
    if (!IsOpen())
        return posix::Fail(EBADF);
    struct stat info {};
    if (fstat(static_cast<int>(handle_), &info) != 0)
        return posix::FailFromErrno();
    return static_cast<std::int64_t>(info.st_size);
}

Status File::Truncate() noexcept {
    auto position = Position();
    if (!position)
        return position.GetStatus();
    if (ftruncate(static_cast<int>(handle_), position.Value()) != 0)
        return posix::FailFromErrno();
    return {};
}

Status File::Flush() noexcept {
    if (!IsOpen())
        return posix::Fail(EBADF);
    if (fsync(static_cast<int>(handle_)) != 0)
        return posix::FailFromErrno();
    return {};
}

Status ReplaceFileAtomically(std::u16string_view replacement, std::u16string_view target) noexcept {
    try {
        auto from = posix::NativePath(replacement);
        auto to = posix::NativePath(target);
        if (!from)
            return from.GetStatus();
        if (!to)
            return to.GetStatus();
        if (::rename(from.Value().c_str(), to.Value().c_str()) != 0)
            return posix::FailFromErrno();
        // Make the new name itself durable; a folder that cannot be synced leaves the rename done anyway.
        const int folder = ::open(ParentFolder(to.Value()).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            fsync(folder);
            ::close(folder);
        }
        return {};
    } catch (...) {
        return posix::Fail(ENOMEM);
    }
}

} // namespace nt::platform
