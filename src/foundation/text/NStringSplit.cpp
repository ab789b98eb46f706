#include "foundation/text/NStringSplit.h"

void NSplit(const NString& text, char16_t separator, NStringList& pieces) {
    int32_t length = text.GetLength();
    int32_t start = 0;
    while (start < length && text[start] == separator)
        ++start;
    while (start < length) {
        int32_t found = text.Find(separator, start);
        if (found < 0) {
            pieces.Add(text.Mid(start, length - start));
            return;
        }
        pieces.Add(text.Mid(start, found - start));
        start = found + 1;
    }
}

void NSplitNoCase(const NString& text, const NString& separator, NStringList& pieces) {
    int32_t length = text.GetLength();
    int32_t start = 0;
    while (start < length) {
        int32_t found = text.FindNoCase(separator, start);
        if (found < 0) {
            pieces.Add(text.Mid(start, length - start));
            return;
        }
        pieces.Add(text.Mid(start, found - start));
        start = found + separator.GetLength();
    }
}
