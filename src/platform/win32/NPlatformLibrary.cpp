#include "platform/NPlatformLibrary.h"

#include "platform/win32/WinSupport.h"

namespace nt::platform {

namespace {

bool IsAbsolute(std::u16string_view path) noexcept {
    const auto separator = [](char16_t c) { return c == u'\\' || c == u'/'; };
    return (path.size() >= 3 && path[1] == u':' && separator(path[2])) ||
           (path.size() >= 2 && separator(path[0]) && separator(path[1]));
}

HMODULE AsModule(ModuleHandle module) noexcept {
    return static_cast<HMODULE>(module);
}

} // namespace

Status Library::Load(std::u16string_view path) {
    Free();
    const std::wstring wide = win32::Wide(path);
    const win32::QuietErrors quiet;
    // Beside an absolute path first, so that a library finds the libraries it brings along.
    HMODULE module =
        LoadLibraryExW(wide.c_str(), nullptr, IsAbsolute(path) ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
    if (module == nullptr)
        return win32::FailFromLastError();
    handle_ = module;
    return {};
}

void Library::Free() noexcept {
    if (handle_ == nullptr)
        return;
    FreeLibrary(AsModule(handle_));
    handle_ = nullptr;
}

void* Library::FindSymbol(const char* name) const noexcept {
    if (handle_ == nullptr || name == nullptr)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(AsModule(handle_), name));
}

ModuleHandle OwnModule() noexcept {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<const wchar_t*>(&OwnModule), &module);
    return module;
}

ModuleHandle MainModule() noexcept {
    return GetModuleHandleW(nullptr);
}

Result<std::u16string> ModulePath(ModuleHandle module) {
    if (module == nullptr)
        return win32::Fail(ERROR_INVALID_HANDLE);
    std::wstring buffer(520, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(AsModule(module), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return win32::FailFromLastError();
        if (length < buffer.size())
            return win32::FromWide(std::wstring_view(buffer.data(), length));
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace nt::platform
