#pragma once

#include "data/module/NPluginCallArgs.h"
#include "hosts/vst2/NVST2Interface.h"
#include "hosts/vst3/NVST3FactoryInterfaces.h"

#include <cstdint>

class NAudioPluginVSTAdapter;

// The library's host-facing entries (listed in NTessella.def). None lets an exception out.

extern "C" {

/// The VST 2.4 entry, exported also as "main": asks the host for its version (a host that does not answer
/// gets null and nothing is made), then answers the effect record of a new instance, or null.
nt::vst2::Effect* VSTPluginMain(nt::vst2::HostCallback host) noexcept;

/// The VST 3 entry: the library's one plug-in factory, with a reference added for the caller.
vst3::IPluginFactory* NT_VST3_CALL GetPluginFactory() noexcept;

/// The plug-in interface function of the maker's own hosts: a null `plugin` makes a new equalizer effect
/// (without initialising the module); command 7 answers the plug-in itself, every other command goes to
/// its `Dispatch`. 0 after a failure.
intptr_t NPlotShaperAudioEffectPluginInterface(intptr_t plugin, intptr_t command,
                                               NPluginCallArgs* args) noexcept;

} // extern "C"

/// A VST 2.4 adapter around a new plug-in instance (`CreatePluginInstance`), with the module initialised
/// and counted for it; null when any step fails, after "Error creating Vst plugin object." went to the
/// error report. Nothing half-built is left over.
NAudioPluginVSTAdapter* CreateVSTAdapterInstance(nt::vst2::HostCallback host) noexcept;
