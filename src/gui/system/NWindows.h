#pragma once

#include "foundation/NObject.h"
#include "foundation/containers/NList.h"
#include "foundation/threads/NLock.h"
#include "foundation/threads/NThread.h"
#include "gui/controls/NGeometry.h"
#include "gui/styles/NStyleTypes.h"
#include "gui/system/NWindowServices.h"

#include <atomic>
#include <cstdint>
#include <memory>

class NControl;
class NFont;
class NModule;
class NStyle;
class NWindowSystem;

/// The window manager: the one object per loaded library that owns the window system, the default style
/// and the force-execute thread, knows the top-level controls, and carries the services that dialogs and
/// help install. Made on the GUI thread, which is then the thread of every window.
///
/// The invalidator thread and the force-execute thread run from `StartThreads` to `StopThreads` (or the
/// destruction); the host glue stops them when the last plug-in instance goes and starts them with the
/// next editor, so that no thread of ours is killed at unload while it holds a lock.
class NWindows : public NObject {
public:
    /// A null `style` takes one from the installed default-style factory; a null `system` makes the
    /// system's own window system (Win32 on Windows, windowless elsewhere). Starts the threads.
    NWindows(NModule* module, std::unique_ptr<NStyle> style, std::unique_ptr<NWindowSystem> system);
    /// Stops the threads, then deletes the style and the window system.
    ~NWindows() override;
    NWindows(const NWindows&) = delete;
    NWindows& operator=(const NWindows&) = delete;

    NModule* GetModule() const noexcept { return module_; }
    NStyle* GetDefaultStyle() const noexcept { return defaultStyle_.get(); }
    NWindowSystem& GetWindowSystem() const noexcept { return *windowSystem_; }
    /// Deletes the window system and takes `system` (null: the system's own) and registers it.
    void ReplaceWindowSystem(std::unique_ptr<NWindowSystem> system);

    void StartThreads();
    /// Stops and joins both threads, the invalidator first. Idempotent.
    void StopThreads() noexcept;
    /// Has the force-execute thread wake the GUI thread within 10 ms. Any thread.
    void RequestExecuteEvents() noexcept;

    // Top-level controls, guarded by a lock of their own so that other threads may read the first one.
    void AddTopLevelControl(NControl& control);
    void RemoveTopLevelControl(NControl& control) noexcept;
    bool IsTopLevelControl(const NControl* control) const;
    /// The system handle of the first top-level window, or null; any thread.
    void* GetFirstWindowHandle() const;
    NList<NControl*> GetTopLevelControls() const;

    /// After `style` was read again while windows are open: every top-level window using it has each of
    /// its controls updated by the style (caption panels, inversion), its sizes measured again at its next
    /// preparation and all of it repainted; the system cursors made from the style's cursors are dropped,
    /// so that each is made again from its new image, and the pointer's cursor is set anew. GUI thread.
    void RefreshWindowsOfStyle(NStyle& style);

    /// The cursor kind every control shows while it is set (`Wait` during long work), or -1.
    int32_t GetForcedCursor() const noexcept { return forcedCursor_; }
    /// Sets the forced cursor and refreshes the foreground control's cursor.
    void RestoreMouseState(int32_t forcedCursor);

    /// Clicks are ignored until `GetTime() + milliseconds` of the window system's clock.
    void BlockClicks(int32_t milliseconds);
    /// False while a click block lasts; a passed block is cleared.
    bool IsClickAllowed();

    void SetHelpViewer(NHelpViewer* viewer) noexcept { helpViewer_ = viewer; }
    void SetTextEntryDialogs(NTextEntryDialogs* dialogs) noexcept { textEntryDialogs_ = dialogs; }
    void SetQuestionBox(NQuestionBox* box) noexcept { questionBox_ = box; }
    void SetErrorBox(NErrorBox* box) noexcept { errorBox_ = box; }
    void SetDocumentationGenerator(NDocumentationGenerator* generator) noexcept {
        documentationGenerator_ = generator;
    }
    NDocumentationGenerator* GetDocumentationGenerator() const noexcept { return documentationGenerator_; }
    NErrorBox* GetErrorBox() const noexcept { return errorBox_; }
    NTextEntryDialogs* GetTextEntryDialogs() const noexcept { return textEntryDialogs_; }
    /// The F1 help of a control through the installed viewer.
    void ShowHelp(int32_t topic, NControl& control);
    /// "No" without a question box.
    bool AskQuestion(NContentRef message, NControl* owner, int32_t option, const NString& caption);

private:
    /// Wakes the GUI thread within 10 ms of a request.
    class NForceExecuteEventsThread : public NThread {
    public:
        explicit NForceExecuteEventsThread(NWindows& owner) noexcept : owner_(owner) {}
        /// Clears the request before each wake-up, so that a request made meanwhile waits for the next.
        int Thread() override;
        std::atomic<bool> requested{false};

    private:
        NWindows& owner_;
    };

    NModule* module_;
    std::unique_ptr<NStyle> defaultStyle_;
    std::unique_ptr<NWindowSystem> windowSystem_;
    mutable NLock topLevelLock_;
    NList<NControl*> topLevelControls_;
    /// The system handles of `topLevelControls_`, taken when each was added, so that other threads never
    /// ask the window system about a window the GUI thread may be destroying.
    NList<void*> topLevelHandles_;
    bool threadsRunning_ = false;
    int32_t forcedCursor_ = -1;
    int64_t clickBlockUntil_ = 0;
    NHelpViewer* helpViewer_ = nullptr;
    NTextEntryDialogs* textEntryDialogs_ = nullptr;
    NQuestionBox* questionBox_ = nullptr;
    NErrorBox* errorBox_ = nullptr;
    NDocumentationGenerator* documentationGenerator_ = nullptr;
    std::unique_ptr<NForceExecuteEventsThread> forceExecuteThread_;
};

/// Makes the default style of a window manager built without one (the styles package installs it).
using NDefaultStyleFactory = std::unique_ptr<NStyle> (*)();
void NSetDefaultStyleFactory(NDefaultStyleFactory factory) noexcept;

/// Makes the global window manager when there is none and marks the module as having one; a second call
/// does nothing. The window manager, or null when there is none.
NWindows* NCreateWindowManager(NModule* module, std::unique_ptr<NStyle> style = nullptr,
                               std::unique_ptr<NWindowSystem> system = nullptr);
NWindows* NGetWindowManager() noexcept;
/// Deletes the global window manager (its windows must be gone).
void NDestroyWindowManager() noexcept;

/// `NWindowSystem::GetKeyModifiers` of the global window manager; 0 without one.
uint8_t NGetMouseKeyState();
void NShowWarningMessage(const NString& text);
/// Shows `message` in the installed error box owned by `owner`; without an error box (or a window
/// manager) as a warning message.
void NShowErrorMessage(const NString& message, NControl* owner);
/// The widest line and the total height of `text` laid out unwrapped in `font`.
NSize NGetTextExtent(NFont& font, const NString& text);
