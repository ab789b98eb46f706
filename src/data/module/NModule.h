#pragma once

#include "data/module/NResourcePack.h"
#include "data/streams/NConsoleStream.h"
#include "foundation/NObject.h"
#include "foundation/containers/NList.h"
#include "foundation/text/NString.h"
#include "platform/NPlatformCom.h"
#include "platform/NPlatformLibrary.h"

#include <cstdint>
#include <new>

class NDynamicLibrary;
class NPluginCallArgs;

/// The library's module object: one per library built on the class library.
///
/// It knows where the library file lies and under which name its data lie, owns the global resource
/// pack, gives the paths of the data folders, loads documentation texts, and publishes named services:
/// functions that another library of the family, which loaded this one, calls by name. Its constructor
/// initialises COM for the thread that makes it; services of higher layers that live as long as the
/// module (the font engine) plug in as hooks, since the module does not know them.
class NModule : public NObject {
public:
    /// A named service: receives this module and the caller's arguments, returns a 32-bit result.
    using Service = int32_t (*)(NModule& module, NPluginCallArgs& args);

    /// What a higher layer does as each module is made, initialised and destroyed. Any entry may be
    /// null. Exceptions are caught: an `NException` quietly, any other reported with the hook's name.
    struct Hook {
        /// For reports: "FreeType", say.
        const char* name;
        /// At the end of the construction, in the order the hooks were added.
        void (*start)(NModule& module);
        /// At the end of `Initialize`, in the same order.
        void (*initialize)(NModule& module);
        /// First thing in the destruction, in reverse order; only when `start` succeeded (or is null).
        void (*stop)(NModule& module);
    };

    /// Adds a hook for every module made from now on (a hook with the same functions only once). Hooks
    /// are added while the library starts, before the module is made and before other threads run.
    static void AddHook(const Hook& hook) noexcept;

    /// Empty path and name, an empty pack, documentation folder "Doc", COM initialised for the calling
    /// thread; then the hooks start.
    NModule();
    /// Stops the hooks, empties the code-page codec registry, deletes the translation table, and
    /// uninitialises COM when this module's initialisation succeeded, on the thread that did it, and not
    /// while the library is unloading (the host's own COM use must not end with it).
    ~NModule() override;
    NModule(const NModule&) = delete;
    NModule& operator=(const NModule&) = delete;

    /// Called after this library has loaded `library`, a library of the family: hands it this library's
    /// memory functions and global lock through its `NLibraryDLLInitialize`, and keeps the module that
    /// returns. Lets no exception out.
    virtual void DLLLoaded(NDynamicLibrary& library);

    /// Takes the path from the library file, loads the global resources, takes the name from the file
    /// when none is set, loads the pack beside the library file (same name, extension "nrf") when the
    /// global resources are empty, then runs the hooks' `initialize`. Lets no exception out.
    virtual void Initialize();

    /// The service "NRegisterAllPlugins"; does nothing here.
    virtual void RegisterAllPlugins(const NString& text);

    // Data folders. None lets an exception out: on a failure the path is returned as far as it was built
    // (also when its folder could not be made), or empty.

    /// The folder `name` inside the maker's per-user data folder, absolute, created when missing.
    NString GetDataPath(const NString& name) const;
    /// `GetDataPath(name)`: the module's own folder.
    NString GetOwnDataPath() const;
    /// The folder "Data" inside the maker's per-user data folder, created when missing.
    NString GetGlobalDataPath() const;
    /// The documentation text `name`: the 8-bit text of the file `name`.txt in the documentation folder
    /// below the global data folder, read up to `kMaxDocumentationBytes`; when there is no such file or it
    /// reads empty, the text of the resource "doc/`name`" of the module's pack, so that a text the library
    /// carries is never missing. Empty when neither exists. Lets no exception out.
    NString LoadDocumentation(const NString& name) const;
    /// Where a documentation file is cut: a binary or huge file is read only this far.
    static constexpr int32_t kMaxDocumentationBytes = 256 * 1024;

    // Named services.

    /// Adds a service under `name`, a string constant; a service of the same name (without regard to case)
    /// is replaced.
    void RegisterService(const char* name, Service function);
    /// "NRegisterAllPlugins" (any case) calls `RegisterAllPlugins` with the first argument read as an
    /// 8-bit text and gives 0; otherwise the first service of the name (any case) is called and its result
    /// returned; -1 when there is none.
    int32_t CallService(const NString& name, NPluginCallArgs& args);

    // Fields.

    /// The library file, absolute with '/' separators.
    const NString& GetPath() const noexcept { return path_; }
    void SetPath(const NString& path) noexcept { path_ = path; }
    /// The folder name of the module's own data.
    const NString& GetName() const noexcept { return name_; }
    void SetName(const NString& name) noexcept { name_ = name; }
    NResourcePack& GetResources() noexcept { return resources_; }
    NConsoleStream& GetConsole() noexcept { return console_; }
    /// Below the global data folder.
    const NString& GetDocumentationFolder() const noexcept { return documentationFolder_; }
    void SetDocumentationFolder(const NString& folder) noexcept { documentationFolder_ = folder; }
    /// The library's module handle.
    nt::platform::ModuleHandle GetInstance() const noexcept { return instance_; }
    void SetInstance(nt::platform::ModuleHandle instance) noexcept { instance_ = instance; }

private:
    struct ServiceEntry {
        NString name;
        Service function;
    };
    /// COM for the thread that made the module; destroyed by hand, so that unloading can skip it.
    union ComHolder {
        ComHolder() noexcept { new (&apartment) nt::platform::ComApartment(); }
        ~ComHolder() {}
        nt::platform::ComApartment apartment;
    };

    NString DataPath(const NString& name, const char* context) const;
    NString LoadDocumentationFile(const NString& name) const;
    NString LoadEmbeddedDocumentation(const NString& name) const;
    void LoadPackBesideLibrary();

    NString path_;
    NString name_;
    NResourcePack resources_;
    NList<ServiceEntry> services_;
    NConsoleStream console_;
    NString documentationFolder_ = "Doc";
    nt::platform::ModuleHandle instance_ = nullptr;
    ComHolder com_;
    /// The hooks that started, in order.
    NList<Hook> startedHooks_;
};
