/*
 * Matches key presses against the shortcuts stored with the handler entries, once when a key is
 * posted and again when its record is delivered. Posting only decides whether a record is queued.
 * Delivery picks the handlers, so entries added or dropped in between count as they stand then.
 */
#include "foundation/events/NKeyboardShortcut.h"

namespace {

bool Matches(const NKeyboardShortcut& shortcut, int32_t key, uint8_t priority, uint8_t maskedModifiers) {
    return shortcut.key == key && shortcut.priority == priority && shortcut.ModifiersMatch(maskedModifiers);
}

} // namespace

bool NOnKeyboardShortcut::PostKey(NEventProcessor* processor, NObject* control, uint8_t priority, int32_t key,
                                  uint8_t modifiers, int32_t x, int32_t y) {
    NEventLock lock;
    // Clears the mouse-button bits: 0x11 (Ctrl with the left button) becomes 0x10 and equals a
    // plain Ctrl shortcut.
    const uint8_t masked = modifiers & kKeyModifierMask;
    for (const Entry& entry : Handlers().GetEntries()) {
        if (Matches(entry.additionals, key, priority, masked)) {
            NOnKeyboardShortcutParams record;
            record.sender = control;
            record.key = key;
            record.modifiers = masked;
            record.x = x;
            record.y = y;
            record.priority = priority;
            Enqueue(processor, record);
            // The first match is enough, since the one record reaches all matching entries on
            // delivery.
            return true;
        }
    }
    return false;
}

bool NOnKeyboardShortcut::HasPriorityShortcut(int32_t key, uint8_t modifiers) const {
    return HasShortcut(key, modifiers, true);
}

bool NOnKeyboardShortcut::HasOrdinaryShortcut(int32_t key, uint8_t modifiers) const {
    return HasShortcut(key, modifiers, false);
}

bool NOnKeyboardShortcut::HasShortcut(int32_t key, uint8_t modifiers, bool priority) const {
    for (const Entry& entry : Handlers().GetEntries()) {
        const NKeyboardShortcut& shortcut = entry.additionals;
        // Compares unmasked modifiers: a held 0x11 fails an exact 0x10 shortcut here, although
        // `PostKey` would accept it.
        if (shortcut.key == key && (shortcut.priority != 0) == priority && shortcut.ModifiersMatch(modifiers))
            return true;
    }
    return false;
}

void NOnKeyboardShortcut::ProcessQueued() {
    NOnKeyboardShortcutParams record = TakeQueued();
    Handlers().Deliver([&record](const Entry& entry) {
        record.modifiers &= kKeyModifierMask;
        if (!Matches(entry.additionals, record.key, record.priority, record.modifiers))
            return;
        // One record serves all entries in turn, so these two values are overwritten before each
        // call.
        record.data1 = entry.additionals.data1;
        record.data2 = entry.additionals.data2;
        entry.handler.Invoke(record);
    });
}
