#pragma once

#include "plugin/NAudioPluginConfiguration.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class NAudioPlugin;

/// A plug-in's editor root as the plug-in sees it. The window layer's root control implements it; the
/// plug-in owns it and deletes it through this interface. Every operation but `Repaint` runs on the GUI
/// thread.
class NAudioPluginEditor {
public:
    virtual ~NAudioPluginEditor() = default;

    /// The size of its current state (maximised or normal); pixels.
    virtual NEditorSize GetSize() const = 0;
    virtual void SetSize(NEditorSize size) = 0;
    /// Takes a size the host has granted already (`NAudioPluginAdapter::ChangeEditorSize`), without asking
    /// the host again; `SetSize` in the base.
    virtual void SetGrantedSize(NEditorSize size) { SetSize(size); }
    /// Asks for a repaint; any thread (a state loaded by the host).
    virtual void Repaint() = 0;
    /// Removes every child control, layout and attached item, so that the plug-in can build it anew.
    virtual void ClearContents() = 0;
    /// Readies the editor to be shown in a host window: window state afresh (not a former window's
    /// placement), a help button in its caption, and `minimalClientSize` as its least client size.
    virtual void PrepareForHost(NEditorSize minimalClientSize) = 0;
    /// Forgets its size and its computed minimal size (size 0 x 0), after its contents changed.
    virtual void ResetSize() = 0;
    /// The smallest size its contents allow, computed now.
    virtual NEditorSize ComputeMinimalSize() = 0;
    /// Gives the keyboard focus to its initial control, if any, and repaints.
    virtual void FocusInitialControl() = 0;
    /// While a handler runs on the GUI thread (a posted event being delivered, or a modal loop of the
    /// editor's windows on the stack), keeps `call` until that handler has returned and no such loop is
    /// left, so that `call` may delete the controls whose handlers they are; it never runs once the editor
    /// is gone. True when kept; false, with nothing kept, when no handler runs and the caller goes on now.
    virtual bool RunAfterHandlers(std::function<void()> call) = 0;

protected:
    NAudioPluginEditor() = default;
    NAudioPluginEditor(const NAudioPluginEditor&) = delete;
    NAudioPluginEditor& operator=(const NAudioPluginEditor&) = delete;
};

/// What the plug-in layer needs of the window system to have editors. The window layer installs one link
/// for the process (`NSetAudioPluginEditorLink`); without one, plug-ins have no editor and tell hosts so.
class NAudioPluginEditorLink {
public:
    /// Whether the window system exists, so that events posted to the GUI thread are delivered.
    virtual bool HasWindowSystem() const = 0;
    /// Makes the window system with its default style when there is none; true when one exists then.
    virtual bool InitializeWindowSystem() = 0;
    /// Asks the window system to deliver the pending posted events soon. Any thread.
    virtual void RequestExecuteEvents() = 0;
    /// A new, empty editor root for `plugin` in a top-level window without owner (position 0, 0, size
    /// 1 x 1) that a host adapter can re-parent into the host's window. Throws `NException` on failure.
    virtual std::unique_ptr<NAudioPluginEditor> CreateEditor(NAudioPlugin& plugin) = 0;
    /// The library-wide tablet-mode flag of the controls.
    virtual bool GetTabletMode() const = 0;
    virtual void SetTabletMode(bool tabletMode) = 0;
    /// The width of the primary monitor's work area in pixels, when known.
    virtual std::optional<int32_t> GetWorkAreaWidth() const = 0;
    /// Its height in pixels, when known; unknown unless a link tells.
    virtual std::optional<int32_t> GetWorkAreaHeight() const { return std::nullopt; }

protected:
    ~NAudioPluginEditorLink() = default;
};

/// Installs the process's editor link (null removes it). Called before plug-ins are made; not owned.
void NSetAudioPluginEditorLink(NAudioPluginEditorLink* link) noexcept;
/// The installed editor link; null when there is none.
NAudioPluginEditorLink* NGetAudioPluginEditorLink() noexcept;
