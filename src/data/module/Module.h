#pragma once

#include "data/module/NWindowsModule.h"

/// This plug-in's module: named "Nimbrel NTessella", with its documentation in "DocEffects".
class Module : public NWindowsModule {
public:
    Module();
    ~Module() override;

    /// Sets the documentation folder "DocEffects", then `NWindowsModule::Initialize`.
    void Initialize() override;
};
