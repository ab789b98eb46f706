#pragma once

#include "foundation/NException.h"
#include "foundation/text/NString.h"
#include "platform/NPlatformLibrary.h"

#include <cstdint>
#include <memory>

class NModule;
class NSynchronizer;

// The library's entry and its one module object. The system's entry point (DllMain on Windows) calls
// `NLibraryProcessAttach` and `NLibraryProcessDetach`; the first host entry, whichever it is, makes the
// module with `NEnsureModuleInitialized` (the host adapters through `NModuleUser`), or a host of the family
// with `NLibraryDLLInitialize`.

/// What a host of the family hands this library, and this library hands the libraries it loads. It
/// carries C++ objects, so both sides must be built with the same compiler.
struct NLibraryInitRecord {
    /// The host's memory functions, copied over this library's.
    NMemoryFunctionTable* memoryFunctions;
    /// The host's global lock, which becomes this library's.
    NSynchronizer* globalLock;
    /// This library's path as the host loaded it.
    NString path;
};

using NLibraryDLLInitializeFunction = NModule* (*)(const NLibraryInitRecord* record);

/// The export through which a host of the family initialises this library: takes over the record's memory
/// functions and global lock and, when there is no module yet, makes it (path from the record, then
/// `Initialize`). Returns the module, or null when it could not be made or the record is null; lets no
/// exception out.
extern "C" NModule* NLibraryDLLInitialize(const NLibraryInitRecord* record) noexcept;

/// The text of the warning the system's entry point shows when the library cannot start.
inline constexpr char kFatalStartupMessage[] = "Fatal exception occured. Please contact the developer.";

/// Process attach: starts the runtime (`NRuntime`, with this layer's steps), detects the processor's
/// features for the library's SSE flags and for the vector kit's dispatch, and keeps the library's module
/// handle. False when that failed: the load is to be refused.
bool NLibraryProcessAttach(nt::platform::ModuleHandle instance) noexcept;

/// Process detach: marks the library as unloading and destroys the module. `processEnding` tells that the
/// whole process ends (other threads are gone, possibly holding locks), so no lock is taken.
void NLibraryProcessDetach(bool processEnding) noexcept;

/// The library's module handle from process attach; null before.
nt::platform::ModuleHandle NGetLibraryInstance() noexcept;

/// The module object; null before it is made and after it is destroyed.
NModule* NGetModule() noexcept;

/// What makes the module: the plug-in's own `Module` unless another factory is set.
using NModuleFactory = std::unique_ptr<NModule> (*)();
/// Sets the factory (null: back to `Module`). Before the module is made.
void NSetModuleFactory(NModuleFactory factory) noexcept;

/// Makes the module when there is none, with the library's module handle (the program's when the entry
/// point never ran). Lets no exception out: when the module cannot be made there is none.
void NCreateModuleInstance() noexcept;

/// Deletes the module, under the initialisation lock; nothing when there is none.
void NDestroyModuleInstance() noexcept;

/// The one-time initialisation: under a lock of its own, makes the module when there is none and then
/// loads the global resources and initialises it. Later calls find the module and return. Safe from
/// several threads at once; lets no exception out. When the module cannot be made, the next call tries
/// again.
void NEnsureModuleInitialized() noexcept;

/// One live user of the module, such as a plug-in instance of any host adapter. The first user makes and
/// initialises the module; when the last one goes, the module is destroyed. One count serves all users,
/// and both steps run under the initialisation lock, so the instances of different adapters never destroy
/// the module while another still uses it.
class NModuleUser {
public:
    NModuleUser() noexcept;
    ~NModuleUser();
    NModuleUser(const NModuleUser&) = delete;
    NModuleUser& operator=(const NModuleUser&) = delete;

    /// The number of users alive.
    static int32_t GetCount() noexcept;
};
