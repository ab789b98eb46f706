#include "hosts/common/NHostedPlugin.h"

#include "foundation/NException.h"
#include "plugin/audio/NAudioPlugin.h"

NHostedPlugin::NHostedPlugin(std::unique_ptr<NAudioPlugin> plugin) noexcept : plugin_(std::move(plugin)) {}

NHostedPlugin::~NHostedPlugin() {
    NCatchAll("NHostedPlugin::~NHostedPlugin", [this] { plugin_.reset(); });
}
