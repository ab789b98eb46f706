/*
 * Runs a program from the folder of the running executable and collects its standard output
 * through an anonymous pipe. The folder comes from the module's own file name, so the working
 * folder does not matter. The steps are start, wait, read, then fetch the exit code. This process
 * closes its own writing end before it reads, because ReadFile reports the end only once no writer
 * is left.
 */
#include "support/win32/NWin32TestProgram.h"

namespace {

/// This program's folder, with its final backslash.
std::wstring OwnFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A path cut short returns the full buffer size, so only a smaller length means it is
        // whole; otherwise the buffer grows from 260 to 520 and so on.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

} // namespace

NTestProgramResult NRunTestProgram(const std::wstring& program,
                                   std::initializer_list<std::wstring> arguments) {
    NTestProgramResult result;
    const std::wstring path = OwnFolder() + program;
    std::wstring line = L"\"" + path + L"\"";
    for (const std::wstring& argument : arguments)
        line += L" \"" + argument + L"\"";

    // Makes both pipe ends inheritable; the reading end is taken out again below, so that the
    // child gets only the writing one.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    if (!::CreatePipe(&reading, &writing, &inherited, 0))
        return result;
    ::SetHandleInformation(reading, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writing;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command line, so `line` is a mutable string.
    const bool started = ::CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                          nullptr, nullptr, &startup, &process);
    ::CloseHandle(writing);
    if (started) {
        // What the programs write fits the pipe's buffer, so that they end without a reader.
        if (::WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
            ::TerminateProcess(process.hProcess, STILL_ACTIVE);
        char buffer[4096];
        DWORD read = 0;
        while (::ReadFile(reading, buffer, sizeof(buffer), &read, nullptr) && read > 0)
            result.output.append(buffer, read);
        ::GetExitCodeProcess(process.hProcess, &result.exitCode);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    ::CloseHandle(reading);
    return result;
}
