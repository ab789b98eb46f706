/*
 * Collects change marks from any thread in atomic flags and bit words until one thread takes them
 * all. Marking only sets bits, `HasPending` only looks, and `Take` reads and clears each mark in
 * one step, so repeated marks merge into one. The array must be sized before marking starts, since
 * the size itself is not atomic.
 */
#include "plugin/params/NParameterPanelRequests.h"

#include <algorithm>

bool NParameterPanelRequests::Pending::HasChanges() const noexcept {
    return all || std::any_of(changed.begin(), changed.end(), [](uint64_t word) { return word != 0; });
}

void NParameterPanelRequests::SetDeclarationCount(int32_t declarations) {
    declarations = std::max(declarations, 0);
    // Rounds up to whole words: 64 declarations need one word, 65 need two.
    const size_t words = (static_cast<size_t>(declarations) + kWordBits - 1) / kWordBits;
    if (words != words_) {
        changed_ = words > 0 ? std::make_unique<std::atomic<uint64_t>[]>(words) : nullptr;
        words_ = words;
    }
    declarations_ = declarations;
    Clear();
}

void NParameterPanelRequests::MarkChanged(int32_t declarationIndex) noexcept {
    if (declarationIndex < 0 || declarationIndex >= declarations_) {
        all_.store(true, std::memory_order_release);
        return;
    }
    // An atomic OR keeps the neighbours' bits that other threads set meanwhile. Declaration 70 is
    // bit 6 of word 1.
    changed_[static_cast<size_t>(declarationIndex / kWordBits)].fetch_or(
        uint64_t{1} << (declarationIndex % kWordBits), std::memory_order_acq_rel);
}

bool NParameterPanelRequests::HasPending() const noexcept {
    if (loaded_.load(std::memory_order_acquire) || all_.load(std::memory_order_acquire))
        return true;
    for (size_t w = 0; w < words_; ++w)
        if (changed_[w].load(std::memory_order_acquire) != 0)
            return true;
    return false;
}

NParameterPanelRequests::Pending NParameterPanelRequests::Take() {
    Pending pending;
    // Sized before any mark is cleared, so a failed allocation loses none.
    pending.changed.resize(words_);
    pending.loaded = loaded_.exchange(false, std::memory_order_acq_rel);
    pending.all = all_.exchange(false, std::memory_order_acq_rel);
    // A mark set during the exchange is either in this answer or left for the next.
    for (size_t w = 0; w < words_; ++w)
        pending.changed[w] = changed_[w].exchange(0, std::memory_order_acq_rel);
    return pending;
}

void NParameterPanelRequests::Clear() noexcept {
    loaded_.store(false, std::memory_order_release);
    all_.store(false, std::memory_order_release);
    for (size_t w = 0; w < words_; ++w)
        changed_[w].store(0, std::memory_order_release);
}
