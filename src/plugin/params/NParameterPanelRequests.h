#pragma once

#include <atomic>
#include <cstdint>

/// The requests 2 (an effect's parameters were loaded) and 3 (one declaration changed, −1 for all) as marks
/// that any thread may set, the audio thread included: setting one allocates, waits and posts nothing. The
/// automation update thread looks at them and has the GUI thread take them; at most one request of each
/// kind is pending, so an effect that reports a change on every block grows no queue. Two different
/// declarations changed before the marks were taken leave "all changed".
class NParameterPanelRequests {
public:
    /// What `Take` found.
    struct Pending {
        bool loaded = false;
        bool changed = false;
        /// The changed declaration, −1 for all; meaningful with `changed`.
        int32_t changedIndex = -1;
    };

    NParameterPanelRequests() = default;
    NParameterPanelRequests(const NParameterPanelRequests&) = delete;
    NParameterPanelRequests& operator=(const NParameterPanelRequests&) = delete;

    /// Request 2; any thread.
    void MarkLoaded() noexcept { loaded_.store(true, std::memory_order_release); }
    /// Request 3 with `declarationIndex` (negative: every declaration); any thread.
    void MarkChanged(int32_t declarationIndex) noexcept {
        const int32_t wanted = declarationIndex < 0 ? kAll : declarationIndex;
        int32_t seen = changed_.load(std::memory_order_relaxed);
        while (true) {
            const int32_t next = seen == kNone || seen == wanted ? wanted : kAll;
            if (changed_.compare_exchange_weak(seen, next, std::memory_order_acq_rel))
                return;
        }
    }
    /// Whether a mark is set; any thread.
    bool HasPending() const noexcept {
        return loaded_.load(std::memory_order_acquire) || changed_.load(std::memory_order_acquire) != kNone;
    }
    /// Clears the marks and answers what they held; the thread that applies them.
    Pending Take() noexcept {
        Pending pending;
        pending.loaded = loaded_.exchange(false, std::memory_order_acq_rel);
        const int32_t changed = changed_.exchange(kNone, std::memory_order_acq_rel);
        pending.changed = changed != kNone;
        pending.changedIndex = changed == kAll ? -1 : changed;
        return pending;
    }

private:
    static constexpr int32_t kNone = -2;
    static constexpr int32_t kAll = -1;

    std::atomic<bool> loaded_{false};
    /// kNone, kAll or the one changed declaration.
    std::atomic<int32_t> changed_{kNone};
};
