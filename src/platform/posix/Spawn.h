#pragma once

#include "platform/NPlatformError.h"

#include <string>
#include <vector>

namespace nt::platform::posix {

/// Starts `program` with `arguments` (argv, the program's name first) through posix_spawn, in `folder`
/// when it is not empty; with `searchPath` a name without '/' is looked up along PATH. With `wait`, the
/// result is the exit code (128 + signal for a signalled end); otherwise 0, and the child is reaped by a
/// small detached thread when it ends.
Result<int> Spawn(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& folder, bool searchPath, bool wait);

} // namespace nt::platform::posix
