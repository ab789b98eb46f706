#pragma once

#include "foundation/containers/NStringList.h"

/// Appends one path per logical drive, in the system's order and in the library's form (C:, D:, ...; the
/// root "/" on a system without drives). The list is not cleared first.
void NAppendLogicalDrives(NStringList& list);
