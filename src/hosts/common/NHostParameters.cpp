#include "hosts/common/NHostParameters.h"

#include <algorithm>
#include <cmath>

std::optional<double> NHostNormalizedValue(double value) noexcept {
    if (std::isnan(value))
        return std::nullopt;
    return std::clamp(value, 0.0, 1.0);
}

NAutomationEchoGuard::Report::Report(NAutomationEchoGuard& guard, int32_t index) noexcept
    : guard_(guard), previousIndex_(guard.index_.load()), previousThread_(guard.thread_.load()) {
    guard_.thread_.store(std::this_thread::get_id());
    guard_.index_.store(index);
}

NAutomationEchoGuard::Report::~Report() {
    const std::thread::id self = std::this_thread::get_id();
    if (guard_.thread_.load() != self)
        return; // another thread's report took over; its end clears the guard
    // Only a report of this same thread is restored: another thread's would stay raised after it ended.
    const bool restore = previousThread_ == self;
    guard_.index_.store(restore ? previousIndex_ : -1);
    guard_.thread_.store(restore ? previousThread_ : std::thread::id());
}

bool NAutomationEchoGuard::IsEcho(int32_t index) const noexcept {
    return index >= 0 && index_.load() == index && thread_.load() == std::this_thread::get_id();
}
