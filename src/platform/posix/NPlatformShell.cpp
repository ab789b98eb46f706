#include "platform/NPlatformShell.h"

#include "platform/NPlatformFolder.h"
#include "platform/posix/PosixSupport.h"
#include "platform/posix/Spawn.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace nt::platform {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty())
        return home;
    passwd entry{};
    passwd* found = nullptr;
    std::string buffer(16384, '\0');
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr)
        return found->pw_dir;
    return {};
}

std::string UserDataFolder() {
    std::string data = Environment("XDG_DATA_HOME");
    if (!data.empty() && data[0] == '/')
        return data;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.local/share";
}

std::string InHome(const char* name) {
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/" + name;
}

/// The folder of `kind` on this system; empty when there is none.
std::string SystemFolder(ShellFolder kind) {
    switch (kind) {
    case ShellFolder::CommonAppData:
        return "/var/lib";
    case ShellFolder::UserAppData:
        return UserDataFolder();
    case ShellFolder::UserDocuments:
        return InHome("Documents");
    case ShellFolder::CommonDocuments:
        return {};
    case ShellFolder::ProgramFiles:
        return "/opt";
    case ShellFolder::CommonProgramFiles:
        return "/usr/local/lib";
    case ShellFolder::CommonStartMenu:
    case ShellFolder::CommonPrograms:
        return "/usr/share/applications";
    case ShellFolder::UserStartMenu:
    case ShellFolder::UserPrograms: {
        const std::string data = UserDataFolder();
        return data.empty() ? data : data + "/applications";
    }
    case ShellFolder::CommonDesktop:
        return {};
    case ShellFolder::UserDesktop:
        return InHome("Desktop");
    case ShellFolder::Windows:
        return {};
    case ShellFolder::Fonts:
        return "/usr/share/fonts";
    case ShellFolder::Temporary: {
        std::string temporary = Environment("TMPDIR");
        return temporary.empty() ? std::string("/tmp") : temporary;
    }
    }
    return {};
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

Result<std::u16string> GetShellFolder(ShellFolder kind) {
    if (ShellFolderName(kind).empty())
        return posix::Fail(EINVAL);
    const std::string root = Environment(kDataRootVariable);
    if (!root.empty()) {
        std::u16string folder = posix::FromUtf8(WithoutTrailingSlash(root));
        folder += u'/';
        folder += ShellFolderName(kind);
        if (Status status = CreateFolderPath(folder); !status)
            return status;
        return folder;
    }
    const std::string folder = SystemFolder(kind);
    if (folder.empty())
        return posix::Fail(ENOENT);
    return posix::FromUtf8(WithoutTrailingSlash(folder));
}

Result<int> ShellOpen(std::u16string_view target, std::u16string_view parameters, std::u16string_view folder,
                      WaitForExit wait) {
    if (!parameters.empty() || target.empty())
        return posix::Fail(EINVAL);
    auto text = posix::ToUtf8(target);
    auto workingFolder = posix::NativePath(folder);
    if (!text)
        return posix::Fail(EILSEQ);
    if (!workingFolder)
        return workingFolder.GetStatus();
    return posix::Spawn("xdg-open", {"xdg-open", *text}, workingFolder.Value(), true,
                        wait == WaitForExit::Yes);
}

} // namespace nt::platform
