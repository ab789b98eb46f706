#pragma once

#include "plugin/audio/NAudioPluginAutomationAdapter.h"

#include <memory>
#include <vector>

class NPlugin;
struct NSpecialParameterDeclaration;

/// The automation adapters of one special declaration, in their order (an `NSpecialParameterWrapperFactory`
/// for the parameter builder, which then gives each its owner, prefix, group text and order key):
///
/// | kind                              | adapters (values)                                                |
/// |-----------------------------------|------------------------------------------------------------------|
/// | 0 signal generator                | main (4), step values (32), step types (32), transformations (4),
/// shape harmonics (14) | | 1 signal generator with harmonics | the five of kind 0, then the harmonics
/// generator (138)           | | 2 ADSR                            | the ADSR (11) | | 3 envelope | the
/// envelope (20)                                                | | 4 envelope graph                  | the
/// envelope graph (20)                                          |
///
/// The declaration's object is an `NSignalGenerator`, an `NADSR`, an `NEnvelope` or, for kind 4, the
/// graph's `NEnvelopeGraphLink`. A declaration without an object, or of any other kind, gives none.
///
/// The effect adapter builds with it unless given another (`SetSpecialParameterFactory`).
std::vector<std::unique_ptr<NAudioPlugin::AutomationAdapter>>
NCreateSpecialParameterWrappers(NPlugin& plugin, const NSpecialParameterDeclaration& declaration);
