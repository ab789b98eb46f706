#pragma once

#include "HostEffect.h"

#include <cstdint>
#include <functional>

namespace nthost {

/// How a host frames the editor's window.
enum class HostFrame {
    /// A plain top-level window holds the editor.
    TopLevel,
    /// A captioned, resizable pop-up that the host's main window owns holds the editor: a floating
    /// plug-in window.
    OwnedPopup,
    /// A child window filling such a pop-up holds the editor.
    ChildOfOwnedPopup,
};

/// A window of the host's around one plug-in's editor: its client area takes the editor's size, it answers
/// the editor's own resize requests by resizing itself, runs the editor's idle on a 20 ms timer while
/// messages are pumped, and forwards the keys it receives to the editor as hosts do. Windows only; one
/// thread (the one that made it) drives it.
class HostWindow {
public:
    /// A hidden window; the effect's resize requests come here while it lives. `grantsResize` false makes
    /// a host that refuses them.
    explicit HostWindow(Effect& effect, bool grantsResize = true, HostFrame frame = HostFrame::TopLevel);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    /// The handle (an HWND) of the window that holds the editor.
    void* Handle() const noexcept { return window_; }
    /// Gives the client area of the host's top-level window around the editor `size`, pixels.
    void SetClientSize(EditorSize size);
    /// That client area's size, pixels.
    EditorSize GetClientSize() const;
    /// Sizes the window to the editor's reported size, shows it and opens the editor in it; false when the
    /// effect refused.
    bool OpenEditor();
    /// Closes the editor (`told` as `Effect::CloseEditor`); the window stays.
    void CloseEditor(bool told = true);
    /// Destroys the system windows (with the editor's window inside, if the editor is still open) and makes
    /// new ones, as a host that throws its window away without closing the editor first.
    void Recreate();
    /// Runs messages (and the idle timer) for `milliseconds`.
    void Pump(int milliseconds);
    /// The editor's own child window, or null.
    void* EditorWindow() const;
    /// Keys that reached this window and went to the editor, with its answers.
    int ForwardedKeys() const noexcept { return forwardedKeys_; }
    /// Of those, the ones the editor answered that it used.
    int UsedKeys() const noexcept { return usedKeys_; }
    /// Runs `action` on each idle tick, also inside the editor's own modal loops, until it answers true; as
    /// a host whose timer closes or destroys the plug-in whatever the plug-in is doing.
    void OnIdleTick(std::function<bool()> action) { tickAction_ = std::move(action); }
    /// The effect is about to be destroyed without its editor being closed: the window calls it no more.
    void ForgetEffect() noexcept;

private:
    void Create();
    void Destroy();
    static intptr_t __stdcall Procedure(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

    Effect& effect_;
    bool effectGone_ = false;
    std::function<bool()> tickAction_;
    bool grantsResize_;
    HostFrame form_;
    /// The host's main window, which owns the pop-up forms' top-level window; null for a plain one.
    void* owner_ = nullptr;
    /// The top-level window that the host sizes: `window_` itself, or the pop-up around it.
    void* frame_ = nullptr;
    void* window_ = nullptr;
    bool open_ = false;
    int forwardedKeys_ = 0;
    int usedKeys_ = 0;
};

/// The process's resources, as a leak check counts them.
struct ResourceCounts {
    uint32_t gdiObjects = 0;
    uint32_t userObjects = 0;
    uint32_t kernelHandles = 0;
    uint32_t threads = 0;
    uint64_t privateBytes = 0;
};

ResourceCounts MeasureResources();

} // namespace nthost
