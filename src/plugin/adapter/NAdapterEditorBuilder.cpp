/*
 * Holds the process-wide builder pointer; the release store and acquire load make a builder's
 * earlier setup visible to its reader.
 */
#include "plugin/adapter/NAdapterEditorBuilder.h"

#include <atomic>

namespace {

std::atomic<NAdapterEditorBuilder*> gBuilder{nullptr};

} // namespace

void NSetAdapterEditorBuilder(NAdapterEditorBuilder* builder) noexcept {
    gBuilder.store(builder, std::memory_order_release);
}

NAdapterEditorBuilder* NGetAdapterEditorBuilder() noexcept {
    return gBuilder.load(std::memory_order_acquire);
}
