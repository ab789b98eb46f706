#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

/// The requests 2 (an effect's parameters were loaded) and 3 (one declaration changed, −1 for all) as marks
/// that any thread may set, the audio thread included: setting one allocates, waits and posts nothing. The
/// automation update thread looks at them and has the GUI thread take them; at most one request of each
/// kind is pending, so an effect that reports a change on every block grows no queue. Single changes are
/// marked one by one, one bit per declaration, and kept apart from "all changed", so that none of them is
/// mistaken for the other.
class NParameterPanelRequests {
public:
    /// What `Take` found.
    struct Pending {
        bool loaded = false;
        /// A change of every declaration (−1) was reported.
        bool all = false;
        /// Bit i % 64 of word i / 64: declaration i was reported changed on its own.
        std::vector<uint64_t> changed;

        /// Whether declaration `index` was reported changed on its own.
        bool IsSingleChange(int32_t index) const noexcept {
            const auto word = static_cast<size_t>(index) / kWordBits;
            return index >= 0 && word < changed.size() && (changed[word] >> (index % kWordBits) & 1U) != 0;
        }
        bool HasChanges() const noexcept;
    };

    NParameterPanelRequests() = default;
    NParameterPanelRequests(const NParameterPanelRequests&) = delete;
    NParameterPanelRequests& operator=(const NParameterPanelRequests&) = delete;

    /// Makes one mark for each of `declarations` declarations and clears every mark. Allocates: at set-up,
    /// before any thread may set a mark.
    void SetDeclarationCount(int32_t declarations);
    int32_t GetDeclarationCount() const noexcept { return declarations_; }

    /// Request 2; any thread.
    void MarkLoaded() noexcept { loaded_.store(true, std::memory_order_release); }
    /// Request 3 with `declarationIndex` (negative: every declaration); any thread. An index without a mark
    /// (one the effect does not declare) counts as a change of every declaration.
    void MarkChanged(int32_t declarationIndex) noexcept;
    /// Whether a mark is set; any thread.
    bool HasPending() const noexcept;
    /// Clears the marks and answers what they held; the thread that applies them. Allocates the answer.
    Pending Take();
    /// Clears the marks, dropping what they held.
    void Clear() noexcept;

private:
    static constexpr int32_t kWordBits = 64;

    int32_t declarations_ = 0;
    size_t words_ = 0;
    std::unique_ptr<std::atomic<uint64_t>[]> changed_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> all_{false};
};
