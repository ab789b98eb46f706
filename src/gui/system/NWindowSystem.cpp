/*
 * Does the work of a window system that needs no platform calls: it filters input and routes it
 * into a window's control tree, paints that tree into the window's back buffer and limits window
 * sizes. Mouse events pass the input switch, the window's own input check, the activation rules
 * and the click block, in that order; key events pass only the keyboard switch. Exceptions thrown
 * while input is delivered are turned into a fixed result. `RegisterWindowClass` comes first,
 * since it stores the manager that the click block and the live window lookup ask.
 */
#include "gui/system/NWindowSystem.h"

#include "data/files/NPathNames.h"
#include "foundation/NException.h"
#include "foundation/containers/NStringList.h"
#include "foundation/threads/NERWLock.h"
#include "foundation/threads/NSynchronizationObject.h"
#include "graphics/NBitmap.h"
#include "gui/controls/NControl.h"
#include "gui/system/NWindowDescriptor.h"
#include "gui/system/NWindows.h"

#include <algorithm>

NSize NWindowSystem::CapWindowSize(NSize size) noexcept {
    // A negative extent becomes 0, so -5 by 200 turns into 0 by 200.
    return {std::clamp(size.width, 0, kMaxWindowExtent), std::clamp(size.height, 0, kMaxWindowExtent)};
}

NWindowSystem::~NWindowSystem() = default;

void NWindowSystem::RegisterWindowClass(NWindows& windowManager) {
    NSynchronizerLocker guard(counterLock_);
    windowManager_ = &windowManager;
    // The calling thread is recorded as the GUI thread, so this has to be called on that thread.
    guiThread_ = std::this_thread::get_id();
    mouseInput_ = true;
    keyboardInput_ = true;
}

void NWindowSystem::EnableInput(bool mouse, bool keyboard) noexcept {
    mouseInput_ = mouse;
    keyboardInput_ = keyboard;
}

void NWindowSystem::OnWindowRepainted(NControl&) {}

NDrawer* NWindowSystem::GetWindowDrawer(NControl& control) {
    NWindowDescriptor* descriptor = NWindowDescriptor::Find(control);
    if (descriptor == nullptr)
        return nullptr;
    NBitmap& buffer = descriptor->GetBackBuffer();
    // Sets the clip to the whole buffer, so that a narrower one left by earlier drawing does not
    // cut off the caller's.
    descriptor->SetClipRect(NRectOfSize({buffer.Width(), buffer.Height()}));
    return descriptor;
}

bool NWindowSystem::CaptureWindowImage(NControl& control, NBitmap& bitmap) {
    // Marks and repaints the whole window first, so that the copy shows its present state. Without
    // a descriptor or pixels the bitmap stays empty.
    control.InvalidateInWindow();
    control.UpdateWindowNow();
    bitmap.FreeImage();
    if (NWindowDescriptor* descriptor = NWindowDescriptor::Find(control)) {
        if (descriptor->GetBackBuffer().HasPixels())
            bitmap.CopyFrom(descriptor->GetBackBuffer());
    }
    bitmap.SetAlpha(255);
    return true;
}

bool NWindowSystem::DeliverMouseEvent(NControl& window, NSystemEvent event) {
    return NCatchAllResult("WndProcMouse", false, [&] {
        if (!mouseInput_ || !window.IsInputAllowed()) {
            window.UpdateCursor(event.x, event.y);
            // A press on a window that a modal dialog blocks gives the dialog the keyboard back, which the
            // press took away from it by activating the window under the pointer.
            if (mouseInput_ && event.IsPress())
                window.ActivateWindow();
            return false;
        }
        {
            // The read lock covers the look at the tree and the activation, and is released before
            // the event is routed.
            NSynchronizationObjectLocker guard(window.GetLock(), NERWLock::kRead);
            // An inactive window gets the event without being activated when the control under the
            // pointer accepts input while inactive, or for a move when the window hovers without
            // activation. Otherwise a press activates the window and is still routed, while other
            // events only update the cursor unless `hoverWhileInactive` is set.
            if (!window.GetState().windowActive) {
                const NControl* under = window.FindDeepestChildAt(event.x, event.y);
                const bool throughInactive = under != nullptr && under->GetState().inputWhileInactive;
                const bool hoverOnly =
                    event.type == NSystemEventType::MouseMove && window.GetState().hoverWithoutActivation;
                if (!throughInactive && !hoverOnly) {
                    if (!event.IsPress() && !window.GetState().hoverWhileInactive) {
                        window.UpdateCursor(event.x, event.y);
                        return false;
                    }
                    window.ActivateWindow();
                }
            }
        }
        // The click block after a hide keeps a press meant for a closing pop-up from reaching what lay
        // under it; moves still track the pointer.
        if (event.type != NSystemEventType::MouseMove && windowManager_ != nullptr &&
            !windowManager_->IsClickAllowed())
            return true;
        return window.RouteSystemEvent(event);
    });
}

namespace {

const char* KeyContext(NSystemEventType type) noexcept {
    switch (type) {
    case NSystemEventType::KeyDown:
        return "Processing keyboard event NSystemEvent::KeyDown";
    case NSystemEventType::KeyUp:
        return "Processing keyboard event NSystemEvent::KeyUp";
    default:
        return "Processing keyboard event NSystemEvent::Character";
    }
}

} // namespace

// `Dropped` stands for switched-off input and for an exception on the way; `Unhandled` means the
// event was routed but nothing took it.
NWindowSystem::KeyDelivery NWindowSystem::DeliverKeyEvent(NControl& window, NSystemEvent event) {
    if (!keyboardInput_)
        return KeyDelivery::Dropped;
    return NCatchAllResult(KeyContext(event.type), KeyDelivery::Dropped, [&] {
        return window.RouteSystemEvent(event) ? KeyDelivery::Handled : KeyDelivery::Unhandled;
    });
}

NRect NWindowSystem::PaintWindow(NControl& window, const NRect& updateRectangle) {
    if (NRectIsEmpty(updateRectangle))
        return kEmptyRect;
    NWindowDescriptor* descriptor = NWindowDescriptor::Find(window);
    if (descriptor == nullptr)
        return kEmptyRect;
    // A remade buffer has undefined pixels, so the whole window is marked, not just the update
    // rectangle.
    if (descriptor->FitBackBuffer(window.GetEffectiveSize()))
        window.InvalidateAll();
    const NBitmap& buffer = descriptor->GetBackBuffer();
    // The buffer is empty for a window without area and when it could not be made.
    if (!buffer.HasPixels())
        return kEmptyRect;
    NCatchAll("NWindowSystem::PaintWindow", [&] {
        window.PreparePaint(nullptr);
        window.PaintTree();
    });
    // The result is the part to present, held to the buffer: columns 700 to 899 of an 800 pixel
    // wide buffer become 700 to 799.
    return NRectIntersection(updateRectangle, NRectOfSize({buffer.Width(), buffer.Height()}));
}

// For a proposed width of 500, a maximum of 300 and a minimum of 400, the inner step gives 300 and
// the outer one 400.
NSize NWindowSystem::ClampSizing(const NControl& window, NSize proposed) const {
    const NSize minimal = window.GetMinimalSize();
    const NSize maximal = window.GetSizeLimit();
    // The minimum wins over a smaller maximum, the cap over both.
    return CapWindowSize({std::max(std::min(proposed.width, maximal.width), minimal.width),
                          std::max(std::min(proposed.height, maximal.height), minimal.height)});
}

bool NWindowSystem::DeliverDroppedFiles(NControl& window, const NStringList& paths) {
    return NCatchAllResult("NWindowSystem::DeliverDroppedFiles", false, [&] {
        // The paths are converted before the window sees any, so an exception on one of them
        // delivers none and answers false.
        NStringList absolute;
        for (const NString& path : paths)
            absolute.Add(NMakeAbsolutePath(path));
        return window.DeliverDroppedFiles(absolute);
    });
}

NControl* NWindowSystem::FindLiveWindow(NControl* candidate) const {
    // The candidate may be stale, so it is only handed to the manager's lookup and not
    // dereferenced here.
    if (candidate == nullptr || windowManager_ == nullptr || !windowManager_->IsTopLevelControl(candidate))
        return nullptr;
    return candidate;
}

namespace {

/// Compares addresses only: `candidate` may point at freed memory.
bool TreeHolds(const NControl& node, const NControl* candidate) {
    if (&node == candidate)
        return true;
    for (const NControl* child : node.GetChildren()) {
        if (TreeHolds(*child, candidate))
            return true;
    }
    return false;
}

} // namespace

bool NWindowSystem::IsLiveControlOf(const NControl& window, const NControl* candidate) const {
    // The search starts at the window itself, so the window counts as one of its own controls.
    return candidate != nullptr && TreeHolds(window, candidate);
}

int32_t NWindowSystem::GetLoopCount() const {
    // `NMessageLoopCounter` changes the count under this lock on whichever thread it runs, so the
    // read takes it too.
    NSynchronizerLocker guard(counterLock_);
    return loopCount_;
}
