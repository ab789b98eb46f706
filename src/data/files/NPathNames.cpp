#include "data/files/NPathNames.h"

#include "data/files/NSystemPath.h"
#include "platform/NPlatformFolder.h"

#include <algorithm>

namespace {

bool IsSeparator(char16_t character) noexcept {
    return character == u'/' || character == u'\\';
}

/// '\' turned into '/', one trailing '/' removed (but a lone "/" kept).
NString Normalized(NString path) {
    path.ReplaceCharacter(u'\\', "/");
    const int32_t length = path.GetLength();
    if (length > 1 && path[length - 1] == u'/')
        path.Remove(length - 1, 1);
    return path;
}

bool HasDrive(const NString& path) noexcept {
    return path.GetLength() >= 2 && path[1] == u':';
}

/// What a rooted path of `current`'s volume starts with: its drive ("C:"), its server and share
/// ("//server/share"), or nothing on a system without drives.
NString VolumeOf(const NString& current) {
    if (HasDrive(current))
        return current.Mid(0, 2);
    if (NIsNetworkPath(current)) {
        const int32_t afterServer = current.Find(u'/', 2);
        const int32_t afterShare = afterServer < 0 ? -1 : current.Find(u'/', afterServer + 1);
        return afterShare < 0 ? current : current.Mid(0, afterShare);
    }
    return NString();
}

int32_t LastSeparator(const NString& path) noexcept {
    return std::max(path.FindLast(u'/'), path.FindLast(u'\\'));
}

} // namespace

bool NIsNetworkPath(const NString& path) noexcept {
    return path.GetLength() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

NString NGetCurrentDirectory() {
    auto folder = nt::platform::CurrentFolder();
    return folder ? Normalized(NFromSystemPath(folder.Value())) : NString();
}

NString NMakeAbsolutePath(const NString& path) {
    if (path.IsEmpty())
        return path;
    if (HasDrive(path) || NIsNetworkPath(path))
        return Normalized(path);
    const NString current = NGetCurrentDirectory();
    if (IsSeparator(path[0])) {
        // Rooted: on the current volume.
        return Normalized(VolumeOf(current) + path);
    }
    if (!current.IsEmpty() && current[current.GetLength() - 1] == u'/')
        return Normalized(current + path);
    return Normalized(current + "/" + path);
}

NString NGetFileName(const NString& path) {
    const int32_t separator = LastSeparator(path);
    return separator < 0 ? path : path.Mid(separator + 1, NString::kMaxCount);
}

NString NGetFileBaseName(const NString& path) {
    const NString name = NGetFileName(path);
    const int32_t dot = name.FindLast(u'.');
    return dot < 0 ? name : name.Mid(0, dot);
}

NString NGetFileExtension(const NString& path) {
    const NString name = NGetFileName(path);
    const int32_t dot = name.FindLast(u'.');
    return dot < 0 ? NString() : name.Mid(dot + 1, NString::kMaxCount);
}
