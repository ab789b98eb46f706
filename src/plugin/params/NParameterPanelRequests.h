#pragma once

#include <atomic>
#include <cstdint>

/// The requests 2 (an effect's parameters were loaded) and 3 (one declaration changed, −1 for all) as marks
/// that any thread may set, the audio thread included: setting one allocates, waits and posts nothing. The
/// automation update thread looks at them and has the GUI thread take them; at most one request of each
/// kind is pending, so an effect that reports a change on every block grows no queue. Changes of single
/// declarations are kept apart from "all changed", each by its index (the first `kListed` declarations)
/// or together (the declarations after them), so that none of them is mistaken for the other.
class NParameterPanelRequests {
public:
    /// The declarations whose single changes are marked one by one.
    static constexpr int32_t kListed = 64;

    /// What `Take` found.
    struct Pending {
        bool loaded = false;
        /// A change of every declaration (−1) was reported.
        bool all = false;
        /// Bit i: declaration i (below `kListed`) was reported changed on its own.
        uint64_t listed = 0;
        /// A declaration from `kListed` on was reported changed on its own: which one is not kept.
        bool unlisted = false;

        /// Whether declaration `index` was reported changed on its own (for one from `kListed` on: maybe).
        bool IsSingleChange(int32_t index) const noexcept {
            if (index < 0)
                return false;
            return index < kListed ? (listed >> index & 1U) != 0 : unlisted;
        }
        bool HasChanges() const noexcept { return all || listed != 0 || unlisted; }
    };

    NParameterPanelRequests() = default;
    NParameterPanelRequests(const NParameterPanelRequests&) = delete;
    NParameterPanelRequests& operator=(const NParameterPanelRequests&) = delete;

    /// Request 2; any thread.
    void MarkLoaded() noexcept { loaded_.store(true, std::memory_order_release); }
    /// Request 3 with `declarationIndex` (negative: every declaration); any thread.
    void MarkChanged(int32_t declarationIndex) noexcept {
        if (declarationIndex < 0)
            all_.store(true, std::memory_order_release);
        else if (declarationIndex < kListed)
            listed_.fetch_or(uint64_t{1} << declarationIndex, std::memory_order_acq_rel);
        else
            unlisted_.store(true, std::memory_order_release);
    }
    /// Whether a mark is set; any thread.
    bool HasPending() const noexcept {
        return loaded_.load(std::memory_order_acquire) || all_.load(std::memory_order_acquire) ||
               listed_.load(std::memory_order_acquire) != 0 || unlisted_.load(std::memory_order_acquire);
    }
    /// Clears the marks and answers what they held; the thread that applies them.
    Pending Take() noexcept {
        Pending pending;
        pending.loaded = loaded_.exchange(false, std::memory_order_acq_rel);
        pending.all = all_.exchange(false, std::memory_order_acq_rel);
        pending.listed = listed_.exchange(0, std::memory_order_acq_rel);
        pending.unlisted = unlisted_.exchange(false, std::memory_order_acq_rel);
        return pending;
    }

private:
    std::atomic<bool> loaded_{false};
    std::atomic<bool> all_{false};
    std::atomic<uint64_t> listed_{0};
    std::atomic<bool> unlisted_{false};
};
