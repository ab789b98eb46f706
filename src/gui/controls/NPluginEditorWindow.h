#pragma once

#include "gui/controls/NControl.h"
#include "gui/system/NControlInvalidator.h"
#include "plugin/audio/NAudioPluginEditorLink.h"

class NAudioPlugin;

/// The root of a plug-in's editor: a window without owner that a host adapter re-parents into the host's
/// window, which the plug-in fills with its panels and owns through `NAudioPluginEditor`. Deleting it while
/// one of its dialogs runs a modal loop unwinds that loop.
///
/// Once placed it ticks every 50 ms and hands the tick to the plug-in's `ProcessUpdate` while the host
/// shows the editor; a size the system gives its window goes on to the host adapter. A hidden editor gives
/// its images back (`ReleaseHiddenImages`), so that a closed editor costs its instance little memory.
///
/// The user resizes it in both directions by the grip in its bottom-right corner (and its right and
/// bottom borders), from its minimal size up to `kMaxExtent` a side. Each new size is asked of the host
/// first; a size the host's window does not take is given back at once, so that the editor never
/// outgrows the window it lives in.
class NPluginEditorWindow : public NWindow, public NAudioPluginEditor {
public:
    /// The tick of the plug-in's display updates; milliseconds.
    static constexpr int32_t kUpdateInterval = 50;
    /// The largest side, pixels.
    static constexpr int32_t kMaxExtent = 16384;

    explicit NPluginEditorWindow(NAudioPlugin& plugin);
    ~NPluginEditorWindow() override;

    using NControl::SetSize;

    NEditorSize GetSize() const override;
    void SetSize(NEditorSize size) override;
    void SetGrantedSize(NEditorSize size) override;
    /// Any thread. The GUI thread invalidates the whole editor at once; another thread only marks the
    /// editor's invalidator, whose next round (within 50 ms) has the GUI thread repaint it: the window's
    /// system data belongs to the GUI thread, which replaces it when a host destroyed its window.
    void Repaint() override;
    /// Deletes the children, their layouts, the owned objects and the caption buttons. The window then
    /// places and paints nothing until it is sized again (`ResetSize` ... `FocusInitialControl`).
    void ClearContents() override;
    void PrepareForHost(NEditorSize minimalClientSize) override;
    /// Size 0 x 0 and the minimal size computed afresh, for contents built anew. The host is told no size
    /// from here until the editor is sized for it again (`FocusInitialControl`, the end of the plug-in's
    /// default sizing), which tells it the final size once, when that differs from the size before.
    void ResetSize() override;
    NEditorSize ComputeMinimalSize() override;
    /// After a reset, lays the window out as at its first showing (the contents' default sizes, then the
    /// minimal sizes) and ends the reset's hold on the sizes told to the host.
    void FocusInitialControl() override;
    /// Posted, then waiting for the modal loops of this window's dialogs; dropped once this root is gone.
    bool RunAfterHandlers(std::function<void()> call) override;

    /// Both: the editor grows with its host's window whatever its contents, which take the added room as
    /// their layouts say.
    uint8_t GetPlasticDirections() override;
    /// The grip square in the bottom-right corner resizes right and bottom, over whatever child lies there.
    uint8_t GetResizeBorders(int32_t x, int32_t y) override;
    /// A press on the grip starts the resize before the child under it sees the press.
    bool ProcessSystemEvent(NControl* child, const NSystemEvent& event) override;
    /// Starts the update tick after the base placement.
    void OnPlacementChanged() override;
    /// Asks the host adapter for the new size; when the user's resize is refused, the old size comes back.
    void OnSizeChanged(NSize oldSize, NSize newSize) override;
    /// The plug-in's `ProcessUpdate`, while the host shows the editor.
    void OnTimer() override;
    /// The host hid the editor: its window's back buffer and every control's are freed, and each control
    /// that is an `NHiddenImageRelease` gives back its own images. A hidden window paints nothing; the
    /// first paint after it is shown again makes the buffers anew and paints the whole editor.
    void ReleaseHiddenImages() noexcept;

    NAudioPlugin& GetPlugin() const noexcept { return plugin_; }
    /// Where other threads' repaints wait, for tests.
    const NControlInvalidator& GetInvalidator() const noexcept { return invalidator_; }

private:
    /// Whether a point of the window (window pixels) lies on the grip.
    bool IsOnGrip(int32_t x, int32_t y) const;

    NAudioPlugin& plugin_;
    /// Other threads' repaints of the whole editor; registered with the invalidator thread while the root
    /// lives.
    NControlInvalidator invalidator_;
    /// Set while the host is asked, so that the host's own resize of the editor meanwhile is not asked
    /// of it again.
    bool askingHost_ = false;
    /// Set from `ResetSize` until the editor is sized again, with the size the host knew before.
    bool sizesHeld_ = false;
    NSize sizeBeforeReset_;
};
