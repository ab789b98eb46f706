/*
 * Turns the stage values into envelope points and rebuilds the computer from them.
 * `UpdateEnvelope` is the path to a new curve: under the lent lock it runs one of the two
 * generators, each filling `boundaries_` before `envelope_`, and builds the computer last. A
 * changed value, flag or drawn curve therefore shows in neither the curve nor the boundaries until
 * the next `UpdateEnvelope`.
 */
#include "dsp/envelope/NADSR.h"

#include "foundation/NNumericConstants.h"
#include "foundation/threads/NSynchronizer.h"

#include <cmath>

namespace {

constexpr const char* kValueNames[NADSR::kValueCount] = {
    "Delay",     "Attack",       "Hold",        "Decay",         "Release",  "Sustain",
    "Smoothing", "Attack shape", "Decay shape", "Release shape", "Reserved",
};

/// A stage point: "Mode 2", no flags, so its two rounding widths are independent and its span is not
/// symmetric.
void AddStagePoint(NEnvelope& envelope, double x, double y, double c, double smoothX1, double smoothX2) {
    NEnvelopePoint& point = envelope.AddPoint(x, y, c);
    point.flags = 0;
    point.smoothX1 = smoothX1;
    point.smoothX2 = smoothX2;
}

/// Multiplies the x range and every point's x by `factor`, then adds `offset` to the points' x.
void StretchX(NEnvelope& envelope, double factor, double offset) {
    // The range is multiplied but not offset. `GenerateCustomShape` sets the joined curve's x
    // range itself and takes only the points of the release, so neither stretched range outlives
    // it.
    envelope.SetRangeX(envelope.GetMinX() * factor, envelope.GetMaxX() * factor);
    for (int32_t i = 0; i < envelope.GetPointCount(); ++i) {
        NEnvelopePoint& point = envelope.GetPoint(i);
        point.x = point.x * factor + offset;
    }
}

void ScaleY(NEnvelope& envelope, double factor) {
    envelope.SetRangeY(envelope.GetMinY() * factor, envelope.GetMaxY() * factor);
    for (int32_t i = 0; i < envelope.GetPointCount(); ++i)
        envelope.GetPoint(i).y *= factor;
}

} // namespace

NADSR::NADSR() {
    // Has to precede `UpdateEnvelope`: with a scale of 0 every boundary would fall on x = 0.
    SetValue(Value::Scale, 1.0);
    UpdateEnvelope();
}

NString NADSR::GetValueName(int32_t index) {
    if (index < 0 || index >= kValueCount)
        return NString();
    return NString(kValueNames[index]);
}

void NADSR::UpdateEnvelope() {
    NSynchronizerLocker locker(lock_);
    if (customShape_)
        GenerateCustomShape();
    else
        GenerateStandardShape();
    computer_.Build(envelope_);
}

void NADSR::GenerateStandardShape() {
    // With scale 2, delay 0.1, attack 0.2, hold 0, decay 0.3 and release 0.5 the boundaries become
    // 0.2, 0.6, 0.6, 1.2, 1.3 and 2.3.
    const double scale = GetValue(Value::Scale);
    const double t0 = GetValue(Value::Delay) * scale;
    const double t1 = t0 + GetValue(Value::Attack) * scale;
    const double t2 = t1 + GetValue(Value::Hold) * scale;
    const double t3 = t2 + GetValue(Value::Decay) * scale;
    const double t4 = t3 + kSustainLength * scale;
    const double t5 = t4 + GetValue(Value::Release) * scale;
    boundaries_ = {t0, t1, t2, t3, t4, t5};

    const double sustain = GetValue(Value::Sustain);
    const double smoothing = GetValue(Value::Smoothing);
    const double attackShape = -GetValue(Value::AttackShape);
    const double decayShape = GetValue(Value::DecayShape);

    envelope_.ClearPoints();
    AddStagePoint(envelope_, 0.0, 0.0, attackShape, 0.0, 0.0);
    // Without a delay the point at 0 starts the attack itself, so it carries the attack shape too.
    if (t0 > 0.0)
        AddStagePoint(envelope_, t0, 0.0, attackShape, smoothing, smoothing);
    AddStagePoint(envelope_, t1, 1.0, decayShape, smoothing, smoothing);
    if (t2 - 1e-20 > t1)
        AddStagePoint(envelope_, t2, 1.0, decayShape, smoothing, smoothing);
    // At full sustain the curve simply stays at 1 until `t4`, so the decay gets no point, though
    // its boundary is still reported.
    if (std::fabs(sustain - 1.0) >= kNegligible)
        AddStagePoint(envelope_, t3, sustain, 0.0, smoothing, 0.0);
    AddStagePoint(envelope_, t4, sustain, GetValue(Value::ReleaseShape), 0.0, 0.0);
    AddStagePoint(envelope_, t5, 0.0, 0.0, 0.0, 0.0);
    envelope_.SetRangeX(0.0, t5);
}

void NADSR::GenerateCustomShape() {
    const double scale = GetValue(Value::Scale);
    const double attackEnd = GetValue(Value::Attack) * scale;
    const double releaseStart = attackEnd + kSustainLength * scale;
    const double releaseLength = GetValue(Value::Release) * scale;
    const double releaseEnd = releaseStart + releaseLength;
    boundaries_ = {0.0, attackEnd, attackEnd, attackEnd, releaseStart, releaseEnd};

    envelope_ = customAttackDecay_;
    StretchX(envelope_, attackEnd, 0.0);
    // Widened before `CorrectPoints` runs, which would otherwise clamp the release points to the
    // end of the attack.
    envelope_.SetRangeX(0.0, releaseEnd);

    NEnvelope release(customRelease_);
    StretchX(release, releaseLength, releaseStart);
    if (!envelope_.IsEmpty() && !release.IsEmpty()) {
        // A release starting at 0.8 after a decay ending at 0.4 is scaled by 0.5. One that starts
        // at 0 has no usable ratio and keeps its own levels here.
        const double first = release.GetPoint(0).y;
        if (std::fabs(first) >= kNegligible)
            ScaleY(release, envelope_.GetPoint(envelope_.GetPointCount() - 1).y / first);
    }
    release.FitPointsToRangeY();
    envelope_.AppendPoints(release);
    envelope_.CorrectPoints();
}
