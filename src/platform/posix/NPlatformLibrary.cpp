#include "platform/NPlatformLibrary.h"

#include "platform/posix/PosixSupport.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

namespace nt::platform {

namespace {

Result<std::u16string> ProgramPath() {
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0)
        return posix::FailFromErrno();
    buffer.resize(static_cast<std::size_t>(length));
    return posix::FromUtf8(buffer);
}

} // namespace

Status Library::Load(std::u16string_view path) {
    Free();
    auto native = posix::NativePath(path);
    if (!native)
        return native.GetStatus();
    errno = 0;
    handle_ = dlopen(native.Value().c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle_ == nullptr) // dlopen reports through dlerror; errno holds the cause where there was one
        return posix::Fail(errno != 0 ? errno : ENOEXEC);
    return {};
}

void Library::Free() noexcept {
    if (handle_ == nullptr)
        return;
    dlclose(handle_);
    handle_ = nullptr;
}

void* Library::FindSymbol(const char* name) const noexcept {
    if (handle_ == nullptr || name == nullptr)
        return nullptr;
    return dlsym(handle_, name);
}

ModuleHandle OwnModule() noexcept {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnModule), &info) != 0 && info.dli_fname != nullptr) {
        // A reference taken and given back at once: the handle stays valid while the module is loaded.
        if (void* handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD)) {
            dlclose(handle);
            return handle;
        }
    }
    return MainModule();
}

ModuleHandle MainModule() noexcept {
    void* handle = dlopen(nullptr, RTLD_LAZY);
    if (handle != nullptr)
        dlclose(handle);
    return handle;
}

Result<std::u16string> ModulePath(ModuleHandle module) {
    if (module == nullptr)
        return posix::Fail(EINVAL);
    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr)
        return posix::Fail(EINVAL);
    if (map->l_name == nullptr || map->l_name[0] == '\0')
        return ProgramPath();
    char* resolved = realpath(map->l_name, nullptr);
    if (resolved == nullptr)
        return posix::FromUtf8(map->l_name);
    std::u16string path = posix::FromUtf8(resolved);
    free(resolved);
    return path;
}

} // namespace nt::platform
