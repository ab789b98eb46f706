#include "gui/controls/NPluginEditorWindow.h"

#include "foundation/NException.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NHiddenImageRelease.h"
#include "gui/controls/NModalLoops.h"
#include "gui/styles/NRenderer.h"
#include "gui/styles/NStyle.h"
#include "gui/system/NGUIThreadCall.h"
#include "gui/system/NSystemEvent.h"
#include "gui/system/NWindowDescriptor.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"
#include "plugin/audio/NAudioPlugin.h"
#include "plugin/audio/NAudioPluginAdapter.h"

#include <limits>
#include <utility>

NPluginEditorWindow::NPluginEditorWindow(NAudioPlugin& plugin)
    : NWindow(nullptr, NString(), NString(), false), plugin_(plugin), invalidator_(this) {
    // The host's window has the focus while the user points at the editor: hover labels show all the same.
    EditState().hoverWithoutActivation = true;
    // The documentation of the editor is titled with the product's name.
    EditState().documentedByModuleName = true;
}

NPluginEditorWindow::~NPluginEditorWindow() = default;

namespace {

/// Runs `call` once no modal loop of `root`'s windows is on the stack, while `root` lives.
void RunOnceUnwound(const NControlWatch& root, std::function<void()> call) {
    const NControl* window = root.Get();
    if (window == nullptr)
        return;
    if (!NRunAfterModalLoops(*window, [root, call]() mutable { RunOnceUnwound(root, std::move(call)); }))
        call();
}

} // namespace

bool NPluginEditorWindow::RunAfterHandlers(std::function<void()> call) {
    NWindows* windows = NGetWindowManager();
    if (windows == nullptr || !windows->GetWindowSystem().IsGUIThread())
        return false;
    if (!gEventProcessor.IsDelivering() && !NIsInModalLoop(*this))
        return false;
    NPostToGUIThread(
        [root = Watch(), call = std::move(call)]() mutable { RunOnceUnwound(root, std::move(call)); });
    return true;
}

NEditorSize NPluginEditorWindow::GetSize() const {
    return NEditorSize{GetWidth(), GetHeight()};
}

void NPluginEditorWindow::SetSize(NEditorSize size) {
    NControl::SetSize(size.width, size.height);
}

void NPluginEditorWindow::SetGrantedSize(NEditorSize size) {
    const struct Restore {
        bool& flag;
        bool was;
        ~Restore() { flag = was; }
    } restore{askingHost_, std::exchange(askingHost_, true)};
    NControl::SetSize(size.width, size.height);
}

void NPluginEditorWindow::Repaint() {
    NWindows* windows = NGetWindowManager();
    if (windows == nullptr)
        return;
    NWindowSystem& system = windows->GetWindowSystem();
    if (!system.IsGUIThread()) {
        invalidator_.InvalidateAll();
        return;
    }
    // The whole client area, whatever its size: straight to the window system, so that a caller holding
    // its own lock (the adapter's editor display) takes no lock of the editor's under it.
    constexpr int32_t kFar = std::numeric_limits<int32_t>::max() / 2;
    system.InvalidateWindowRect(*this, NRect{0, 0, kFar, kFar}, false);
}

void NPluginEditorWindow::ClearContents() {
    // The caption's buttons belong to the contents as well; children go with their layouts and the root's
    // own.
    DeleteCaptionButtons();
    DeleteChildren();
    DeleteOwnedObjects();
    FindInitialFocus();
    // Laid out again as a window shown for the first time once it is sized (`FocusInitialControl`): until
    // then the new contents keep the sizes they are made with, from which the editor's size is computed,
    // so that they open as large as the same contents in a new editor.
    EditState().shown = false;
}

void NPluginEditorWindow::PrepareForHost(NEditorSize minimalClientSize) {
    // Sized afresh for the host's window: no state file, no placement of a former window.
    NControlState& state = EditState();
    state.autoSaveState = false;
    state.stateLoaded = false;
    state.positionRestored = false;
    state.minimalSizeDetected = false;
    state.moveToScreenCenter = false;
    SetCaptionFlags(kCaptionHelp);
    SetMinimalClientSize(minimalClientSize.width, minimalClientSize.height);
    SetMaximalSize(kMaxExtent, kMaxExtent);
}

void NPluginEditorWindow::ResetSize() {
    if (!sizesHeld_)
        sizeBeforeReset_ = NSize{GetWidth(), GetHeight()};
    sizesHeld_ = true;
    StoreMinimalSize(0, 0);
    NControl::SetSize(0, 0);
    ComputeMinimalSizes();
}

NEditorSize NPluginEditorWindow::ComputeMinimalSize() {
    ComputeMinimalSizes();
    const NSize minimal = GetMinimalSize();
    return NEditorSize{minimal.width, minimal.height};
}

void NPluginEditorWindow::FocusInitialControl() {
    const bool rebuilt = sizesHeld_;
    FindInitialFocus();
    if (rebuilt)
        RepaintWindow();
    if (sizesHeld_) {
        sizesHeld_ = false;
        const NSize size{GetWidth(), GetHeight()};
        if (size.width != sizeBeforeReset_.width || size.height != sizeBeforeReset_.height)
            OnSizeChanged(sizeBeforeReset_, size);
    }
    if (!rebuilt)
        NControl::Repaint();
}

uint8_t NPluginEditorWindow::GetPlasticDirections() {
    return kPlasticWidth | kPlasticHeight;
}

bool NPluginEditorWindow::IsOnGrip(int32_t x, int32_t y) const {
    const NControlState& state = GetState();
    if (state.collapsed || !state.embedded)
        return false;
    // The square that the toolkit gives a window's corners.
    const int32_t side = 4 * GetTopLevel()->resizeBorder;
    return x >= GetWidth() - side && x < GetWidth() && y >= GetHeight() - side && y < GetHeight();
}

uint8_t NPluginEditorWindow::GetResizeBorders(int32_t x, int32_t y) {
    if (IsOnGrip(x, y))
        return kEdgeRight | kEdgeBottom;
    return NWindow::GetResizeBorders(x, y);
}

bool NPluginEditorWindow::ProcessSystemEvent(NControl* child, const NSystemEvent& event) {
    if (event.type == NSystemEventType::LeftButtonDown && IsOnGrip(event.x, event.y) &&
        OnMouseDownMoveResize(event))
        return true;
    return NWindow::ProcessSystemEvent(child, event);
}

void NPluginEditorWindow::OnPlacementChanged() {
    NWindow::OnPlacementChanged();
    StartTimer(kUpdateInterval);
}

void NPluginEditorWindow::OnSizeChanged(NSize oldSize, NSize newSize) {
    NAudioPluginAdapter* adapter = plugin_.GetHostAdapter();
    if (adapter == nullptr || askingHost_ || sizesHeld_)
        return;
    askingHost_ = true;
    const struct Lower {
        bool& flag;
        ~Lower() { flag = false; }
    } lower{askingHost_};
    const bool granted = adapter->ChangeEditorSize(NEditorSize{newSize.width, newSize.height});
    // A drag of the grip or a border that the host's window does not follow ends at the old size.
    const NControlState& state = GetState();
    if (!granted && state.embedded && state.moveResizeTracking)
        NControl::SetSize(oldSize.width, oldSize.height);
}

void NPluginEditorWindow::OnTimer() {
    if (plugin_.IsEditorOpen())
        plugin_.ProcessUpdate();
}

namespace {

/// Frees the renderer's back buffer of `control` and of every control below it, and the images of those
/// that keep their own.
void ReleaseTreeImages(NControl& control) {
    if (NStyle* style = control.GetStyle())
        if (NRenderer* renderer = style->GetRenderer())
            renderer->ReleaseControl(control);
    if (auto* owner = dynamic_cast<NHiddenImageRelease*>(&control))
        owner->ReleaseImagesWhileHidden();
    for (NControl* child : control.GetChildren())
        ReleaseTreeImages(*child);
}

} // namespace

void NPluginEditorWindow::ReleaseHiddenImages() noexcept {
    NCatchAll("NPluginEditorWindow::ReleaseHiddenImages", [this] {
        ReleaseTreeImages(*this);
        if (NWindowDescriptor* descriptor = NWindowDescriptor::Find(*this))
            descriptor->GetBackBuffer().FreeImage();
    });
}
