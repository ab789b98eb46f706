#include "hosts/common/NHostedPlugin.h"

#include "foundation/NException.h"
#include "foundation/threads/NLock.h"
#include "gui/system/NToolkitEditorLink.h"
#include "plugin/audio/NAudioPlugin.h"

namespace {

/// Guards `gInstanceCount`. The last instance to go holds it while it stops the toolkit's threads, so that
/// an instance made meanwhile (whose editor would start them again) is counted only after that.
NLock& InstanceLock() noexcept {
    static NLock lock;
    return lock;
}

/// Instances alive, of every adapter family. Other users of the module (a factory building an instance)
/// do not count: they open no editor.
int32_t gInstanceCount = 0;

} // namespace

NHostedPlugin::NHostedPlugin(std::unique_ptr<NAudioPlugin> plugin) noexcept : plugin_(std::move(plugin)) {
    NCatchAll("NHostedPlugin::NHostedPlugin", [] {
        NSynchronizerLocker guard(InstanceLock());
        ++gInstanceCount;
    });
}

void NHostedPlugin::CutOffFromHost() noexcept {
    NCatchAll("NHostedPlugin::CutOffFromHost", [this] {
        if (!plugin_)
            return;
        // The threads end first: one of them may just have read the host adapter.
        plugin_->StopBackgroundWork();
        plugin_->SetHostAdapter(nullptr);
    });
}

NHostedPlugin::~NHostedPlugin() {
    NCatchAll("NHostedPlugin::~NHostedPlugin", [this] {
        // Its threads may still call the host adapter, which reaches the plug-in through this pointer.
        if (plugin_)
            plugin_->StopBackgroundWork();
        plugin_.reset();
    });
    // The last instance stops the toolkit's threads, so that none is left running into the unload; also
    // when deleting the plug-in failed, since the instance is gone all the same.
    NCatchAll("NHostedPlugin::~NHostedPlugin", [] {
        NSynchronizerLocker guard(InstanceLock());
        if (--gInstanceCount == 0)
            NGetToolkitEditorLink().Shutdown();
    });
}
