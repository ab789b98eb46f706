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
    // Leading dots make a name hidden, or one that folder listings skip ("..", "..name"); Windows drops
    // dots and blanks at the end of a name, so that "a." and "a" would meet in one file.
    int32_t first = 0;
    while (first < length && id[first] == u'.')
        ++first;
    int32_t kept = length;
    while (kept > first && (id[kept - 1] == u'.' || id[kept - 1] == u' '))
        --kept;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t character = id[i];
        const char16_t safe = i < first || i >= kept || IsForbidden(character) ? u'_' : character;
        name.AppendWide(&safe, 1);
    }
    if (name.IsEmpty())
        name = "_";
    return name;
}
