#include "gui/help/NFileNameFromID.h"

namespace {

bool IsForbidden(char16_t character) noexcept {
    switch (character) {
    case u'\\':
    case u'/':
    case u':':
    case u'*':
    case u'?':
    case u'"':
    case u'<':
    case u'>':
    case u'|':
        return true;
    default:
        return character < 32;
    }
}

} // namespace

NString NMakeFileName(const NString& id) {
    NString name;
    const int32_t length = id.GetLength();
    // Windows drops dots and blanks at the end of a name, so that "a." and "a" would meet in one file.
    int32_t kept = length;
    while (kept > 0 && (id[kept - 1] == u'.' || id[kept - 1] == u' '))
        --kept;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t character = id[i];
        const char16_t safe = i >= kept || IsForbidden(character) ? u'_' : character;
        name.AppendWide(&safe, 1);
    }
    if (name.IsEmpty())
        name = "_";
    return name;
}
