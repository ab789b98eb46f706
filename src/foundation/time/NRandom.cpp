/*
 * Forwards to the generators reached through `NRuntime`, so callers of one width share one
 * sequence.
 */
#include "foundation/time/NRandom.h"

#include "foundation/NRuntime.h"

uint32_t NRandom32() noexcept {
    return NRuntime::Get().Random32().Next();
}

uint64_t NRandom64() noexcept {
    return NRuntime::Get().Random64().Next();
}
