/*
 * Gives VST 3 hosts the plug-in factory, with `CreatePluginInstance` as its instance builder.
 */
#include "hosts/entries/NPluginEntries.h"
#include "hosts/entries/NPluginInstance.h"
#include "hosts/vst3/NAudioPluginVST3Factory.h"

extern "C" vst3::IPluginFactory* NT_VST3_CALL GetPluginFactory() noexcept {
    return NGetVST3PluginFactory(&CreatePluginInstance);
}
