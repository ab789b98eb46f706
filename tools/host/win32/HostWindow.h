#pragma once

#include "HostEffect.h"

#include <cstdint>
#include <functional>

namespace nthost {

/// A plain top-level window of the host's around one plug-in's editor: its client area takes the editor's
/// size, it answers the editor's own resize requests by resizing itself, runs the editor's idle on a 20 ms
/// timer while messages are pumped, and forwards the keys it receives to the editor as hosts do. Windows
/// only; one thread (the one that made it) drives it.
class HostWindow {
public:
    /// A hidden window; the effect's resize requests come here while it lives. `grantsResize` false makes
    /// a host that refuses them.
    explicit HostWindow(Effect& effect, bool grantsResize = true);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    /// The window's handle (an HWND).
    void* Handle() const noexcept { return window_; }
    /// Gives the client area `size`, pixels.
    void SetClientSize(EditorSize size);
    EditorSize GetClientSize() const;
    /// Sizes the window to the editor's reported size, shows it and opens the editor in it; false when the
    /// effect refused.
    bool OpenEditor();
    /// Closes the editor (`told` as `Effect::CloseEditor`); the window stays.
    void CloseEditor(bool told = true);
    /// Destroys the system window (with the editor's window inside, if the editor is still open) and makes
    /// a new one, as a host that throws its window away without closing the editor first.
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
    static intptr_t __stdcall Procedure(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

    Effect& effect_;
    bool effectGone_ = false;
    std::function<bool()> tickAction_;
    bool grantsResize_;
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
