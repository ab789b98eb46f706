#pragma once

#include "foundation/text/NString.h"

// The library writes paths in one form: absolute, with '/' as the separator and no trailing '/'. The empty
// path stands for the computer itself, the list of drives. A path is absolute when it names a drive
// ("C:..."), when it is a network path ("//server/share/..."), or, on a system without drives, when it
// starts at the root ("/...").

/// The path in the library's form: every '\' becomes '/', one trailing '/' goes, and a relative path gets
/// the current directory in front. A rooted path ("/x" on a system with drives) gets the current drive;
/// network paths stay as they are. The empty path stays empty; the root of a system without drives stays
/// "/".
NString NMakeAbsolutePath(const NString& path);

/// The process's current directory with '/' separators and without a trailing '/'.
NString NGetCurrentDirectory();

/// The text after the last separator, '\' or '/' whichever stands later; the whole path when it has none.
NString NGetFileName(const NString& path);

/// The file name without its extension: the text before the name's last '.', or the whole name.
NString NGetFileBaseName(const NString& path);

/// The text after the last '.' of the file name, without the dot; empty when the name has none.
NString NGetFileExtension(const NString& path);

/// Whether the path starts with two separators: a network path.
bool NIsNetworkPath(const NString& path) noexcept;
