#pragma once

#include "hosts/vst3/NVST3FactoryInterfaces.h"

#include <memory>

class NAudioPlugin;

/// Makes the plug-in of a new instance, or null when it cannot be made (the effect or the shell failed).
/// Called after the module is initialised; may throw.
using NAudioPluginCreator = std::unique_ptr<NAudioPlugin> (*)();

/// The class that the library's factory offers: "NTessella", an "Audio Module Class" of the sub-categories
/// "Fx|EQ", version "7.10", and its id, the 16 bytes of "bmiNhlevNTqZNTqZ".
extern const vst3::Uid kNTessellaVST3ClassId;

/// The library's one VST 3 factory, with one reference added for the caller: what the factory entry
/// answers. Made, with its class, on the first call, which also fixes `createPlugin`; later calls answer the
/// same object. Each instance it creates initialises the module, makes the plug-in and wraps it in an
/// `NAudioPluginVST3Adapter`; when any step fails, nothing is left over and the creation fails. Lets no
/// exception out; null only when the factory itself cannot be made.
vst3::IPluginFactory* NGetVST3PluginFactory(NAudioPluginCreator createPlugin) noexcept;
