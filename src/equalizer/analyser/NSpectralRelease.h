#pragma once

#include <array>

/// The "Decay" of a shown spectrum: each display point falls from its last value toward the new one at a
/// set rate instead of at once, and never below the new value.
///
/// Every update keeps √decay of what it showed before: with decay 0 the spectrum follows its input at
/// once, with 1 it holds its maxima for ever, with 0.25 a tone that stops falls to half its level at each
/// update. The fall is per update, so it is as fast as the display refreshes. One release belongs to each
/// shown spectrum and lives as long as it; a reset of the analysis does not clear it.
class NSpectralRelease {
public:
    static constexpr int kPoints = 1024;

    /// held = max(held × √decay, fresh), then `out` = held; `decay` is limited to 0 … 1 (a NaN counts as
    /// 0). `out` may be `fresh`.
    void Update(const float* fresh, float* out, double decay) noexcept;
    /// Forgets what was held.
    void Clear() noexcept { held_.fill(0.0f); }

    const std::array<float, kPoints>& Held() const noexcept { return held_; }

private:
    /// Linear magnitudes, 0 before the first update.
    std::array<float, kPoints> held_{};
};
