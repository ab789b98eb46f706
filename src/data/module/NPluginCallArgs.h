#pragma once

#include "foundation/NObject.h"

#include <cstdint>

/// The argument record of a call between libraries of the family: named services and plug-in commands.
///
/// Four slots, each a kind and a pointer-sized value. A plain value is an integer or a pointer that the
/// record does not own; an owned value is an `NObject` that the record deletes when it is destroyed, the
/// last slot first. Senders fill the slots they need and leave the others empty or plain 0.
class NPluginCallArgs {
public:
    enum class Kind : int32_t { Empty = 0, Plain = 1, Owned = 2 };
    static constexpr int32_t kSlotCount = 4;

    /// Four empty slots.
    NPluginCallArgs() noexcept = default;
    /// Slot by slot: the kind, then the value (for `Kind::Owned`, an `NObject*` the record takes over).
    NPluginCallArgs(Kind kind1, intptr_t value1, Kind kind2 = Kind::Empty, intptr_t value2 = 0,
                    Kind kind3 = Kind::Empty, intptr_t value3 = 0, Kind kind4 = Kind::Empty,
                    intptr_t value4 = 0) noexcept;
    /// Deletes the owned objects, the last slot first.
    ~NPluginCallArgs();
    NPluginCallArgs(const NPluginCallArgs&) = delete;
    NPluginCallArgs& operator=(const NPluginCallArgs&) = delete;

    /// A record whose first slot holds `value` plainly and whose other slots hold plain 0.
    static NPluginCallArgs WithFirst(intptr_t value) noexcept;
    /// `WithFirst` of a pointer.
    static NPluginCallArgs WithFirst(const void* pointer) noexcept {
        return WithFirst(reinterpret_cast<intptr_t>(pointer));
    }

    /// The slot's kind and value; `index` 0-3 (others read as an empty slot).
    Kind GetKind(int32_t index) const noexcept;
    intptr_t GetValue(int32_t index) const noexcept;
    /// The value as a pointer.
    void* GetPointer(int32_t index) const noexcept { return reinterpret_cast<void*>(GetValue(index)); }

    /// Replaces a slot (0-3; others are ignored); an owned object there before is deleted.
    void Set(int32_t index, Kind kind, intptr_t value) noexcept;

private:
    struct Slot {
        Kind kind = Kind::Empty;
        intptr_t value = 0;
    };

    static void Release(Slot& slot) noexcept;

    Slot slots_[kSlotCount];
};
