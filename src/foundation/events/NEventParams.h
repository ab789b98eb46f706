#pragma once

#include "foundation/text/NString.h"

#include <cstdint>

class NEventProcessor;
class NObject;
class NThread;

// The parameter records of the library's events. Every record begins with `processor`: null when the
// record is delivered by an immediate call (`NEvent::Call`), the posting processor when it comes from a
// post, so that a handler can tell the two apart. Records are copied plainly; `NOnStringParams` shares
// its text by reference count.

/// Change, close and notification events of controls, lists, trees, menus, preset managers, parameters.
struct NOnNotifyParams {
    NEventProcessor* processor = nullptr;
    /// The object that fires.
    NObject* sender = nullptr;
};

/// The end notification of an `NThread`.
struct NOnThreadNotifyParams {
    NEventProcessor* processor = nullptr;
    /// The thread that finished.
    NThread* thread = nullptr;
};

/// Click events: a mouse click passes its position, other senders their own pair.
struct NOnClickParams {
    NEventProcessor* processor = nullptr;
    NObject* sender = nullptr;
    int32_t value1 = 0;
    int32_t value2 = 0;
};

/// The menu bar's selection event.
struct NOnMenuParams {
    NEventProcessor* processor = nullptr;
    NObject* sender = nullptr;
    int32_t value1 = 0;
    int32_t value2 = 0;
};

/// Item events; `T` is an integer, a 2-D integer vector or a pointer to the item.
template <class T> struct NOnItemParams {
    NEventProcessor* processor = nullptr;
    NObject* sender = nullptr;
    T item{};
};

/// An event that reports a text, such as a text dialog's result.
struct NOnStringParams {
    NEventProcessor* processor = nullptr;
    NObject* sender = nullptr;
    NString text;
};

/// The parameter panel's change event: the panel, the control that changed and the index of the
/// parameter's declaration.
struct NOnPluginParameterChangeParams {
    NEventProcessor* processor = nullptr;
    NObject* sender = nullptr;
    NObject* control = nullptr;
    int32_t index = 0;
};

/// A key press offered to the keyboard shortcuts of a control (`NOnKeyboardShortcut`).
struct NOnKeyboardShortcutParams {
    NEventProcessor* processor = nullptr;
    /// The control.
    NObject* sender = nullptr;
    /// The system's virtual-key code.
    int32_t key = 0;
    /// The modifier byte of the key event: 0x01, 0x02, 0x04 the left, middle, right mouse button, 0x10 Ctrl,
    /// 0x20 Alt, 0x40 Shift.
    uint8_t modifiers = 0;
    /// The mouse position of the key event.
    int32_t x = 0;
    int32_t y = 0;
    /// Non-zero while the key is offered before the focused control sees it.
    uint8_t priority = 0;
    /// The matching shortcut's own values.
    int32_t data1 = 0;
    int32_t data2 = 0;
};
