#include "foundation/containers/NStringList.h"

#include "foundation/NException.h"
#include "foundation/containers/NSortedKeys.h"

void NStringList::Sort() {
    NSortByKey(*this);
}

void NStringList::Sort(int32_t first, int32_t last) {
    NList::Sort(first, last, NKeyOrder{});
}

int32_t NStringList::InsertSortedNoCase(const NString& text) {
    return NInsertSorted(*this, text);
}

int32_t NStringList::FindSortedNoCase(const NString& text) const {
    return NFindSorted(*this, text);
}

int32_t NStringList::IndexOfText(const NString& text) const noexcept {
    for (int32_t index = 0; index < GetCount(); ++index) {
        if ((*this)[index] == text)
            return index;
    }
    return -1;
}

NString NStringList::Join(const NString& separator) const {
    if (IsEmpty())
        return NString();
    if (GetCount() == 1)
        return (*this)[0];
    int64_t length = static_cast<int64_t>(separator.GetLength()) * (GetCount() - 1);
    for (const NString& item : *this)
        length += item.GetLength();
    if (length >= NString::kMaxCount)
        NThrowOutOfMemory();
    NString text = (*this)[0];
    text.ReserveUnique(static_cast<int32_t>(length) + 1);
    for (int32_t index = 1; index < GetCount(); ++index) {
        text += separator;
        text += (*this)[index];
    }
    return text;
}

bool NListContainsNoCase(const NStringList& list, const NString& text) noexcept {
    return NFindItemByName(list, text) >= 0;
}
