// Other programs on the desktop of the real-window tests: small programs the build puts beside the test
// program, which use the system as any program does.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

/// How another program ended and what it wrote to its output.
struct NTestProgramResult {
    /// The exit code; `STILL_ACTIVE` when it had to be ended after ten seconds, -1 when it did not start.
    DWORD exitCode = static_cast<DWORD>(-1);
    std::string output;
};

/// Runs `program` (a file name in this test program's folder) with `arguments`, each quoted, and waits
/// for its end.
NTestProgramResult NRunTestProgram(const std::wstring& program,
                                   std::initializer_list<std::wstring> arguments);
