/*
 * Evaluates envelope segments, one x at a time or over an even grid. A constructor reduces end
 * points and shape parameters to a few stored numbers, which the value, slope and fill methods
 * read without changing them. The curve kinds hold a `Polynomial` or a `Bezier` and share one
 * template, while their SSE kinds replace the cloning and the fills. Stairs and pulses write runs
 * of equal values, and `ItemExponencial` and the waves evaluate their formula at every grid x.
 * Slopes without a closed form are differences of `ValueAt`, so those formulas must also bear x
 * slightly outside their item.
 */
#include "dsp/envelope/NEnvelopeItems.h"

#include "foundation/NNumericConstants.h"
#include "foundation/simd/NRampEvaluators.h"
#include "values/NRounding.h"
#include "vectorkit/dispatch/vkOperations.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <initializer_list>
#include <numbers>
#include <typeinfo>

using Vertex = NEnvelopeComputer::Vertex;
using NEnvelopeCurves::Polynomial;

namespace {

/// The step of the slopes taken by differences.
constexpr double kSlopeStep = 1e-10;
/// Below this |g| a Bezier's x runs linearly in its parameter.
constexpr double kLinearBend = 1e-10;

/// `count` (> 0) copies of `value` through the kit's fills.
void SetRun(float* dst, double value, int32_t count) noexcept {
    vkSet(static_cast<float>(value), dst, count);
}
void SetRun(double* dst, double value, int32_t count) noexcept {
    // The double travels as its bit pattern, so a -0 or a NaN arrives in the array unchanged.
    vkSet64(std::bit_cast<uint64_t>(value), reinterpret_cast<uint64_t*>(dst), count);
}

/// How many grid values, ceil(steps), come before a boundary that lies `steps` grid steps ahead, limited
/// to 1..limit: every run writes at least one value, and an unbounded or NaN distance takes the rest.
int32_t RunLength(double steps, int32_t limit) noexcept {
    // Written as a negated comparison so that NaN lands here too, and so that the cast below sees
    // only numbers under `limit`.
    if (!(steps < limit))
        return limit;
    // A boundary that rounding has put at or behind the current value still gives a run of 1,
    // without which the fill loops would not advance.
    if (!(steps > 1.0))
        return 1;
    // With 2.5 steps to go, the values at 0, 1 and 2 lie before the boundary, so the run is 3.
    // With exactly 2 steps it is 2, and the value on the boundary opens the next run.
    return static_cast<int32_t>(std::ceil(steps));
}

/// The slope arriving at x of the curve `valueAt`, by the backward difference over `kSlopeStep`; 0 where
/// x is too large for that step to change it.
template <class ValueAt> double BackwardDifference(const ValueAt& valueAt, double x) {
    // The divisor is the distance that survived rounding, not `kSlopeStep` itself. At x = 2000000
    // neighbouring doubles lie about 2.3e-10 apart, so `before` rounds back to x, the step is 0
    // and the slope is reported as 0.
    const double before = x - kSlopeStep;
    const double step = x - before;
    if (!(step > 0.0))
        return 0.0;
    return (valueAt(x) - valueAt(before)) / step;
}

/// Whether the doubles of two shapes have the same bits (so that -0 differs from +0, and a NaN matches
/// only itself).
bool SameBits(std::initializer_list<double> a, std::initializer_list<double> b) noexcept {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](double u, double v) {
        // Comparing integers instead of doubles is what separates -0 from +0 and lets a NaN equal
        // its own copy.
        return std::bit_cast<uint64_t>(u) == std::bit_cast<uint64_t>(v);
    });
}

template <int Degree> bool SameBits(const Polynomial<Degree>& a, const Polynomial<Degree>& b) noexcept {
    // `memcmp` would also compare padding, whose bytes are not determined. The size must therefore
    // be exactly x0, dx and the Degree + 1 coefficients: 5 doubles for degree 2.
    static_assert(sizeof(Polynomial<Degree>) == (Degree + 3) * sizeof(double), "no padding to compare");
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The flag is compared apart from the eight doubles, so no padding bytes take part. `turn` and the
// other derived numbers are included because the evaluation reads them directly.
bool SameBits(const NEnvelopeCurves::Bezier& a, const NEnvelopeCurves::Bezier& b) noexcept {
    return a.linear == b.linear && SameBits({a.x0, a.dx, a.y0, a.qx, a.g, a.ay, a.by, a.turn},
                                            {b.x0, b.dx, b.y0, b.qx, b.g, b.ay, b.by, b.turn});
}

// The ramp evaluators by degree and output type.
void Ramp(const Polynomial<2>& p, double* out, const double* t0, const double* dt, int32_t n) {
    NEvaluateQuadraticRampDouble(p.k, out, t0, dt, n);
}
void Ramp(const Polynomial<2>& p, float* out, const double* t0, const double* dt, int32_t n) {
    NEvaluateQuadraticRampFloat(p.k, out, t0, dt, n);
}
void Ramp(const Polynomial<3>& p, double* out, const double* t0, const double* dt, int32_t n) {
    NEvaluateCubicRampDouble(p.k, out, t0, dt, n);
}
void Ramp(const Polynomial<3>& p, float* out, const double* t0, const double* dt, int32_t n) {
    NEvaluateCubicRampFloat(p.k, out, t0, dt, n);
}
void Ramp(const Polynomial<4>& p, double* out, const double* t0, const double* dt, int32_t n) {
    NEvaluateQuarticRampDouble(p.k, out, t0, dt, n);
}
void Ramp(const Polynomial<4>& p, float* out, const double* t0, const double* dt, int32_t n) {
    NEvaluateQuarticRampFloat(p.k, out, t0, dt, n);
}

/// The polynomial per value, its parameter advanced by adding the grid step in t.
template <int Degree, class Sample>
void FillCurve(const Polynomial<Degree>& p, Sample* dst, double x0, double dx, int32_t count) noexcept {
    // Only the first parameter comes from an x. The later ones are running sums, so a value far
    // into a fill can differ in its last bits from `ValueAt` at the same grid x.
    double t = p.ParameterOf(x0);
    const double dt = dx / p.dx;
    for (int32_t i = 0; i < count; ++i) {
        dst[i] = static_cast<Sample>(p.At(t));
        t += dt;
    }
}

/// The same values through the ramp evaluator.
template <int Degree, class Sample>
void RampCurve(const Polynomial<Degree>& p, Sample* dst, double x0, double dx, int32_t count) {
    // `FillHalves` passes a count of 0 when one of its halves gets no values, and that must not
    // reach the evaluators.
    if (count <= 0)
        return;
    const double t = p.ParameterOf(x0);
    const double dt = dx / p.dx;
    Ramp(p, dst, &t, &dt, count);
}

/// The quadratic in t of a Bezier whose x runs linearly.
Polynomial<2> LinearBezier(const NEnvelopeCurves::Bezier& b) noexcept {
    // With x linear in the parameter, t is (x - x0) / dx and y is ay t² + by t + y0, which is a
    // `Polynomial<2>` with its highest coefficient first.
    return {b.x0, b.dx, {b.ay, b.by, b.y0}};
}

/// A curved Bezier per value from the offset u = x - x0, advanced by adding the step.
template <class Sample>
void FillBezierFrom(const NEnvelopeCurves::Bezier& b, Sample* dst, double u, double dx,
                    int32_t count) noexcept {
    // Starting from an offset instead of an x lets the two-lane loop of `RampCurve` hand over its
    // running `u` for the last odd value, with no rounding from converting it back.
    for (int32_t i = 0; i < count; ++i) {
        const double s = b.ParameterOf(u);
        dst[i] = static_cast<Sample>((b.ay * s + b.by) * s + b.y0);
        u += dx;
    }
}

template <class Sample>
void FillCurve(const NEnvelopeCurves::Bezier& b, Sample* dst, double x0, double dx, int32_t count) noexcept {
    if (b.linear)
        FillCurve(LinearBezier(b), dst, x0, dx, count);
    else
        FillBezierFrom(b, dst, x0 - b.x0, dx, count);
}

void Store2(double* dst, __m128d values) noexcept {
    _mm_storeu_pd(dst, values);
}
void Store2(float* dst, __m128d values) noexcept {
    // Two doubles rounded to float as the scalar conversion rounds them.
    alignas(16) double lanes[2];
    _mm_store_pd(lanes, values);
    dst[0] = static_cast<float>(lanes[0]);
    dst[1] = static_cast<float>(lanes[1]);
}

/// The curved Bezier of `FillCurve` two values at a time; the same operations in the same order, so the same
/// values.
template <class Sample>
void RampCurve(const NEnvelopeCurves::Bezier& b, Sample* dst, double x0, double dx, int32_t count) {
    if (b.linear) {
        RampCurve(LinearBezier(b), dst, x0, dx, count);
        return;
    }
    const __m128d zero = _mm_setzero_pd();
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d qx = _mm_set1_pd(b.qx);
    // `ParameterOf` forms the same product qx * qx for every value. It does not depend on u, so
    // taking it out of the loop leaves the result unchanged.
    const __m128d qxSquared = _mm_set1_pd(b.qx * b.qx);
    const __m128d g = _mm_set1_pd(b.g);
    const __m128d turn = _mm_set1_pd(b.turn);
    const __m128d ay = _mm_set1_pd(b.ay);
    const __m128d by = _mm_set1_pd(b.by);
    const __m128d y0 = _mm_set1_pd(b.y0);
    double u = x0 - b.x0;
    int32_t i = 0;
    for (; count - i >= 2; i += 2) {
        // Two separate additions of dx, as in the scalar loop. Adding 2 dx once could round
        // differently and break the equality with `FillCurve`.
        const double next = u + dx;
        // `_mm_set_pd` takes the high lane first, so `u` sits in the low lane and ends up in
        // dst[i], `next` in dst[i + 1].
        const __m128d offsets = _mm_set_pd(next, u);
        u = next + dx;
        const __m128d radicand = _mm_add_pd(qxSquared, _mm_mul_pd(g, offsets));
        // The comparison is false for NaN as well, matching the negated test in `ParameterOf`.
        // Such lanes take `turn` in the selection below.
        const __m128d curved = _mm_cmpgt_pd(radicand, zero);
        // The mask turns a negative or NaN radicand into 0 before the square root, so those lanes
        // raise no invalid operation. Their result is discarded later.
        const __m128d denominator = _mm_add_pd(qx, _mm_sqrt_pd(_mm_and_pd(curved, radicand)));
        // Lanes without a positive denominator give 0 and divide by 1, raising no division by zero.
        const __m128d positive = _mm_cmpgt_pd(denominator, zero);
        const __m128d divisor = _mm_or_pd(_mm_and_pd(positive, denominator), _mm_andnot_pd(positive, one));
        const __m128d quotient = _mm_and_pd(positive, _mm_div_pd(offsets, divisor));
        // Lanes with a positive radicand take the quotient and the others take `turn`: the two
        // returns of the scalar function, chosen by mask instead of by branch.
        const __m128d s = _mm_or_pd(_mm_and_pd(curved, quotient), _mm_andnot_pd(curved, turn));
        Store2(dst + i, _mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_mul_pd(ay, s), by), s), y0));
    }
    // An odd count leaves one value, and an even one leaves none, which the scalar loop accepts.
    // `u` has already moved past the pairs.
    FillBezierFrom(b, dst + i, u, dx, count - i);
}

} // namespace

// Free functions.

int32_t NCurvatureToCount(double c) noexcept {
    // `std::min` would hand a NaN on, and it would reach the conversion to an integer.
    if (std::isnan(c))
        return 1;
    // The square drops the sign and is capped before scaling, so the result lies in 1..64: c = 0.5
    // or -0.5 gives 0.25 * 64 = 16, and any |c| of 1 or more gives 64. Near 0 the product rounds
    // to 0, which the lower bound lifts to 1, so callers can divide by the count.
    const double scaled = std::min(c * c, 1.0) * 64.0;
    return static_cast<int32_t>(std::max<int64_t>(NRoundHalfUp(scaled), 1));
}

namespace {

/// The cubic Hermite in the segment parameter t: y0 + s0 dx t + (3 dy - dx (2 s0 + s1)) t² +
/// (dx (s0 + s1) - 2 dy) t³.
Polynomial<3> Hermite(Vertex p0, double s0, Vertex p1, double s1) noexcept {
    const double dx = p1.x - p0.x;
    const double dy = p1.y - p0.y;
    return {p0.x, dx, {dx * (s0 + s1) - 2.0 * dy, 3.0 * dy - dx * (2.0 * s0 + s1), dx * s0, p0.y}};
}

} // namespace

// Gives the cubic in u = x - p0.x, highest power first. As t = u / dx, the coefficient of each
// power is divided by dx that many times, so the two points must differ in x.
void NComputeCubicThroughPoints(Vertex p0, double s0, Vertex p1, double s1,
                                double (&coefficients)[4]) noexcept {
    const Polynomial<3> cubic = Hermite(p0, s0, p1, s1);
    const double dx = cubic.dx;
    coefficients[0] = cubic.k[0] / dx / dx / dx;
    coefficients[1] = cubic.k[1] / dx / dx;
    // Taken as given: the Hermite form holds dx * s0 here, and dividing that by dx again could
    // round it.
    coefficients[2] = s0;
    coefficients[3] = p0.y;
}

// The rise is c t⁴ + (1 - c) t for positive c. Otherwise it is that curve for -c turned half round
// about the segment's centre, multiplied out. In both cases the coefficients before k[4] add up to
// dy, so t = 1 gives p1.y. For dy = 1 at t = 0.5, c = 0.5 gives 0.28125 and c = -0.5 gives
// 0.71875; c = 0 gives a straight line.
Polynomial<4> NEnvelopeCurves::FourthOrder(Vertex p0, Vertex p1, double c) noexcept {
    const double dy = p1.y - p0.y;
    Polynomial<4> p{p0.x, p1.x - p0.x, {}};
    if (c > 0.0) {
        p.k[0] = dy * c;
        p.k[3] = dy * (1.0 - c);
    } else {
        p.k[0] = dy * c;
        p.k[1] = dy * (-4.0 * c);
        p.k[2] = dy * (6.0 * c);
        p.k[3] = dy * (1.0 - 3.0 * c);
    }
    p.k[4] = p0.y;
    return p;
}

// Relative to the start, the curve is x = g s² + 2 qx s and y = ay s² + by s for s in 0..1. `turn`
// is the s at which dx/ds = 2 (g s + qx) is zero. It is left at 0 for a linear curve, since g may
// then be 0 and could not divide.
NEnvelopeCurves::Bezier::Bezier(Vertex start, Vertex control, Vertex end) noexcept
    : x0(start.x), dx(end.x - start.x), y0(start.y), qx(control.x - start.x) {
    const double qy = control.y - start.y;
    g = dx - 2.0 * qx;
    ay = (end.y - start.y) - 2.0 * qy;
    by = 2.0 * qy;
    linear = std::fabs(g) < kLinearBend;
    turn = linear ? 0.0 : -qx / g;
}

// Solves g s² + 2 qx s = u for s. The root is written as u / (qx + sqrt(qx² + g u)), which has no
// division by g and loses no digits to subtraction when g is small. With qx = 0 and g = 1, u =
// 0.25 gives 0.25 / 0.5 = 0.5, and 0.5² is 0.25 again.
double NEnvelopeCurves::Bezier::ParameterOf(double u) const noexcept {
    const double radicand = qx * qx + g * u;
    // With a negative radicand the curve's x never reaches u, so the parameter stays at the
    // turning point. A NaN takes this way too.
    if (!(radicand > 0.0))
        return turn;
    const double denominator = qx + std::sqrt(radicand);
    // For a control point left of the start, qx is negative and the sum can be 0, as at u = 0. The
    // parameter is then that of the start instead of 0 / 0.
    return denominator > 0.0 ? u / denominator : 0.0;
}

double NEnvelopeCurves::Bezier::ValueAt(double x) const noexcept {
    const double u = x - x0;
    // The linear case must be split off here, because `turn` is not set for it and g is too small
    // to bend x noticeably.
    const double s = linear ? u / dx : ParameterOf(u);
    return (ay * s + by) * s + y0;
}

// Item.

NEnvelopeComputer::Item::~Item() = default;

// `ValueAt` is virtual, so this serves any item through its own formula. At the item's first x the
// earlier sample lies just before the item, where the formula is extrapolated.
double NEnvelopeComputer::Item::DerivativeAt(double x) const {
    return BackwardDifference([this](double at) { return ValueAt(at); }, x);
}

// The mirror of `DerivativeAt`: the slope leaving x, from a sample just after it. At a corner of
// the formula the two differ. Here too the step is measured after rounding, and a lost step gives
// 0.
double NEnvelopeComputer::Item::DerivativeAfter(double x) const {
    const double after = x + kSlopeStep;
    const double step = after - x;
    if (!(step > 0.0))
        return 0.0;
    return (ValueAt(after) - ValueAt(x)) / step;
}

// Makes a virtual call per value. Items that override it must give the same bits as `ValueAt`,
// since `GetValues` promises them.
void NEnvelopeComputer::Item::ValuesAt(const double* x, double* values, int32_t count) const {
    for (int32_t i = 0; i < count; ++i)
        values[i] = ValueAt(x[i]);
}

void NEnvelopeComputer::Item::DerivativesAt(const double* x, double* slopes, int32_t count) const {
    for (int32_t i = 0; i < count; ++i)
        slopes[i] = DerivativeAt(x[i]);
}

template <class Self>
const Self* NEnvelopeComputer::Item::SameClass(const Self& self, const Item& other) noexcept {
    // `typeid` sees the object's real class, so a plain curve item and its SSE kind do not match
    // even with equal coefficients. The static cast is valid only because the classes were found
    // equal.
    return typeid(self) == typeid(other) ? static_cast<const Self*>(&other) : nullptr;
}

template <class Sample>
void NEnvelopeComputer::Item::FillByValue(Sample* dst, double x0, double dx, int32_t count) const {
    // Each x from the start, so that rounding does not add up along a long fill far from x = 0.
    for (int32_t i = 0; i < count; ++i)
        dst[i] = static_cast<Sample>(ValueAt(x0 + i * dx));
}

// The curve items.

namespace {

/// The curves that give their slope in closed form.
template <class Curve>
concept HasSlope = requires(const Curve& curve, double x) {
    // Curves without this member compile as well; the slope methods below then fall back to
    // differences.
    curve.SlopeAt(x);
};

} // namespace

template <class Self, class Curve>
std::unique_ptr<NEnvelopeComputer::Item> NEnvelopeCurveItem<Self, Curve>::Clone() const {
    // Copying as `Self` keeps the whole item, where copying this template class would cut off the
    // derived part.
    return std::make_unique<Self>(static_cast<const Self&>(*this));
}
template <class Self, class Curve>
void NEnvelopeCurveItem<Self, Curve>::FillFloat(float* dst, double x0, double dx, int32_t count) const {
    FillCurve(curve_, dst, x0, dx, count);
}
template <class Self, class Curve>
void NEnvelopeCurveItem<Self, Curve>::FillDouble(double* dst, double x0, double dx, int32_t count) const {
    FillCurve(curve_, dst, x0, dx, count);
}
template <class Self, class Curve> double NEnvelopeCurveItem<Self, Curve>::ValueAt(double x) const {
    return curve_.ValueAt(x);
}
template <class Self, class Curve> double NEnvelopeCurveItem<Self, Curve>::DerivativeAt(double x) const {
    // Decided at compile time, so a curve without `SlopeAt` never has the call instantiated.
    if constexpr (HasSlope<Curve>)
        return curve_.SlopeAt(x);
    else
        return Item::DerivativeAt(x);
}
// Calls the curve directly instead of the virtual `ValueAt`, with the same arithmetic and so the
// same bits.
template <class Self, class Curve>
void NEnvelopeCurveItem<Self, Curve>::ValuesAt(const double* x, double* values, int32_t count) const {
    for (int32_t i = 0; i < count; ++i)
        values[i] = curve_.ValueAt(x[i]);
}
template <class Self, class Curve>
void NEnvelopeCurveItem<Self, Curve>::DerivativesAt(const double* x, double* slopes, int32_t count) const {
    for (int32_t i = 0; i < count; ++i) {
        // The same choice as in `DerivativeAt`, but the difference samples the curve without
        // virtual calls. If one of the two methods changes, the other must follow, or single and
        // batch queries drift apart.
        if constexpr (HasSlope<Curve>)
            slopes[i] = curve_.SlopeAt(x[i]);
        else
            slopes[i] = BackwardDifference([this](double at) { return curve_.ValueAt(at); }, x[i]);
    }
}
template <class Self, class Curve>
bool NEnvelopeCurveItem<Self, Curve>::HasSameShape(const Item& other) const noexcept {
    const auto* same = SameClass(*this, other);
    return same != nullptr && SameBits(curve_, same->curve_);
}
template <class Self, class Curve> double NEnvelopeCurveItem<Self, Curve>::DerivativeAfter(double x) const {
    // A closed-form slope has no corner to tell apart, so the slope arriving and the slope leaving
    // are the same expression.
    if constexpr (HasSlope<Curve>)
        return curve_.SlopeAt(x);
    else
        return Item::DerivativeAfter(x);
}

// Needed although the plain class has a `Clone` too: that one copies as the plain class, and the
// copy would lose the SSE fills and no longer match the original in `SameClass`.
template <class Self, class Plain>
std::unique_ptr<NEnvelopeComputer::Item> NEnvelopeCurveItemSSE<Self, Plain>::Clone() const {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
}
template <class Self, class Plain>
void NEnvelopeCurveItemSSE<Self, Plain>::FillFloat(float* dst, double x0, double dx, int32_t count) const {
    // `curve_` comes from a base that depends on the template parameters, so it is found only
    // through `this->`.
    RampCurve(this->curve_, dst, x0, dx, count);
}
template <class Self, class Plain>
void NEnvelopeCurveItemSSE<Self, Plain>::FillDouble(double* dst, double x0, double dx, int32_t count) const {
    RampCurve(this->curve_, dst, x0, dx, count);
}

// The curve item kinds, a row each: the templates' members are defined in this file only.
template class NEnvelopeCurveItem<NEnvelopeComputer::ItemQuadratic, Polynomial<2>>;
template class NEnvelopeCurveItemSSE<NEnvelopeComputer::ItemQuadraticSSE, NEnvelopeComputer::ItemQuadratic>;
template class NEnvelopeCurveItem<NEnvelopeComputer::ItemFourthOrder, Polynomial<4>>;
template class NEnvelopeCurveItemSSE<NEnvelopeComputer::ItemFourthOrderSSE,
                                     NEnvelopeComputer::ItemFourthOrder>;
template class NEnvelopeCurveItem<NEnvelopeComputer::ItemBezier, NEnvelopeCurves::Bezier>;
template class NEnvelopeCurveItemSSE<NEnvelopeComputer::ItemBezierSSE, NEnvelopeComputer::ItemBezier>;
template class NEnvelopeCurveItem<NEnvelopeComputer::ItemCubic, Polynomial<3>>;
template class NEnvelopeCurveItemSSE<NEnvelopeComputer::ItemCubicSSE, NEnvelopeComputer::ItemCubic>;

// ItemConstant.

std::unique_ptr<NEnvelopeComputer::Item> NEnvelopeComputer::ItemConstant::Clone() const {
    return std::make_unique<ItemConstant>(*this);
}
void NEnvelopeComputer::ItemConstant::FillFloat(float* dst, double, double, int32_t count) const {
    // `SetRun` requires a positive count, so an empty fill ends here.
    if (count > 0)
        SetRun(dst, value_, count);
}
void NEnvelopeComputer::ItemConstant::FillDouble(double* dst, double, double, int32_t count) const {
    if (count > 0)
        SetRun(dst, value_, count);
}
double NEnvelopeComputer::ItemConstant::ValueAt(double) const {
    return value_;
}
double NEnvelopeComputer::ItemConstant::DerivativeAt(double) const {
    return 0.0;
}
double NEnvelopeComputer::ItemConstant::DerivativeAfter(double) const {
    return 0.0;
}
void NEnvelopeComputer::ItemConstant::ValuesAt(const double*, double* values, int32_t count) const {
    // A negative count would put the end before the start, so it is treated as 0.
    std::fill(values, values + std::max(count, 0), value_);
}
void NEnvelopeComputer::ItemConstant::DerivativesAt(const double*, double* slopes, int32_t count) const {
    std::fill(slopes, slopes + std::max(count, 0), 0.0);
}
bool NEnvelopeComputer::ItemConstant::HasSameShape(const Item& other) const noexcept {
    const auto* same = SameClass(*this, other);
    return same != nullptr && SameBits({value_}, {same->value_});
}

// ItemLinear.

NEnvelopeComputer::ItemLinear::ItemLinear(double x0, double y0, double x1, double y1) noexcept
    : Item(x1), x0_(x0), y0_(y0), slope_((y1 - y0) / (x1 - x0)) {}
std::unique_ptr<NEnvelopeComputer::Item> NEnvelopeComputer::ItemLinear::Clone() const {
    return std::make_unique<ItemLinear>(*this);
}
// The first value equals `ValueAt(x0)`, and the rest add slope * dx each time: a slope of 2 on a
// grid of 0.25 climbs by 0.5 per value. The sum stays in double and is rounded to the output type
// per value, so float rounding does not build up.
template <class Sample>
void NEnvelopeComputer::ItemLinear::FillRunningSum(Sample* dst, double x0, double dx, int32_t count) const {
    double value = y0_ + slope_ * (x0 - x0_);
    const double step = slope_ * dx;
    for (int32_t i = 0; i < count; ++i) {
        dst[i] = static_cast<Sample>(value);
        value += step;
    }
}
void NEnvelopeComputer::ItemLinear::FillFloat(float* dst, double x0, double dx, int32_t count) const {
    FillRunningSum(dst, x0, dx, count);
}
void NEnvelopeComputer::ItemLinear::FillDouble(double* dst, double x0, double dx, int32_t count) const {
    FillRunningSum(dst, x0, dx, count);
}
// There is no clamp: outside the item the line simply goes on, which an x slightly past either end
// relies on.
double NEnvelopeComputer::ItemLinear::ValueAt(double x) const {
    return y0_ + slope_ * (x - x0_);
}
double NEnvelopeComputer::ItemLinear::DerivativeAt(double) const {
    return slope_;
}
double NEnvelopeComputer::ItemLinear::DerivativeAfter(double) const {
    return slope_;
}
void NEnvelopeComputer::ItemLinear::ValuesAt(const double* x, double* values, int32_t count) const {
    for (int32_t i = 0; i < count; ++i)
        values[i] = y0_ + slope_ * (x[i] - x0_);
}
void NEnvelopeComputer::ItemLinear::DerivativesAt(const double*, double* slopes, int32_t count) const {
    std::fill(slopes, slopes + std::max(count, 0), slope_);
}
// The end x is left out on purpose of the comparison: two lines with the same start and slope
// agree wherever both cover x, even if one ends earlier.
bool NEnvelopeComputer::ItemLinear::HasSameShape(const Item& other) const noexcept {
    const auto* same = SameClass(*this, other);
    return same != nullptr && SameBits({x0_, y0_, slope_}, {same->x0_, same->y0_, same->slope_});
}

// ItemQuadratic.

NEnvelopeComputer::ItemQuadratic::ItemQuadratic(Vertex p0, Vertex p1, double c) noexcept
    : NEnvelopeCurveItem(p1.x, {p0.x, p1.x - p0.x, {(p1.y - p0.y) * c, (p1.y - p0.y) * (1.0 - c), p0.y}}) {}

// ItemFourthOrder.

NEnvelopeComputer::ItemFourthOrder::ItemFourthOrder(Vertex p0, Vertex p1, double c) noexcept
    : NEnvelopeCurveItem(p1.x, NEnvelopeCurves::FourthOrder(p0, p1, c)) {}

// ItemDouble.

NEnvelopeComputer::ItemDouble::ItemDouble(Vertex p0, Vertex p1, double c) noexcept : Item(p1.x) {
    // The second half gets the opposite curvature, which makes the whole symmetric about the
    // middle. From (0, 0) to (2, 2) with c = 0.5, x = 0.5 gives 0.28125 and x = 1.5 gives 1 +
    // 0.71875 = 1.71875, equally far from the two ends.
    const Vertex middle{p0.x + (p1.x - p0.x) * 0.5, p0.y + (p1.y - p0.y) * 0.5};
    first_ = NEnvelopeCurves::FourthOrder(p0, middle, c);
    second_ = NEnvelopeCurves::FourthOrder(middle, p1, -c);
    splitX_ = middle.x;
}
std::unique_ptr<NEnvelopeComputer::Item> NEnvelopeComputer::ItemDouble::Clone() const {
    return std::make_unique<ItemDouble>(*this);
}
template <class Sample>
void NEnvelopeComputer::ItemDouble::FillHalves(Sample* dst, double x0, double dx, int32_t count) const {
    if (count <= 0)
        return;
    int32_t firstCount = 0;
    // A grid that starts before the split and does not rise never reaches it, so the first half
    // takes all values. With the split at 1, x0 = 0 and dx = 0.4, there are 2.5 steps to go: 0,
    // 0.4 and 0.8 go to the first half, and the second starts at 1.2.
    if (x0 < splitX_)
        firstCount = dx > 0.0 ? RunLength((splitX_ - x0) / dx, count) : count;
    RampCurve(first_, dst, x0, dx, firstCount);
    // The start is computed from x0 and not carried over from the first half's running parameter.
    RampCurve(second_, dst + firstCount, x0 + firstCount * dx, dx, count - firstCount);
}
void NEnvelopeComputer::ItemDouble::FillFloat(float* dst, double x0, double dx, int32_t count) const {
    FillHalves(dst, x0, dx, count);
}
void NEnvelopeComputer::ItemDouble::FillDouble(double* dst, double x0, double dx, int32_t count) const {
    FillHalves(dst, x0, dx, count);
}
double NEnvelopeComputer::ItemDouble::ValueAt(double x) const {
    // x on the split belongs to the second half, the same side that `RunLength` gives it in a
    // fill.
    return x < splitX_ ? first_.ValueAt(x) : second_.ValueAt(x);
}
bool NEnvelopeComputer::ItemDouble::HasSameShape(const Item& other) const noexcept {
    const auto* same = SameClass(*this, other);
    return same != nullptr && SameBits(first_, same->first_) && SameBits(second_, same->second_) &&
           SameBits({splitX_}, {same->splitX_});
}

// ItemExponencial.

NEnvelopeComputer::ItemExponencial::ItemExponencial(Vertex p0, Vertex p1, double c) noexcept
    : Item(p1.x), x0_(p0.x), dx_(p1.x - p0.x), y0_(p0.y), dy_(p1.y - p0.y), exponent_(std::exp(3.0 * c)),
      inverseExponent_(1.0 / exponent_) {}
std::unique_ptr<NEnvelopeComputer::Item> NEnvelopeComputer::ItemExponencial::Clone() const {
    return std::make_unique<ItemExponencial>(*this);
}
void NEnvelopeComputer::ItemExponencial::FillFloat(float* dst, double x0, double dx, int32_t count) const {
    FillByValue(dst, x0, dx, count);
}
void NEnvelopeComputer::ItemExponencial::FillDouble(double* dst, double x0, double dx, int32_t count) const {
    FillByValue(dst, x0, dx, count);
}
double NEnvelopeComputer::ItemExponencial::ValueAt(double x) const {
    // Real powers need t in 0..1; slopes by difference and rounded fills reach just outside.
    double t = (x - x0_) / dx_;
    // A NaN fails the first comparison and becomes 0.
    t = t > 0.0 ? (t < 1.0 ? t : 1.0) : 0.0;
    const double rise = std::pow(t, exponent_);
    // With exponent p this is 1 - (1 - t^p)^(1/p). For p = 2 and t = 0.6, rise is 0.36, rest is
    // 0.8 and the curve has climbed 0.2 of dy; p = 1, from c = 0, is a straight line. The lower
    // bound keeps the base from going negative, for which `pow` would give NaN.
    const double rest = std::pow(std::max(0.0, 1.0 - rise), inverseExponent_);
    return y0_ + dy_ * (1.0 - rest);
}
bool NEnvelopeComputer::ItemExponencial::HasSameShape(const Item& other) const noexcept {
    const auto* same = SameClass(*this, other);
    return same != nullptr &&
           SameBits({x0_, dx_, y0_, dy_, exponent_, inverseExponent_},
                    {same->x0_, same->dx_, same->y0_, same->dy_, same->exponent_, same->inverseExponent_});
}

// ItemBezier.

namespace {

// Maps -1..1 on each axis to the box between the points: -1 is p0, 0 the midpoint, 1 is p1. From
// (0, 0) to (4, 2), cx = 0.5 and c = 0 give (3, 1). With cx in that range the control x stays
// between the ends, so x does not turn back inside the segment.
Vertex ControlOf(Vertex p0, Vertex p1, double cx, double c) noexcept {
    return {p0.x + (p1.x - p0.x) * (cx + 1.0) * 0.5, p0.y + (p1.y - p0.y) * (c + 1.0) * 0.5};
}

} // namespace

NEnvelopeComputer::ItemBezier::ItemBezier(Vertex p0, Vertex p1, double cx, double c) noexcept
    : NEnvelopeCurveItem(p1.x, NEnvelopeCurves::Bezier(p0, ControlOf(p0, p1, cx, c), p1)) {}
// Takes the control point itself, not a position relative to the box.
NEnvelopeComputer::ItemBezier::ItemBezier(Vertex start, Vertex control, Vertex end) noexcept
    : NEnvelopeCurveItem(end.x, NEnvelopeCurves::Bezier(start, control, end)) {}

// ItemCubic.

NEnvelopeComputer::ItemCubic::ItemCubic(Vertex p0, double s0, Vertex p1, double s1) noexcept
    : NEnvelopeCurveItem(p1.x, Hermite(p0, s0, p1, s1)) {}

// ItemStairs.

NEnvelopeComputer::ItemStairs::ItemStairs(Vertex p0, Vertex p1, double c) noexcept
    : Item(p1.x), x0_(p0.x), y0_(p0.y) {
    // The first tread lies at p0.y and the last one a step short of p1.y, which is reached at
    // p1.x. With c = 0.25 there are 4 steps, so from (0, 0) to (1, 1) both width and height are
    // 0.25, and x = 0.6 gives 2 * 0.25 = 0.5.
    const int32_t n = NCurvatureToCount(c);
    width_ = (p1.x - p0.x) / n;
    height_ = (p1.y - p0.y) / n;
}
std::unique_ptr<NEnvelopeComputer::Item> NEnvelopeComputer::ItemStairs::Clone() const {
    return std::make_unique<ItemStairs>(*this);
}
template <class Sample>
void NEnvelopeComputer::ItemStairs::FillSteps(Sample* dst, double x0, double dx, int32_t count) const {
    // The run lengths below divide by dx and assume a rising grid, so any other step is evaluated
    // value by value.
    if (!(dx > 0.0)) {
        FillByValue(dst, x0, dx, count);
        return;
    }
    const double start = x0 - x0_;
    for (int32_t done = 0; done < count;) {
        // Measured from the start for every run, so the tread is found afresh and a run length
        // that was off by rounding does not shift the later ones.
        const double u = start + done * dx;
        const double step = std::trunc(u / width_);
        // Grid steps to the end of the current tread. With a width of 0.25 and dx = 0.1, u = 0 has
        // 2.5 to go and writes 3 values; the next run starts at 0.3, on tread 1.
        const int32_t run = RunLength(((step + 1.0) * width_ - u) / dx, count - done);
        SetRun(dst + done, y0_ + step * height_, run);
        done += run;
    }
}
void NEnvelopeComputer::ItemStairs::FillFloat(float* dst, double x0, double dx, int32_t count) const {
    FillSteps(dst, x0, dx, count);
}
void NEnvelopeComputer::ItemStairs::FillDouble(double* dst, double x0, double dx, int32_t count) const {
    FillSteps(dst, x0, dx, count);
}
double NEnvelopeComputer::ItemStairs::ValueAt(double x) const {
    // Truncation goes towards zero, so an x less than one width before the start still gives y0.
    return y0_ + std::trunc((x - x0_) / width_) * height_;
}
double NEnvelopeComputer::ItemStairs::DerivativeAt(double) const {
    return 0.0;
}
double NEnvelopeComputer::ItemStairs::DerivativeAfter(double) const {
    return 0.0;
}
bool NEnvelopeComputer::ItemStairs::HasSameShape(const Item& other) const noexcept {
    const auto* same = SameClass(*this, other);
    return same != nullptr &&
           SameBits({x0_, y0_, width_, height_}, {same->x0_, same->y0_, same->width_, same->height_});
}

// ItemPulses.

NEnvelopeComputer::ItemPulses::ItemPulses(Vertex p0, Vertex p1, double c) noexcept
    : Item(p1.x), x0_(p0.x), levels_{c > 1e-20 ? p1.y : p0.y, c > 1e-20 ? p0.y : p1.y},
      halfPeriod_((p1.x - p0.x) / (2.0 * NCurvatureToCount(c))) {}
std::unique_ptr<NEnvelopeComputer::Item> NEnvelopeComputer::ItemPulses::Clone() const {
    return std::make_unique<ItemPulses>(*this);
}
double NEnvelopeComputer::ItemPulses::LevelOf(double halfPeriod) const noexcept {
    // The remainder is tested on the double, so no integer conversion limits the range. Even half
    // periods, 0 included, take the first level and odd ones the second; a negative odd number
    // gives -1, which also counts as odd.
    return levels_[std::fmod(halfPeriod, 2.0) != 0.0 ? 1 : 0];
}
template <class Sample>
void NEnvelopeComputer::ItemPulses::FillHalfPeriods(Sample* dst, double x0, double dx, int32_t count) const {
    if (!(dx > 0.0)) {
        FillByValue(dst, x0, dx, count);
        return;
    }
    const double start = x0 - x0_;
    for (int32_t done = 0; done < count;) {
        const double u = start + done * dx;
        const double half = std::trunc(u / halfPeriod_);
        // The distance to the next level change, found as in `ItemStairs::FillSteps` but with half
        // periods as the unit. A sample on the change takes the new level.
        const int32_t run = RunLength(((half + 1.0) * halfPeriod_ - u) / dx, count - done);
        SetRun(dst + done, LevelOf(half), run);
        done += run;
    }
}
void NEnvelopeComputer::ItemPulses::FillFloat(float* dst, double x0, double dx, int32_t count) const {
    FillHalfPeriods(dst, x0, dx, count);
}
void NEnvelopeComputer::ItemPulses::FillDouble(double* dst, double x0, double dx, int32_t count) const {
    FillHalfPeriods(dst, x0, dx, count);
}
double NEnvelopeComputer::ItemPulses::ValueAt(double x) const {
    return LevelOf(std::trunc((x - x0_) / halfPeriod_));
}
double NEnvelopeComputer::ItemPulses::DerivativeAt(double) const {
    return 0.0;
}
double NEnvelopeComputer::ItemPulses::DerivativeAfter(double) const {
    return 0.0;
}
bool NEnvelopeComputer::ItemPulses::HasSameShape(const Item& other) const noexcept {
    const auto* same = SameClass(*this, other);
    return same != nullptr && SameBits({x0_, levels_[0], levels_[1], halfPeriod_},
                                       {same->x0_, same->levels_[0], same->levels_[1], same->halfPeriod_});
}

// The waves.

namespace {

// `low` is the level a wave starts from and `high` the one it reaches at the segment's end. In a
// falling segment `low` is the greater number, and the range or amplitude derived from them is
// negative.
struct WaveLevels {
    double low;
    double high;
};

WaveLevels LevelsOf(Vertex p0, Vertex p1, double c) noexcept {
    // A negative c beyond the tolerance swaps the levels, so the wave starts at p1.y and ends at
    // p0.y.
    return c >= -kNegligible ? WaveLevels{p0.y, p1.y} : WaveLevels{p1.y, p0.y};
}

} // namespace

NEnvelopeComputer::ItemSaw::ItemSaw(Vertex p0, Vertex p1, double c) noexcept : Item(p1.x), x0_(p0.x) {
    const WaveLevels levels = LevelsOf(p0, p1, c);
    low_ = levels.low;
    high_ = levels.high;
    range_ = levels.high - levels.low;
    teeth_ = NCurvatureToCount(c);
    // Teeth per unit of x, so the whole part of the phase counts the finished teeth and the
    // fraction is the position in the current one.
    rate_ = teeth_ / (p1.x - p0.x);
}
std::unique_ptr<NEnvelopeComputer::Item> NEnvelopeComputer::ItemSaw::Clone() const {
    return std::make_unique<ItemSaw>(*this);
}
void NEnvelopeComputer::ItemSaw::FillFloat(float* dst, double x0, double dx, int32_t count) const {
    FillByValue(dst, x0, dx, count);
}
void NEnvelopeComputer::ItemSaw::FillDouble(double* dst, double x0, double dx, int32_t count) const {
    FillByValue(dst, x0, dx, count);
}
double NEnvelopeComputer::ItemSaw::ValueAt(double x) const {
    const double phase = (x - x0_) * rate_;
    // At the end of the last tooth the remainder would be 0 and the value would drop to `low_`.
    // Holding `high_` lets the segment end at the top of its tooth.
    if (phase >= teeth_)
        return high_;
    // With 4 teeth over 0..1, x = 0.3 has phase 1.2 and lies 0.2 of the way up the second tooth.
    return low_ + range_ * std::fmod(phase, 1.0);
}
bool NEnvelopeComputer::ItemSaw::HasSameShape(const Item& other) const noexcept {
    const auto* same = SameClass(*this, other);
    return same != nullptr &&
           SameBits({x0_, low_, high_, range_, rate_, teeth_},
                    {same->x0_, same->low_, same->high_, same->range_, same->rate_, same->teeth_});
}

NEnvelopeComputer::ItemTriangles::ItemTriangles(Vertex p0, Vertex p1, double c) noexcept
    : Item(p1.x), x0_(p0.x) {
    const WaveLevels levels = LevelsOf(p0, p1, c);
    low_ = levels.low;
    range_ = levels.high - levels.low;
    // An odd number of legs, 2n - 1, takes the wave from `low` to `high`: a count of 4 gives 7
    // legs, up first and up last.
    rate_ = (2.0 * NCurvatureToCount(c) - 1.0) / (p1.x - p0.x);
}
std::unique_ptr<NEnvelopeComputer::Item> NEnvelopeComputer::ItemTriangles::Clone() const {
    return std::make_unique<ItemTriangles>(*this);
}
void NEnvelopeComputer::ItemTriangles::FillFloat(float* dst, double x0, double dx, int32_t count) const {
    FillByValue(dst, x0, dx, count);
}
void NEnvelopeComputer::ItemTriangles::FillDouble(double* dst, double x0, double dx, int32_t count) const {
    FillByValue(dst, x0, dx, count);
}
double NEnvelopeComputer::ItemTriangles::ValueAt(double x) const {
    // The phase repeats every 2 legs: 0 gives `low_`, 1 the opposite level, and 0.5 and 1.5 both
    // give half the range.
    return low_ + range_ * (1.0 - std::fabs(std::fmod((x - x0_) * rate_, 2.0) - 1.0));
}
bool NEnvelopeComputer::ItemTriangles::HasSameShape(const Item& other) const noexcept {
    const auto* same = SameClass(*this, other);
    return same != nullptr &&
           SameBits({x0_, low_, range_, rate_}, {same->x0_, same->low_, same->range_, same->rate_});
}

NEnvelopeComputer::ItemSines::ItemSines(Vertex p0, Vertex p1, double c) noexcept : Item(p1.x), x0_(p0.x) {
    const WaveLevels levels = LevelsOf(p0, p1, c);
    middle_ = (levels.low + levels.high) * 0.5;
    amplitude_ = (levels.high - levels.low) * 0.5;
    // The phase covers (2n - 1) pi over the segment, an odd number of half waves. A count of 1 is
    // a single smooth passage between the two levels.
    rate_ = (2.0 * std::numbers::pi * NCurvatureToCount(c) - std::numbers::pi) / (p1.x - p0.x);
}
std::unique_ptr<NEnvelopeComputer::Item> NEnvelopeComputer::ItemSines::Clone() const {
    return std::make_unique<ItemSines>(*this);
}
void NEnvelopeComputer::ItemSines::FillFloat(float* dst, double x0, double dx, int32_t count) const {
    FillByValue(dst, x0, dx, count);
}
void NEnvelopeComputer::ItemSines::FillDouble(double* dst, double x0, double dx, int32_t count) const {
    FillByValue(dst, x0, dx, count);
}
double NEnvelopeComputer::ItemSines::ValueAt(double x) const {
    // The shift by a quarter wave makes the sine -1 at the start, which is `middle_ - amplitude_`,
    // the start level. After an odd number of half waves it is +1, the other level.
    return middle_ + amplitude_ * std::sin((x - x0_) * rate_ - std::numbers::pi / 2.0);
}
bool NEnvelopeComputer::ItemSines::HasSameShape(const Item& other) const noexcept {
    const auto* same = SameClass(*this, other);
    return same != nullptr && SameBits({x0_, middle_, amplitude_, rate_},
                                       {same->x0_, same->middle_, same->amplitude_, same->rate_});
}
