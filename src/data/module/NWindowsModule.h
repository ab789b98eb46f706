#pragma once

#include "data/module/NModule.h"

#include <cstdint>

/// The window system's window manager; defined above this layer.
class NWindows;

/// The module of a library with a window system: it shares one window manager between a host of the
/// family and the libraries it loads.
///
/// The window system plugs in through `SetWindowManagerHooks`, so that this layer need not know it: it
/// tells the module how to find, replace and delete the library-wide window manager, and sets
/// `SetOwnsWindowManager` when it has made that manager itself.
class NWindowsModule : public NModule {
public:
    /// The library-wide window manager, as the window system keeps it.
    struct WindowManagerHooks {
        /// The window manager, or null while there is none.
        NWindows* (*get)();
        /// Makes `manager` the library-wide one (one that a host library owns).
        void (*set)(NWindows* manager);
        /// Deletes the library-wide window manager and forgets it.
        void (*destroy)();
    };
    /// Before any module is made; entries may be null.
    static void SetWindowManagerHooks(const WindowManagerHooks& hooks) noexcept;

    NWindowsModule() = default;
    /// Deletes the window manager when this module made it.
    ~NWindowsModule() override;

    /// `NModule::DLLLoaded`, then, when this library has a window manager, hands it to the loaded
    /// library through its service "NWindowsConfiguration", so both share it.
    void DLLLoaded(NDynamicLibrary& library) override;

    /// `NModule::Initialize`, then registers the services "NWindowsConfiguration" (the first argument
    /// becomes the library-wide window manager; 0), "NWindowsCreateStyle" (`CreateStyle` of the first
    /// argument as 8-bit text) and "NWindowsRegisterStyle" (`RegisterStyle` of whether the first argument
    /// is set; 0).
    void Initialize() override;

    /// Makes a style by name for a host library; 0 here.
    virtual int32_t CreateStyle(const NString& name);
    /// Registers this library's style; does nothing here.
    virtual void RegisterStyle(bool flag);

    bool OwnsWindowManager() const noexcept { return ownsWindowManager_; }
    void SetOwnsWindowManager(bool owns) noexcept { ownsWindowManager_ = owns; }

private:
    bool ownsWindowManager_ = false;
};
