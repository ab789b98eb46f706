#pragma once

#include "gui/system/NWindowDescriptor.h"
#include "gui/system/NWindowSystem.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <cstdint>
#include <memory>

/// The window system over Win32: one pop-up window per top-level control (a child window when embedded in
/// a host's window), all of one window class registered per window-system object, so that several loaded
/// copies of the library never share a window procedure. Input messages become routed events through
/// the shared gating; a paint message paints the window's tree into its back buffer and copies the update
/// rectangle to the screen.
///
/// Messages numbered from WM_USER: +0 ends the modal loop of the control in its parameter, +1 wakes the
/// GUI thread, +2 invalidates the control in its parameter (ignored unless it is a live control of that
/// window), +3 shows and +4 hides the window.
class NWindowSystemMSWindows : public NWindowSystem {
public:
    static constexpr UINT kEndModalMessage = WM_USER + 0;
    static constexpr UINT kWakeUpMessage = WM_USER + 1;
    static constexpr UINT kInvalidateMessage = WM_USER + 2;
    static constexpr UINT kShowMessage = WM_USER + 3;
    static constexpr UINT kHideMessage = WM_USER + 4;

    NWindowSystemMSWindows();
    /// Unregisters the window class.
    ~NWindowSystemMSWindows() override;

    uint32_t GetCapabilities() const override;
    void GetDescription(NString& title, NString& text) const override;
    void RegisterWindowClass(NWindows& windowManager) override;
    NRect GetWorkArea(const NPoint* point) override;
    void CreateSystemWindow(NControl& control, const NString& caption, bool inTaskBar, NPoint position,
                            NSize size) override;
    void DestroySystemWindow(NControl& control) override;
    void SetParentWindow(NControl& child, NControl* owner, bool apply) override;
    void SetHostWindow(NControl& control, void* hostWindow) override;
    bool IsHostWindowAlive(const void* hostWindow) override;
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

    /// The window procedure of the class.
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    /// The Win32 part of a window's descriptor.
    class Descriptor;

    /// The descriptor of the control's window, or null while it has no system window.
    static Descriptor* DescriptorOf(const NControl& control) noexcept;
    static HWND WindowOf(const NControl& control) noexcept;
    /// The live top-level control of one of this system's windows, or null for any other window.
    NControl* ControlOfWindow(HWND window) const;
    /// Keeps the first result a dialog ends with.
    static void StoreModalResult(NControl& control, WPARAM result);

    /// One message of a live window; `returnAtOnce` skips the event processing that follows it.
    LRESULT HandleMessage(NControl& control, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                          bool& returnAtOnce);
    void HandleSize(NControl& control, HWND window, WPARAM kind, LPARAM lParam);
    LRESULT HandleKey(NControl& control, HWND window, NSystemEventType type, UINT message, WPARAM wParam,
                      LPARAM lParam);
    /// The position from the message, or with `useCursor` from the pointer (wheel, repeated presses).
    LRESULT HandleMouse(NControl& control, WPARAM wParam, LPARAM lParam, NSystemEventType type, int32_t wheel,
                        bool useCursor);
    /// A double click nobody handles arrives again as a press of its button.
    LRESULT HandleDoubleClick(NControl& control, WPARAM wParam, LPARAM lParam, NSystemEventType doubleClick,
                              NSystemEventType press);
    void HandleFocusLoss(NControl& control, HWND nextWindow);
    void HandlePaint(NControl& control, HWND window);
    bool HandleDroppedFiles(NControl& control, HDROP drop);

    HINSTANCE module_ = nullptr;
    NString className_;
    ATOM classAtom_ = 0;
    DWORD guiThreadId_ = 0;
    /// Held by the procedure for the whole paint of a window.
    NLock paintLock_;
    std::unique_ptr<NClipboard> clipboard_;
};
