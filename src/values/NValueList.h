#pragma once

#include "values/NValueChoice.h"

#include <type_traits>

class NStringList;

/// A choice of one text out of a list of texts that the owner supplies: the value is the index of the
/// chosen text. `Item` is the kind of text: `const char*` for an array of static 8-bit texts, `NString`
/// for an `NStringList`.
///
/// The value never copies the items: the owner keeps them alive, and as many as `count`, while the value
/// exists. The count is fixed at construction. Text is read by finding the first item equal to it without
/// regard to case or accents; a text that names no item is refused.
template <class Item> class NValueList final : public NValueChoice {
    static_assert(std::is_same_v<Item, const char*> || std::is_same_v<Item, NString>);

public:
    using Items = std::conditional_t<std::is_same_v<Item, NString>, const NStringList&, const char* const*>;

    /// The index is clamped into 0..count - 1 (0 for an empty list) and becomes the default.
    NValueList(NValueRef<int> reference, Items items, int count);

    int GetItemCount() const override;
    /// A null entry, or one beyond the end of a list that has shrunk, reads as the empty text.
    NString GetItemText(int index) const override;

    /// The text of the chosen item; a text callback is not consulted.
    NString GetStorageText() const override;
    /// `ParseText`, without validation.
    void SetStorageText(const NString& text) override;
    /// The first item equal to the text; whether the index changed. No equal item: false.
    bool ParseText(const NString& text) override;

private:
    std::conditional_t<std::is_same_v<Item, NString>, const NStringList*, const char* const*> items_;
    int count_;
};

extern template class NValueList<const char*>;
extern template class NValueList<NString>;
