#pragma once

#include "foundation/NObject.h"
#include "foundation/containers/NOwnedPointer.h"

#include <cstdint>

/// A fixed array of `kSlotCount` keyed object slots {key, mode, object}, in which other parts of the
/// library attach objects of their own to an owner under a key (a four-character tag). An empty slot has
/// the key -1. Where an entry goes and how it is found is up to the users of the slots; this class keeps
/// the slots and their ownership: emptying a slot deletes its object when the mode is `Owned`, and
/// destroying the array empties every used slot.
template <int32_t kSlotCount> class NObjectSlots {
public:
    static constexpr int32_t kEmptyKey = -1;
    static constexpr int32_t kSlots = kSlotCount;

    struct Slot {
        int32_t key = kEmptyKey;
        NOwnedPointer<NObject> value;

        bool IsEmpty() const noexcept { return key == kEmptyKey; }
    };

    constexpr NObjectSlots() noexcept = default;
    ~NObjectSlots() { Clear(); }

    NObjectSlots(const NObjectSlots&) = delete;
    NObjectSlots& operator=(const NObjectSlots&) = delete;

    Slot& operator[](int32_t index) noexcept { return slots_[index]; }
    const Slot& operator[](int32_t index) const noexcept { return slots_[index]; }

    /// Deletes an owned object, then marks the slot empty (key -1, mode none, no object).
    void Empty(int32_t index) noexcept {
        slots_[index].value.Reset();
        slots_[index].key = kEmptyKey;
    }

    /// Empties every used slot.
    void Clear() noexcept {
        for (int32_t index = 0; index < kSlotCount; ++index) {
            if (!slots_[index].IsEmpty())
                Empty(index);
        }
    }

private:
    Slot slots_[kSlotCount]{};
};
