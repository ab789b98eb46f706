#include "platform/NPlatformFolder.h"

#include "platform/posix/PosixSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace nt::platform {

namespace {

TimeStamp ToTimeStamp(const timespec& t) noexcept {
    return static_cast<TimeStamp>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

bool IsHiddenName(std::string_view name) noexcept {
    return !name.empty() && name[0] == '.' && name != "." && name != "..";
}

std::string_view LastComponent(std::string_view path) noexcept {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

/// Fills `info` from the entry's own status and, for a link, from what it leads to where that exists.
void Describe(const struct stat& own, const struct stat* target, std::string_view name,
              PathInfo& info) noexcept {
    const struct stat& s = target != nullptr ? *target : own;
    info.link = S_ISLNK(own.st_mode);
    info.directory = S_ISDIR(s.st_mode);
    info.readOnly = (s.st_mode & S_IWUSR) == 0;
    info.hidden = IsHiddenName(name);
    info.system = false;
    info.size = S_ISDIR(s.st_mode) ? 0 : static_cast<std::int64_t>(s.st_size);
    info.created = ToTimeStamp(s.st_ctim);
    info.modified = ToTimeStamp(s.st_mtim);
    info.accessed = ToTimeStamp(s.st_atim);
}

/// Status of `name` in `folder` (AT_FDCWD for a path): the entry itself and, for a link, its target.
bool DescribeAt(int folder, const char* name, std::string_view shownName, PathInfo& info) noexcept {
    struct stat own {};
    if (fstatat(folder, name, &own, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    struct stat target {};
    const bool followed = S_ISLNK(own.st_mode) && fstatat(folder, name, &target, 0) == 0;
    Describe(own, followed ? &target : nullptr, shownName, info);
    return true;
}

template <class Operation> Status WithPath(std::u16string_view path, Operation operation) noexcept {
    try {
        auto native = posix::NativePath(path);
        if (!native)
            return native.GetStatus();
        return operation(native.Value().c_str());
    } catch (...) {
        return posix::Fail(ENOMEM);
    }
}

Status Check(int result) noexcept {
    return result == 0 ? Status() : posix::FailFromErrno();
}

Status ChangeMode(const char* path, mode_t clear, mode_t set) noexcept {
    struct stat s {};
    if (::stat(path, &s) != 0)
        return posix::FailFromErrno();
    return Check(::chmod(path, (s.st_mode & 07777 & ~clear) | set));
}

bool SameFile(const char* a, const char* b) noexcept {
    struct stat sa {
    }, sb{};
    return lstat(a, &sa) == 0 && lstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

Result<PathInfo> QueryPathInfo(std::u16string_view path) noexcept {
    PathInfo info;
    const Status status = WithPath(path, [&](const char* native) {
        return DescribeAt(AT_FDCWD, native, LastComponent(native), info) ? Status() : posix::FailFromErrno();
    });
    if (!status)
        return status;
    return info;
}

Status SetReadOnly(std::u16string_view path, bool readOnly) noexcept {
    return WithPath(path, [&](const char* native) {
        return readOnly ? ChangeMode(native, S_IWUSR | S_IWGRP | S_IWOTH, 0) : ChangeMode(native, 0, S_IWUSR);
    });
}

Status ClearAttributes(std::u16string_view path) noexcept {
    return WithPath(path, [](const char* native) { return ChangeMode(native, 0, S_IWUSR); });
}

Status RemoveFile(std::u16string_view path) noexcept {
    return WithPath(path, [](const char* native) { return Check(::unlink(native)); });
}

Status RenamePath(std::u16string_view from, std::u16string_view to) noexcept {
    try {
        auto source = posix::NativePath(from);
        auto target = posix::NativePath(to);
        if (!source)
            return source.GetStatus();
        if (!target)
            return target.GetStatus();
        const char* a = source.Value().c_str();
        const char* b = target.Value().c_str();
        if (renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_NOREPLACE) == 0)
            return {};
        if (errno == EEXIST && SameFile(a, b))
            return Check(::rename(a, b));
        if (errno != EINVAL && errno != ENOSYS)
            return posix::FailFromErrno();
        // The file system cannot refuse to replace by itself.
        struct stat existing {};
        if (lstat(b, &existing) == 0 && !SameFile(a, b))
            return posix::Fail(EEXIST);
        return Check(::rename(a, b));
    } catch (...) {
        return posix::Fail(ENOMEM);
    }
}

Status CreateFolder(std::u16string_view path) noexcept {
    return WithPath(path, [](const char* native) { return Check(::mkdir(native, 0777)); });
}

Status CreateFolderPath(std::u16string_view path) noexcept {
    return WithPath(path, [](const char* native) {
        const std::string full(native);
        struct stat s {};
        if (::stat(full.c_str(), &s) == 0)
            return S_ISDIR(s.st_mode) ? Status() : posix::Fail(ENOTDIR);
        for (std::size_t slash = full.find('/', 1); slash != std::string::npos;
             slash = full.find('/', slash + 1)) {
            const std::string level = full.substr(0, slash);
            if (::mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) {
                if (::stat(level.c_str(), &s) != 0 || !S_ISDIR(s.st_mode))
                    return posix::FailFromErrno();
            }
        }
        if (::mkdir(full.c_str(), 0777) == 0 || errno == EEXIST) {
            if (::stat(full.c_str(), &s) == 0 && S_ISDIR(s.st_mode))
                return Status();
            return posix::Fail(ENOTDIR);
        }
        return posix::FailFromErrno();
    });
}

Status RemoveFolder(std::u16string_view path) noexcept {
    return WithPath(path, [](const char* native) {
        struct stat s {};
        if (lstat(native, &s) == 0 && S_ISLNK(s.st_mode))
            return Check(::unlink(native));
        return Check(::rmdir(native));
    });
}

Result<std::u16string> CurrentFolder() {
    std::string buffer(PATH_MAX, '\0');
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()) != nullptr)
            return posix::FromUtf8(buffer.c_str());
        if (errno != ERANGE)
            return posix::FailFromErrno();
        buffer.resize(buffer.size() * 2);
    }
}

Status SetCurrentFolder(std::u16string_view path) noexcept {
    return WithPath(path, [](const char* native) { return Check(::chdir(native)); });
}

std::vector<std::u16string> LogicalDrives() {
    return {u"/"};
}

bool VolumeReachable(std::u16string_view root) noexcept {
    return WithPath(root,
                    [](const char* native) {
                        struct statvfs info {};
                        return Check(statvfs(native, &info));
                    })
        .Ok();
}

struct FolderListing::State {
    DIR* folder = nullptr;
};

FolderListing::FolderListing() noexcept = default;

FolderListing::~FolderListing() {
    Close();
}

Status FolderListing::Open(std::u16string_view path) {
    Close();
    auto native = posix::NativePath(path);
    if (!native)
        return native.GetStatus();
    DIR* folder = opendir(native.Value().c_str());
    if (folder == nullptr)
        return posix::FailFromErrno();
    state_ = std::make_unique<State>();
    state_->folder = folder;
    return {};
}

bool FolderListing::Next(FolderEntry& entry) {
    if (!state_)
        return false;
    for (;;) {
        errno = 0;
        const dirent* found = readdir(state_->folder);
        if (found == nullptr) {
            Close();
            return false;
        }
        const std::string_view name(found->d_name);
        if (name == "." || name == "..")
            continue;
        PathInfo info;
        if (!DescribeAt(dirfd(state_->folder), found->d_name, name, info)) {
            if (errno == ENOENT)
                continue; // removed meanwhile
            info.directory = found->d_type == DT_DIR;
            info.link = found->d_type == DT_LNK;
            info.hidden = IsHiddenName(name);
        }
        entry.name = posix::FromUtf8(name);
        entry.info = info;
        return true;
    }
}

void FolderListing::Close() noexcept {
    if (!state_)
        return;
    closedir(state_->folder);
    state_.reset();
}

} // namespace nt::platform
