#pragma once

#include "foundation/text/NString.h"

#include <cstdint>

// Tests and changes of files and folders by path. Every failure throws `NException` (code 0) with the
// translated message, the path in "{0}", followed by a space and the system's description of the error.

/// True for the empty path (the computer) and for an existing file or folder.
bool NPathExists(const NString& path);
/// True for the empty path, for a drive written as two characters ending in ':' (not tested), and for an
/// existing folder.
bool NDirectoryExists(const NString& path);
/// True for the empty path; otherwise the volume of the path (its drive, network share or root) must
/// answer, so that a drive without a medium is not reachable, and the path must be a folder.
bool NDirectoryReachable(const NString& path);

/// What tells two versions of a file apart without reading it: whether it exists, its size in bytes and
/// the time of its last write (the system's resolution). Two writes of the same size within that
/// resolution give one stamp.
struct NFileStamp {
    bool exists = false;
    int64_t size = 0;
    int64_t modified = 0;
    friend bool operator==(const NFileStamp&, const NFileStamp&) = default;
};
/// The stamp of the file at `path`; the stamp of no file when it does not exist or cannot be asked. Never
/// throws.
NFileStamp NGetFileStamp(const NString& path) noexcept;

/// Creates one folder, unless it exists. "Could not create path "{0}".".
void NCreateDirectory(const NString& path);
/// Creates the folder and every missing folder above it, from the root down; the server and share of a
/// network path are taken as given. "Could not create path "{0}"." with the folder that failed, or the
/// whole path when it does not exist afterwards.
void NCreatePath(const NString& path);
/// Moves a file or folder to another path on the same volume; nothing when the two paths are identical.
/// Paths that differ only in case or accents rename the item. "Could not rename file "{0}" to "{1}".".
void NRenameFile(const NString& from, const NString& to);
/// Clears the file's attributes (so a read-only file goes too) and deletes it. A link is deleted itself.
/// "Could not delete file "{0}".".
void NDeleteFile(const NString& path);
/// Removes one empty folder, or a link to a folder without touching what it leads to. "Could not remove
/// directory "{0}".".
void NRemoveDirectory(const NString& path);

/// What `NWalkDirectoryTree` does with each item.
using NWalkAction = void (*)(const NString& path, void* context, bool isDirectory);

/// Hands every item below the folder `path` to `action`, files and links as they come and each folder after
/// its contents, the folder itself last unless `keepTop` is set. Links (to folders too) are handed over
/// themselves, never followed; a path that is no folder is handed over alone. The empty path does nothing.
void NWalkDirectoryTree(const NString& path, NWalkAction action, void* context, bool keepTop);
/// Deletes the folder's whole contents, and the folder itself unless `keepTop` is set; a file path deletes
/// the file. Links are removed without following them. Stops at the first item it cannot delete, with that
/// item's message. The empty path does nothing.
void NDeleteDirectoryTree(const NString& path, bool keepTop);
