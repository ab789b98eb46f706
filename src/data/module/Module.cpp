#include "data/module/Module.h"

Module::Module() {
    SetName("Nimbrel NTessella");
}

Module::~Module() = default;

void Module::Initialize() {
    SetDocumentationFolder("DocEffects");
    NWindowsModule::Initialize();
}
