#include "hosts/common/NHostedPlugin.h"

#include "foundation/NException.h"
#include "plugin/audio/NAudioPlugin.h"

NHostedPlugin::NHostedPlugin(std::unique_ptr<NAudioPlugin> plugin) noexcept : plugin_(std::move(plugin)) {}

NHostedPlugin::~NHostedPlugin() {
    NCatchAll("NHostedPlugin::~NHostedPlugin", [this] {
        // Its threads may still call the host adapter, which reaches the plug-in through this pointer.
        if (plugin_)
            plugin_->StopBackgroundWork();
        plugin_.reset();
    });
}
