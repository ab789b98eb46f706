/*
 * Defines NExchangePresetsOnline itself, so a program linking it reaches gAction through the usual
 * call; action and count are process-wide and carry over until set again.
 */
#include "NExchangeStandIn.h"

#include "gui/presets/NPresetExchange.h"

#include <utility>

namespace {

NExchangeStandInAction gAction;
int32_t gCalls = 0;

} // namespace

void NSetExchangeStandIn(NExchangeStandInAction action) {
    gAction = std::move(action);
    gCalls = 0;
}

int32_t NGetExchangeStandInCalls() noexcept {
    return gCalls;
}

int32_t NExchangePresetsOnline(NPresetManagerBase& manager, const NString& address, NControl* parent) {
    ++gCalls;
    return gAction ? gAction(manager, address, parent) : 0;
}
