#pragma once

#include "foundation/text/NString.h"

#include <cstdint>

class NBitmap;

/// Puts the shell's icon of the file or folder `path` ('/' separators; `folder` tells which it is) into
/// `bitmap`: the small icon for sizes up to 24 pixels, the large one above. False, the bitmap unchanged,
/// when the shell gives none (always where the system has no shell icons). Every icon handle the shell
/// hands out is destroyed again. Never throws.
bool NLoadShellFileIcon(const NString& path, bool folder, NBitmap& bitmap, int32_t size) noexcept;
