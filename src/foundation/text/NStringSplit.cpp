/*
 * Cuts a string into pieces in one left-to-right pass, with Mid taking each piece into the
 * caller's list and start moving just behind each separator found.
 */
#include "foundation/containers/NStringList.h"
#include "foundation/text/NString.h"

void NString::Split(char16_t separator, NStringList& pieces) const {
    int32_t start = 0;
    while (start < length_ && (*this)[start] == separator)
        ++start;
    while (start < length_) {
        int32_t found = Find(separator, start);
        if (found < 0) {
            pieces.Add(Mid(start, length_ - start));
            return;
        }
        pieces.Add(Mid(start, found - start));
        start = found + 1;
    }
}

void NString::SplitNoCase(const NString& separator, NStringList& pieces) const {
    int32_t start = 0;
    while (start < length_) {
        int32_t found = FindNoCase(separator, start);
        if (found < 0) {
            pieces.Add(Mid(start, length_ - start));
            return;
        }
        pieces.Add(Mid(start, found - start));
        // Moves at least one character: FindNoCase returns -1 for an empty separator, so the loop
        // ends.
        start = found + separator.GetLength();
    }
}
