#pragma once

#include <cstdint>
#include <optional>

class NAudioPlugin;

/// A time signature as hosts give it.
struct NHostTimeSignature {
    int32_t numerator = 4;
    int32_t denominator = 4;
};

/// A loop range in quarter notes.
struct NHostCycle {
    double start = 0.0;
    double end = 0.0;
};

/// What a host tells of its transport for one block, in the form both host adapters fill. A field the host
/// did not give stays empty, and the plug-in keeps its value.
struct NHostTimeInfo {
    /// Quarter notes since the project start.
    std::optional<double> position;
    /// Beats per minute.
    std::optional<double> tempo;
    std::optional<NHostTimeSignature> timeSignature;
    /// The start of the current bar in quarter notes, as the host gives it (before rounding).
    std::optional<double> barStart;
    /// The loop, when the host reports one as active; empty for none.
    std::optional<NHostCycle> cycle;
    bool playing = false;
};

/// The bar start snapped to the nearest 1/q of a quarter note, with q = denominator / 4 (integer division,
/// at least 1), halves rounded up: 10.4 in 6/8 gives 10.5, 10.5 in 4/4 gives 11.
double NRoundBarStart(double barStart, int32_t denominator) noexcept;

/// Whether a loop from `start` to `end` counts as one: it must end after it starts.
bool NIsValidCycle(double start, double end) noexcept;

/// Copies the position, tempo, time signature and rounded bar start of `time` into the plug-in's
/// transport, leaving its flags alone. Non-finite values, a tempo that is not positive and a signature with
/// a part below 1 are ignored.
void NApplyHostPosition(NAudioPlugin& plugin, const NHostTimeInfo& time) noexcept;

/// Follows the host's transport from block to block for one adapter: writes the values of each block into
/// the plug-in's transport and works out its playing, repositioned and playing-changed flags.
///
/// A jump of more than 2 quarter notes while the host plays counts as a repositioning: the block sets the
/// repositioned flag and keeps the playing flag as it was, and the next block in step sets it.
class NHostTimeTracker {
public:
    /// The jump, in quarter notes, above which a playing position counts as repositioned.
    static constexpr double kRepositionDistance = 2.0;

    /// One block: sets both update flags, clears the repositioned flag, copies the values
    /// (`NApplyHostPosition`), the loop (both ends -1 without a valid one), then the playing flags.
    void Apply(NAudioPlugin& plugin, const NHostTimeInfo& time) noexcept;

    /// Forgets the last played position (back to 0).
    void Reset() noexcept { lastPosition_ = 0.0; }

private:
    double lastPosition_ = 0.0;
};
