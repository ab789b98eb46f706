#pragma once

#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"

#include <cstdint>

/// The additionals of a keyboard-shortcut handler entry.
struct NKeyboardShortcut {
    /// The system's virtual-key code.
    int32_t key = 0;
    /// The modifier byte the shortcut wants (see `NOnKeyboardShortcutParams::modifiers`).
    uint8_t modifiers = 0;
    /// Non-zero: the shortcut matches when at least its modifiers are held; zero: the held modifiers must
    /// equal them.
    uint8_t matchMode = 0;
    /// Non-zero: tried before the focused control sees the key; zero: only when nobody handled it.
    uint8_t priority = 0;
    /// Handed to the handler in the record.
    int32_t data1 = 0;
    int32_t data2 = 0;

    /// Whether `held` modifiers satisfy the shortcut's by its match mode.
    bool ModifiersMatch(uint8_t held) const noexcept {
        return matchMode != 0 ? (held & modifiers) == modifiers : held == modifiers;
    }
};

/// The keyboard-shortcut event every control carries. A key press is posted only when some entry
/// matches it; delivery calls every matching entry with its own `data1` and `data2`. The mouse-button
/// bits (0x07) of the modifiers are ignored when keys are posted and delivered, but not by the
/// `Has...Shortcut` queries, which compare the whole byte.
class NOnKeyboardShortcut : public NEvent<NOnKeyboardShortcutParams, NKeyboardShortcut> {
public:
    /// The modifier bits that name keys rather than mouse buttons.
    static constexpr uint8_t kKeyModifierMask = 0xF8;

    /// Offers a key press of `control` with the given priority (0 or 1): when an entry has this key, this
    /// priority and matching modifiers (mouse buttons ignored), posts one record {processor, control,
    /// key, the masked modifiers, x, y, priority, 0, 0} and returns true; otherwise queues nothing and
    /// returns false. A true result counts as the key being handled.
    bool PostKey(NEventProcessor* processor, NObject* control, uint8_t priority, int32_t key,
                 uint8_t modifiers, int32_t x, int32_t y);

    /// Whether an entry with a non-zero priority has this key and modifiers matching the whole byte.
    bool HasPriorityShortcut(int32_t key, uint8_t modifiers) const;
    /// The same for the entries of priority 0.
    bool HasOrdinaryShortcut(int32_t key, uint8_t modifiers) const;

    /// Calls every entry that matches the record's key, priority and masked modifiers, with the entry's
    /// `data1` and `data2` in the record.
    void ProcessQueued() override;

private:
    bool HasShortcut(int32_t key, uint8_t modifiers, bool priority) const;
};
