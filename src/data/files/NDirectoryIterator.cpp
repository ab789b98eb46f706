#include "data/files/NDirectoryIterator.h"

#include "data/files/NFileErrors.h"
#include "data/files/NFileSystem.h"
#include "data/files/NPathNames.h"
#include "data/files/NSystemPath.h"
#include "foundation/text/NBaseLetter.h"
#include "platform/NPlatformFolder.h"

namespace platform = nt::platform;

namespace {

/// ".", "..", "..anything" and two-character names starting with '.'.
bool IsSkippedName(const NString& name) noexcept {
    if (name.IsEmpty() || name[0] != u'.')
        return false;
    return name.GetLength() <= 2 || name[1] == u'.';
}

} // namespace

bool NFileFilter::Accepts(const NString& extension) const {
    if (extensions.IsEmpty())
        return true;
    for (const NString& candidate : extensions) {
        if (candidate == "*" || NCompareNoCase(candidate, extension) == 0)
            return true;
    }
    return false;
}

struct NDirectoryIterator::Search {
    platform::FolderListing listing;
};

NDirectoryIterator::NDirectoryIterator(const NString& path, bool directories, bool files,
                                       const NFileFilterList* filters)
    : path_(path), directories_(directories), files_(files), filters_(filters) {
    if (path.IsEmpty()) {
        if (directories)
            drives_ = platform::LogicalDrives();
        nextDrive_ = 0;
        return;
    }
    const char* message = "Could not access path \"{0}\" to get file list.";
    if (!NDirectoryReachable(path)) {
        auto info = platform::QueryPathInfo(NToSystemPath(path));
        NThrowFileError(message, path, info ? platform::Status() : info.GetStatus());
    }
    auto search = std::make_unique<Search>();
    if (const platform::Status status = search->listing.Open(NToSystemPath(path)); !status)
        NThrowFileError(message, path, status);
    search_ = std::move(search);
}

NDirectoryIterator::~NDirectoryIterator() = default;

bool NDirectoryIterator::Accepts(const NDirectoryEntry& entry) const {
    if (entry.directory)
        return directories_;
    if (!files_)
        return false;
    if (filters_ == nullptr || filters_->IsEmpty())
        return true;
    const NString extension = NGetFileExtension(entry.name);
    for (const NFileFilter& filter : *filters_) {
        if (filter.Accepts(extension))
            return true;
    }
    return false;
}

bool NDirectoryIterator::Next(NDirectoryEntry& entry) {
    if (path_.IsEmpty()) {
        if (nextDrive_ >= drives_.size())
            return false;
        const std::u16string& drive = drives_[nextDrive_++];
        entry.name = NMakeAbsolutePath(NFromSystemPath(std::u16string_view(drive).substr(0, 2)));
        entry.directory = true;
        entry.link = false;
        return true;
    }
    if (!search_)
        return false;
    platform::FolderEntry record;
    while (search_->listing.Next(record)) {
        NDirectoryEntry candidate;
        candidate.name = NFromSystemPath(record.name);
        if (IsSkippedName(candidate.name))
            continue;
        candidate.directory = record.info.directory;
        candidate.link = record.info.link;
        if (Accepts(candidate)) {
            entry = candidate;
            return true;
        }
    }
    search_.reset();
    return false;
}
