#pragma once

#include "plugin/audio/NAudioPluginEditorLink.h"

#include <atomic>

/// The toolkit's side of the plug-in layer's editor link: it makes the window manager on first need, gives
/// plug-ins their editor windows and forwards event requests. The host glue installs the one object with
/// `NSetAudioPluginEditorLink` and, when the last plug-in instance goes, calls `Shutdown` so that the
/// toolkit's threads are stopped and joined before the library unloads.
class NToolkitEditorLink final : public NAudioPluginEditorLink {
public:
    bool HasWindowSystem() const override;
    bool InitializeWindowSystem() override;
    void RequestExecuteEvents() override;
    std::unique_ptr<NAudioPluginEditor> CreateEditor(NAudioPlugin& plugin) override;
    bool GetTabletMode() const override;
    void SetTabletMode(bool tabletMode) override;
    std::optional<int32_t> GetWorkAreaWidth() const override;

    /// Stops the window manager's threads; the next editor starts them again.
    void Shutdown() noexcept;

private:
    std::atomic<bool> tabletMode_{false};
};

/// The toolkit's editor link object.
NToolkitEditorLink& NGetToolkitEditorLink() noexcept;
