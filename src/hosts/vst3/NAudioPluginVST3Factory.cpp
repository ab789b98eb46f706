/*
 * Builds the library's single factory object and the function it calls for each new instance. The
 * first call to `NGetVST3PluginFactory` stores the creator and constructs the static class
 * description and factory; when the host later creates an instance, `CreateVST3AdapterInstance`
 * loads that creator, makes a plug-in with it and hands ownership to a new adapter.
 */
#include "hosts/vst3/NAudioPluginVST3Factory.h"

#include "data/module/NLibraryEntry.h"
#include "foundation/NException.h"
#include "hosts/vst3/NAudioPluginVST3Adapter.h"
#include "hosts/vst3/NVST3PluginFactory.h"
#include "plugin/audio/NAudioPlugin.h"

#include <atomic>
#include <utility>

namespace {

constexpr vst3::Uid MakeClassId() noexcept {
    constexpr char kText[] = "bmiNhlevNTqZNTqZ";
    vst3::Uid id;
    for (size_t i = 0; i < id.bytes.size(); ++i)
        id.bytes[i] = static_cast<uint8_t>(kText[i]);
    return id;
}

/// The creator of the first factory call.
std::atomic<NAudioPluginCreator> gCreatePlugin{nullptr};

vst3::FUnknown* CreateVST3AdapterInstance(void*) {
    return NCatchAllResult("VST3 Plugin main", static_cast<vst3::FUnknown*>(nullptr),
                           []() -> vst3::FUnknown* {
                               // The module is made, and kept while the instance is built: another
                               // instance that goes meanwhile must not destroy it. The adapter then
                               // holds its own share.
                               const NModuleUser building;
                               const NAudioPluginCreator create = gCreatePlugin.load();
                               std::unique_ptr<NAudioPlugin> plugin = create != nullptr ? create() : nullptr;
                               // A null creator and a creator that answers null end alike: no
                               // adapter is made, and `building` gives its share of the module
                               // back.
                               if (!plugin)
                                   return nullptr;
                               auto* adapter = new NAudioPluginVST3Adapter(std::move(plugin));
                               // The adapter reaches `FUnknown` through several interfaces, so a
                               // direct conversion would be ambiguous; the cast picks one path.
                               return static_cast<vst3::IAudioProcessor*>(adapter);
                           });
}

} // namespace

constinit const vst3::Uid kNTessellaVST3ClassId = MakeClassId();

vst3::IPluginFactory* NGetVST3PluginFactory(NAudioPluginCreator createPlugin) noexcept {
    return NCatchAllResult<vst3::IPluginFactory*>("NGetVST3PluginFactory", nullptr, [createPlugin] {
        NAudioPluginCreator none = nullptr;
        // Stores only while the creator is still null. On a later call the exchange fails and
        // merely writes the stored creator into `none`.
        gCreatePlugin.compare_exchange_strong(none, createPlugin);
        // Declared before `factory`, so it is also destroyed after it.
        static const NVST3PluginFactory::ClassDescription kClass{
            .classId = kNTessellaVST3ClassId,
            .category = "Audio Module Class",
            .name = "NTessella",
            .classFlags = 0,
            .subCategories = "Fx|EQ",
            .vendor = nullptr,
            .version = "7.10",
            .sdkVersion = "VST 3.5.2",
        };
        static NVST3PluginFactory factory("Nimbrel", "http://" NT_WEB_SERVER, "mailto:" NT_SUPPORT_ADDRESS,
                                          vst3::PFactoryInfo::kUnicode, kClass, CreateVST3AdapterInstance,
                                          nullptr);
        factory.addRef();
        return static_cast<vst3::IPluginFactory*>(&factory);
    });
}
