#pragma once

#include "foundation/containers/NList.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NString.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <utility>

// Keyed lists: lists sorted by the key of their elements, searched by bisection. Text keys (keys, names,
// file names) are ordered by `NCompareNoCase`, without regard to case or accents, like every name in the
// library; integer keys numerically.
//
// The key of an element:
// - an `NString` element is its own key;
// - an `NKeyValue` entry has its `key`;
// - a pointer element (owned or not) points at a named item: its name is `item.GetName()`, or the
//   `name` member of a plain record.

/// An entry of a keyed array.
template <class Key, class Value> struct NKeyValue {
    Key key;
    Value value;
};

/// The name of a named item.
template <class Item> decltype(auto) NItemName(const Item& item) {
    if constexpr (requires { item.GetName(); })
        return item.GetName();
    else
        return (item.name);
}

inline const NString& NKeyOf(const NString& text) noexcept {
    return text;
}
template <class Key, class Value> const Key& NKeyOf(const NKeyValue<Key, Value>& entry) noexcept {
    return entry.key;
}
template <class Item> decltype(auto) NKeyOf(const Item* item) {
    return NItemName(*item);
}

/// Three-way comparison of two keys.
inline int NCompareKeys(const NString& a, const NString& b) noexcept {
    return NCompareNoCase(a, b);
}
template <std::integral Key> constexpr int NCompareKeys(Key a, Key b) noexcept {
    return (a > b) - (a < b);
}

/// The order of a keyed list's elements, and of an element against a key.
struct NKeyOrder {
    template <class Element> int operator()(const Element& a, const Element& b) const {
        return NCompareKeys(NKeyOf(a), NKeyOf(b));
    }
};
template <class Key> struct NKeyMatch {
    template <class Element> int operator()(const Element& element, const Key& key) const {
        return NCompareKeys(NKeyOf(element), key);
    }
};

/// Sorts a keyed list by its keys (not stable).
template <class T, NOwnership Ownership> void NSortByKey(NList<T, Ownership>& list) {
    list.Sort(NKeyOrder{});
}

/// The index of an element whose key equals `key` in a list sorted by key, found by bisection; -1 when
/// there is none.
template <class T, NOwnership Ownership, class Key>
int32_t NFindSorted(const NList<T, Ownership>& list, const Key& key) {
    return list.FindSorted(key, NKeyMatch<Key>{});
}

/// Inserts before the first element whose key is not smaller, at the end when there is none; returns the
/// index. An owning list takes the item (`std::unique_ptr`).
template <class T, NOwnership Ownership, class Element>
int32_t NInsertSorted(NList<T, Ownership>& list, Element&& element) {
    return list.InsertSorted(std::forward<Element>(element), NKeyOrder{});
}

/// The index of the first element whose key equals `key`, searched from the front; -1 when there is none.
/// For lists in any order.
template <class T, NOwnership Ownership, class Key>
int32_t NFindItemByName(const NList<T, Ownership>& list, const Key& key) {
    for (int32_t index = 0; index < list.GetCount(); ++index) {
        if (NCompareKeys(NKeyOf(list.begin()[index]), key) == 0)
            return index;
    }
    return -1;
}
