#include "platform/NPlatformProcess.h"

#include "platform/win32/WinSupport.h"

namespace nt::platform {

namespace {

/// Appends one argument so that the program's start-up code reads it back whole: quoted when it holds a
/// space, tab or quote (or is empty), with quotes and the backslashes before them escaped.
void AppendArgument(std::wstring& line, std::u16string_view argument) {
    if (!line.empty())
        line += L' ';
    if (!argument.empty() && argument.find_first_of(u" \t\n\v\"") == std::u16string_view::npos) {
        line.append(argument.begin(), argument.end());
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const char16_t c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        if (c == u'"')
            line.append(backslashes * 2 + 1, L'\\');
        else
            line.append(backslashes, L'\\');
        backslashes = 0;
        line += static_cast<wchar_t>(c);
    }
    line.append(backslashes * 2, L'\\'); // before the closing quote
    line += L'"';
}

bool HasFolderPart(std::u16string_view program) noexcept {
    return program.find_first_of(u"\\/:") != std::u16string_view::npos;
}

} // namespace

Result<int> SpawnProcess(std::u16string_view program, std::span<const std::u16string> arguments,
                         std::u16string_view folder, ProgramLookup lookup, WaitForExit wait) {
    std::wstring application = win32::Wide(program);
    if (lookup == ProgramLookup::SearchSystemPath && !HasFolderPart(program)) {
        wchar_t found[MAX_PATH];
        const DWORD length = SearchPathW(nullptr, application.c_str(), L".exe", MAX_PATH, found, nullptr);
        if (length == 0 || length >= MAX_PATH)
            return win32::Fail(ERROR_FILE_NOT_FOUND);
        application.assign(found, length);
    }
    std::wstring commandLine;
    AppendArgument(commandLine, program);
    for (const std::u16string& argument : arguments)
        AppendArgument(commandLine, argument);
    const std::wstring directory = win32::Wide(folder);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        directory.empty() ? nullptr : directory.c_str(), &startup, &process))
        return win32::FailFromLastError();
    CloseHandle(process.hThread);
    int exitCode = 0;
    if (wait == WaitForExit::Yes) {
        DWORD code = 0;
        WaitForSingleObject(process.hProcess, INFINITE);
        if (GetExitCodeProcess(process.hProcess, &code))
            exitCode = static_cast<int>(code);
    }
    CloseHandle(process.hProcess);
    return exitCode;
}

} // namespace nt::platform
