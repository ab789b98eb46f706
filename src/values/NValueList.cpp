/*
 * Implements a choice over texts owned elsewhere, either a C array or an NStringList, with the
 * difference settled at compile time. Only a pointer and a count are kept, and storage text
 * bypasses the text callback in both directions.
 */
#include "values/NValueList.h"

#include "foundation/containers/NStringList.h"
#include "foundation/text/NBaseLetter.h"

#include <algorithm>

template <class Item>
NValueList<Item>::NValueList(NValueRef<int> reference, Items items, int count)
    : NValueChoice(reference), count_(std::max(count, 0)) {
    if constexpr (std::is_same_v<Item, NString>)
        items_ = &items;
    else if (!(items_ = items))
        count_ = 0;
    // Comes after a null array has set count_ to 0, so that the index then clamps to 0.
    InitialiseIndex();
}

template <class Item> int NValueList<Item>::GetItemCount() const {
    return count_;
}

template <class Item> NString NValueList<Item>::GetItemText(int index) const {
    if (index < 0 || index >= count_)
        return NString();
    if constexpr (std::is_same_v<Item, NString>) {
        if (index >= items_->GetCount())
            return NString();
        return (*items_)[index];
    } else {
        return NString(items_[index]);
    }
}

template <class Item> NString NValueList<Item>::GetStorageText() const {
    return FormatText();
}

template <class Item> void NValueList<Item>::SetStorageText(const NString& text) {
    ParseText(text);
}

template <class Item> bool NValueList<Item>::ParseText(const NString& text) {
    for (int index = 0; index < count_; ++index) {
        // With duplicate texts the lowest index wins, so later twins cannot be chosen by text.
        if (NCompareNoCase(text, GetItemText(index)) == 0)
            return Assign(index);
    }
    return false;
}

template class NValueList<const char*>;
template class NValueList<NString>;
