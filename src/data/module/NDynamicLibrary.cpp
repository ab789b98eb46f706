#include "data/module/NDynamicLibrary.h"

#include "data/module/NModule.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"

#include <utility>

NDynamicLibrary::NDynamicLibrary(const NString& path, nt::platform::Library library) noexcept
    : path_(path), library_(std::move(library)) {}

NDynamicLibrary::~NDynamicLibrary() {
    module_ = nullptr;
    library_.Free();
}

void NDynamicLibrary::CheckLoaded() const {
    if (!library_.IsLoaded())
        throw NException(NTranslate("Dynamic link library has not been loaded."));
}

void* NDynamicLibrary::GetProcAddress(const char* name) const {
    CheckLoaded();
    return library_.FindSymbol(name);
}

int32_t NDynamicLibrary::CallService(const NString& name, NPluginCallArgs& args) {
    CheckLoaded();
    if (module_ == nullptr)
        throw NException(NTranslate("The library does not support Nimbrel service access."));
    return module_->CallService(name, args);
}
