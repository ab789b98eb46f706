#pragma once

#include "foundation/containers/NList.h"
#include "foundation/containers/NStringList.h"
#include "foundation/text/NString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// A named set of file extensions (without the dot), as the file dialogs offer them. A filter with no
/// extensions, or with the extension "*", takes every file.
struct NFileFilter {
    NString name;
    /// Kept sorted (`NStringList::Sort`), so that it can be searched without regard to case.
    NStringList extensions;

    /// Whether a file with this extension passes, compared without regard to case or accents.
    bool Accepts(const NString& extension) const;
};

using NFileFilterList = NList<NFileFilter>;

/// One item of a listing: a bare file or folder name, or a drive such as C:.
struct NDirectoryEntry {
    NString name;
    bool directory = false;
    /// A symbolic link or junction; `directory` tells what it leads to.
    bool link = false;
};

/// Lists the entries of a folder, or the drives for the empty path, one by one.
///
/// The names ".", "..", names starting with ".." and two-character names starting with '.' are skipped.
class NDirectoryIterator {
public:
    /// Starts listing `path`: with the empty path, the drives when `directories` is set, nothing otherwise.
    /// Folders are taken when `directories` is set, files when `files` is set and their extension passes
    /// one of `filters` (all files when there are none). Throws "Could not access path "{0}" to get file
    /// list." when the folder cannot be reached or read.
    NDirectoryIterator(const NString& path, bool directories, bool files, const NFileFilterList* filters);
    ~NDirectoryIterator();
    NDirectoryIterator(const NDirectoryIterator&) = delete;
    NDirectoryIterator& operator=(const NDirectoryIterator&) = delete;

    /// The next accepted entry; false at the end.
    bool Next(NDirectoryEntry& entry);
    /// Whether the switches and filters take the entry.
    bool Accepts(const NDirectoryEntry& entry) const;

private:
    struct Search;

    NString path_;
    bool directories_;
    bool files_;
    const NFileFilterList* filters_;
    std::unique_ptr<Search> search_;
    std::vector<std::u16string> drives_;
    size_t nextDrive_ = 0;
};
