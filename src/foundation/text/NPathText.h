#pragma once

#include "foundation/text/NString.h"

// Path texts with "/" separators. These operations do not turn backslashes into slashes; callers pass "/".

/// The text before the last separator, "\" or "/" whichever stands later; the empty text when the path
/// has neither. C:\dir/sub\file gives C:\dir/sub; a bare file name gives the empty text.
NString NGetDirectoryFromPath(const NString& path);

/// `base` and `relative` joined with one "/", with leading parent steps of `relative` resolved against
/// `base`.
///
/// An empty base gives `relative`, an empty relative text gives `base`. Otherwise the base gets a final
/// "/" and the relative text loses one leading "/". Then, while the base has at least 2 characters and the
/// relative text begins with "../" or is "..", that step is dropped and the base loses its last component;
/// a base that is "../" or ends with "/../" cannot lose one and stops the resolution. So a/b with ../c
/// gives a/c, a with ../../c gives ../c, and .. with .. gives ../.. (two levels up).
NString NJoinPath(const NString& base, const NString& relative);

/// `path` written relative to the folder `base`, components compared by `NCompareNoCase`.
///
/// Equal paths give the empty text; a path that shares no leading component with the base is returned
/// unchanged. Otherwise the result is one ".." for every component of the base after the common ones, then
/// the components of the path after the common ones, joined with `NJoinPath`: a/b/c/file against a/b gives
/// c/file, a/x/file against a/b gives ../x/file.
NString NMakeRelativePath(const NString& path, const NString& base);
