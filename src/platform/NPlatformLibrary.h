#pragma once

#include "platform/NPlatformError.h"

#include <string>
#include <string_view>
#include <utility>

namespace nt::platform {

/// A loaded module (an HMODULE on Windows, a dlopen handle on POSIX); null for none.
using ModuleHandle = void*;

/// A dynamic library loaded by path; freed by the destructor.
class Library {
public:
    Library() noexcept = default;
    ~Library() { Free(); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    Library(Library&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Library& operator=(Library&& other) noexcept {
        if (this != &other) {
            Free();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }

    /// Frees a library already loaded, then loads `path` (LoadLibraryExW, looking for the dependencies
    /// beside an absolute `path` first; dlopen with lazy binding and local symbols on POSIX).
    Status Load(std::u16string_view path);

    /// Frees the library; does nothing when none is loaded.
    void Free() noexcept;

    bool IsLoaded() const noexcept { return handle_ != nullptr; }
    ModuleHandle Handle() const noexcept { return handle_; }

    /// The address of the exported symbol `name`; null when it is absent or no library is loaded.
    void* FindSymbol(const char* name) const noexcept;

    /// `FindSymbol` as a function pointer, e.g. `FindFunction<int (*)(void*)>("Entry")`.
    template <class Function> Function FindFunction(const char* name) const noexcept {
        return reinterpret_cast<Function>(FindSymbol(name));
    }

private:
    ModuleHandle handle_ = nullptr;
};

/// The module that holds this code (the plug-in library, or the program it is linked into). It stays
/// valid while that module is loaded; its reference count is not raised.
ModuleHandle OwnModule() noexcept;

/// The process's program.
ModuleHandle MainModule() noexcept;

/// The absolute path of the file of `module` (GetModuleFileNameW; on POSIX the path the loader used, and
/// /proc/self/exe for the program).
Result<std::u16string> ModulePath(ModuleHandle module);

} // namespace nt::platform
