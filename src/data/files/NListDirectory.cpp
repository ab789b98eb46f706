#include "data/files/NListDirectory.h"

#include "data/files/NFileSystem.h"
#include "data/files/NPathNames.h"
#include "foundation/text/NPathText.h"

NFolderFilter::~NFolderFilter() = default;

void NCollectDirectory(bool directories, bool files, const NString& folder, const NString& prefix,
                       bool recursive, NStringList& list, const NFileFilterList* filters,
                       NFolderFilter* folderFilter) {
    if (folderFilter != nullptr && !folderFilter->Accepts(folder))
        return;
    NDirectoryIterator iterator(folder, directories || recursive, files, filters);
    NDirectoryEntry entry;
    while (iterator.Next(entry)) {
        const NString listed = NJoinPath(prefix, entry.name);
        if (!entry.directory) {
            list.Add(listed);
            continue;
        }
        if (directories)
            list.Add(listed);
        // A link may lead back up the tree: it is listed, not entered.
        if (recursive && !entry.link)
            NCollectDirectory(directories, files, NJoinPath(folder, entry.name), listed, recursive, list,
                              filters, folderFilter);
    }
}

void NListDirectory(const NListDirectoryRequest& request) {
    if (request.list == nullptr)
        return;
    NStringList& list = *request.list;
    const NString path = NMakeAbsolutePath(request.path);
    const NString prefix =
        request.baseFolder.IsEmpty() ? path : NMakeRelativePath(path, NMakeAbsolutePath(request.baseFolder));
    if (NDirectoryExists(path)) {
        NCollectDirectory(request.directories, request.files, path, prefix, request.recursive, list,
                          request.filters, request.folderFilter);
        if (!request.recursive)
            list.Sort();
        return;
    }
    if (!NPathExists(path) || !request.files)
        return;
    bool passes = request.filters == nullptr || request.filters->IsEmpty();
    if (!passes) {
        const NString extension = NGetFileExtension(path);
        for (const NFileFilter& filter : *request.filters)
            passes = passes || filter.Accepts(extension);
    }
    if (passes)
        list.Add(prefix);
}
