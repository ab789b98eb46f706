#include "gui/files/NFileFilters.h"

#include <algorithm>

namespace {

/// "*" stands for every file, not for an extension.
bool IsRealExtension(const NString& extension) noexcept {
    return !extension.IsEmpty() && extension != NString("*");
}

} // namespace

int32_t NCountFilterExtensions(const NFileFilterList* filters) noexcept {
    if (filters == nullptr)
        return 0;
    int32_t count = 0;
    for (const NFileFilter& filter : *filters) {
        for (const NString& extension : filter.extensions)
            count += IsRealExtension(extension) ? 1 : 0;
    }
    return count;
}

NString NGetFirstFilterExtension(const NFileFilterList* filters) {
    if (filters == nullptr)
        return NString();
    for (const NFileFilter& filter : *filters) {
        for (const NString& extension : filter.extensions) {
            if (IsRealExtension(extension))
                return extension;
        }
    }
    return NString();
}

NString NGetSoleFilterExtension(const NFileFilterList* filters) {
    if (NCountFilterExtensions(filters) != 1)
        return NString();
    for (const NFileFilter& filter : *filters) {
        const bool takesEveryFile =
            std::none_of(filter.extensions.begin(), filter.extensions.end(), IsRealExtension);
        if (takesEveryFile)
            return NString();
    }
    return NGetFirstFilterExtension(filters);
}
