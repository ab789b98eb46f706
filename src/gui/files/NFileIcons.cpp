#include "gui/files/NFileIcons.h"

#include "data/files/NFileSystem.h"
#include "data/streams/NStdFileStream.h"
#include "foundation/NException.h"
#include "foundation/text/NPathText.h"
#include "graphics/NBitmap.h"
#include "graphics/NPNGFile.h"
#include "gui/files/NShellFileIcon.h"

#include <array>
#include <cstdint>
#include <new>

namespace {

/// The picture file of a folder, which also serves the folders below it.
constexpr const char* kFolderPictureName = ".directoryicon";
/// Larger pictures count as unreadable: each folder shown keeps its own copy.
constexpr uint32_t kMaxFolderPictureSide = 256;

/// The signature and the image header chunk that every PNG file starts with.
constexpr std::array<uint8_t, 16> kPNGStart = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                               0,    0,   0,   13,  'I',  'H',  'D',  'R'};

uint32_t ReadBigEndian(const uint8_t* bytes) noexcept {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

/// Reads the folder picture at `path` into `bitmap` when it is a PNG image of at most 256 x 256 pixels; the
/// size is read from the file's header before anything is decoded. False, the bitmap unchanged, otherwise.
bool LoadFolderPicture(const NString& path, NBitmap& bitmap) {
    try {
        NStdFileStream stream(path, NStdFileStream::kRead);
        std::array<uint8_t, 24> header{};
        if (stream.Read(header.data(), static_cast<int32_t>(header.size())) !=
            static_cast<int32_t>(header.size()))
            return false;
        if (!std::equal(kPNGStart.begin(), kPNGStart.end(), header.begin()))
            return false;
        const uint32_t width = ReadBigEndian(&header[16]);
        const uint32_t height = ReadBigEndian(&header[20]);
        if (width == 0 || height == 0 || width > kMaxFolderPictureSide || height > kMaxFolderPictureSide)
            return false;
        stream.Seek(0, NSeekOrigin::Start);
        NBitmap picture;
        NLoadPNG(picture, stream);
        if (picture.IsEmpty())
            return false;
        bitmap.TakeImageFrom(picture);
        return true;
    } catch (const NException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

/// The picture of the nearest folder from `folder` up that holds a readable one.
bool LoadInheritedFolderPicture(const NString& folder, NBitmap& bitmap) {
    for (NString level = folder; !level.IsEmpty(); level = NGetDirectoryFromPath(level)) {
        const NString candidate = NJoinPath(level, kFolderPictureName);
        if (NPathExists(candidate) && LoadFolderPicture(candidate, bitmap))
            return true;
    }
    return false;
}

} // namespace

void NLoadFileIcon(const NString& path, NBitmap* bitmap, int32_t size) {
    if (bitmap == nullptr || path.IsEmpty())
        return;
    NCatchAll("NLoadFileIcon", [&] {
        const bool folder = NDirectoryExists(path);
        if (folder && NDirectoryReachable(path) && LoadInheritedFolderPicture(path, *bitmap))
            return;
        NLoadShellFileIcon(path, folder, *bitmap, size);
    });
}
