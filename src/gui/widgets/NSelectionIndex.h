#pragma once

#include "foundation/text/NString.h"
#include "values/NValueOrReference.h"

#include <cstdint>
#include <limits>

// What the widgets whose selection is an index into their items (tab sets, selectors) share.

/// Reads an index saved as decimal text (a window-state attribute) into `index`, which keeps its value
/// when the text starts with no number. A number of more digits than 64 bits hold (leading zeros aside) is
/// taken as the largest (smallest) value instead of its wrapped remainder, so that limiting it afterwards
/// picks the nearer end.
inline void NReadSavedIndex(const NString& text, int64_t& index) noexcept {
    int32_t used = 0;
    const int64_t read = text.ToInteger(10, &used);
    const bool negative = used > 0 && text[0] == u'-';
    const int32_t first = negative ? 1 : 0;
    if (used <= first)
        return;
    int32_t significant = first;
    while (significant < used - 1 && text[significant] == u'0')
        ++significant;
    if (used - significant > 18)
        index = negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    else
        index = read;
}

/// Whether applying `argument` to `bound` changes anything: a binding to another variable, a value the
/// variable in use does not hold, or a return to the own variable from an outside one.
template <class T> bool NChangesBinding(const NBoundValue<T>& bound, const NValueOrReference<T>& argument) {
    using Kind = typename NValueOrReference<T>::Kind;
    switch (argument.GetKind()) {
    case Kind::kBind:
        if (argument.GetVariable() != nullptr)
            return argument.GetVariable() != &bound.Get();
        return bound.IsBound();
    case Kind::kCopy:
        return !(bound.Get() == argument.GetValue());
    case Kind::kOwn:
        return bound.IsBound();
    }
    return false;
}
