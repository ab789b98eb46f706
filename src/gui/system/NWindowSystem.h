#pragma once

#include "foundation/NObject.h"
#include "foundation/NRect.h"
#include "foundation/text/NString.h"
#include "foundation/threads/NLock.h"
#include "gui/controls/NGeometry.h"
#include "gui/system/NSystemEvent.h"

#include <cstdint>
#include <thread>

class NAlphaMask;
class NBitmap;
class NClipboard;
class NControl;
class NCursor;
class NDrawer;
class NStringList;
class NWindows;

/// What a window system can do (`NWindowSystem::GetCapabilities`).
enum NWindowSystemCapabilities : uint32_t {
    /// It reports the mouse leaving a window itself.
    kTracksMouseLeave = 1,
    /// Windows move and resize live; without it an interactive resize draws an outline.
    kLiveResize = 2,
};

/// The seam between the controls and the system's windows. The toolkit draws every control itself into
/// off-screen bitmaps; a window system supplies one system window per top-level control, its position,
/// size, visibility, caption and shape, input, the message loops, mouse capture and cursor, timers, the
/// clipboard and the wake-up of the GUI thread. Two implementations exist: the Win32 one
/// (`NWindowSystemMSWindows`) and the windowless one (`NWindowSystemWindowless`), which keeps windows as
/// bitmaps and lets tests script the pointer, keys, clock and loops.
///
/// What both share is here: the gating of mouse input (blocked windows, inactive windows, the click block
/// after a hide), the translation of input into routed events, the back-buffer paint of a window, the size
/// limits of a system resize, dropped files and the loop counter.
///
/// Every operation runs on the GUI thread (the thread that made the window manager) except `ShowWindow`,
/// `EndModal`, `WakeUp` and `InvalidateWindowRect` without `now`, which other threads may call and which
/// then post to the GUI thread. All but `WakeUp` read the window's system data without a lock, so another
/// thread calls them only for a window that the GUI thread cannot destroy or make anew meanwhile; a
/// repaint that any thread may ask for at any time goes through an `NControlInvalidator`. Operations on a
/// control use its top-level control's system window; a control whose window has none is ignored. Handlers
/// of routed events never run inside a counted operation: the loops work off the event processor after it.
class NWindowSystem : public NObject {
public:
    /// The largest width and height in pixels of a system window and of every back buffer painted for one,
    /// over twice those of the largest screens: a layout may ask for more, but neither the system nor memory
    /// is asked for it (a buffer holds at most 1 GiB). Within the 16-bit sizes of the system's messages.
    static constexpr int32_t kMaxWindowExtent = 16384;
    /// `size` held to 0 ... `kMaxWindowExtent` on each axis.
    static NSize CapWindowSize(NSize size) noexcept;

    ~NWindowSystem() override;
    NWindowSystem(const NWindowSystem&) = delete;
    NWindowSystem& operator=(const NWindowSystem&) = delete;

    /// `NWindowSystemCapabilities`.
    virtual uint32_t GetCapabilities() const = 0;
    /// A title and a line about the implementation.
    virtual void GetDescription(NString& title, NString& text) const = 0;
    /// Binds the window system to its manager and the calling thread as the GUI thread; enables input.
    /// Overrides call this first.
    virtual void RegisterWindowClass(NWindows& windowManager);
    /// The work area (inclusive) of the monitor nearest `point`, or the primary one for null.
    virtual NRect GetWorkArea(const NPoint* point) = 0;
    void EnableInput(bool mouse, bool keyboard) noexcept;

    // Windows.
    /// Makes the system window of a top-level control, hidden, with its descriptor. Size in pixels.
    virtual void CreateSystemWindow(NControl& control, const NString& caption, bool inTaskBar,
                                    NPoint position, NSize size) = 0;
    /// Destroys the window and its descriptor; nothing for a control without one.
    virtual void DestroySystemWindow(NControl& control) = 0;
    /// After a top-level control repainted its whole window.
    virtual void OnWindowRepainted(NControl& control);
    /// With `apply`, re-parents the child's window under the owner's (a control without system window
    /// counts as none).
    virtual void SetParentWindow(NControl& child, NControl* owner, bool apply) = 0;
    /// Embeds the window into a host's window (a system handle), or frees it with null.
    virtual void SetHostWindow(NControl& control, void* hostWindow) = 0;
    /// Whether a host's window (a system handle) exists, so that a window can be embedded into it; false
    /// for null.
    virtual bool IsHostWindowAlive(const void* hostWindow) = 0;
    /// Whether hosts have windows here that can take an embedded window, so that editors are offered to
    /// them; true in the base.
    virtual bool OffersHostWindows() const { return true; }
    virtual void* GetWindowHandle(const NControl& control) = 0;
    virtual bool IsWindowVisible(const NControl& control) = 0;
    virtual void SetWindowCaption(NControl& control) = 0;
    /// Moves without resizing or activating and stores the point as the control's position.
    virtual void SetWindowPosition(NControl& control, NPoint position) = 0;
    /// `NControl::RequestSize` first, then resizes the window.
    virtual void SetWindowSize(NControl& control, NSize size) = 0;
    virtual void SetWindowRectangle(NControl& control, const NRect& rectangle) = 0;
    /// The window's shape: the mask's pixels with alpha 100 or more.
    virtual void SetWindowRegion(NControl& control, const NAlphaMask& mask) = 0;
    /// The screen rectangle, inclusive.
    virtual NRect GetWindowRect(const NControl& control) = 0;
    /// Onto the work area of the window's monitor; the rectangle before is kept for `RestoreWindow`.
    virtual void MaximizeWindow(NControl& control) = 0;
    virtual void RestoreWindow(NControl& control) = 0;
    virtual void MinimizeWindow(NControl& control) = 0;
    virtual bool IsMaximized(const NControl& control) = 0;
    virtual bool IsMinimized(const NControl& control) = 0;
    /// From another thread: posted to the GUI thread.
    virtual void ShowWindow(NControl& control) = 0;
    /// Also blocks clicks for 100 ms.
    virtual void HideWindow(NControl& control) = 0;
    /// Releases the capture, brings the window (or its host window) to the front and gives it the focus.
    virtual void ActivateWindow(NControl& control) = 0;
    /// The control of the foreground window when it is one of ours.
    virtual NControl* GetForegroundControl() = 0;
    /// Whether the window's own system window has the keyboard focus now, so that the system delivers key
    /// presses to it (a host then forwards none it should pass on).
    virtual bool HasKeyboardFocus(const NControl& control) = 0;
    /// Shows a warning box without owner.
    virtual void ShowWarningMessage(const NString& text) = 0;

    // Loops.
    /// Dispatches what is waiting, at most 1024 messages and stopping after the 11th consecutive paint,
    /// timer or wake-up message, then works off the event processor; the number dispatched. A quit request
    /// it meets is passed on to the loop outside.
    virtual int32_t ProcessPendingMessages() = 0;
    /// Runs until the control's modal result is set, its end message arrives or the application quits (the
    /// quit request is passed on). Works off the event processor after each message. Unwinds when the
    /// control's window is destroyed meanwhile.
    virtual void RunModalLoop(NControl& control) = 0;
    /// Stores the result unless one is stored and wakes the loop. Any thread.
    virtual void EndModal(NControl& control, int32_t result) = 0;
    /// Until the quit request.
    virtual void RunMessageLoop() = 0;
    virtual void Quit() = 0;
    /// Makes the GUI thread work off the event processor soon. Any thread.
    virtual void WakeUp() = 0;

    // Painting.
    /// The interactive-resize outline, drawn by exclusive-or (a second draw removes it).
    virtual void DrawMoveFrame(NControl& control, const NRect& rectangle) = 0;
    /// Asks for a repaint of a rectangle of the window's client area (inclusive). With `now` on the GUI
    /// thread; otherwise posted, and the GUI thread invalidates the control if it is still a live control of
    /// that window.
    virtual void InvalidateWindowRect(NControl& control, const NRect& rectangle, bool now) = 0;
    /// Paints the control's window at once.
    virtual void UpdateWindow(NControl& control) = 0;
    /// The drawer into the window's back buffer, clipped to it.
    NDrawer* GetWindowDrawer(NControl& control);
    /// Repaints the window and copies its back buffer, opaque, into `bitmap`.
    bool CaptureWindowImage(NControl& control, NBitmap& bitmap);

    // Pointer and keys.
    virtual void SetMouseCapture(NControl& control, bool on) = 0;
    /// Converts the cursor into a system cursor once, kept in the cursor.
    virtual void SetCursor(NCursor& cursor) = 0;
    /// Screen coordinates.
    virtual NPoint GetCursorPos() = 0;
    /// The client coordinates of the control's window.
    virtual NPoint GetClientCursorPos(const NControl& control) = 0;
    /// A point of the window's client coordinates.
    virtual bool SetCursorPos(NControl& control, int32_t x, int32_t y) = 0;
    /// With `on`, asks for one mouse-leave notice for the window.
    virtual void TrackMouseLeave(NControl& control, bool on) = 0;
    /// `NKeyModifiers` as they are now.
    virtual uint8_t GetKeyModifiers() = 0;

    /// Starts (positive interval, ms) or stops the control's timer; ticks call `NControl::OnTimer` while
    /// the control lives in that window.
    virtual void SetTimer(NControl& control, int32_t milliseconds) = 0;
    /// Milliseconds of a monotonic clock (the click block's).
    virtual int64_t GetTime() = 0;
    virtual NClipboard& GetClipboard() = 0;

    // Shared by both backends.
    /// The gating and routing of one mouse event of a window: nothing while mouse input is off or a dialog
    /// blocks the window; an inactive window activates on a press (unless the control under the pointer
    /// takes input while inactive) and drops other events (unless it hovers while inactive, or takes moves
    /// without activation); presses wait out the click block. True when a control handled it.
    bool DeliverMouseEvent(NControl& window, NSystemEvent event);
    /// What became of a key or character event.
    enum class KeyDelivery {
        Unhandled, ///< no control took it: the system's default handling may
        Handled,
        Dropped, ///< keyboard input is off, or routing threw: nobody else gets it either
    };
    /// Routes a key or character event when keyboard input is on.
    KeyDelivery DeliverKeyEvent(NControl& window, NSystemEvent event);
    /// Paints the dirty areas of a window's tree into its back buffer (remade, and the tree marked dirty,
    /// when the window's size changed); returns the rectangle to present. A failing control paint is
    /// reported, and what was painted is still presented.
    NRect PaintWindow(NControl& window, const NRect& updateRectangle);
    /// The proposed outer size of a system resize held within the window's limits (the minimum wins over
    /// the maximum, `kMaxWindowExtent` over both).
    NSize ClampSizing(const NControl& window, NSize proposed) const;
    /// Hands dropped files to the window; true when a control took them.
    bool DeliverDroppedFiles(NControl& window, const NStringList& paths);
    /// The window manager's control of a system window's user data, when it is a live top-level control.
    NControl* FindLiveWindow(NControl* candidate) const;
    /// Whether `candidate` is a live control of `window`'s tree (a timer or posted invalidation made before
    /// a control died, or sent by anyone, must not reach freed memory).
    bool IsLiveControlOf(const NControl& window, const NControl* candidate) const;

    bool IsMouseInputEnabled() const noexcept { return mouseInput_; }
    bool IsKeyboardInputEnabled() const noexcept { return keyboardInput_; }
    NWindows* GetWindowManager() const noexcept { return windowManager_; }
    bool IsGUIThread() const noexcept { return std::this_thread::get_id() == guiThread_; }
    /// The number of counted operations in progress on any thread.
    int32_t GetLoopCount() const;

protected:
    NWindowSystem() = default;

private:
    friend class NMessageLoopCounter;

    NWindows* windowManager_ = nullptr;
    std::thread::id guiThread_;
    bool mouseInput_ = true;
    bool keyboardInput_ = true;
    int32_t loopCount_ = 0;
    mutable NLock counterLock_;
};
