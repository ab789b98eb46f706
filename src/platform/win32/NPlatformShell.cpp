#include "platform/NPlatformShell.h"

#include "platform/NPlatformFolder.h"
#include "platform/win32/WinSupport.h"

#include <shellapi.h>
#include <shlobj.h>

namespace nt::platform {

namespace {

int Csidl(ShellFolder kind) noexcept {
    switch (kind) {
    case ShellFolder::CommonAppData:
        return CSIDL_COMMON_APPDATA;
    case ShellFolder::UserAppData:
        return CSIDL_APPDATA;
    case ShellFolder::UserDocuments:
        return CSIDL_PERSONAL;
    case ShellFolder::CommonDocuments:
        return CSIDL_COMMON_DOCUMENTS;
    case ShellFolder::ProgramFiles:
        return CSIDL_PROGRAM_FILES;
    case ShellFolder::CommonProgramFiles:
        return CSIDL_PROGRAM_FILES_COMMON;
    case ShellFolder::CommonStartMenu:
        return CSIDL_COMMON_STARTMENU;
    case ShellFolder::UserStartMenu:
        return CSIDL_STARTMENU;
    case ShellFolder::CommonPrograms:
        return CSIDL_COMMON_PROGRAMS;
    case ShellFolder::UserPrograms:
        return CSIDL_PROGRAMS;
    case ShellFolder::CommonDesktop:
        return CSIDL_COMMON_DESKTOPDIRECTORY;
    case ShellFolder::UserDesktop:
        return CSIDL_DESKTOPDIRECTORY;
    case ShellFolder::Windows:
        return CSIDL_WINDOWS;
    case ShellFolder::Fonts:
        return CSIDL_FONTS;
    case ShellFolder::Temporary:
        return -1;
    }
    return -1;
}

bool IsSeparator(wchar_t c) noexcept {
    return c == L'\\' || c == L'/';
}

/// Drops trailing separators, except the one of a drive's root ("C:\").
std::wstring WithoutTrailingSeparator(std::wstring path) {
    while (path.size() > 1 && IsSeparator(path.back()) && !(path.size() == 3 && path[1] == L':'))
        path.pop_back();
    return path;
}

std::wstring DataRoot() {
    wchar_t name[sizeof kDataRootVariable];
    for (std::size_t i = 0; i < sizeof kDataRootVariable; ++i)
        name[i] = static_cast<wchar_t>(kDataRootVariable[i]);
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        value.resize(length);
    }
}

Result<std::u16string> TemporaryFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH)
        return win32::FailFromLastError();
    return win32::FromWide(WithoutTrailingSeparator(std::wstring(buffer, length)));
}

} // namespace

Result<std::u16string> GetShellFolder(ShellFolder kind) {
    if (ShellFolderName(kind).empty())
        return win32::Fail(ERROR_INVALID_PARAMETER);
    const std::wstring root = DataRoot();
    if (!root.empty()) {
        std::u16string folder = win32::FromWide(WithoutTrailingSeparator(root));
        folder += u'\\';
        folder += ShellFolderName(kind);
        if (Status status = CreateFolderPath(folder); !status)
            return status;
        return folder;
    }
    if (kind == ShellFolder::Temporary)
        return TemporaryFolder();
    wchar_t buffer[MAX_PATH] = {};
    const HRESULT result = SHGetFolderPathW(nullptr, Csidl(kind), nullptr, SHGFP_TYPE_CURRENT, buffer);
    if (result == S_FALSE) // known, but the folder does not exist
        return win32::Fail(ERROR_PATH_NOT_FOUND);
    if (FAILED(result))
        return win32::Fail(static_cast<DWORD>(result));
    return win32::FromWide(WithoutTrailingSeparator(buffer));
}

Result<int> ShellOpen(std::u16string_view target, std::u16string_view parameters, std::u16string_view folder,
                      WaitForExit wait) {
    if (target.empty())
        return win32::Fail(ERROR_INVALID_PARAMETER);
    const std::wstring file = win32::Wide(target);
    const std::wstring arguments = win32::Wide(parameters);
    const std::wstring directory = win32::Wide(folder);
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    request.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    request.lpVerb = L"open";
    request.lpFile = file.c_str();
    request.lpParameters = arguments.empty() ? nullptr : arguments.c_str();
    request.lpDirectory = directory.empty() ? nullptr : directory.c_str();
    request.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&request)) {
        const DWORD error = ::GetLastError();
        return win32::Fail(error != 0 ? error : ERROR_NO_ASSOCIATION);
    }
    int exitCode = 0;
    if (request.hProcess != nullptr) {
        if (wait == WaitForExit::Yes) {
            DWORD code = 0;
            WaitForSingleObject(request.hProcess, INFINITE);
            if (GetExitCodeProcess(request.hProcess, &code))
                exitCode = static_cast<int>(code);
        }
        CloseHandle(request.hProcess);
    }
    return exitCode;
}

} // namespace nt::platform
