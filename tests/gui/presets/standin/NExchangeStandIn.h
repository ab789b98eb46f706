#pragma once

#include "foundation/text/NString.h"

#include <cstdint>
#include <functional>

class NControl;
class NPresetManagerBase;

// A stand-in for the online exchange in programs that build preset windows before the exchange is part
// of the library: it counts the calls and does what the program sets (by default: nothing, 0 presets).

using NExchangeStandInAction = std::function<int32_t(NPresetManagerBase&, const NString& address, NControl*)>;

/// Sets what the next calls do (empty: nothing) and clears the count.
void NSetExchangeStandIn(NExchangeStandInAction action);
int32_t NGetExchangeStandInCalls() noexcept;
