#pragma once

#include "graphics/NBitmap.h"
#include "gui/system/NClipboard.h"
#include "gui/system/NWindowSystem.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

/// A window system without a screen: every window is a rectangle on a scripted desktop whose image is
/// its back buffer. A test drives it like a user: it moves and clicks the pointer, presses keys, types,
/// turns the wheel, drops files, advances the clock (timers fire, click blocks pass), sets the work areas
/// and the clipboard, and queues steps that the message loops run, so that nested modal loops can be
/// entered and left. The shared gating, routing and painting of `NWindowSystem` run exactly as on Win32.
///
/// Single-threaded but for the posting operations: `ShowWindow`, `EndModal`, `WakeUp` and posted
/// invalidations from other threads queue a step for the GUI thread.
class NWindowSystemWindowless : public NWindowSystem {
public:
    /// A step a message loop runs, in order. A loop with nothing left to run ends: the modal loop as if its
    /// window was closed by the system, so that a script that forgets to close a dialog cannot hang.
    using Step = std::function<void()>;

    NWindowSystemWindowless();
    ~NWindowSystemWindowless() override;

    // The script.
    /// The work areas of the monitors (inclusive); the first is the primary one. One 1920 x 1040 area by
    /// default.
    void SetWorkAreas(std::vector<NRect> areas);
    void Post(Step step);
    /// Moves the pointer to a screen point; the window under it gets the move.
    void MovePointer(int32_t x, int32_t y);
    /// Press and release of `kModLeftButton`, `kModMiddleButton` or `kModRightButton` at the pointer.
    void PressButton(uint8_t button);
    void ReleaseButton(uint8_t button);
    void DoubleClick(uint8_t button);
    void Click(uint8_t button);
    void TurnWheel(int32_t delta);
    /// Ctrl, Alt and Shift held from now on (`NKeyModifiers`).
    void SetHeldKeys(uint8_t modifiers);
    /// Key events to the active window.
    void KeyDown(uint32_t key);
    void KeyUp(uint32_t key);
    void TypeText(const NString& text);
    /// Files dropped on the window under the pointer; true when a control took them.
    bool DropFiles(const NStringList& paths);
    /// The user drags the window's frame to an outer size: held within the window's limits, then the
    /// window learns its new size.
    void ResizeWindow(NControl& window, NSize proposed);
    /// The system's close request (the task bar, Alt+F4): a dialog ends cancelled, any other window is asked
    /// to close.
    void CloseBySystem(NControl& window);
    /// Another application takes the focus (the active window loses it).
    void ActivateOtherApplication();
    /// A host destroys one of its windows (an opaque handle it gave `SetHostWindow`): the system destroys
    /// the windows embedded in it along with it, behind their controls' backs, as a real system does.
    void DestroyHostWindow(const void* hostWindow);
    /// A host makes a window: a handle that an earlier, destroyed window had is alive again. Any other
    /// handle counts as alive until it is destroyed.
    void CreateHostWindow(const void* hostWindow);
    /// Whether the desktop stands in for hosts that have windows (a test's host windows); not at first.
    void SetOffersHostWindows(bool offers) noexcept { offersHostWindows_ = offers; }
    /// Advances the clock, firing due timers in time order and painting invalidated windows.
    void AdvanceClock(int64_t milliseconds);
    /// Paints every window with pending invalidation now.
    void PaintPending();
    /// The window's current image (its back buffer); empty before its first paint.
    const NBitmap& GetWindowImage(const NControl& control);
    /// How many paints touched pixels; an idle window paints nothing.
    int32_t GetPaintCount(const NControl& control) const;
    /// The window that owns the window's system window (it stays above that one), or null.
    NControl* GetOwnerWindow(const NControl& control) const;
    /// The timers running in all windows.
    int32_t GetTimerCount() const;

    // NWindowSystem.
    uint32_t GetCapabilities() const override;
    void GetDescription(NString& title, NString& text) const override;
    NRect GetWorkArea(const NPoint* point) override;
    void CreateSystemWindow(NControl& control, const NString& caption, bool inTaskBar, NPoint position,
                            NSize size) override;
    void DestroySystemWindow(NControl& control) override;
    void SetParentWindow(NControl& child, NControl* owner, bool apply) override;
    void SetHostWindow(NControl& control, void* hostWindow) override;
    bool IsHostWindowAlive(const void* hostWindow) override;
    bool OffersHostWindows() const override { return offersHostWindows_; }
    void* GetWindowHandle(const NControl& control) override;
    bool IsWindowVisible(const NControl& control) override;
    void SetWindowCaption(NControl& control) override;
    void SetWindowPosition(NControl& control, NPoint position) override;
    void SetWindowSize(NControl& control, NSize size) override;
    void SetWindowRectangle(NControl& control, const NRect& rectangle) override;
    void SetWindowRegion(NControl& control, const NAlphaMask& mask) override;
    NRect GetWindowRect(const NControl& control) override;
    void MaximizeWindow(NControl& control) override;
    void RestoreWindow(NControl& control) override;
    void MinimizeWindow(NControl& control) override;
    bool IsMaximized(const NControl& control) override;
    bool IsMinimized(const NControl& control) override;
    void ShowWindow(NControl& control) override;
    void HideWindow(NControl& control) override;
    void ActivateWindow(NControl& control) override;
    NControl* GetForegroundControl() override;
    bool HasKeyboardFocus(const NControl& control) override;
    void ShowWarningMessage(const NString& text) override;
    int32_t ProcessPendingMessages() override;
    void RunModalLoop(NControl& control) override;
    void EndModal(NControl& control, int32_t result) override;
    void RunMessageLoop() override;
    void Quit() override;
    void WakeUp() override;
    void DrawMoveFrame(NControl& control, const NRect& rectangle) override;
    void InvalidateWindowRect(NControl& control, const NRect& rectangle, bool now) override;
    void UpdateWindow(NControl& control) override;
    void SetMouseCapture(NControl& control, bool on) override;
    void SetCursor(NCursor& cursor) override;
    NPoint GetCursorPos() override;
    NPoint GetClientCursorPos(const NControl& control) override;
    bool SetCursorPos(NControl& control, int32_t x, int32_t y) override;
    void TrackMouseLeave(NControl& control, bool on) override;
    uint8_t GetKeyModifiers() override;
    void SetTimer(NControl& control, int32_t milliseconds) override;
    int64_t GetTime() override;
    NClipboard& GetClipboard() override;

    /// The last cursor set, and the warnings shown, for tests.
    const NCursor* GetCurrentCursor() const noexcept { return cursor_; }
    const std::vector<NString>& GetWarnings() const noexcept { return warnings_; }

private:
    struct Window;
    class Clipboard;
    /// What a queued step stands for; the loops count wake-ups and stop at their own end message.
    enum class StepKind : uint8_t { Script, WakeUp, EndModal };
    struct QueuedStep {
        StepKind kind = StepKind::Script;
        Step run;
        /// The modal control whose loop an `EndModal` step ends.
        const NControl* modalControl = nullptr;
    };

    Window* FindWindow(const NControl& control) const;
    Window* FindWindowAt(NPoint point) const;
    /// The window that receives pointer input: the capturing one, else the one under the pointer.
    Window* PointerTarget() const;
    void Enqueue(QueuedStep step);
    bool TakeStep(QueuedStep& step);
    void RunStep(QueuedStep& step);
    /// The modal loop proper, until the dialog's result, its end message, the quit request or its end.
    void RunModalSteps(NControl& control);
    void StoreModalResult(NControl& control, int32_t result);
    /// What follows every message: the event processor, unless a counted operation runs.
    void AfterMessage();
    /// Builds and delivers one pointer event to a window, with the position and modifiers of now.
    bool SendMouse(Window& window, NSystemEventType type, int32_t wheel = 0);
    bool SendKey(NSystemEventType type, uint32_t key, char16_t character);
    void SendFocusLoss(NControl& window, NControl* other);
    void UpdatePointerWindow();
    bool PaintWindowNow(Window& window);
    /// Paints the first window with something to paint; false when none has.
    bool PaintOneWindow();
    void Raise(Window& window);
    void MoveSystemWindow(Window& window, const NRect& rectangle);

    std::vector<NRect> workAreas_;
    /// Bottom to top.
    std::vector<std::unique_ptr<Window>> windows_;
    std::deque<QueuedStep> steps_;
    NLock stepLock_;
    NPoint pointer_;
    uint8_t buttons_ = 0;
    uint8_t heldKeys_ = 0;
    NControl* captureWindow_ = nullptr;
    NControl* activeWindow_ = nullptr;
    /// The window the pointer was last over, for its leave notice.
    NControl* pointerWindow_ = nullptr;
    const NCursor* cursor_ = nullptr;
    int64_t time_ = 0;
    bool quitRequested_ = false;
    std::vector<NString> warnings_;
    std::unique_ptr<Clipboard> clipboard_;
    /// The host windows destroyed and not made again.
    std::vector<const void*> destroyedHostWindows_;
    bool offersHostWindows_ = false;
};
