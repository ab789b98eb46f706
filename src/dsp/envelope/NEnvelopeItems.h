#pragma once

// The segment items of `NEnvelopeComputer`: each knows one closed-form shape between a start point
// P0 = (x0, y0) and an end point P1 = (x1, y1), with dx = x1 - x0 != 0, dy = y1 - y0 and the segment
// parameter t = (x - x0) / dx, and gives its value and slope at any x and fills arrays on an even grid.
//
// Every shape is evaluated in the segment's own coordinate (x - x0, or t), never expanded in powers of x
// itself: a narrow segment far from x = 0 keeps its full precision, and so do the slopes taken by
// differences. Shapes start at y0 at x0 and end at y1 at x1 (the periodic ones at their low or high level,
// as each says). Items are immutable once built, except for the end x that corner smoothing moves back.
//
// The classes with the suffix SSE fill through the library's ramp evaluators; their values are those of
// their plain class.

#include "dsp/envelope/NEnvelopeComputer.h"

#include <cstddef>
#include <cstdint>
#include <memory>

/// The number of stairs, pulses, teeth, triangles or sine waves a curvature asks for: c² x 64 rounded to
/// the nearest, halves up, at least 1; |c| above 1 counts as 1 (64), NaN as 0 (1).
int32_t NCurvatureToCount(double c) noexcept;

/// The cubic through `p0` with slope `s0` and through `p1` with slope `s1` (cubic Hermite), in powers of
/// u = x - p0.x, highest first: f = c[0] u³ + c[1] u² + c[2] u + c[3]. The x of the points must differ.
void NComputeCubicThroughPoints(NEnvelopeComputer::Vertex p0, double s0, NEnvelopeComputer::Vertex p1,
                                double s1, double (&coefficients)[4]) noexcept;

namespace NEnvelopeCurves {

/// p(t) = k[0] t^n + ... + k[n], t = (x - x0) / dx: the polynomial shapes in their own parameter.
template <int Degree> struct Polynomial {
    double x0 = 0.0;
    double dx = 1.0;
    double k[Degree + 1] = {};

    double ParameterOf(double x) const noexcept { return (x - x0) / dx; }
    double At(double t) const noexcept {
        double value = k[0];
        for (int i = 1; i <= Degree; ++i)
            value = value * t + k[i];
        return value;
    }
    double ValueAt(double x) const noexcept { return At(ParameterOf(x)); }
    /// dp/dx.
    double SlopeAt(double x) const noexcept {
        const double t = ParameterOf(x);
        double slope = Degree * k[0];
        for (int i = 1; i < Degree; ++i)
            slope = slope * t + (Degree - i) * k[i];
        return slope / dx;
    }
};

/// The quartic of a "Mode 2" segment: y0 + dy q(t), q(0) = 0, q(1) = 1; for c > 0 q = c t⁴ + (1 - c) t,
/// otherwise its point reflection c t⁴ - 4c t³ + 6c t² + (1 - 3c) t.
Polynomial<4> FourthOrder(NEnvelopeComputer::Vertex p0, NEnvelopeComputer::Vertex p1, double c) noexcept;

/// A quadratic Bezier from (x0, y0) over the control point (x0 + qx, y0 + qy) to (x0 + dx, y0 + dy),
/// solved for its curve parameter s at each x.
struct Bezier {
    double x0 = 0.0;
    double dx = 1.0;
    double y0 = 0.0;
    /// The control point's offset in x, 0..dx for a curve that x runs through once.
    double qx = 0.5;
    /// x(s) - x0 = g s² + 2 qx s, g = dx - 2 qx.
    double g = 0.0;
    /// y(s) = ay s² + by s + y0.
    double ay = 0.0;
    double by = 0.0;
    /// |g| < 1e-10: x runs linearly in s, s = t, and the curve is a quadratic in t.
    bool linear = true;
    /// -qx / g, the s at which x(s) turns back; beyond it (outside the segment, or by rounding at an end)
    /// s stays there.
    double turn = 0.0;

    Bezier() noexcept = default;
    Bezier(NEnvelopeComputer::Vertex start, NEnvelopeComputer::Vertex control,
           NEnvelopeComputer::Vertex end) noexcept;
    /// s at offset u = x - x0: u / (qx + sqrt(qx² + g u)), the root of g s² + 2 qx s = u without the
    /// cancellation of the textbook form; where the radicand is not positive, `turn`, the textbook
    /// form's root of 0.
    double ParameterOf(double u) const noexcept;
    double ValueAt(double x) const noexcept;
};

} // namespace NEnvelopeCurves

/// One segment evaluator. `Fill*` write `count` values at x0, x0 + dx, x0 + 2 dx, ..., nothing for a
/// count of 0 or less; the polynomial shapes advance their parameter by adding the step.
class NEnvelopeComputer::Item {
public:
    explicit Item(double endX) noexcept : endX_(endX) {}
    virtual ~Item();

    /// A new item of the same class with the same fields.
    virtual std::unique_ptr<Item> Clone() const = 0;
    virtual void FillFloat(float* dst, double x0, double dx, int32_t count) const = 0;
    virtual void FillDouble(double* dst, double x0, double dx, int32_t count) const = 0;
    virtual double ValueAt(double x) const = 0;
    /// The slope arriving at x: here the backward difference over 1e-10 (0 where x is too large for
    /// that step to change it). Asked at an item's end.
    virtual double DerivativeAt(double x) const;
    /// The slope leaving x: here the forward difference over 1e-10. Asked at an item's start.
    virtual double DerivativeAfter(double x) const;
    /// `ValueAt` and `DerivativeAt` at each of `count` x, to the same bits.
    virtual void ValuesAt(const double* x, double* values, int32_t count) const;
    virtual void DerivativesAt(const double* x, double* slopes, int32_t count) const;
    /// Whether `other` is of the same class with the same shape, to the bit, so that both give the same
    /// values and slopes at every x; the end x does not count.
    virtual bool HasSameShape(const Item& other) const noexcept = 0;

    /// The x at which the item stops covering the curve.
    double GetEndX() const noexcept { return endX_; }
    void SetEndX(double endX) noexcept { endX_ = endX; }

protected:
    Item(const Item&) = default;
    Item& operator=(const Item&) = default;

    /// ValueAt per value, at x0 + i dx.
    template <class Sample> void FillByValue(Sample* dst, double x0, double dx, int32_t count) const;
    /// `other` as the class of `self` when it is of exactly that class, else null.
    template <class Self> static const Self* SameClass(const Self& self, const Item& other) noexcept;

private:
    double endX_;
};

/// v everywhere; slopes 0.
class NEnvelopeComputer::ItemConstant : public Item {
public:
    ItemConstant(double endX, double value) noexcept : Item(endX), value_(value) {}
    std::unique_ptr<Item> Clone() const override;
    void FillFloat(float* dst, double x0, double dx, int32_t count) const override;
    void FillDouble(double* dst, double x0, double dx, int32_t count) const override;
    double ValueAt(double x) const override;
    double DerivativeAt(double x) const override;
    double DerivativeAfter(double x) const override;

    void ValuesAt(const double* x, double* values, int32_t count) const override;
    void DerivativesAt(const double* x, double* slopes, int32_t count) const override;
    bool HasSameShape(const Item& other) const noexcept override;

private:
    double value_;
};

/// The straight line y0 + k (x - x0), k = dy / dx; fills add k dx per value.
class NEnvelopeComputer::ItemLinear : public Item {
public:
    ItemLinear(double x0, double y0, double x1, double y1) noexcept;
    std::unique_ptr<Item> Clone() const override;
    void FillFloat(float* dst, double x0, double dx, int32_t count) const override;
    void FillDouble(double* dst, double x0, double dx, int32_t count) const override;
    double ValueAt(double x) const override;
    double DerivativeAt(double x) const override;
    double DerivativeAfter(double x) const override;

    void ValuesAt(const double* x, double* values, int32_t count) const override;
    void DerivativesAt(const double* x, double* slopes, int32_t count) const override;
    bool HasSameShape(const Item& other) const noexcept override;

private:
    template <class Sample> void FillRunningSum(Sample* dst, double x0, double dx, int32_t count) const;

    double x0_;
    double y0_;
    double slope_;
};

/// The item of one `NEnvelopeCurves` curve: values from the curve, slopes from it where it gives them in
/// closed form and by differences otherwise, fills per value, the parameter advanced by adding the step.
/// `Self` is the final class, the one `Clone` copies.
template <class Self, class Curve> class NEnvelopeCurveItem : public NEnvelopeComputer::Item {
public:
    std::unique_ptr<Item> Clone() const override;
    void FillFloat(float* dst, double x0, double dx, int32_t count) const override;
    void FillDouble(double* dst, double x0, double dx, int32_t count) const override;
    double ValueAt(double x) const override;
    double DerivativeAt(double x) const override;
    double DerivativeAfter(double x) const override;

    void ValuesAt(const double* x, double* values, int32_t count) const override;
    void DerivativesAt(const double* x, double* slopes, int32_t count) const override;
    bool HasSameShape(const Item& other) const noexcept override;

protected:
    NEnvelopeCurveItem(double endX, const Curve& curve) noexcept : Item(endX), curve_(curve) {}

    Curve curve_;
};

/// The curve item `Plain` filling through the ramp evaluators (a curved Bezier two values at a time), to
/// the same values; `Self` is the final class.
template <class Self, class Plain> class NEnvelopeCurveItemSSE : public Plain {
public:
    using Plain::Plain;
    std::unique_ptr<NEnvelopeComputer::Item> Clone() const override;
    void FillFloat(float* dst, double x0, double dx, int32_t count) const override;
    void FillDouble(double* dst, double x0, double dx, int32_t count) const override;
};

/// "Mode 1": the parabola leaving P0 with slope (dy / dx)(1 - c) and arriving with (dy / dx)(1 + c):
/// y0 + dy (c t² + (1 - c) t).
class NEnvelopeComputer::ItemQuadratic
    : public NEnvelopeCurveItem<ItemQuadratic, NEnvelopeCurves::Polynomial<2>> {
public:
    ItemQuadratic(Vertex p0, Vertex p1, double c) noexcept;
};

class NEnvelopeComputer::ItemQuadraticSSE : public NEnvelopeCurveItemSSE<ItemQuadraticSSE, ItemQuadratic> {
public:
    using NEnvelopeCurveItemSSE::NEnvelopeCurveItemSSE;
};

/// "Mode 2": `NEnvelopeCurves::FourthOrder`; c and -c are point reflections through the segment's centre.
class NEnvelopeComputer::ItemFourthOrder
    : public NEnvelopeCurveItem<ItemFourthOrder, NEnvelopeCurves::Polynomial<4>> {
public:
    ItemFourthOrder(Vertex p0, Vertex p1, double c) noexcept;
};

class NEnvelopeComputer::ItemFourthOrderSSE
    : public NEnvelopeCurveItemSSE<ItemFourthOrderSSE, ItemFourthOrder> {
public:
    using NEnvelopeCurveItemSSE::NEnvelopeCurveItemSSE;
};

/// "Double 1": the fourth-order curve with c from P0 to the midpoint M, then the one with -c from M to P1.
/// A fill writes its values below M's x from the first half, the rest from the second. Slopes by
/// differences.
class NEnvelopeComputer::ItemDouble : public Item {
public:
    ItemDouble(Vertex p0, Vertex p1, double c) noexcept;
    std::unique_ptr<Item> Clone() const override;
    void FillFloat(float* dst, double x0, double dx, int32_t count) const override;
    void FillDouble(double* dst, double x0, double dx, int32_t count) const override;
    double ValueAt(double x) const override;

    bool HasSameShape(const Item& other) const noexcept override;

private:
    template <class Sample> void FillHalves(Sample* dst, double x0, double dx, int32_t count) const;

    NEnvelopeCurves::Polynomial<4> first_;
    NEnvelopeCurves::Polynomial<4> second_;
    double splitX_;
};

/// "Mode 3": with E = exp(3c) and t limited to 0..1, y0 + dy (1 - (1 - t^E)^(1/E)): the straight line for
/// c = 0, a late steep rise for c > 0, an early one that flattens for c < 0. Left of x0 the value stays y0,
/// right of x1 it stays y1. Slopes by differences.
class NEnvelopeComputer::ItemExponencial : public Item {
public:
    ItemExponencial(Vertex p0, Vertex p1, double c) noexcept;
    std::unique_ptr<Item> Clone() const override;
    void FillFloat(float* dst, double x0, double dx, int32_t count) const override;
    void FillDouble(double* dst, double x0, double dx, int32_t count) const override;
    double ValueAt(double x) const override;

    bool HasSameShape(const Item& other) const noexcept override;

private:
    double x0_;
    double dx_;
    double y0_;
    double dy_;
    double exponent_;
    double inverseExponent_;
};

/// "Free 1": the quadratic Bezier over the control point (x0 + dx (cx + 1) / 2, y0 + dy (c + 1) / 2), or,
/// for a rounded corner, through a given start, control and end point (end x = the end point's x). With
/// cx = c = 0 it is the straight line. Slopes by differences.
class NEnvelopeComputer::ItemBezier : public NEnvelopeCurveItem<ItemBezier, NEnvelopeCurves::Bezier> {
public:
    ItemBezier(Vertex p0, Vertex p1, double cx, double c) noexcept;
    ItemBezier(Vertex start, Vertex control, Vertex end) noexcept;
};

class NEnvelopeComputer::ItemBezierSSE : public NEnvelopeCurveItemSSE<ItemBezierSSE, ItemBezier> {
public:
    using NEnvelopeCurveItemSSE::NEnvelopeCurveItemSSE;
};

/// The cubic through P0 with slope s0 and P1 with slope s1 (`NComputeCubicThroughPoints`): the smooth
/// point types and rounded corners.
class NEnvelopeComputer::ItemCubic : public NEnvelopeCurveItem<ItemCubic, NEnvelopeCurves::Polynomial<3>> {
public:
    ItemCubic(Vertex p0, double s0, Vertex p1, double s1) noexcept;
};

class NEnvelopeComputer::ItemCubicSSE : public NEnvelopeCurveItemSSE<ItemCubicSSE, ItemCubic> {
public:
    using NEnvelopeCurveItemSSE::NEnvelopeCurveItemSSE;
};

/// "Stairs": n = NCurvatureToCount(c) steps of width dx / n and height dy / n, y0 + trunc((x - x0) / w) h;
/// slopes 0; fills write constant runs.
class NEnvelopeComputer::ItemStairs : public Item {
public:
    ItemStairs(Vertex p0, Vertex p1, double c) noexcept;
    std::unique_ptr<Item> Clone() const override;
    void FillFloat(float* dst, double x0, double dx, int32_t count) const override;
    void FillDouble(double* dst, double x0, double dx, int32_t count) const override;
    double ValueAt(double x) const override;
    double DerivativeAt(double x) const override;
    double DerivativeAfter(double x) const override;

    bool HasSameShape(const Item& other) const noexcept override;

private:
    template <class Sample> void FillSteps(Sample* dst, double x0, double dx, int32_t count) const;

    double x0_;
    double y0_;
    double width_;
    double height_;
};

/// "Pulses": 2n half periods of dx / (2n), n = NCurvatureToCount(c), alternating between two levels:
/// y1 first and y0 last for c > 1e-20, otherwise y0 first and y1 last. Slopes 0; fills write runs.
class NEnvelopeComputer::ItemPulses : public Item {
public:
    ItemPulses(Vertex p0, Vertex p1, double c) noexcept;
    std::unique_ptr<Item> Clone() const override;
    void FillFloat(float* dst, double x0, double dx, int32_t count) const override;
    void FillDouble(double* dst, double x0, double dx, int32_t count) const override;
    double ValueAt(double x) const override;
    double DerivativeAt(double x) const override;
    double DerivativeAfter(double x) const override;

    bool HasSameShape(const Item& other) const noexcept override;

private:
    template <class Sample> void FillHalfPeriods(Sample* dst, double x0, double dx, int32_t count) const;
    double LevelOf(double halfPeriod) const noexcept;

    double x0_;
    double levels_[2];
    double halfPeriod_;
};

// The waves: low and high are y0 and y1 for c >= -1e-50, exchanged otherwise; n = NCurvatureToCount(c).
// Slopes by differences.

/// n teeth, each rising from low to high: low + (high - low) frac((x - x0) n / dx). From the end of the
/// last tooth on the value stays high, so that the value and the slope arriving at x1 are the tooth's.
class NEnvelopeComputer::ItemSaw : public Item {
public:
    ItemSaw(Vertex p0, Vertex p1, double c) noexcept;
    std::unique_ptr<Item> Clone() const override;
    void FillFloat(float* dst, double x0, double dx, int32_t count) const override;
    void FillDouble(double* dst, double x0, double dx, int32_t count) const override;
    double ValueAt(double x) const override;

    bool HasSameShape(const Item& other) const noexcept override;

private:
    double x0_;
    double low_;
    double high_;
    double range_;
    double rate_;
    double teeth_;
};

/// 2n - 1 half waves from low to high: low + (high - low)(1 - |fmod((x - x0) rate, 2) - 1|),
/// rate = (2n - 1) / dx.
class NEnvelopeComputer::ItemTriangles : public Item {
public:
    ItemTriangles(Vertex p0, Vertex p1, double c) noexcept;
    std::unique_ptr<Item> Clone() const override;
    void FillFloat(float* dst, double x0, double dx, int32_t count) const override;
    void FillDouble(double* dst, double x0, double dx, int32_t count) const override;
    double ValueAt(double x) const override;

    bool HasSameShape(const Item& other) const noexcept override;

private:
    double x0_;
    double low_;
    double range_;
    double rate_;
};

/// n - 1/2 periods from low to high: middle + amplitude sin((x - x0) rate - pi/2), rate = (2 pi n - pi) / dx.
class NEnvelopeComputer::ItemSines : public Item {
public:
    ItemSines(Vertex p0, Vertex p1, double c) noexcept;
    std::unique_ptr<Item> Clone() const override;
    void FillFloat(float* dst, double x0, double dx, int32_t count) const override;
    void FillDouble(double* dst, double x0, double dx, int32_t count) const override;
    double ValueAt(double x) const override;

    bool HasSameShape(const Item& other) const noexcept override;

private:
    double x0_;
    double middle_;
    double amplitude_;
    double rate_;
};
