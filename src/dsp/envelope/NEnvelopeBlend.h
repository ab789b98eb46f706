#pragma once

#include <cstdint>
#include <span>

class NEnvelope;

/// How finely `NBlendEnvelopes` samples where a curve bends: at least this many steps over the x range.
inline constexpr int32_t kEnvelopeBlendBendSteps = 128;

/// The most points a blend keeps where its curves have fewer: the curves' own largest count otherwise, so
/// that blends of curves within a point limit stay within it.
inline constexpr int32_t kEnvelopeBlendLeastPoints = 128;

/// Sets `result` to the weighted mean of `curves`, whatever their point counts: the blend of drawn curves
/// that the A/B/C/D morph hears.
///
/// `weights[k]` belongs to `curves[k]`; a curve of weight 0 or less, or null, is left out, and the others'
/// weights count as shares of their sum. With one curve left, or only curves alike (`NEnvelopesEqual`),
/// `result` becomes an exact copy of it (points, ranges and the graph's settings). With more, `result` takes
/// the ranges and settings of the heaviest one, and straight points (fourth order, no curvature, no rounding)
/// at every x where one of the curves has a point or a rounded corner begins or ends, each at the weighted
/// mean of the curves' values there; where one of them bends (a curvature, a rounded corner, a smooth or
/// periodic segment) points are added at least every 1 / `kEnvelopeBlendBendSteps` of the x range. The
/// points rise strictly in x; the first and last lie on the range's ends and carry the flags of a new
/// curve's end points (`NEnvelope::AddEndPoints`: fixed in x, sides locked, proportional), the inner ones
/// those of a new point.
///
/// Where that makes more points than the largest of the curves' counts (or `kEnvelopeBlendLeastPoints`, if
/// more), inner points are left out one at a time, each time the one that the line between its remaining
/// neighbours misses by the least.
///
/// So what holds is this: the result is the weighted mean at each of its own points (the ends always among
/// them) and straight between them. Where no point was left out and all curves are straight between their
/// points, that is the mean at every x; across a bend or across points left out it is the chord between the
/// neighbouring points of the result, and the mean may lie off it.
///
/// Nothing happens when no curve is left. Allocates; throws what evaluating a curve throws (a point type
/// outside the table). Not for the audio thread.
void NBlendEnvelopes(std::span<const NEnvelope* const> curves, std::span<const double> weights,
                     NEnvelope& result);

/// Whether `a` and `b` have the same points (every field but the serial and the selection), ranges and
/// graph settings, to the bit.
bool NEnvelopesEqual(const NEnvelope& a, const NEnvelope& b) noexcept;
