/*
 * Keeps up to four values for a call, each tagged with a kind that decides whether the record
 * deletes it. Replacing a slot and destroying the record both go through Release.
 */
#include "data/module/NPluginCallArgs.h"

NPluginCallArgs::NPluginCallArgs(Kind kind1, intptr_t value1, Kind kind2, intptr_t value2, Kind kind3,
                                 intptr_t value3, Kind kind4, intptr_t value4) noexcept
    : slots_{{kind1, value1}, {kind2, value2}, {kind3, value3}, {kind4, value4}} {}

NPluginCallArgs::~NPluginCallArgs() {
    // The index is signed so that the countdown from 3 can end at -1.
    for (int32_t i = kSlotCount - 1; i >= 0; --i)
        Release(slots_[i]);
}

NPluginCallArgs NPluginCallArgs::WithFirst(intptr_t value) noexcept {
    return NPluginCallArgs(Kind::Plain, value, Kind::Plain, 0, Kind::Plain, 0, Kind::Plain, 0);
}

void NPluginCallArgs::Release(Slot& slot) noexcept {
    if (slot.kind == Kind::Owned)
        delete reinterpret_cast<NObject*>(slot.value);
    slot = Slot();
}

NPluginCallArgs::Kind NPluginCallArgs::GetKind(int32_t index) const noexcept {
    return index >= 0 && index < kSlotCount ? slots_[index].kind : Kind::Empty;
}

intptr_t NPluginCallArgs::GetValue(int32_t index) const noexcept {
    return index >= 0 && index < kSlotCount ? slots_[index].value : 0;
}

void NPluginCallArgs::Set(int32_t index, Kind kind, intptr_t value) noexcept {
    if (index < 0 || index >= kSlotCount)
        return;
    // Must come before the assignment, which overwrites the record's pointer to the old object.
    Release(slots_[index]);
    slots_[index] = {kind, value};
}
