#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>

/// A normalised parameter value from a host, clamped into 0 ... 1; empty for NaN, which is ignored.
std::optional<double> NHostNormalizedValue(double value) noexcept;

/// Tells the echo of an automated value from a host's own change.
///
/// When the plug-in reports a parameter change, the host (or the interface's own helper) may call the
/// adapter back with the same value, on the same thread, before the report returns. That call, and only
/// that call, is to be dropped: a change of another parameter, or one from another thread, passes.
class NAutomationEchoGuard {
public:
    /// Raised for one report of `index` on the calling thread, from construction to destruction. Reports
    /// nest: the inner one's end restores the outer one.
    class Report {
    public:
        Report(NAutomationEchoGuard& guard, int32_t index) noexcept;
        ~Report();
        Report(const Report&) = delete;
        Report& operator=(const Report&) = delete;

    private:
        NAutomationEchoGuard& guard_;
        int32_t previousIndex_;
        std::thread::id previousThread_;
    };

    /// Whether a change of `index` arriving on the calling thread is the echo of the report in progress.
    bool IsEcho(int32_t index) const noexcept;

private:
    /// The parameter being reported, -1 for none; written after `thread_`, so a reader that sees an index
    /// also sees its thread.
    std::atomic<int32_t> index_{-1};
    std::atomic<std::thread::id> thread_{};
};
