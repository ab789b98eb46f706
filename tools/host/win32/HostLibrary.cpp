/*
 * Turns a user's path into a loaded module: a file path is taken as it is, a bundle folder is
 * resolved to the library inside it, and the result goes to the system loader. Paths stay UTF-8
 * and are widened just before each system call. The constructor starts the module through its
 * optional start export, and the destructor runs the optional exit export before unloading.
 * Addresses handed out by the lookups are valid while the Library object lives.
 */
#include "HostLibrary.h"

#include <stdexcept>
#include <string_view>
#include <vector>
#include <windows.h>

namespace nthost {
namespace {

using ModuleStartFunction = bool (*)();

// Asks for the length first, then converts into a string of that size. The explicit byte count
// means no terminator is counted in `length`.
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
    // System messages end in a line break, which would split the one-line error this text is put
    // into.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(code) : message;
}

/// The bundle's folder for libraries of this host's architecture.
#if defined(_WIN64)
constexpr const char* kBundleArchitecture = "x86_64-win";
#else
constexpr const char* kBundleArchitecture = "x86-win";
#endif

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

/// `path` itself for a file; for a bundle folder `NAME.vst3` (a final separator allowed) the library of
/// this architecture inside it, which must exist.
std::string ModulePath(const std::string& path) {
    if (!IsFolder(path))
        return path;
    std::string folder = path;
    // With the separator left on, `NAME.vst3\` would give an empty name after the cut below. The
    // size check keeps a path that is a lone separator.
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    const std::size_t cut = folder.find_last_of("\\/:");
    std::string name = cut == std::string::npos ? folder : folder.substr(cut + 1);
    constexpr std::string_view kExtension = ".vst3";
    // A folder named `Tool` is searched for `Tool.vst3`.
    if (!name.ends_with(kExtension))
        name += kExtension;
    const std::string module = folder + "\\Contents\\" + kBundleArchitecture + "\\" + name;
    if (GetFileAttributesW(Widen(module).c_str()) == INVALID_FILE_ATTRIBUTES)
        throw std::runtime_error("cannot load the bundle " + path + ": it holds no library for this host's" +
                                 " architecture (" + module + ")");
    return module;
}

} // namespace

Library::Library(const std::string& path) : path_(ModulePath(path)) {
    HMODULE module = LoadLibraryW(Widen(path_).c_str());
    if (module == nullptr)
        throw std::runtime_error("cannot load " + path_ + ": " + SystemMessage(GetLastError()));
    module_ = module;
    // A missing InitDll counts as success. On refusal the module is freed here, because a
    // constructor that throws gets no destructor call; ExitDll is therefore not run for a module
    // that did not start.
    if (void* start = Find("InitDll"); start != nullptr && !reinterpret_cast<ModuleStartFunction>(start)()) {
        FreeLibrary(module);
        module_ = nullptr;
        throw std::runtime_error(path_ + ": InitDll refused to start the library");
    }
}

Library::~Library() {
    if (module_ == nullptr)
        return;
    // ExitDll has to run while the module's code is still mapped, so it comes before FreeLibrary.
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
