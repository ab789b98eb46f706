#pragma once

#include "foundation/text/NString.h"

#include <string>
#include <string_view>

/// A path as the platform layer takes it: the string's UTF-16 units, unchanged.
std::u16string NToSystemPath(const NString& path);

/// A path or name that the platform layer reported, as a string.
NString NFromSystemPath(std::u16string_view path);
