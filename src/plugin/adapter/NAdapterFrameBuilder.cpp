/*
 * Keeps one process-wide pointer, replaced and read without a lock.
 */
#include "plugin/adapter/NAdapterFrameBuilder.h"

#include <atomic>

namespace {

std::atomic<NAdapterFrameBuilder*> gFrameBuilder{nullptr};

} // namespace

void NSetAdapterFrameBuilder(NAdapterFrameBuilder* builder) noexcept {
    // Pairs with the getter's acquire load: whoever reads this pointer also sees what was written
    // before the store.
    gFrameBuilder.store(builder, std::memory_order_release);
}

NAdapterFrameBuilder* NGetAdapterFrameBuilder() noexcept {
    return gFrameBuilder.load(std::memory_order_acquire);
}
