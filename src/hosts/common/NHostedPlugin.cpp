#include "hosts/common/NHostedPlugin.h"

#include "foundation/NException.h"
#include "gui/system/NToolkitEditorLink.h"
#include "plugin/audio/NAudioPlugin.h"

NHostedPlugin::NHostedPlugin(std::unique_ptr<NAudioPlugin> plugin) noexcept : plugin_(std::move(plugin)) {}

NHostedPlugin::~NHostedPlugin() {
    NCatchAll("NHostedPlugin::~NHostedPlugin", [this] {
        // Its threads may still call the host adapter, which reaches the plug-in through this pointer.
        if (plugin_)
            plugin_->StopBackgroundWork();
        plugin_.reset();
        // The last instance stops the toolkit's threads, so that none is left running into the unload.
        if (NModuleUser::GetCount() == 1)
            NGetToolkitEditorLink().Shutdown();
    });
}
