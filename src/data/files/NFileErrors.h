#pragma once

#include "foundation/text/NString.h"
#include "platform/NPlatformError.h"

/// Throws `NException` (code 0): the translated `message` with `path` in "{0}" and `other` in "{1}",
/// followed by a space and the system's description of `status` when there is one.
[[noreturn]] void NThrowFileError(const char* message, const NString& path,
                                  const nt::platform::Status& status, const NString& other = NString());
