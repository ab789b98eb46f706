#include "data/files/NSystemFolders.h"

#include "data/files/NFileErrors.h"
#include "data/files/NPathNames.h"
#include "data/files/NSystemPath.h"
#include "foundation/text/NPathText.h"
#include "platform/NPlatformShell.h"

namespace platform = nt::platform;

namespace {

using platform::ShellFolder;

/// The shell folder behind each kind.
constexpr ShellFolder kShellFolders[] = {
    ShellFolder::CommonAppData,      ShellFolder::UserAppData,     ShellFolder::UserDocuments,
    ShellFolder::CommonDocuments,    ShellFolder::UserDocuments,   ShellFolder::ProgramFiles,
    ShellFolder::CommonProgramFiles, ShellFolder::CommonStartMenu, ShellFolder::UserStartMenu,
    ShellFolder::CommonPrograms,     ShellFolder::UserPrograms,    ShellFolder::CommonDesktop,
    ShellFolder::UserDesktop,        ShellFolder::Windows,         ShellFolder::Fonts,
    ShellFolder::Temporary,
};

[[noreturn]] void ThrowNoPath(const platform::Status& status) {
    NThrowFileError("Could not retrieve system path.", NString(), status);
}

NString ShellPath(ShellFolder folder) {
    auto path = platform::GetShellFolder(folder);
    if (!path)
        ThrowNoPath(path.GetStatus());
    return NMakeAbsolutePath(NFromSystemPath(path.Value()));
}

} // namespace

NString NGetSystemPath(NSystemFolder kind) {
    switch (kind) {
    case NSystemFolder::CommonData:
    case NSystemFolder::UserData:
        return NJoinPath(ShellPath(kShellFolders[static_cast<int32_t>(kind)]), kMakerFolderName);
    case NSystemFolder::User:
        return NGetDirectoryFromPath(ShellPath(ShellFolder::UserDocuments));
    case NSystemFolder::CommonDocuments:
        if (auto common = platform::GetShellFolder(ShellFolder::CommonDocuments))
            return NMakeAbsolutePath(NFromSystemPath(common.Value()));
        return ShellPath(ShellFolder::UserDocuments);
    case NSystemFolder::Temporary:
        if (auto temporary = platform::GetShellFolder(ShellFolder::Temporary))
            return NMakeAbsolutePath(NFromSystemPath(temporary.Value()));
        return NJoinPath(ShellPath(ShellFolder::Windows), "temp");
    default:
        break;
    }
    const auto index = static_cast<int32_t>(kind);
    if (index < 0 || index >= static_cast<int32_t>(std::size(kShellFolders)))
        ThrowNoPath(platform::Status());
    return ShellPath(kShellFolders[index]);
}

NString NGetSystemPath(int32_t kind) {
    return NGetSystemPath(static_cast<NSystemFolder>(kind));
}
