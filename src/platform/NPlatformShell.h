#pragma once

#include "platform/NPlatformError.h"

#include <string>
#include <string_view>

/// The desktop shell: well-known folders, and opening documents and addresses with their programs.
namespace nt::platform {

/// The folders the shell knows by kind.
enum class ShellFolder {
    CommonAppData,      ///< application data shared by all users (CSIDL_COMMON_APPDATA)
    UserAppData,        ///< the user's roaming application data (CSIDL_APPDATA)
    UserDocuments,      ///< the user's documents (CSIDL_PERSONAL)
    CommonDocuments,    ///< documents shared by all users (CSIDL_COMMON_DOCUMENTS)
    ProgramFiles,       ///< CSIDL_PROGRAM_FILES
    CommonProgramFiles, ///< CSIDL_PROGRAM_FILES_COMMON
    CommonStartMenu,    ///< CSIDL_COMMON_STARTMENU
    UserStartMenu,      ///< CSIDL_STARTMENU
    CommonPrograms,     ///< CSIDL_COMMON_PROGRAMS
    UserPrograms,       ///< CSIDL_PROGRAMS
    CommonDesktop,      ///< CSIDL_COMMON_DESKTOPDIRECTORY
    UserDesktop,        ///< CSIDL_DESKTOPDIRECTORY
    Windows,            ///< the system's own folder (CSIDL_WINDOWS)
    Fonts,              ///< the installed fonts (CSIDL_FONTS)
    Temporary,          ///< the temporary folder (GetTempPathW; POSIX: $TMPDIR or /tmp)
};

/// The environment variable that redirects every shell folder, so that tests and test runs never touch the
/// user's real folders. When it is set and not empty, `GetShellFolder(kind)` is its value (a folder path of
/// the system) joined with the kind's name as in `ShellFolderName`, for example "<root>/UserAppData", and
/// that folder is created when missing.
inline constexpr char kDataRootVariable[] = "NTESSELLA_DATA_ROOT";

/// The kind's enumerator name, e.g. u"UserAppData"; the folder name under a redirected root.
std::u16string_view ShellFolderName(ShellFolder kind) noexcept;

/// The folder of `kind`, as the system writes it, without a trailing separator (except in a drive's root).
/// Fails when the system has no such folder: on POSIX there is no CommonDocuments, CommonDesktop or Windows
/// folder; the others are the XDG folders of the user ($XDG_DATA_HOME, $HOME/Documents, $HOME/Desktop,
/// .../applications) and /var/lib, /opt, /usr/local/lib, /usr/share/applications, /usr/share/fonts.
Result<std::u16string> GetShellFolder(ShellFolder kind);

/// Whether the call waits for the started program to end.
enum class WaitForExit { No, Yes };

/// Opens `target` with the program registered for it: a document, a folder, or an address such as
/// "http://..." or "mailto:...". Windows: ShellExecuteExW with the verb "open", `parameters` (one text, as
/// a command line has them), the working folder `folder` (empty for none), shown normally and without the
/// shell's error dialogs. POSIX: xdg-open, started from the PATH through posix_spawn without a shell, with
/// `target` as its one argument (never looked up as a program itself); `parameters` must be empty there
/// and `folder` is the working folder of xdg-open.
///
/// The result is the program's exit code when waiting (where the shell started a process), otherwise 0.
/// Fails when the shell cannot open the target; nothing is shown to the user then.
Result<int> ShellOpen(std::u16string_view target, std::u16string_view parameters, std::u16string_view folder,
                      WaitForExit wait);

} // namespace nt::platform
