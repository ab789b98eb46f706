/*
 * Cuts, joins and relates path texts. `NMakeRelativePath` splits both paths, skips their common
 * components and feeds the rest one at a time to `NJoinPath`, starting from the empty text. It
 * therefore depends on how the join treats an empty base and a base of parent steps.
 */
#include "foundation/text/NPathText.h"

#include "foundation/containers/NStringList.h"
#include "foundation/text/NBaseLetter.h"

#include <algorithm>

namespace {

bool StartsWithParentStep(const NString& text) noexcept {
    return text.GetLength() >= 2 && text[0] == u'.' && text[1] == u'.' &&
           (text.GetLength() == 2 || text[2] == u'/');
}

/// True for "../" and for texts ending in "/../": a base made only of parent steps, which a further
/// parent step cannot shorten.
bool EndsWithParentStep(const NString& base) noexcept {
    int32_t length = base.GetLength();
    if (length < 3 || base[length - 3] != u'.' || base[length - 2] != u'.' || base[length - 1] != u'/')
        return false;
    return length == 3 || base[length - 4] == u'/';
}

} // namespace

NString NGetDirectoryFromPath(const NString& path) {
    // A missing separator gives -1, so the larger index is negative only when both are missing.
    int32_t cut = std::max(path.FindLast(u'\\'), path.FindLast(u'/'));
    if (cut < 0)
        return NString();
    return path.Mid(0, cut);
}

NString NJoinPath(const NString& base, const NString& relative) {
    if (base.IsEmpty())
        return relative;
    if (relative.IsEmpty())
        return base;

    NString head = base;
    if (head[head.GetLength() - 1] != u'/')
        head += "/";
    NString tail = relative;
    if (tail[0] == u'/')
        tail.Remove(0, 1);

    while (head.GetLength() >= 2 && StartsWithParentStep(tail)) {
        // Without this stop, ".." joined with ".." would cancel to nothing, and
        // `NMakeRelativePath` could not climb two levels.
        if (EndsWithParentStep(head))
            break;
        // Also drops a bare "..", as `Remove` cuts the count to the text left. For a/b/ and ../c
        // the cut is at 1, which leaves a/ and c.
        tail.Remove(0, 3);
        // Cut after the "/" that stands before the final one; none: the base is used up.
        int32_t cut = head.FindLast(u'/', head.GetLength() - 2);
        head = cut < 0 ? NString() : head.Mid(0, cut + 1);
    }
    return head + tail;
}

NString NMakeRelativePath(const NString& path, const NString& base) {
    if (NCompareNoCase(path, base) == 0)
        return NString();

    NStringList pathParts;
    NStringList baseParts;
    path.Split(u'/', pathParts);
    base.Split(u'/', baseParts);

    int32_t limit = std::min(pathParts.GetCount(), baseParts.GetCount());
    int32_t common = 0;
    while (common < limit && NCompareNoCase(pathParts[common], baseParts[common]) == 0)
        ++common;
    if (common == 0)
        return path;

    NString result;
    for (int32_t index = common; index < baseParts.GetCount(); ++index)
        result = NJoinPath(result, "..");
    for (int32_t index = common; index < pathParts.GetCount(); ++index)
        result = NJoinPath(result, pathParts[index]);
    return result;
}
