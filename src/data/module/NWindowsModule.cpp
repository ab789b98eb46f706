/*
 * Connects a module to a window manager through three function pointers held in one variable
 * shared by all modules here. Initialize registers plain functions as services; they unpack the
 * call arguments and forward them to the hooks or to the module's virtual methods. DLLLoaded is
 * the calling side: it passes the current manager to the loaded library's configuration service.
 */
#include "data/module/NWindowsModule.h"

#include "data/module/NDynamicLibrary.h"
#include "data/module/NPluginCallArgs.h"
#include "foundation/NException.h"

namespace {

NWindowsModule::WindowManagerHooks gWindowManager{nullptr, nullptr, nullptr};

NWindows* CurrentWindowManager() {
    return gWindowManager.get != nullptr ? gWindowManager.get() : nullptr;
}

int32_t ConfigureWindows(NModule&, NPluginCallArgs& args) {
    if (gWindowManager.set != nullptr)
        gWindowManager.set(static_cast<NWindows*>(args.GetPointer(0)));
    return 0;
}

int32_t CreateStyleService(NModule& module, NPluginCallArgs& args) {
    const auto* name = static_cast<const char*>(args.GetPointer(0));
    // The cast relies on the module being an NWindowsModule; Initialize registers this function
    // from such a module.
    return static_cast<NWindowsModule&>(module).CreateStyle(name != nullptr ? NString::FromNarrow(name)
                                                                            : NString());
}

int32_t RegisterStyleService(NModule& module, NPluginCallArgs& args) {
    static_cast<NWindowsModule&>(module).RegisterStyle(args.GetPointer(0) != nullptr);
    return 0;
}

} // namespace

void NWindowsModule::SetWindowManagerHooks(const WindowManagerHooks& hooks) noexcept {
    gWindowManager = hooks;
}

NWindowsModule::~NWindowsModule() {
    NCatchAll("NWindowsModule::~NWindowsModule", [this] {
        // ConfigureWindows leaves the ownership flag alone, so a manager received from a host is
        // not destroyed here unless the flag was set separately.
        if (ownsWindowManager_ && CurrentWindowManager() != nullptr && gWindowManager.destroy != nullptr) {
            ownsWindowManager_ = false;
            gWindowManager.destroy();
        }
    });
}

void NWindowsModule::DLLLoaded(NDynamicLibrary& library) {
    NModule::DLLLoaded(library);
    NCatchAll("NWindowsModule::DLLLoaded", [&] {
        if (NWindows* manager = CurrentWindowManager()) {
            // The manager goes in as a plain value, so the record does not delete it on leaving
            // the scope.
            auto args = NPluginCallArgs::WithFirst(manager);
            library.CallService("NWindowsConfiguration", args);
        }
    });
}

void NWindowsModule::Initialize() {
    NModule::Initialize();
    NCatchAll("NWindowsModule::Initialize", [this] {
        RegisterService("NWindowsConfiguration", ConfigureWindows);
        RegisterService("NWindowsCreateStyle", CreateStyleService);
        RegisterService("NWindowsRegisterStyle", RegisterStyleService);
    });
}

int32_t NWindowsModule::CreateStyle(const NString&) {
    return 0;
}

void NWindowsModule::RegisterStyle(bool) {}
