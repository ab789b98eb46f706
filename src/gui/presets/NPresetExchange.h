#pragma once

#include "foundation/text/NString.h"

#include <cstdint>

class NControl;
class NPresetManagerBase;

/// Exchanges presets of `manager`'s library with the online preset exchange at `address`: receives the
/// presets others sent since the library's last exchange and merges them, sends the user's own presets
/// not sent before, and saves the library. Shows a progress window owned by `parent`'s window. The number
/// of presets added to the library. Throws `NException` when the library cannot be read, the server's
/// answer is unusable or the library cannot be written; nothing is merged or saved that did not arrive
/// whole. GUI thread.
int32_t NExchangePresetsOnline(NPresetManagerBase& manager, const NString& address, NControl* parent);
