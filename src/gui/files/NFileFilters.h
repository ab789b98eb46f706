#pragma once

#include "data/files/NDirectoryIterator.h"
#include "foundation/text/NString.h"

#include <cstdint>

// What the file components read from a list of file filters. The extension "*" takes every file and so is
// no extension of its own here: it is neither counted nor ever appended to a name.

/// The real extensions of every filter together; 0 for a null list.
int32_t NCountFilterExtensions(const NFileFilterList* filters) noexcept;

/// The first real extension of the first filter that has one; empty when none has (or for a null list).
NString NGetFirstFilterExtension(const NFileFilterList* filters);

/// The one extension of a filter list that holds exactly one real extension in all and no filter that
/// takes every file, else empty: the extension that the file components hide in names shown and add to
/// names typed. Beside a filter that takes every file no extension is implied.
NString NGetSoleFilterExtension(const NFileFilterList* filters);
