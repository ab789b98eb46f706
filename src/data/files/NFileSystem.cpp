#include "data/files/NFileSystem.h"

#include "data/files/NDirectoryIterator.h"
#include "data/files/NFileErrors.h"
#include "data/files/NPathNames.h"
#include "data/files/NSystemPath.h"
#include "foundation/text/NPathText.h"
#include "platform/NPlatformFolder.h"

#include <algorithm>

namespace platform = nt::platform;

namespace {

bool IsDriveOnly(const NString& path) noexcept {
    return path.GetLength() == 2 && path[1] == u':';
}

/// The root of the volume an absolute path lies on, as the system takes it: "C:\", "\\server\share\", "/".
std::u16string VolumeRoot(const NString& absolute) {
    if (absolute.GetLength() >= 2 && absolute[1] == u':')
        return {absolute[0], u':', u'\\'};
    if (NIsNetworkPath(absolute)) {
        const int32_t afterServer = absolute.Find(u'/', 2);
        const int32_t afterShare = afterServer < 0 ? -1 : absolute.Find(u'/', afterServer + 1);
        std::u16string root = NToSystemPath(afterShare < 0 ? absolute : absolute.Mid(0, afterShare));
        std::replace(root.begin(), root.end(), u'/', u'\\');
        root.push_back(u'\\');
        return root;
    }
    return u"/";
}

void DeleteItem(const NString& path, void*, bool isDirectory) {
    if (isDirectory)
        NRemoveDirectory(path);
    else
        NDeleteFile(path);
}

} // namespace

bool NPathExists(const NString& path) {
    return path.IsEmpty() || platform::QueryPathInfo(NToSystemPath(path)).Ok();
}

NFileStamp NGetFileStamp(const NString& path) noexcept {
    try {
        const auto info = platform::QueryPathInfo(NToSystemPath(path));
        if (!info)
            return {};
        return {true, info.Value().size, info.Value().modified};
    } catch (...) {
        // A path that cannot even be converted names no file.
        return {};
    }
}

bool NDirectoryExists(const NString& path) {
    if (path.IsEmpty() || IsDriveOnly(path))
        return true;
    auto info = platform::QueryPathInfo(NToSystemPath(path));
    return info && info.Value().directory;
}

bool NDirectoryReachable(const NString& path) {
    if (path.IsEmpty())
        return true;
    const NString absolute = NMakeAbsolutePath(path);
    if (!platform::VolumeReachable(VolumeRoot(absolute)))
        return false;
    auto info = platform::QueryPathInfo(NToSystemPath(path));
    return info && info.Value().directory;
}

void NCreateDirectory(const NString& path) {
    if (NDirectoryExists(path))
        return;
    if (const platform::Status status = platform::CreateFolder(NToSystemPath(path)); !status)
        NThrowFileError("Could not create path \"{0}\".", path, status);
}

void NCreatePath(const NString& path) {
    if (NDirectoryExists(path))
        return;
    // The server and share of a network path are not folders to create.
    int32_t start = 0;
    if (NIsNetworkPath(path)) {
        const int32_t afterServer = path.Find(u'/', 2);
        const int32_t afterShare = afterServer < 0 ? -1 : path.Find(u'/', afterServer + 1);
        start = afterShare < 0 ? path.GetLength() : afterShare + 1;
    }
    for (int32_t slash = path.Find(u'/', start); slash >= 0; slash = path.Find(u'/', slash + 1)) {
        if (slash > 0)
            NCreateDirectory(path.Mid(0, slash));
    }
    NCreateDirectory(path);
    if (!NDirectoryExists(path))
        NThrowFileError("Could not create path \"{0}\".", path, platform::Status());
}

void NRenameFile(const NString& from, const NString& to) {
    if (from == to)
        return;
    if (const platform::Status status = platform::RenamePath(NToSystemPath(from), NToSystemPath(to)); !status)
        NThrowFileError("Could not rename file \"{0}\" to \"{1}\".", from, status, to);
}

void NDeleteFile(const NString& path) {
    const std::u16string systemPath = NToSystemPath(path);
    auto info = platform::QueryPathInfo(systemPath);
    if (info && !info.Value().link)
        (void)platform::ClearAttributes(systemPath);
    if (const platform::Status status = platform::RemoveFile(systemPath); !status)
        NThrowFileError("Could not delete file \"{0}\".", path, status);
}

void NRemoveDirectory(const NString& path) {
    if (const platform::Status status = platform::RemoveFolder(NToSystemPath(path)); !status)
        NThrowFileError("Could not remove directory \"{0}\".", path, status);
}

void NWalkDirectoryTree(const NString& path, NWalkAction action, void* context, bool keepTop) {
    if (path.IsEmpty())
        return;
    auto info = platform::QueryPathInfo(NToSystemPath(path));
    if (!info || !info.Value().directory) {
        action(path, context, false);
        return;
    }
    if (info.Value().link) {
        // A link to a folder goes itself; what it leads to stays.
        if (!keepTop)
            action(path, context, true);
        return;
    }
    NDirectoryIterator iterator(path, true, true, nullptr);
    NDirectoryEntry entry;
    while (iterator.Next(entry)) {
        const NString full = NJoinPath(path, entry.name);
        if (entry.directory && !entry.link)
            NWalkDirectoryTree(full, action, context, false);
        else
            action(full, context, entry.directory);
    }
    if (!keepTop)
        action(path, context, true);
}

void NDeleteDirectoryTree(const NString& path, bool keepTop) {
    NWalkDirectoryTree(path, DeleteItem, nullptr, keepTop);
}
