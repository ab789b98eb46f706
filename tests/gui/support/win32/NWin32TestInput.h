// The user's hand in tests of real system windows: presses, moves, keys and the wheel through the system's
// input queue, points of controls as window messages and the screen give them, and the waits until the
// system has delivered what was queued.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class NControl;

/// Works off messages until `done` holds, for at most `milliseconds`; whether it holds. Under Wine the
/// system's input queue goes through the X server, so injected input arrives some milliseconds later.
bool NPumpTestMessagesUntil(const std::function<bool()>& done, int32_t milliseconds = 2000);
/// Dispatches messages, timers included, for `milliseconds`.
void NPumpTestMessagesFor(int32_t milliseconds);

/// A mouse record of the input queue: `flags` are `MOUSEEVENTF_*`, `wheel` the wheel's turn in
/// `WHEEL_DELTA` units of a notch (with `MOUSEEVENTF_WHEEL` or `MOUSEEVENTF_HWHEEL`).
INPUT NMouseInput(DWORD flags, int32_t wheel = 0);
/// A key record of the input queue: the virtual key `key` going down, or up with `KEYEVENTF_KEYUP`.
INPUT NKeyInput(WORD key, DWORD flags = 0);
/// Queues `inputs` in one call, as a quick user gives them; whether the system took all of them.
bool NSendTestInput(std::initializer_list<INPUT> inputs);
/// Queues `text` as typed Unicode characters, each pressed and released; whether the system took all.
bool NTypeTestText(const std::u16string& text);

/// The point `dx`, `dy` of a control's own coordinates in its window's client area, as mouse messages
/// carry it in their `LPARAM`.
LPARAM NMessagePointIn(const NControl& control, int32_t dx, int32_t dy);
/// The same point on the screen, for `window`, the system window of the control's tree.
POINT NScreenPointIn(HWND window, const NControl& control, int32_t dx, int32_t dy);
/// Puts the pointer over that point.
void NMovePointerTo(HWND window, const NControl& control, int32_t dx, int32_t dy);

/// The mouse messages that this thread's message pumps take from the input queue while the watch lives, for
/// waits until what a test queued has arrived: under load the system delivers injected input late, and a
/// fixed pause is no promise that it has. Watches nest; the innermost one records. GUI thread only.
class NTestInputWatch {
public:
    /// A mouse message as it was taken from the queue.
    struct Message {
        UINT id = 0;
        HWND window = nullptr;
        /// The pointer on the screen when the system queued it.
        POINT screen{};
        /// The `MK_*` flags of the buttons and keys held.
        WPARAM keys = 0;
    };
    /// How long a wait for a message lasts at most, milliseconds: far above any delivery seen under load.
    static constexpr int32_t kDeliveryLimit = 3000;

    NTestInputWatch();
    ~NTestInputWatch();
    NTestInputWatch(const NTestInputWatch&) = delete;
    NTestInputWatch& operator=(const NTestInputWatch&) = delete;

    /// Works off messages until one that `match` accepts has arrived, for at most `milliseconds`; the
    /// message, or none. Each wait looks only at what arrived after the message the last one found.
    std::optional<Message> WaitFor(const std::function<bool(const Message&)>& match,
                                   int32_t milliseconds = kDeliveryLimit);

private:
    static LRESULT CALLBACK OnMessage(int code, WPARAM removal, LPARAM message);

    HHOOK hook_ = nullptr;
    NTestInputWatch* outer_ = nullptr;
    std::vector<Message> messages_;
    size_t next_ = 0;
    static inline NTestInputWatch* innermost_ = nullptr;
};

/// Whether the system gives pointer input at `screen` to a window of this thread: this thread holds the
/// capture, or one of its windows lies under the point.
bool NPointerInputComesHere(POINT screen);
/// Where pointer input at `screen` goes and the system's input state, for a failure message: the window
/// under the point (its class and whether it is ours), the capture, the active and foreground windows,
/// the pointer and the buttons and modifier keys the system holds down.
std::string NDescribePointerTarget(POINT screen);

/// Keeps a top-level window above all others for a scope, so that programs that show windows on the same
/// desktop meanwhile do not come between it and the pointer.
class NKeepAboveOthers {
public:
    explicit NKeepAboveOthers(HWND window);
    ~NKeepAboveOthers();
    NKeepAboveOthers(const NKeepAboveOthers&) = delete;
    NKeepAboveOthers& operator=(const NKeepAboveOthers&) = delete;

private:
    HWND window_;
};
