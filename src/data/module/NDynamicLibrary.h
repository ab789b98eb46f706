#pragma once

#include "foundation/NObject.h"
#include "foundation/text/NString.h"
#include "platform/NPlatformLibrary.h"

#include <cstdint>

class NModule;
class NPluginCallArgs;

/// A library of the family that this library has loaded: its path, its handle, and its module object as
/// its `NLibraryDLLInitialize` returned it (null when it offers no services). Frees the library when
/// destroyed.
class NDynamicLibrary : public NObject {
public:
    /// Not loaded.
    NDynamicLibrary() noexcept = default;
    /// Takes over a loaded library (one not loaded gives a handle that is not loaded).
    NDynamicLibrary(const NString& path, nt::platform::Library library) noexcept;
    /// Frees the library, when loaded.
    ~NDynamicLibrary() override;
    NDynamicLibrary(const NDynamicLibrary&) = delete;
    NDynamicLibrary& operator=(const NDynamicLibrary&) = delete;

    const NString& GetPath() const noexcept { return path_; }
    bool IsLoaded() const noexcept { return library_.IsLoaded(); }
    nt::platform::ModuleHandle GetHandle() const noexcept { return library_.Handle(); }
    NModule* GetModule() const noexcept { return module_; }
    void SetModule(NModule* module) noexcept { module_ = module; }

    /// The address of the exported function `name`; null when there is none. Throws "Dynamic link library
    /// has not been loaded." when no library is loaded.
    void* GetProcAddress(const char* name) const;

    /// The library's service `name` (`NModule::CallService`). Throws "Dynamic link library has not been
    /// loaded." when no library is loaded, and "The library does not support Nimbrel service access." when
    /// it has no module.
    int32_t CallService(const NString& name, NPluginCallArgs& args);

private:
    void CheckLoaded() const;

    NString path_;
    nt::platform::Library library_;
    NModule* module_ = nullptr;
};
