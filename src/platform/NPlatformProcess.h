#pragma once

#include "platform/NPlatformError.h"
#include "platform/NPlatformShell.h"

#include <span>
#include <string>
#include <string_view>

namespace nt::platform {

/// Where `SpawnProcess` looks for the program.
enum class ProgramLookup {
    ExactPath,        ///< `program` is the path of the program file itself
    SearchSystemPath, ///< a `program` without a separator is also looked up along the system's search path
};

/// Starts the program `program` with `arguments` (each one argument of the new process, quoted as the
/// system needs; the program's path goes in front as its first argument). `folder` (empty for none) is the
/// working folder of the new process only; this process's current folder stays as it is. No shell takes
/// part. The process handle is closed before the call returns.
///
/// With `WaitForExit::Yes` the call waits without limit and the result is the exit code (POSIX: 128 plus
/// the signal's number for a process ended by a signal); otherwise the result is 0 once the program runs
/// (POSIX reaps it when it ends, so it leaves no zombie). Fails when the program cannot be started.
Result<int> SpawnProcess(std::u16string_view program, std::span<const std::u16string> arguments,
                         std::u16string_view folder, ProgramLookup lookup, WaitForExit wait);

} // namespace nt::platform
