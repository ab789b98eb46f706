#pragma once

#include "foundation/containers/NStringList.h"
#include "foundation/text/NString.h"

#include <cstdint>

/// Runs the program `path` with `arguments` (none for null), in the working folder `folder` (empty: this
/// process's), found along the system's search path when `path` has no folder. Only the new process gets
/// the folder; texts go to it unchanged, in UTF-16. When the program cannot be started, the path is handed
/// to the shell, which opens a document with the program registered for it.
///
/// The result is the program's exit code when `wait` is set, otherwise 0. Throws "Could not execute file
/// "{0}"." followed by the system's description of the error.
int32_t NExecute(const NString& path, const NStringList* arguments, const NString& folder, bool wait);

/// Web pages and mail, opened by the shell.
class NFile {
public:
    /// Opens a web address with the user's browser: nothing for an empty address; "http://" goes in front
    /// of an address without ':'. The shell's failure reaches the caller as "Could not execute file "{0}".".
    static void ExecuteWWW(const NString& address);
    /// Opens a new message to `address` in the user's mail program, with `subject` unless it is empty.
    /// Neither text is encoded. The shell's failure reaches the caller as "Could not execute file "{0}".".
    static void ExecuteMail(const NString& address, const NString& subject);
};
