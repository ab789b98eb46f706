#pragma once

#include "data/files/NDirectoryIterator.h"

/// Answers whether a folder is listed (and, in a recursive listing, entered).
class NFolderFilter {
public:
    virtual ~NFolderFilter();
    virtual bool Accepts(const NString& folder) = 0;
};

/// What `NListDirectory` lists and where it puts the result.
struct NListDirectoryRequest {
    bool directories = false;
    bool files = true;
    /// When not empty, entries come out relative to this folder.
    NString baseFolder;
    NString path;
    /// Descend into the folders (not through links), listing their entries after each folder.
    bool recursive = false;
    /// The entries are added to what it holds.
    NStringList* list = nullptr;
    /// None: every file.
    const NFileFilterList* filters = nullptr;
    /// None: every folder.
    NFolderFilter* folderFilter = nullptr;
};

/// Adds the entries of `folder` to `list`, each as `prefix` joined with its name; folders when
/// `directories` is set, and in a recursive listing each folder's own entries behind it.
void NCollectDirectory(bool directories, bool files, const NString& folder, const NString& prefix,
                       bool recursive, NStringList& list, const NFileFilterList* filters,
                       NFolderFilter* folderFilter);

/// Lists a folder, or one file, into the request's list. The path is made absolute; after a folder's
/// entries the whole list is sorted unless the listing is recursive (which keeps walking order); a file path
/// adds the file when files are asked for and it passes the filters. A path that is neither adds nothing.
/// Throws "Could not access path "{0}" to get file list." for a folder that cannot be read.
void NListDirectory(const NListDirectoryRequest& request);
