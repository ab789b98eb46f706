#include "hosts/entries/NPluginEntries.h"

#include "data/module/NLibraryEntry.h"
#include "foundation/NException.h"
#include "hosts/entries/NPluginInstance.h"
#include "hosts/vst2/NAudioPluginVSTAdapter.h"
#include "plugin/audio/NAudioPlugin.h"

NAudioPluginVSTAdapter* CreateVSTAdapterInstance(nt::vst2::HostCallback host) noexcept {
    NAudioPluginVSTAdapter* adapter =
        NCatchAllResult("VST Plugin main", static_cast<NAudioPluginVSTAdapter*>(nullptr), [host] {
            // The module is made, and kept while the instance is built; the adapter then holds its own share.
            const NModuleUser building;
            return new NAudioPluginVSTAdapter(host, CreatePluginInstance());
        });
    if (adapter == nullptr)
        NReportError(NString("Error creating Vst plugin object."));
    return adapter;
}

extern "C" nt::vst2::Effect* VSTPluginMain(nt::vst2::HostCallback host) noexcept {
    if (host == nullptr)
        return nullptr;
    // The host is foreign code; a version request that throws counts as no answer.
    const intptr_t version = NCatchAllResult("VST Plugin main", intptr_t{0}, [host] {
        return host(nullptr, static_cast<int32_t>(nt::vst2::HostOpcode::Version), 0, 0, nullptr, 0.0f);
    });
    if (version == 0)
        return nullptr;
    NAudioPluginVSTAdapter* adapter = CreateVSTAdapterInstance(host);
    return adapter != nullptr ? adapter->GetEffect() : nullptr;
}
