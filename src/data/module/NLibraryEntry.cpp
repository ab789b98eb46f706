#include "data/module/NLibraryEntry.h"

#include "data/module/Module.h"
#include "data/module/NGlobalResources.h"
#include "data/module/NModule.h"
#include "data/net/NNetErrors.h"
#include "foundation/NRuntime.h"
#include "foundation/simd/NProcessorFeatures.h"
#include "foundation/threads/NLock.h"
#include "foundation/threads/NSynchronizer.h"
#include "vectorkit/dispatch/vkCpu.h"

#include <atomic>

namespace {

std::atomic<NModule*> gModule{nullptr};
std::atomic<nt::platform::ModuleHandle> gInstance{nullptr};
std::atomic<NModuleFactory> gFactory{nullptr};
/// Guarded by the initialisation lock.
int32_t gUserCount = 0;

/// The lock of the one-time initialisation, made once, safely, by whichever thread comes first.
NLock& ModuleInitLock() noexcept {
    static NLock lock;
    return lock;
}

/// Deletes the module without taking the lock.
void DestroyModule() noexcept {
    NModule* module = gModule.exchange(nullptr);
    if (module != nullptr)
        NCatchAll("NCreateModuleInstance", [module] { delete module; });
}

/// Loads the global resources and initialises a module just made.
void InitializeNewModule(NModule& module) {
    NLoadGlobalResources(module);
    module.Initialize();
}

} // namespace

nt::platform::ModuleHandle NGetLibraryInstance() noexcept {
    return gInstance.load();
}

NModule* NGetModule() noexcept {
    return gModule.load();
}

void NSetModuleFactory(NModuleFactory factory) noexcept {
    gFactory.store(factory);
}

void NCreateModuleInstance() noexcept {
    NCatchAll("NCreateModuleInstance", [] {
        if (gModule.load() != nullptr)
            return;
        const NModuleFactory factory = gFactory.load();
        std::unique_ptr<NModule> module = factory != nullptr ? factory() : std::make_unique<Module>();
        if (!module)
            return;
        const nt::platform::ModuleHandle instance = gInstance.load();
        module->SetInstance(instance != nullptr ? instance : nt::platform::MainModule());
        gModule.store(module.release());
    });
}

void NDestroyModuleInstance() noexcept {
    NCatchAll("NCreateModuleInstance", [] {
        NSynchronizerLocker guard(ModuleInitLock());
        DestroyModule();
    });
}

void NEnsureModuleInitialized() noexcept {
    NCatchAll("NEnsureModuleInitialized", [] {
        NSynchronizerLocker guard(ModuleInitLock());
        if (gModule.load() != nullptr)
            return;
        NCreateModuleInstance();
        if (NModule* module = gModule.load())
            InitializeNewModule(*module);
    });
}

extern "C" NModule* NLibraryDLLInitialize(const NLibraryInitRecord* record) noexcept {
    if (record == nullptr)
        return nullptr;
    return NCatchAllResult("NLibraryDLLInitialize", static_cast<NModule*>(nullptr), [record] {
        if (record->memoryFunctions != nullptr)
            NMemoryFunctions = *record->memoryFunctions;
        NRuntime::Get().SetGlobalLock(record->globalLock);
        NSynchronizerLocker guard(ModuleInitLock());
        if (gModule.load() == nullptr) {
            NCreateModuleInstance();
            if (NModule* module = gModule.load()) {
                module->SetPath(record->path);
                module->Initialize();
            }
        }
        return gModule.load();
    });
}

bool NLibraryProcessAttach(nt::platform::ModuleHandle instance) noexcept {
    return NCatchAllResult("NLibraryProcessAttach", false, [instance] {
        NRuntime& runtime = NRuntime::Get();
        runtime.AddHook(NSocketLibraryHook);
        runtime.Start();
        NDetectProcessorFeatures();
        vkInit();
        gInstance.store(instance);
        return true;
    });
}

void NLibraryProcessDetach(bool processEnding) noexcept {
    NRuntime::Get().SetUnloading(true);
    if (processEnding)
        DestroyModule();
    else
        NDestroyModuleInstance();
}

NModuleUser::NModuleUser() noexcept {
    NCatchAll("NModuleUser::NModuleUser", [] {
        NSynchronizerLocker guard(ModuleInitLock());
        ++gUserCount;
        NEnsureModuleInitialized();
    });
}

NModuleUser::~NModuleUser() {
    NCatchAll("NModuleUser::~NModuleUser", [] {
        NSynchronizerLocker guard(ModuleInitLock());
        if (--gUserCount == 0)
            DestroyModule();
    });
}

int32_t NModuleUser::GetCount() noexcept {
    return NCatchAllResult("NModuleUser::GetCount", 0, [] {
        NSynchronizerLocker guard(ModuleInitLock());
        return gUserCount;
    });
}
