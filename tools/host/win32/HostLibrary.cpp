#include "HostLibrary.h"

#include <stdexcept>
#include <vector>
#include <windows.h>

namespace nthost {
namespace {

using ModuleStartFunction = bool (*)();

std::wstring Widen(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

std::string SystemMessage(DWORD code) {
    char buffer[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        code, 0, buffer, sizeof buffer, nullptr);
    std::string message(buffer, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(code) : message;
}

} // namespace

Library::Library(const std::string& path) : path_(path) {
    HMODULE module = LoadLibraryW(Widen(path).c_str());
    if (module == nullptr)
        throw std::runtime_error("cannot load " + path + ": " + SystemMessage(GetLastError()));
    module_ = module;
    if (void* start = Find("InitDll"); start != nullptr && !reinterpret_cast<ModuleStartFunction>(start)()) {
        FreeLibrary(module);
        module_ = nullptr;
        throw std::runtime_error(path + ": InitDll refused to start the library");
    }
}

Library::~Library() {
    if (module_ == nullptr)
        return;
    if (void* exit = Find("ExitDll"))
        reinterpret_cast<ModuleStartFunction>(exit)();
    FreeLibrary(static_cast<HMODULE>(module_));
}

void* Library::Find(const char* name) const noexcept {
    // Casting through a plain function pointer type keeps the export's type to the caller.
    return reinterpret_cast<void*>(
        reinterpret_cast<void (*)()>(GetProcAddress(static_cast<HMODULE>(module_), name)));
}

void* Library::RequireAddress(const char* name, const char* purpose) const {
    void* address = Find(name);
    if (address == nullptr)
        throw std::runtime_error(path_ + " does not export " + name + " (" + purpose +
                                 "): this build of the library has no such entry yet");
    return address;
}

} // namespace nthost
