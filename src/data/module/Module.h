#pragma once

#include "data/module/NWindowsModule.h"

/// This plug-in's module: named "Nimbrel NTessella", with its documentation in "DocEffects".
///
/// What its initialisation needs of the layers above (the window system's default control flag, the extra
/// file of the documentation generator) those layers add as `NModule::Hook`s with an `initialize` step.
class Module : public NWindowsModule {
public:
    Module();
    ~Module() override;

    /// Sets the documentation folder "DocEffects", then `NWindowsModule::Initialize`.
    void Initialize() override;
};
