#pragma once

#include "foundation/NObject.h"
#include "foundation/containers/NObjectSlots.h"
#include "foundation/containers/NOwnedPointer.h"

#include <cstdint>
#include <utility>

/// A four-character tag as one little-endian 32-bit value: `NTag("W3WD")`.
constexpr int32_t NTag(const char (&text)[5]) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(text[0])) |
                                static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 8 |
                                static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 16 |
                                static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24);
}

/// A small fixed table in which other parts attach data to an object under a four-character tag,
/// without the owning class knowing them: controls carry 16 entries, bitmaps, masks and cursors 8.
///
/// A tag's place starts at the exclusive-or of its four bytes modulo the table size; lookup and insertion
/// probe forward from there, wrapping to the first entry. An entry holds its object owned (deleted when
/// the entry is removed or the table destroyed) or only referred to. Callers look a tag up before they
/// insert it: insertion does not check for an entry that already holds the tag. A table belongs to its
/// owner's thread.
template <int32_t kSize> class NTaggedData {
public:
    static_assert(kSize > 0);
    static constexpr int32_t kEmptyTag = -1;
    using Slot = typename NObjectSlots<kSize>::Slot;

    constexpr NTaggedData() noexcept = default;

    /// The entry a tag's probing starts at.
    static constexpr int32_t StartIndex(int32_t tag) noexcept {
        const auto bits = static_cast<uint32_t>(tag);
        return static_cast<int32_t>(((bits ^ bits >> 8 ^ bits >> 16 ^ bits >> 24) & 0xFF) % kSize);
    }

    /// Stores `value` under `tag` in the first empty entry from the tag's start. A full table, or the tag
    /// -1, refuses the insertion: the result is false and `value` stays with the caller.
    bool Insert(int32_t tag, NOwnedPointer<NObject>&& value) noexcept {
        if (tag == kEmptyTag)
            return false;
        const int32_t index = Probe([](const Slot& slot) { return slot.IsEmpty(); }, tag);
        if (index < 0)
            return false;
        slots_[index].key = tag;
        slots_[index].value = std::move(value);
        return true;
    }
    /// Stores an object the table owns; a refused object is deleted.
    bool InsertOwned(int32_t tag, std::unique_ptr<NObject> object) noexcept {
        return Insert(tag, NOwnedPointer<NObject>(std::move(object)));
    }
    /// Stores a reference to an object that somebody else owns.
    bool InsertBorrowed(int32_t tag, NObject* object) noexcept {
        NOwnedPointer<NObject> value;
        value.Borrow(object);
        return Insert(tag, std::move(value));
    }

    /// The entry of `tag`, or null.
    Slot* Find(int32_t tag) noexcept {
        const int32_t index = IndexOf(tag);
        return index < 0 ? nullptr : &slots_[index];
    }
    const Slot* Find(int32_t tag) const noexcept { return const_cast<NTaggedData*>(this)->Find(tag); }
    /// The object stored under `tag`, or null.
    NObject* FindObject(int32_t tag) const noexcept {
        const Slot* slot = Find(tag);
        return slot == nullptr ? nullptr : slot->value.Get();
    }

    /// Removes the entry of `tag`, deleting an owned object; nothing when the tag is absent.
    void Remove(int32_t tag) noexcept {
        const int32_t index = IndexOf(tag);
        if (index >= 0)
            slots_.Empty(index);
    }

    /// Removes every entry.
    void Clear() noexcept { slots_.Clear(); }

    /// The entries, for inspection.
    const Slot& operator[](int32_t index) const noexcept { return slots_[index]; }

private:
    template <class Accept> int32_t Probe(Accept accept, int32_t tag) const noexcept {
        const int32_t start = StartIndex(tag);
        for (int32_t step = 0; step < kSize; ++step) {
            const int32_t index = (start + step) % kSize;
            if (accept(slots_[index]))
                return index;
        }
        return -1;
    }

    int32_t IndexOf(int32_t tag) const noexcept {
        if (tag == kEmptyTag)
            return -1;
        return Probe([tag](const Slot& slot) { return slot.key == tag; }, tag);
    }

    NObjectSlots<kSize> slots_;
};

/// The tables of controls and of bitmaps, masks and cursors.
using NTaggedData16 = NTaggedData<16>;
using NTaggedData8 = NTaggedData<8>;

inline bool NInsertTaggedData16(NTaggedData16& table, int32_t tag, NOwnedPointer<NObject>&& value) noexcept {
    return table.Insert(tag, std::move(value));
}
inline bool NInsertTaggedData8(NTaggedData8& table, int32_t tag, NOwnedPointer<NObject>&& value) noexcept {
    return table.Insert(tag, std::move(value));
}
inline void NClearTaggedData8(NTaggedData8& table) noexcept {
    table.Clear();
}
