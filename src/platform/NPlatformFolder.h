#pragma once

#include "platform/NPlatformClock.h"
#include "platform/NPlatformError.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// Files and folders by path (paths as in NPlatformFile.h).
namespace nt::platform {

/// What the system reports about a file or folder.
struct PathInfo {
    bool directory = false; ///< a folder, or a link or junction that leads to one
    bool link = false;      ///< a symbolic link or junction itself (follow it only on purpose)
    bool readOnly = false;  ///< Windows: the read-only attribute; POSIX: the owner may not write
    bool hidden = false;    ///< Windows: the hidden attribute; POSIX: the name starts with '.'
    bool system = false;    ///< Windows: the system attribute; POSIX: never
    std::int64_t size = 0;  ///< bytes of a file; 0 for a folder
    TimeStamp created = 0;  ///< creation time (POSIX: the last status change)
    TimeStamp modified = 0; ///< last write
    TimeStamp accessed = 0; ///< last access
};

/// The attributes of `path`; fails when it does not exist. A link is reported with `link` set and the other
/// fields of what it leads to where the system tells them (POSIX always; Windows only for `directory`).
Result<PathInfo> QueryPathInfo(std::u16string_view path) noexcept;

/// Sets or clears the read-only attribute (POSIX: the owner's write permission).
Status SetReadOnly(std::u16string_view path, bool readOnly) noexcept;

/// Clears the attributes that keep a file from being deleted or replaced: read-only, hidden and system on
/// Windows, a missing owner write permission on POSIX.
Status ClearAttributes(std::u16string_view path) noexcept;

/// Deletes one file (or link). Fails for a folder, and on Windows for a read-only file.
Status RemoveFile(std::u16string_view path) noexcept;

/// Moves or renames a file or folder within one volume. Fails when `to` exists, except when `from` and `to`
/// name the same file (so a change of case only is possible where names ignore case).
Status RenamePath(std::u16string_view from, std::u16string_view to) noexcept;

/// Creates one folder; its parent must exist. Fails when `path` exists.
Status CreateFolder(std::u16string_view path) noexcept;

/// Creates the folder `path` and every missing folder above it. Succeeds when the folder exists already;
/// fails with the error of the first level that could not be made.
Status CreateFolderPath(std::u16string_view path) noexcept;

/// Removes one empty folder (a link to a folder is removed as a link, without touching what it leads to).
Status RemoveFolder(std::u16string_view path) noexcept;

/// The process's current folder, as the system writes it.
Result<std::u16string> CurrentFolder();

/// Changes the process's current folder (for every thread).
Status SetCurrentFolder(std::u16string_view path) noexcept;

/// The roots of the drives: "C:\", "D:\", ... on Windows (GetLogicalDriveStringsW); "/" alone on POSIX.
std::vector<std::u16string> LogicalDrives();

/// Whether the volume with the root `root` (such as "C:\" or "/") answers: false for a drive without a
/// medium or one that does not exist.
bool VolumeReachable(std::u16string_view root) noexcept;

/// One entry of a folder.
struct FolderEntry {
    std::u16string name; ///< the bare name
    PathInfo info;       ///< as QueryPathInfo reports it, without following links for `link`
};

/// Lists the entries of one folder, in the system's order, without "." and "..". Names that POSIX stores
/// as bytes that are not UTF-8 come back with U+FFFD in place of each bad byte.
class FolderListing {
public:
    FolderListing() noexcept;
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    /// Ends a listing in progress, then starts listing the folder `path` (no pattern: all entries). Fails
    /// when `path` is no folder that can be read.
    Status Open(std::u16string_view path);

    /// The next entry; false at the end (then the listing is closed). `entry` is unchanged then.
    bool Next(FolderEntry& entry);

    /// Ends the listing; does nothing when none is in progress.
    void Close() noexcept;

    struct State;

private:
    std::unique_ptr<State> state_;
};

} // namespace nt::platform
