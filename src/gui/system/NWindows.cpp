#include "gui/system/NWindows.h"

#include "data/module/NWindowsModule.h"
#include "foundation/NException.h"
#include "graphics/NTextLayout.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NControlGuards.h"
#include "gui/styles/NStyle.h"
#include "gui/system/NControlInvalidator.h"
#include "gui/system/NCursor.h"
#include "gui/system/NNativeWindowSystem.h"
#include "gui/system/NWindowSystem.h"

#include <atomic>
#include <climits>
#include <vector>

namespace {

std::atomic<NWindows*> gWindowManager{nullptr};
/// Whether `gWindowManager` was made here (rather than handed over by a host library that owns it).
std::atomic<bool> gOwnsWindowManager{false};
std::atomic<NDefaultStyleFactory> gDefaultStyleFactory{nullptr};

/// A host library of the family hands its window manager over, so that both share one; ours, once made,
/// stays.
void AdoptWindowManager(NWindows* manager) {
    if (gOwnsWindowManager.load())
        return;
    gWindowManager.store(manager);
}

void InstallModuleHooks() noexcept {
    NWindowsModule::SetWindowManagerHooks({&NGetWindowManager, &AdoptWindowManager, &NDestroyWindowManager});
}

/// The module learns at load how to reach the window manager, before any module is made.
const bool gModuleHooksInstalled = (InstallModuleHooks(), true);

/// A thread's stop: the request, then the join. While the library unloads the join terminates instead.
void StopThread(NThread& thread, const char* context) noexcept {
    NCatchAll(context, [&] {
        thread.RequestStop();
        thread.WaitForEnd(-1);
    });
}

/// Watches on `control` and everything below it, parents first: the style may add or delete caption
/// panels while it updates them.
void CollectTree(NControl& control, std::vector<NControlWatch>& controls) {
    controls.push_back(control.Watch());
    for (NControl* child : control.GetChildren())
        CollectTree(*child, controls);
}

} // namespace

int NWindows::NForceExecuteEventsThread::Thread() {
    while (!IsStopRequested()) {
        // Cleared before the wake-up: a request made while it is posted gets a wake-up of its own.
        if (requested.exchange(false, std::memory_order_acq_rel))
            NCatchAll("NWindows::NForceExecuteEventsThread::Thread",
                      [&] { owner_.GetWindowSystem().WakeUp(); });
        WaitForWakeUp(10);
    }
    return 0;
}

NWindows::NWindows(NModule* module, std::unique_ptr<NStyle> style, std::unique_ptr<NWindowSystem> system)
    : module_(module), forceExecuteThread_(std::make_unique<NForceExecuteEventsThread>(*this)) {
    ReplaceWindowSystem(std::move(system));
    if (style == nullptr) {
        if (NDefaultStyleFactory factory = gDefaultStyleFactory.load())
            style = factory();
    }
    defaultStyle_ = std::move(style);
    if (defaultStyle_ != nullptr)
        defaultStyle_->Initialize(*this);
    StartThreads();
}

NWindows::~NWindows() {
    StopThreads();
    defaultStyle_.reset();
    windowSystem_.reset();
    forceExecuteThread_.reset();
}

void NWindows::ReplaceWindowSystem(std::unique_ptr<NWindowSystem> system) {
    // The force-execute thread reaches the window system; it must not meet the old one going.
    const bool restart = threadsRunning_;
    StopThreads();
    windowSystem_.reset();
    windowSystem_ = system != nullptr ? std::move(system) : NMakeNativeWindowSystem();
    windowSystem_->RegisterWindowClass(*this);
    if (restart)
        StartThreads();
}

void NWindows::StartThreads() {
    if (threadsRunning_)
        return;
    NControlInvalidatorThread& invalidator = NGetControlInvalidatorThread();
    invalidator.SetPriority(NThread::Priority::Idle);
    invalidator.Start();
    forceExecuteThread_->SetPriority(NThread::Priority::Low);
    forceExecuteThread_->Start();
    threadsRunning_ = true;
}

void NWindows::StopThreads() noexcept {
    StopThread(NGetControlInvalidatorThread(), "Destroying invalidator thread");
    if (forceExecuteThread_ != nullptr)
        StopThread(*forceExecuteThread_, "Destroying force execute thread");
    threadsRunning_ = false;
}

void NWindows::RequestExecuteEvents() noexcept {
    forceExecuteThread_->requested.store(true, std::memory_order_release);
}

void NWindows::AddTopLevelControl(NControl& control) {
    void* handle = windowSystem_->GetWindowHandle(control);
    NSynchronizerLocker guard(topLevelLock_);
    topLevelControls_.Add(&control);
    try {
        topLevelHandles_.Add(handle);
    } catch (...) {
        topLevelControls_.RemoveAt(topLevelControls_.GetCount() - 1);
        throw;
    }
}

void NWindows::RemoveTopLevelControl(NControl& control) noexcept {
    NSynchronizerLocker guard(topLevelLock_);
    for (int32_t index = topLevelControls_.GetCount() - 1; index >= 0; --index) {
        if (topLevelControls_[index] == &control) {
            topLevelControls_.RemoveAt(index);
            topLevelHandles_.RemoveAt(index);
        }
    }
}

bool NWindows::IsTopLevelControl(const NControl* control) const {
    if (control == nullptr)
        return false;
    NSynchronizerLocker guard(topLevelLock_);
    for (const NControl* candidate : topLevelControls_) {
        if (candidate == control)
            return true;
    }
    return false;
}

void* NWindows::GetFirstWindowHandle() const {
    NSynchronizerLocker guard(topLevelLock_);
    return topLevelHandles_.IsEmpty() ? nullptr : topLevelHandles_[0];
}

NList<NControl*> NWindows::GetTopLevelControls() const {
    NSynchronizerLocker guard(topLevelLock_);
    return topLevelControls_;
}

void NWindows::RefreshWindowsOfStyle(NStyle& style) {
    for (int32_t kind = 0; kind < kStdCursorCount; ++kind)
        if (NCursor* cursor = style.GetStdCursor(static_cast<NStdCursor>(kind), nullptr, 0))
            cursor->GetSystemData().Clear();
    for (NControl* window : GetTopLevelControls()) {
        if (window->GetStyle() != &style)
            continue;
        {
            const NControlWriteLock lock(*window);
            std::vector<NControlWatch> controls;
            CollectTree(*window, controls);
            for (const NControlWatch& watch : controls)
                if (NControl* control = watch.Get())
                    style.UpdateControl(*control);
        }
        // The repaint that follows the measuring marks the whole window dirty and asks the system to show
        // it; a window marked dirty beforehand would ask nothing, and the system would go on showing the
        // old look wherever nothing else repaints.
        window->InvalidateLayout();
    }
    if (NControl* foreground = windowSystem_->GetForegroundControl())
        foreground->UpdateCursorAtPointer();
}

void NWindows::RestoreMouseState(int32_t forcedCursor) {
    forcedCursor_ = forcedCursor;
    if (NControl* foreground = windowSystem_->GetForegroundControl())
        foreground->UpdateCursorAtPointer();
}

void NWindows::BlockClicks(int32_t milliseconds) {
    clickBlockUntil_ = windowSystem_->GetTime() + milliseconds;
}

bool NWindows::IsClickAllowed() {
    if (clickBlockUntil_ == 0)
        return true;
    if (windowSystem_->GetTime() < clickBlockUntil_)
        return false;
    clickBlockUntil_ = 0;
    return true;
}

void NWindows::ShowHelp(int32_t topic, NControl& control) {
    if (helpViewer_ != nullptr)
        helpViewer_->ShowHelp(topic, control);
}

bool NWindows::AskQuestion(NContentRef message, NControl* owner, int32_t option, const NString& caption) {
    if (questionBox_ == nullptr)
        return false;
    return questionBox_->AskQuestion(std::move(message), owner, option, caption);
}

void NSetDefaultStyleFactory(NDefaultStyleFactory factory) noexcept {
    gDefaultStyleFactory.store(factory);
}

NWindows* NCreateWindowManager(NModule* module, std::unique_ptr<NStyle> style,
                               std::unique_ptr<NWindowSystem> system) {
    InstallModuleHooks();
    if (NWindows* existing = gWindowManager.load())
        return existing;
    auto manager = std::make_unique<NWindows>(module, std::move(style), std::move(system));
    if (auto* windowsModule = dynamic_cast<NWindowsModule*>(module))
        windowsModule->SetOwnsWindowManager(true);
    gOwnsWindowManager.store(true);
    gWindowManager.store(manager.get());
    return manager.release();
}

NWindows* NGetWindowManager() noexcept {
    return gWindowManager.load();
}

void NDestroyWindowManager() noexcept {
    // Forgotten first, so that an invalidator round meanwhile requests nothing of a manager going away.
    NWindows* manager = gWindowManager.exchange(nullptr);
    // A manager handed over by a host library is only forgotten: its owner deletes it.
    if (!gOwnsWindowManager.exchange(false) || manager == nullptr)
        return;
    if (auto* windowsModule = dynamic_cast<NWindowsModule*>(manager->GetModule()))
        windowsModule->SetOwnsWindowManager(false);
    delete manager;
}

uint8_t NGetMouseKeyState() {
    NWindows* manager = gWindowManager.load();
    return manager == nullptr ? 0 : manager->GetWindowSystem().GetKeyModifiers();
}

void NShowWarningMessage(const NString& text) {
    if (NWindows* manager = gWindowManager.load())
        manager->GetWindowSystem().ShowWarningMessage(text);
    else
        NReportError(text);
}

void NShowErrorMessage(const NString& message, NControl* owner) {
    NWindows* manager = gWindowManager.load();
    if (manager != nullptr && manager->GetErrorBox() != nullptr)
        manager->GetErrorBox()->ShowErrorMessage(message, owner);
    else
        NShowWarningMessage(message);
}

NSize NGetTextExtent(NFont& font, const NString& text) {
    NTextCursor cursor(text, font);
    const NTextLayout layout(0, 0, INT32_MAX - 2, INT32_MAX - 2, cursor, 0);
    return {layout.GetWidestLine(), layout.GetTotalHeight()};
}
