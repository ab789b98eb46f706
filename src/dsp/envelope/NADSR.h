#pragma once

#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopeComputer.h"
#include "foundation/text/NString.h"

#include <array>
#include <cstdint>

class NSynchronizer;

/// An attack-decay-sustain-release envelope described by eleven numbers, kept as a generated `NEnvelope`
/// and the `NEnvelopeComputer` built from it, so that playback and the editor evaluate it like any drawn
/// curve. Instead of the standard stage shapes it can use two drawn curves: one for attack and decay,
/// one for the release.
///
/// The time axis: delay, attack, hold, decay, a fixed sustain stretch of 0.05, release, each multiplied by
/// the time scale. Everything here is guarded by the lock the owner lends (`SetLock`); without one nothing
/// is locked.
class NADSR {
public:
    /// The stage values, in this order; their parameter names are `GetValueName`'s.
    enum class Value : int32_t {
        Delay,
        Attack,
        Hold,
        Decay,
        Release,
        Sustain,      ///< level 0..1
        Smoothing,    ///< corner rounding width of the stage points
        AttackShape,  ///< curvature of the delay and attack segments (stored negated on the points)
        DecayShape,   ///< curvature of the decay segment
        ReleaseShape, ///< curvature of the release segment
        Scale,        ///< the time scale that multiplies every stage time ("Reserved")
    };
    static constexpr int32_t kValueCount = 11;

    /// The stage boundaries `UpdateEnvelope` computes, in the envelope's x units.
    enum class Boundary : int32_t { DelayEnd, AttackEnd, HoldEnd, DecayEnd, SustainEnd, ReleaseEnd };
    static constexpr int32_t kBoundaryCount = 6;

    /// The sustain stage between the decay and the release, in units of the time scale.
    static constexpr double kSustainLength = 0.05;

    /// Every stage value 0 but the time scale, which is 1; the envelope is generated at once.
    NADSR();

    /// "Delay", "Attack", "Hold", "Decay", "Release", "Sustain", "Smoothing", "Attack shape", "Decay shape",
    /// "Release shape", "Reserved"; empty outside the table.
    static NString GetValueName(int32_t index);

    double GetValue(Value value) const noexcept { return values_[static_cast<size_t>(value)]; }
    /// Takes effect at the next `UpdateEnvelope`.
    void SetValue(Value value, double v) noexcept { values_[static_cast<size_t>(value)] = v; }
    double GetBoundary(Boundary boundary) const noexcept {
        return boundaries_[static_cast<size_t>(boundary)];
    }

    /// Whether the two drawn curves replace the standard stage shapes.
    bool GetCustomShape() const noexcept { return customShape_; }
    void SetCustomShape(bool custom) noexcept { customShape_ = custom; }
    /// Attack and decay, drawn over x 0..1 and stretched over the attack time.
    NEnvelope& GetCustomAttackDecay() noexcept { return customAttackDecay_; }
    /// The release, drawn over x 0..1, stretched over the release time and scaled to start at the level
    /// where attack and decay end.
    NEnvelope& GetCustomRelease() noexcept { return customRelease_; }

    /// The generated curve and its evaluator; read them under the lock.
    const NEnvelope& GetEnvelope() const noexcept { return envelope_; }
    NEnvelopeComputer& GetComputer() noexcept { return computer_; }

    NSynchronizer* GetLock() const noexcept { return lock_; }
    void SetLock(NSynchronizer* lock) noexcept { lock_ = lock; }

    /// Recomputes the stage boundaries, regenerates the envelope and rebuilds the computer, all under the
    /// lock, so a reader under the same lock never sees a half-built curve.
    void UpdateEnvelope();

private:
    void GenerateStandardShape();
    void GenerateCustomShape();

    std::array<double, kValueCount> values_{};
    std::array<double, kBoundaryCount> boundaries_{};
    NEnvelope envelope_;
    NEnvelopeComputer computer_;
    bool customShape_ = false;
    NEnvelope customAttackDecay_;
    NEnvelope customRelease_;
    NSynchronizer* lock_ = nullptr;
};
