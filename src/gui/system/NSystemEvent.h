#pragma once

#include <cstdint>

class NControl;

/// The kinds of input a window delivers. Pointer events (up to `MouseLeave`) are routed by their point,
/// keyboard events along the focus chain, direct events only to the control they are sent to.
enum class NSystemEventType : uint32_t {
    LeftButtonDown = 0,
    RightButtonDown,
    MiddleButtonDown,
    LeftButtonUp,
    RightButtonUp,
    MiddleButtonUp,
    /// Delivered again as the button's press when no control handles it.
    LeftDoubleClick,
    RightDoubleClick,
    MiddleDoubleClick,
    MouseMove,
    /// `wheelDelta` holds the rotation.
    MouseWheel,
    /// Made by the hover logic, not by the window system.
    MouseEnter,
    MouseLeave,
    /// `key` holds the virtual-key code.
    KeyDown,
    KeyUp,
    /// `character` holds the UTF-16 unit typed.
    Character,
    /// Sent to the control that received (lost) the keyboard focus inside its window.
    FocusGained,
    FocusLost,
    /// Sent to a window whose system window gained or lost the keyboard focus: `windowGainedFocus`, and on a
    /// loss `otherWindow`.
    WindowFocus,
    CollapsedChanged,
    /// Sent to a control and its visible descendants when it is hidden.
    Hiding,
    /// A pop-up menu that closed with a result, sent to its forward target: `menu` and `menuResult`.
    MenuClosed,
};

/// The modifier byte of events and of `NWindowSystem::GetKeyModifiers`.
enum NKeyModifiers : uint8_t {
    kModLeftButton = 0x01,
    kModMiddleButton = 0x02,
    kModRightButton = 0x04,
    kModCtrl = 0x10,
    kModAlt = 0x20,
    kModShift = 0x40,
    /// The three mouse-button bits.
    kModButtons = 0x07,
};

/// Virtual-key codes the toolkit itself interprets.
enum NVirtualKey : uint32_t {
    kKeyTab = 9,
    kKeyEnter = 13,
    kKeyEscape = 27,
    kKeyLeft = 0x25,
    kKeyUp = 0x26,
    kKeyRight = 0x27,
    kKeyDown = 0x28,
    kKeyF1 = 0x70,
};

/// One input event, built by the window system and routed through a window's control tree
/// (`NControl::RouteSystemEvent`). Passed by reference and never kept. Fields a type does not use are 0.
struct NSystemEvent {
    NSystemEventType type = NSystemEventType::MouseMove;
    /// The pointer in the window's client coordinates; for keyboard events where the pointer was when the
    /// event was built. Not set for direct events.
    int32_t x = 0;
    int32_t y = 0;
    /// `NKeyModifiers` bits; 0 for direct events.
    uint8_t modifiers = 0;
    /// Virtual-key code of `KeyDown` and `KeyUp`.
    uint32_t key = 0;
    /// UTF-16 unit of `Character`.
    char16_t character = 0;
    /// Wheel rotation as the system reports it, 120 a notch.
    int32_t wheelDelta = 0;
    /// `WindowFocus`: true when the window gained the focus.
    bool windowGainedFocus = false;
    /// `WindowFocus` on a loss: the window that receives the focus, when it is one of ours; else null.
    NControl* otherWindow = nullptr;
    /// `MenuClosed`: the menu that closed and its result code.
    NControl* menu = nullptr;
    int32_t menuResult = 0;

    /// Notches of a wheel event: delta / 120 from a whole notch on, else the delta's sign, so that a
    /// fine-grained wheel still moves.
    constexpr int32_t GetWheelSteps() const noexcept {
        if (wheelDelta >= 120 || wheelDelta <= -120)
            return wheelDelta / 120;
        return (wheelDelta > 0) - (wheelDelta < 0);
    }

    constexpr bool IsPointer() const noexcept { return type <= NSystemEventType::MouseLeave; }
    constexpr bool IsKeyboard() const noexcept {
        return type >= NSystemEventType::KeyDown && type <= NSystemEventType::Character;
    }
    constexpr bool IsDirect() const noexcept { return type >= NSystemEventType::FocusGained; }
    /// A press or double click of any button.
    constexpr bool IsPress() const noexcept {
        return type <= NSystemEventType::MiddleButtonDown ||
               (type >= NSystemEventType::LeftDoubleClick && type <= NSystemEventType::MiddleDoubleClick);
    }
};
