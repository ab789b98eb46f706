#pragma once

#include <memory>

class NAudioPlugin;

/// Builds one complete plug-in instance, as both VST entries wrap it: the effect shell hosting the
/// equalizer effect through the maker's interface function, set up with the product's and the maker's
/// names and the default editor size of 550 x 400. Throws when any step fails; what was built is then
/// destroyed. Runs after the module is initialised.
std::unique_ptr<NAudioPlugin> CreatePluginInstance();
