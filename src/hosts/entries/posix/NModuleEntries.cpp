// The entries of the native shared object: its load and unload, and the module entries that VST 3 hosts
// call on this system.

#include "data/module/NLibraryEntry.h"
#include "gui/help/NDocumentationFiles.h"
#include "hosts/entries/NEnglishTexts.h"
#include "platform/NPlatformLibrary.h"

namespace {

/// Starts the library when the system loads the shared object, as the system's entry point does on
/// Windows; a host that calls `ModuleEntry` as well finds it started.
__attribute__((constructor)) void LoadSharedObject() {
    NAddDocumentationModuleHook();
    NAddEnglishTextsModuleHook();
    NLibraryProcessAttach(nt::platform::OwnModule());
}

/// Ends the library when the system unloads the shared object. The module normally went with the last
/// instance; one that remains (instances the host never closed) is destroyed without the initialisation
/// lock, which the static destructors may already have taken down: nothing else runs inside a library
/// being unloaded.
__attribute__((destructor)) void UnloadSharedObject() {
    if (NGetModule() != nullptr)
        NLibraryProcessDetach(true);
}

} // namespace

/// The host's first call after loading: true when the library runs.
extern "C" bool ModuleEntry(void* sharedLibraryHandle) noexcept {
    return NLibraryProcessAttach(sharedLibraryHandle != nullptr ? sharedLibraryHandle
                                                                : nt::platform::OwnModule());
}

/// The host's last call before unloading; the library ends with the unloading itself.
extern "C" bool ModuleExit() noexcept {
    return true;
}
