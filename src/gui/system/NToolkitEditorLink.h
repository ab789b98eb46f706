#pragma once

#include "plugin/audio/NAudioPluginEditorLink.h"

#include "foundation/text/NString.h"

#include <atomic>

/// The toolkit's side of the plug-in layer's editor link: it makes the window manager on first need, gives
/// plug-ins their editor windows and forwards event requests. The host glue installs the one object with
/// `NSetAudioPluginEditorLink` and, when the last plug-in instance goes, calls `Shutdown` so that the
/// toolkit's threads are stopped and joined before the library unloads.
class NToolkitEditorLink final : public NAudioPluginEditorLink {
public:
    /// How a failed start is told to the user; the text is already translated.
    using StartWarning = void (*)(const NString& text);

    bool HasWindowSystem() const override;
    /// Fills the GUI description loader's registry and installs it in the control base (once). Makes the
    /// window manager when there is none, with a textured style configured from "Style.cfg" (the
    /// default configuration when that cannot be read), and installs the textured style as the default
    /// style of window managers made without one. When the style or the window manager cannot be made,
    /// shows "Could not load required resources. ..." through the start warning and answers false, leaving
    /// no window manager.
    bool InitializeWindowSystem() override;
    /// Replaces the start warning; null restores the system's plain warning box (`NShowSystemWarning`).
    void SetStartWarning(StartWarning warning) noexcept;
    void RequestExecuteEvents() override;
    std::unique_ptr<NAudioPluginEditor> CreateEditor(NAudioPlugin& plugin) override;
    bool GetTabletMode() const override;
    void SetTabletMode(bool tabletMode) override;
    std::optional<int32_t> GetWorkAreaWidth() const override;
    std::optional<int32_t> GetWorkAreaHeight() const override;

    /// Stops the window manager's threads; the next editor starts them again.
    void Shutdown() noexcept;

private:
    std::atomic<bool> tabletMode_{false};
    std::atomic<StartWarning> startWarning_{nullptr};
};

/// The toolkit's editor link object.
NToolkitEditorLink& NGetToolkitEditorLink() noexcept;
