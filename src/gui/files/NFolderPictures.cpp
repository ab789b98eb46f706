/*
 * Finds the picture for a folder by climbing from it towards the root until a usable picture file
 * turns up. Find goes through FindOwn to Load, which shares decoded pictures by path through weak
 * pointers and remembers failures. BeginListing and EndListing bracket the listing of one folder,
 * during which the picture found from that folder upwards is kept for its children; outside them
 * Find works too, with a full climb each time.
 */
#include "gui/files/NFolderPictures.h"

#include "data/files/NFileSystem.h"
#include "data/streams/NStdFileStream.h"
#include "foundation/NException.h"
#include "foundation/text/NPathText.h"
#include "graphics/NBitmap.h"
#include "graphics/NPNGFile.h"

#include <algorithm>
#include <array>

namespace {

/// The signature, then the IHDR chunk's length, type, width and height, all big-endian.
constexpr int32_t kHeaderBytes = 24;
// Length 13 and type IHDR are fixed for a PNG, so all 16 bytes can be compared at once; a width of
// 256 then follows as 00 00 01 00.
constexpr std::array<uint8_t, 16> kHeaderStart = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                                  0,    0,   0,   13,  'I',  'H',  'D',  'R'};

uint32_t ReadBigEndian(const uint8_t* bytes) noexcept {
    // Widened before the shift: a byte of 0x80 or more, shifted by 24 as an int, would not fit.
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
}

} // namespace

bool NFolderPictures::HasAcceptableSize(const NString& path) {
    try {
        NStdFileStream file(path, NStdFileStream::kRead);
        std::array<uint8_t, kHeaderBytes> header{};
        if (file.Read(header.data(), kHeaderBytes) != kHeaderBytes)
            return false;
        if (!std::equal(kHeaderStart.begin(), kHeaderStart.end(), header.begin()))
            return false;
        const uint32_t width = ReadBigEndian(&header[16]);
        const uint32_t height = ReadBigEndian(&header[20]);
        return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide;
    } catch (const NException&) {
        return false;
    }
}

void NFolderPictures::BeginListing(const NString& folder) {
    std::erase_if(entries_, [](const Entry& entry) { return entry.failed || entry.picture.expired(); });
    listedFolder_ = folder;
    listing_ = true;
    inheritedKnown_ = false;
    inherited_.reset();
}

void NFolderPictures::EndListing() noexcept {
    listing_ = false;
    inheritedKnown_ = false;
    inherited_.reset();
}

std::shared_ptr<const NBitmap> NFolderPictures::Load(const NString& path) {
    auto entry =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.path == path; });
    if (entry != entries_.end()) {
        if (entry->failed)
            return nullptr;
        // A picture that has expired falls through and is decoded again into the same entry.
        if (auto shared = entry->picture.lock())
            return shared;
    } else {
        entry = entries_.insert(entries_.end(), Entry{path, {}, false});
    }
    std::shared_ptr<NBitmap> picture;
    if (HasAcceptableSize(path)) {
        try {
            picture = std::make_shared<NBitmap>();
            NLoadPNGFile(*picture, path);
        } catch (const NException&) {
            picture.reset();
        }
    }
    // A header that lies about the size must not let a larger image through.
    if (picture != nullptr && (picture->Width() > kMaxSide || picture->Height() > kMaxSide ||
                               picture->Width() < 1 || picture->Height() < 1))
        picture.reset();
    // Both outcomes are kept: failed stops another try until BeginListing removes the entry, while
    // the weak pointer finds the picture without keeping it alive.
    entry->failed = picture == nullptr;
    entry->picture = picture;
    return picture;
}

std::shared_ptr<const NBitmap> NFolderPictures::FindOwn(const NString& folder) {
    const NString candidate = NJoinPath(folder, kPictureName);
    bool exists = false;
    try {
        exists = NPathExists(candidate);
    } catch (const NException&) {
    }
    return exists ? Load(candidate) : nullptr;
}

std::shared_ptr<const NBitmap> NFolderPictures::Climb(NString folder) {
    for (; !folder.IsEmpty(); folder = NGetDirectoryFromPath(folder)) {
        if (auto picture = FindOwn(folder))
            return picture;
    }
    return nullptr;
}

std::shared_ptr<const NBitmap> NFolderPictures::Find(const NString& folder) {
    // The children of the listed folder share everything above themselves: one search for all of them.
    if (listing_ && !folder.IsEmpty() && NGetDirectoryFromPath(folder) == listedFolder_) {
        if (auto own = FindOwn(folder))
            return own;
        if (!inheritedKnown_) {
            inherited_ = Climb(listedFolder_);
            // A flag of its own, since a null inherited_ is an answer too: nothing was found
            // above, and the next child need not climb again.
            inheritedKnown_ = true;
        }
        return inherited_;
    }
    return Climb(folder);
}
