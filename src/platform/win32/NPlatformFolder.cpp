/*
 * Queries and changes paths, folders and drives through Win32, and lists folder contents. Most
 * functions hand their path to WithWidePath and do the work in a lambda that returns a Status.
 * QueryPathInfo and FolderListing both fill PathInfo through Describe, so a path reads the same
 * whether queried or listed. A listing runs as Open, then Next until it returns false; the search
 * handle lives in State, and Close releases it.
 */
#include "platform/NPlatformFolder.h"

#include "platform/win32/WinSupport.h"

namespace nt::platform {

namespace {

bool IsSeparator(wchar_t c) noexcept {
    return c == L'\\' || c == L'/';
}

bool IsNameSurrogate(DWORD attributes, DWORD reparseTag) noexcept {
    // Symbolic links and mount points carry the name-surrogate bit. Other reparse points stand for
    // the file itself and so do not count as links.
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsReparseTagNameSurrogate(reparseTag);
}

void Describe(DWORD attributes, const FILETIME& created, const FILETIME& modified, const FILETIME& accessed,
              DWORD sizeHigh, DWORD sizeLow, DWORD reparseTag, PathInfo& info) noexcept {
    info.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.link = IsNameSurrogate(attributes, reparseTag);
    info.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    info.hidden = (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    info.system = (attributes & FILE_ATTRIBUTE_SYSTEM) != 0;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 0 give 4294967296 bytes.
    info.size = info.directory
                    ? 0
                    : static_cast<std::int64_t>((static_cast<std::uint64_t>(sizeHigh) << 32) | sizeLow);
    info.created = win32::FileTimeToTimeStamp(created);
    info.modified = win32::FileTimeToTimeStamp(modified);
    info.accessed = win32::FileTimeToTimeStamp(accessed);
}

/// The reparse tag of a reparse point, which only the file search reports.
DWORD ReparseTag(const wchar_t* path) noexcept {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW(path, FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    // A failed search gives tag 0, which Describe does not treat as a link.
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    FindClose(search);
    // dwReserved0 holds the tag only when the reparse attribute is set, so QueryPathInfo tests
    // that attribute before calling.
    return found.dwReserved0;
}

DWORD Attributes(const wchar_t* path) noexcept {
    return GetFileAttributesW(path);
}

bool IsFolder(const wchar_t* path) noexcept {
    const DWORD attributes = Attributes(path);
    // INVALID_FILE_ATTRIBUTES has all bits set and would pass the directory test, so it is ruled
    // out first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

/// Whether two existing paths name the same file.
bool SameFile(const wchar_t* a, const wchar_t* b) noexcept {
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    const auto identify = [](const wchar_t* path, BY_HANDLE_FILE_INFORMATION& info) {
        // Access 0 is enough to read the identity, even of a file that could not be opened for
        // reading. BACKUP_SEMANTICS is needed to open folders, and OPEN_REPARSE_POINT identifies a
        // link itself rather than its target.
        HANDLE file =
            CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        const bool known = GetFileInformationByHandle(file, &info) != 0;
        CloseHandle(file);
        return known;
    };
    // A file index is unique only within its volume, so the volume serial number must match as
    // well.
    return identify(a, first) && identify(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

Status ChangeAttributes(const wchar_t* path, DWORD clear, DWORD set) noexcept {
    const DWORD attributes = Attributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return win32::FailFromLastError();
    // Bits named in both masks end up set, because set is applied last. Clearing read-only from a
    // file with no other attribute leaves 0, which Win32 expresses as FILE_ATTRIBUTE_NORMAL.
    DWORD changed = (attributes & ~clear) | set;
    if (changed == 0)
        changed = FILE_ATTRIBUTE_NORMAL;
    return win32::Check(SetFileAttributesW(path, changed));
}

/// Where the folders that `CreateFolderPath` may create begin: after a drive ("C:\") or a share
/// ("\\server\share\").
std::size_t FirstCreatableLevel(const std::wstring& path) noexcept {
    // For "C:\a\b" the result is 2, the separator after the drive.
    if (path.size() >= 2 && path[1] == L':')
        return 2;
    // For "\\server\share\x" the result is 14, the separator after the share name. Without a
    // second separator it is the path's length, so no parent levels are tried.
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        std::size_t separators = 0;
        for (std::size_t i = 2; i < path.size(); ++i) {
            if (IsSeparator(path[i]) && ++separators == 2)
                return i;
        }
        return path.size();
    }
    // Relative paths start at 0. The caller begins one further on, which also passes over a single
    // leading separator.
    return 0;
}

} // namespace

Result<PathInfo> QueryPathInfo(std::u16string_view path) noexcept {
    PathInfo info;
    const Status status = win32::WithWidePath(path, [&](const wchar_t* wide) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExW(wide, GetFileExInfoStandard, &data))
            return win32::FailFromLastError();
        // The extra search for the tag is made only for reparse points; ordinary files need one
        // call.
        const DWORD tag = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? ReparseTag(wide) : 0;
        Describe(data.dwFileAttributes, data.ftCreationTime, data.ftLastWriteTime, data.ftLastAccessTime,
                 data.nFileSizeHigh, data.nFileSizeLow, tag, info);
        return Status();
    });
    if (!status)
        return status;
    return info;
}

Status SetReadOnly(std::u16string_view path, bool readOnly) noexcept {
    return win32::WithWidePath(path, [&](const wchar_t* wide) {
        // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it is cleared when read-only is set.
        return readOnly ? ChangeAttributes(wide, FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_READONLY)
                        : ChangeAttributes(wide, FILE_ATTRIBUTE_READONLY, 0);
    });
}

// Attributes other than these three, such as archive, are kept.
Status ClearAttributes(std::u16string_view path) noexcept {
    return win32::WithWidePath(path, [](const wchar_t* wide) {
        return ChangeAttributes(wide, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
                                0);
    });
}

Status RemoveFile(std::u16string_view path) noexcept {
    // Win32 refuses to delete a read-only file; ClearAttributes or SetReadOnly has to lift that
    // first.
    return win32::WithWidePath(path, [](const wchar_t* wide) { return win32::Check(DeleteFileW(wide)); });
}

Status RenamePath(std::u16string_view from, std::u16string_view to) noexcept {
    try {
        const std::wstring source = win32::Wide(from);
        const std::wstring target = win32::Wide(to);
        // With no flags, an existing target is not overwritten.
        if (MoveFileExW(source.c_str(), target.c_str(), 0))
            return {};
        // Saved at once, because the calls inside SameFile can overwrite the thread's last error.
        const DWORD error = ::GetLastError();
        if ((error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) &&
            SameFile(source.c_str(), target.c_str())) {
            if (source == target)
                return {};
            // The same file under another spelling, such as another case: the name changes in place.
            const std::wstring step = source + L".~rename";
            // The detour through a temporary name frees the old spelling before the new one is
            // taken. If this first step fails, nothing has moved and the original error is
            // returned.
            if (MoveFileExW(source.c_str(), step.c_str(), 0)) {
                if (MoveFileExW(step.c_str(), target.c_str(), 0))
                    return {};
                // Kept before the move back, which may set another error. The caller learns why
                // the rename failed, not how the restoring went.
                const DWORD failure = ::GetLastError();
                MoveFileExW(step.c_str(), source.c_str(), 0);
                return win32::Fail(failure);
            }
        }
        return win32::Fail(error);
    } catch (...) {
        return win32::Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
}

Status CreateFolder(std::u16string_view path) noexcept {
    return win32::WithWidePath(
        path, [](const wchar_t* wide) { return win32::Check(CreateDirectoryW(wide, nullptr)); });
}

Status CreateFolderPath(std::u16string_view path) noexcept {
    return win32::WithWidePath(path, [](const wchar_t* wide) {
        const std::wstring full(wide);
        if (IsFolder(full.c_str()))
            return Status();
        const auto createLevel = [](const std::wstring& level) {
            if (IsFolder(level.c_str()))
                return Status();
            // The second check accepts a folder that someone else created between the first check
            // and this call.
            if (CreateDirectoryW(level.c_str(), nullptr) || IsFolder(level.c_str()))
                return Status();
            const DWORD error = ::GetLastError();
            // The name exists but is not a folder, typically because a file is in the way.
            return win32::Fail(error == ERROR_ALREADY_EXISTS ? ERROR_DIRECTORY : error);
        };
        // Walks the separators from left to right so that each parent exists before its child:
        // "C:\a\b" creates "C:\a" here, and the call after the loop creates the full path. Levels
        // made before a failure remain.
        for (std::size_t i = FirstCreatableLevel(full) + 1; i < full.size(); ++i) {
            // Skips the second of two adjacent separators, which would name the same level again.
            if (!IsSeparator(full[i]) || IsSeparator(full[i - 1]))
                continue;
            if (Status status = createLevel(full.substr(0, i)); !status)
                return status;
        }
        return createLevel(full);
    });
}

Status RemoveFolder(std::u16string_view path) noexcept {
    return win32::WithWidePath(path,
                               [](const wchar_t* wide) { return win32::Check(RemoveDirectoryW(wide)); });
}

Result<std::u16string> CurrentFolder() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0)
            return win32::FailFromLastError();
        // On success the length excludes the terminator and is below the buffer size; when the
        // buffer is too small it is the size needed, terminator included. A 300-character path
        // first returns 301, the buffer grows to 302, and the next call returns 300.
        if (length < buffer.size())
            return win32::FromWide(std::wstring_view(buffer.data(), length));
        // The loop calls again rather than assuming a fit, since another thread may change the
        // current folder in between.
        buffer.resize(length + 1);
    }
}

Status SetCurrentFolder(std::u16string_view path) noexcept {
    return win32::WithWidePath(path,
                               [](const wchar_t* wide) { return win32::Check(SetCurrentDirectoryW(wide)); });
}

std::vector<std::u16string> LogicalDrives() {
    std::vector<std::u16string> drives;
    std::wstring buffer(512, L'\0');
    const DWORD length = GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0 || length > buffer.size())
        return drives;
    // The buffer holds strings laid end to end, each with its own terminator, and an empty string
    // closes the list.
    for (const wchar_t* at = buffer.c_str(); *at != L'\0'; at += wcslen(at) + 1)
        drives.push_back(win32::FromWide(at));
    return drives;
}

bool VolumeReachable(std::u16string_view root) noexcept {
    return win32::WithWidePath(root,
                               [](const wchar_t* wide) {
                                   std::wstring withSeparator(wide);
                                   // GetVolumeInformationW requires a root path ending in a
                                   // separator, so "C:" is passed as "C:\".
                                   if (withSeparator.empty() || !IsSeparator(withSeparator.back()))
                                       withSeparator += L'\\';
                                   const win32::QuietErrors quiet;
                                   return win32::Check(GetVolumeInformationW(withSeparator.c_str(), nullptr,
                                                                             0, nullptr, nullptr, nullptr,
                                                                             nullptr, 0));
                               })
        .Ok();
}

// Has no destructor of its own for the handle, so dropping a State without FolderListing::Close
// would leak the search.
struct FolderListing::State {
    HANDLE search = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW found{};
    bool pending = false; ///< `found` holds a record not yet returned
};

FolderListing::FolderListing() noexcept = default;

FolderListing::~FolderListing() {
    Close();
}

Status FolderListing::Open(std::u16string_view path) {
    Close();
    std::wstring pattern = win32::Wide(path);
    if (!pattern.empty() && !IsSeparator(pattern.back()))
        pattern += L'\\';
    pattern += L'*';
    auto state = std::make_unique<State>();
    state->search =
        FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &state->found, FindExSearchNameMatch, nullptr, 0);
    if (state->search == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // The root of an empty drive has no "." entry, so its search finds nothing although the
        // folder exists. It opens as a listing without a search handle, and the first Next returns
        // false.
        const bool emptyRoot = error == ERROR_FILE_NOT_FOUND && IsFolder(win32::Wide(path).c_str());
        if (!emptyRoot)
            return win32::Fail(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error);
    } else {
        // FindFirstFileExW has already delivered the first record; Next must return it before
        // searching on.
        state->pending = true;
    }
    // Stored only on success, so after a failed Open the listing is closed and Next returns false.
    state_ = std::move(state);
    return {};
}

bool FolderListing::Next(FolderEntry& entry) {
    if (!state_)
        return false;
    for (;;) {
        if (!state_->pending) {
            if (state_->search == INVALID_HANDLE_VALUE || !FindNextFileW(state_->search, &state_->found)) {
                // The search handle is released as soon as the listing runs out, and later calls
                // return false until the next Open.
                Close();
                return false;
            }
        }
        // Cleared before the name is tested; otherwise a skipped "." would be looked at again
        // forever.
        state_->pending = false;
        const WIN32_FIND_DATAW& found = state_->found;
        const std::wstring_view name(found.cFileName);
        if (name == L"." || name == L"..")
            continue;
        entry.name = win32::FromWide(name);
        // A search record already carries the reparse tag, so no separate lookup is needed here.
        Describe(found.dwFileAttributes, found.ftCreationTime, found.ftLastWriteTime, found.ftLastAccessTime,
                 found.nFileSizeHigh, found.nFileSizeLow, found.dwReserved0, entry.info);
        return true;
    }
}

void FolderListing::Close() noexcept {
    if (!state_)
        return;
    // The listing of an empty drive root has no search handle to close.
    if (state_->search != INVALID_HANDLE_VALUE)
        FindClose(state_->search);
    state_.reset();
}

} // namespace nt::platform
