#include "platform/NPlatformShell.h"

#include <array>

namespace nt::platform {

std::u16string_view ShellFolderName(ShellFolder kind) noexcept {
    static constexpr std::array<std::u16string_view, 15> kNames = {
        u"CommonAppData",      u"UserAppData",     u"UserDocuments", u"CommonDocuments", u"ProgramFiles",
        u"CommonProgramFiles", u"CommonStartMenu", u"UserStartMenu", u"CommonPrograms",  u"UserPrograms",
        u"CommonDesktop",      u"UserDesktop",     u"Windows",       u"Fonts",           u"Temporary",
    };
    const auto index = static_cast<std::size_t>(kind);
    return index < kNames.size() ? kNames[index] : std::u16string_view();
}

} // namespace nt::platform
