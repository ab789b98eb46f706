#pragma once

#include "foundation/text/NString.h"

#include <cstdint>

class NBitmap;

/// Puts the picture of the file or folder `path` into `bitmap`, `size` pixels square (callers pass 16): a
/// folder's ".directoryicon" (its own or the nearest parent's; damaged, unreadable or larger than 256 x 256
/// pixels counts as missing), else the shell's icon. Leaves `bitmap` unchanged when there is none (always
/// so where the system has no shell icons). Never throws.
void NLoadFileIcon(const NString& path, NBitmap* bitmap, int32_t size);
