/*
 * Checks the curve objects that NEnvelopeComputer builds between two points against a long double
 * reference. A table of segments drives one group of tests: each row is turned into a plain item
 * and, where the shape has one, an SSE item, which are then sampled for values, fills, slopes and
 * clones. The sample grid stays off the jumps of the periodic shapes, so tight tolerances can hold
 * there. The standalone tests after it cover what that grid leaves out: exact end points, samples
 * outside a segment, zero curvature, empty fills and coarse steps.
 */
#include "dsp/envelope/NEnvelopeItems.h"

#include "EnvelopeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace envelopetest;
using Item = NEnvelopeComputer::Item;
using Vertex = NEnvelopeComputer::Vertex;

namespace {

struct ItemCase {
    // Ends up in the name of the generated test, so it must be unique in the table and use only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    Segment segment;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ItemCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const ItemCase& c, std::ostream* out) {
    *out << c.name;
}

/// The item of a segment: the SSE class where the shape has one and `sse` asks for it.
std::unique_ptr<Item> MakeItem(const Segment& s, bool sse) {
    // The segment holds long doubles while the items take doubles. The table's literals are
    // doubles, so narrowing them gives back exactly the same numbers, and exact comparisons of end
    // points can hold.
    const Vertex p0{static_cast<double>(s.x0), static_cast<double>(s.y0)};
    const Vertex p1{static_cast<double>(s.x1), static_cast<double>(s.y1)};
    const auto c = static_cast<double>(s.c);
    switch (s.type) {
    case Type::Mode1:
        if (sse)
            return std::make_unique<NEnvelopeComputer::ItemQuadraticSSE>(p0, p1, c);
        return std::make_unique<NEnvelopeComputer::ItemQuadratic>(p0, p1, c);
    case Type::Mode2:
        if (sse)
            return std::make_unique<NEnvelopeComputer::ItemFourthOrderSSE>(p0, p1, c);
        return std::make_unique<NEnvelopeComputer::ItemFourthOrder>(p0, p1, c);
    // No SSE class is made for this shape, so `sse` has no effect here; the same goes for Double1
    // and the periodic shapes. Their second pass in the tests repeats the first with the same
    // class.
    case Type::Mode3:
        return std::make_unique<NEnvelopeComputer::ItemExponencial>(p0, p1, c);
    case Type::Free1:
        if (sse)
            return std::make_unique<NEnvelopeComputer::ItemBezierSSE>(p0, p1, static_cast<double>(s.cx), c);
        // The constructor takes the horizontal parameter cx before the vertical one c.
        return std::make_unique<NEnvelopeComputer::ItemBezier>(p0, p1, static_cast<double>(s.cx), c);
    case Type::Double1:
        return std::make_unique<NEnvelopeComputer::ItemDouble>(p0, p1, c);
    case Type::Smooth1:
    case Type::Smooth2:
        // Both smooth types share the cubic class, which is shaped by the slopes s0 and s1 at its
        // two ends and gets no curvature.
        if (sse)
            return std::make_unique<NEnvelopeComputer::ItemCubicSSE>(p0, static_cast<double>(s.s0), p1,
                                                                     static_cast<double>(s.s1));
        return std::make_unique<NEnvelopeComputer::ItemCubic>(p0, static_cast<double>(s.s0), p1,
                                                              static_cast<double>(s.s1));
    case Type::Stairs:
        return std::make_unique<NEnvelopeComputer::ItemStairs>(p0, p1, c);
    case Type::Pulses:
        return std::make_unique<NEnvelopeComputer::ItemPulses>(p0, p1, c);
    case Type::Saw:
        return std::make_unique<NEnvelopeComputer::ItemSaw>(p0, p1, c);
    case Type::Triangles:
        return std::make_unique<NEnvelopeComputer::ItemTriangles>(p0, p1, c);
    case Type::Sines:
        return std::make_unique<NEnvelopeComputer::ItemSines>(p0, p1, c);
    }
    // Reached for a type without a case above. The tests use the result without a null check, so a
    // table row of a new type needs its case here first.
    return nullptr;
}

double ScaleOf(const Segment& s) {
    // The floor of 1 keeps tolerances from shrinking towards zero for small values: levels 0.2 and
    // 0.9 give 1, so the value test allows 1e-12. The 1.0L matters too, since std::max over a list
    // needs its elements to be of one type.
    return static_cast<double>(std::max({1.0L, std::fabs(s.y0), std::fabs(s.y1)}));
}

/// Points inside the segment that stay clear of every step and tooth of the periodic shapes.
std::vector<double> InteriorPoints(const Segment& s) {
    // On a segment from 0 to 1 the points run from about 0.0058 to 0.9901, never touching an end.
    // The offset 0.37 also misses fractional edges: the six teeth of the Saw row meet at multiples
    // of 10.67 sixty-fourths, and the nearest point, 21.37 against 21.33, is still about 0.001
    // away in x. That is far more than the 1e-10 over which slopes are differenced, so check this
    // distance when adding a periodic row.
    std::vector<double> xs;
    for (int k = 0; k < 64; ++k)
        xs.push_back(static_cast<double>(s.x0 + (s.x1 - s.x0) * (k + 0.37L) / 64));
    return xs;
}

/// Shapes whose slopes come from the closed form rather than from differences.
bool HasClosedFormSlope(Type type) {
    // Selects the tight tolerance in the slope test. A type whose item takes differences must stay
    // out of this list, or rounding alone would fail it.
    return type == Type::Mode1 || type == Type::Mode2 || type == Type::Smooth1 || type == Type::Smooth2;
}

// These are flat between their jumps, so the slope test demands exactly zero for them instead of
// asking the reference.
bool IsStepShape(Type type) {
    return type == Type::Stairs || type == Type::Pulses;
}

// The NarrowFarOut rows put a width of 0.001 at x = 4, where a formula in powers of x itself would
// cancel badly. In the smooth rows the two zeros are the unused curvature parameters, and the last
// two numbers are the end slopes.
const ItemCase kItemCases[] = {
    {"Quadratic", {Type::Mode1, 0, 0.2, 1, 0.9, 0.6}},
    {"QuadraticNarrowFarOut", {Type::Mode1, 4, 0.5, 4.001, 0.1, -0.8}},
    {"FourthOrder", {Type::Mode2, 0.1, 0, 0.7, 1, 0.7}},
    {"FourthOrderReflected", {Type::Mode2, 0.1, 0, 0.7, 1, -0.7}},
    {"FourthOrderNarrowFarOut", {Type::Mode2, 4, 0.2, 4.001, 0.9, 0.9}},
    {"ExponentialLate", {Type::Mode3, 0, 1, 2, -1, 0.5}},
    {"ExponentialEarly", {Type::Mode3, 0, 0, 1, 1, -0.5}},
    {"ExponentialNarrowFarOut", {Type::Mode3, 4, 0, 4.001, 1, 0.3}},
    {"Bezier", {Type::Free1, 0, 0, 1, 1, -0.6, 0.3}},
    {"BezierVerticalStart", {Type::Free1, 0, 0, 1, 1, 1, -1}},
    {"BezierAlongX", {Type::Free1, 0, 0, 1, 1, 0.8, 0}},
    {"BezierNearlyAlongX", {Type::Free1, 0, 0, 1, 1, 0.8, 1e-9}},
    {"BezierNarrowFarOut", {Type::Free1, 4, 0.3, 4.001, 0.8, 0.5, 0.6}},
    {"Double", {Type::Double1, 0, 0, 1, 1, 0.8}},
    {"DoubleNarrowFarOut", {Type::Double1, 4, 1, 4.001, 0, -0.4}},
    {"Cubic", {Type::Smooth1, 0.2, 0.1, 0.9, 0.6, 0, 0, 2, -1}},
    {"CubicNarrowFarOut", {Type::Smooth2, 4, 0.1, 4.001, 0.6, 0, 0, 300, -200}},
    {"Stairs", {Type::Stairs, 0, 0, 1, 1, 0.25}},
    {"Pulses", {Type::Pulses, 0, 0.2, 1, 0.8, 0.5}},
    {"PulsesLowFirst", {Type::Pulses, 0, 0.2, 1, 0.8, -0.5}},
    {"Saw", {Type::Saw, 0, 0.1, 2, 0.9, 0.3}},
    {"SawFalling", {Type::Saw, 0, 0.1, 2, 0.9, -0.3}},
    {"Triangles", {Type::Triangles, 0, 0, 1, 1, 0.4}},
    {"Sines", {Type::Sines, 1, 0, 3, 1, 0.6}},
    {"SinesSwapped", {Type::Sines, 1, 0, 3, 1, -0.6}},
};

class EnvelopeItemShapes : public testing::TestWithParam<ItemCase> {};

TEST_P(EnvelopeItemShapes, ValuesFollowTheShapeInLongDouble) {
    const Segment& s = GetParam().segment;
    const double tolerance = 1e-12 * ScaleOf(s);
    for (const bool sse : {false, true}) {
        const std::unique_ptr<Item> item = MakeItem(s, sse);
        // ASSERT leaves the test at the first bad point, so a broken shape reports one x instead
        // of 64.
        for (const double x : InteriorPoints(s))
            ASSERT_NEAR(item->ValueAt(x), static_cast<double>(OracleValue(s, x)), tolerance) << "x " << x;
        EXPECT_EQ(item->GetEndX(), static_cast<double>(s.x1));
    }
}

TEST_P(EnvelopeItemShapes, FillsGiveTheValuesAtTheirGrid) {
    const Segment& s = GetParam().segment;
    const double scale = ScaleOf(s);
    const double step = static_cast<double>((s.x1 - s.x0) / 64);
    // The same grid as InteriorPoints, but as a start and a step, each rounded to double once.
    const double start = static_cast<double>(s.x0 + (s.x1 - s.x0) * 0.37L / 64);
    std::vector<double> plain(64);
    // One element more than is filled: the -7 at index 64 lies outside every row's value range and
    // shows whether a fill wrote past its count.
    std::vector<double> doubles(65, -7.0);
    std::vector<float> floats(65, -7.0f);
    for (const bool sse : {false, true}) {
        const std::unique_ptr<Item> item = MakeItem(s, sse);
        item->FillDouble(doubles.data(), start, step, 64);
        item->FillFloat(floats.data(), start, step, 64);
        // At the exact grid, give or take the rounding of x itself.
        for (int k = 0; k < 64; ++k) {
            // Multiplied out instead of summed, so the expected grid gathers no error from step to
            // step and a fill that drifts away from it is caught.
            const long double x = static_cast<long double>(start) + k * static_cast<long double>(step);
            const auto value = static_cast<double>(OracleValue(s, x));
            // The distance to the next double above x. On the steep narrow rows this term
            // outweighs the fixed one: near x = 4 doubles lie about 8.9e-16 apart, so a slope of
            // 700 adds about 2.5e-12 to the 1e-12.
            const double ulp = std::nextafter(static_cast<double>(x), 1e300) - static_cast<double>(x);
            const double tolerance =
                1e-12 * scale + 4 * ulp * std::fabs(static_cast<double>(OracleSlope(s, x)));
            ASSERT_NEAR(doubles[k], value, tolerance) << "k " << k;
            // Neighbouring floats just above 1 lie about 1.2e-7 apart, so this leaves room for the
            // conversion to float and little else.
            ASSERT_NEAR(floats[k], value, 2e-7 * scale) << "k " << k;
        }
        EXPECT_EQ(doubles[64], -7.0);
        EXPECT_EQ(floats[64], -7.0f);
        // The SSE classes only fill differently: the same samples either way.
        if (!sse)
            std::copy_n(doubles.begin(), 64, plain.begin());
        else
            EXPECT_TRUE(std::equal(plain.begin(), plain.end(), doubles.begin()));
    }
}

TEST_P(EnvelopeItemShapes, SlopesFollowTheShapeInLongDouble) {
    const Segment& s = GetParam().segment;
    // Mean steepness of the segment. It keeps the tolerance above zero where the curve itself is
    // level, such as at the top of a cubic.
    const double rise = static_cast<double>(std::fabs((s.y1 - s.y0) / (s.x1 - s.x0)));
    for (const bool sse : {false, true}) {
        const std::unique_ptr<Item> item = MakeItem(s, sse);
        for (const double x : InteriorPoints(s)) {
            if (IsStepShape(s.type)) {
                EXPECT_EQ(item->DerivativeAt(x), 0.0);
                EXPECT_EQ(item->DerivativeAfter(x), 0.0);
                continue;
            }
            const auto expected = static_cast<double>(OracleSlope(s, x));
            // Differences over 1e-10 lose about 1e-6 of the value's size and half the step times the
            // curvature; closed forms lose nothing.
            const double tolerance = HasClosedFormSlope(s.type)
                                         ? 1e-9 * (std::fabs(expected) + rise)
                                         : 1e-4 * ScaleOf(s) + 1e-6 * (std::fabs(expected) + rise) +
                                               1e-10 * std::fabs(static_cast<double>(OracleBend(s, x)));
            // Away from jumps and corners the slopes from the left and from the right agree, so
            // both are held to one expected value.
            ASSERT_NEAR(item->DerivativeAt(x), expected, tolerance) << "x " << x;
            ASSERT_NEAR(item->DerivativeAfter(x), expected, tolerance) << "x " << x;
        }
    }
}

TEST_P(EnvelopeItemShapes, CloneAnswersAsTheOriginal) {
    const Segment& s = GetParam().segment;
    // Asks for the SSE class because it is the one a faulty clone could lose: a plain copy would
    // return the same values, and only the typeid comparison would notice.
    const std::unique_ptr<Item> item = MakeItem(s, true);
    const std::unique_ptr<Item> clone = item->Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(typeid(*clone), typeid(*item));
    for (const double x : InteriorPoints(s))
        EXPECT_EQ(clone->ValueAt(x), item->ValueAt(x));
    EXPECT_EQ(clone->GetEndX(), item->GetEndX());
}

INSTANTIATE_TEST_SUITE_P(Shapes, EnvelopeItemShapes, testing::ValuesIn(kItemCases),
                         [](const testing::TestParamInfo<ItemCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

TEST(EnvelopeItems, CurvatureToCountRoundsHalvesUpToAtLeastOne) {
    const struct {
        double c;
        int32_t count;
    } cases[] = {{0.0, 1},   {0.125, 1}, {0.5, 16},
                 {-0.5, 16}, {1.0, 64},  {0.3, 6},
                 {-1.0, 64}, {5.0, 64},  {std::numeric_limits<double>::quiet_NaN(), 1}};
    // The cases fit 64 c² rounded and held within 1 to 64: 0.3 gives 5.76 and so 6, 0.125 gives
    // exactly 1, and 5.0 is capped at 64. The sign drops out, and NaN must come out as 1, not as
    // an undefined conversion to an integer.
    for (const auto& c : cases)
        EXPECT_EQ(NCurvatureToCount(c.c), c.count) << "c " << c.c;
}

TEST(EnvelopeItems, CubicThroughPointsIsInPowersOfTheOffsetFromTheStart) {
    // Through (0, 0) and (1, 1) with slope k at both ends: (2k - 2) x³ + (3 - 3k) x² + k x.
    double coefficients[4];
    NComputeCubicThroughPoints({0, 0}, 3, {1, 1}, 3, coefficients);
    // Highest power first. With k = 3 the formula gives 2·3 - 2 = 4 and 3 - 3·3 = -6; the last two
    // are simply the start's slope and height, hence exact.
    EXPECT_NEAR(coefficients[0], 4.0, 1e-15);
    EXPECT_NEAR(coefficients[1], -6.0, 1e-15);
    EXPECT_EQ(coefficients[2], 3.0);
    EXPECT_EQ(coefficients[3], 0.0);

    // Here the leading coefficient is (300 - 200 - 2·500) / 0.001² = -9e8. Multiplied by 4³ it
    // would reach about 6e10, whose rounding in double is some 1e-6, so only powers of the offset
    // u can meet the 1e-12 below.
    const Segment far{Type::Smooth1, 4, 0.1, 4.001, 0.6, 0, 0, 300, -200};
    NComputeCubicThroughPoints({4, 0.1}, 300, {4.001, 0.6}, -200, coefficients);
    for (const double u : {0.0, 0.00031, 0.00077, 0.001}) {
        const double value =
            ((coefficients[0] * u + coefficients[1]) * u + coefficients[2]) * u + coefficients[3];
        EXPECT_NEAR(value, static_cast<double>(OracleValue(far, 4.0L + u)), 1e-12);
    }
}

TEST(EnvelopeItems, CurvedShapesWithoutCurvatureAreTheStraightLine) {
    const Vertex p0{0.25, 0.1};
    const Vertex p1{0.75, 0.9};
    const NEnvelopeComputer::ItemLinear line(p0.x, p0.y, p1.x, p1.y);
    const std::unique_ptr<Item> items[] = {
        std::make_unique<NEnvelopeComputer::ItemQuadratic>(p0, p1, 0.0),
        std::make_unique<NEnvelopeComputer::ItemFourthOrder>(p0, p1, 0.0),
        std::make_unique<NEnvelopeComputer::ItemExponencial>(p0, p1, 0.0),
        std::make_unique<NEnvelopeComputer::ItemDouble>(p0, p1, 0.0),
        std::make_unique<NEnvelopeComputer::ItemBezier>(p0, p1, 0.0, 0.0),
    };
    for (const auto& item : items) {
        // The step is 1/32, which doubles hold exactly, so the loop really arrives at 0.75 and
        // tests both ends.
        for (double x = 0.25; x <= 0.75; x += 0.03125)
            EXPECT_NEAR(item->ValueAt(x), line.ValueAt(x), 1e-15) << typeid(*item).name() << " x " << x;
    }
    EXPECT_EQ(line.DerivativeAt(0.5), 1.6);
    EXPECT_EQ(line.DerivativeAfter(0.25), 1.6);
}

TEST(EnvelopeItems, FourthOrderAndDoubleBendAsTheirCurvatureSays) {
    const Vertex p0{1, 0};
    const Vertex p1{3, 2};
    const NEnvelopeComputer::ItemFourthOrder up(p0, p1, 0.6);
    const NEnvelopeComputer::ItemFourthOrder down(p0, p1, -0.6);
    // Flipping the curvature's sign turns the curve by half a turn about the segment's middle (2,
    // 1). The partner of x is therefore 1 + 3 - x, and the two heights add up to 0 + 2.
    for (double x = 1; x <= 3; x += 0.125)
        EXPECT_NEAR(up.ValueAt(x) + down.ValueAt(4 - x), 2.0, 1e-14) << "x " << x;

    // The double shape meets the midpoint and bends to opposite sides of the line on its two halves.
    const NEnvelopeComputer::ItemDouble twice(p0, p1, 0.6);
    EXPECT_NEAR(twice.ValueAt(2.0), 1.0, 1e-15);
    // The straight line passes through 0.5 at x = 1.5 and through 1.5 at x = 2.5, so positive
    // curvature sags below it first and rises above it afterwards.
    EXPECT_LT(twice.ValueAt(1.5), 0.5);
    EXPECT_GT(twice.ValueAt(2.5), 1.5);
}

TEST(EnvelopeItems, BezierMeetsItsEndPoints) {
    const Vertex p0{0.3, 0.2};
    const Vertex p1{0.7, 0.9};
    for (const double cx : {-1.0, -0.4, 0.0, 0.7, 1.0}) {
        const NEnvelopeComputer::ItemBezier item(p0, p1, cx, 0.5);
        EXPECT_EQ(item.ValueAt(0.3), 0.2) << "cx " << cx;
        EXPECT_NEAR(item.ValueAt(0.7), 0.9, 1e-15) << "cx " << cx;
    }
    // With its control point above the start, x starts with a vertical tangent; at and before the start
    // both classes give y0.
    const NEnvelopeComputer::ItemBezier plain({0.25, 0.2}, {0.75, 0.9}, -1.0, 0.5);
    const NEnvelopeComputer::ItemBezierSSE sse({0.25, 0.2}, {0.75, 0.9}, -1.0, 0.5);
    double values[6];
    double sseValues[6];
    // The grid is in eighths and so exact: the first sample lies before the start, the second on
    // it and the sixth on the end at 0.75.
    plain.FillDouble(values, 0.125, 0.125, 6);
    sse.FillDouble(sseValues, 0.125, 0.125, 6);
    EXPECT_EQ(values[0], 0.2);
    EXPECT_EQ(values[1], 0.2);
    EXPECT_NEAR(values[5], 0.9, 1e-15);
    EXPECT_TRUE(std::equal(values, values + 6, sseValues));

    // Through three points: a rounded corner.
    const NEnvelopeComputer::ItemBezier corner({0.4, 0.5}, {0.5, 1.0}, {0.6, 0.5});
    EXPECT_EQ(corner.GetEndX(), 0.6);
    // The middle weights the three heights by 1/4, 1/2 and 1/4: 0.125 + 0.5 + 0.125 = 0.75. The
    // end slopes point at the control point, 0.5 up over 0.1 across, which gives 5 and -5.
    EXPECT_NEAR(corner.ValueAt(0.5), 0.75, 1e-15);
    EXPECT_NEAR(corner.DerivativeAfter(0.4), 5.0, 1e-4);
    EXPECT_NEAR(corner.DerivativeAt(0.6), -5.0, 1e-4);
}

TEST(EnvelopeItems, BezierStaysAtItsTurningPointWhereXTurnsBack) {
    // Carried on past its ends, x(s) = x0 + g s² + 2 qx s turns back at s = -qx / g; beyond that x the
    // parameter stays at the turn, in every class and fill.
    const struct {
        double cx;
        double from;
        // Both ranges lie wholly beyond the turn. For cx = -0.8, qx is 0.1 and g is 0.8, so the
        // turn is at s = -0.125 and x = -0.0125; for cx = 0.8 it is at s = 1.125 and x = 1.0125.
        double to;
    } cases[] = {{-0.8, -2.0, -0.02}, {0.8, 1.3, 4.0}};
    for (const auto& c : cases) {
        const long double qx = (c.cx + 1.0L) / 2;
        const long double qy = 0.75L;
        const long double g = 1 - 2 * qx;
        const long double turn = -qx / g;
        // The height at the turning parameter, about -0.195 for the first case and 1.055 for the
        // second. Each x in the range must give it.
        const long double atTurn = (1 - 2 * qy) * turn * turn + 2 * qy * turn;
        const NEnvelopeComputer::ItemBezier plain({0, 0}, {1, 1}, c.cx, 0.5);
        const NEnvelopeComputer::ItemBezierSSE sse({0, 0}, {1, 1}, c.cx, 0.5);
        double values[5];
        double sseValues[5];
        const double step = (c.to - c.from) / 4;
        plain.FillDouble(values, c.from, step, 5);
        sse.FillDouble(sseValues, c.from, step, 5);
        for (int k = 0; k < 5; ++k) {
            const double x = c.from + k * step;
            EXPECT_NEAR(plain.ValueAt(x), static_cast<double>(atTurn), 1e-15) << "cx " << c.cx << " x " << x;
            EXPECT_EQ(values[k], plain.ValueAt(x)) << "cx " << c.cx << " x " << x;
            EXPECT_EQ(sseValues[k], values[k]) << "cx " << c.cx << " x " << x;
        }
    }
}

TEST(EnvelopeItems, SawArrivesAtItsEndOnTheLastToothsTop) {
    // Slopes at a segment's end are backward differences: they must not reach over into a new tooth.
    for (const double c : {0.4, -0.4}) {
        const NEnvelopeComputer::ItemSaw saw({0.75, 0.1}, {0.8, 0.9}, c);
        // The level reached at the end of a tooth, which for negative c is the lower one, because
        // those teeth fall.
        const double high = c > 0 ? 0.9 : 0.1;
        // Ten teeth share a width of 0.05, so each covers the 0.8 between the levels in 0.005: a
        // slope of 160. A difference taken across a jump would be in the billions instead.
        const double toothSlope = (c > 0 ? 0.8 : -0.8) * OracleCount(c) / 0.05;
        EXPECT_EQ(saw.ValueAt(0.8), high) << "c " << c;
        EXPECT_NEAR(saw.DerivativeAt(0.8), toothSlope, 1e-5 * std::fabs(toothSlope)) << "c " << c;
        EXPECT_NEAR(saw.DerivativeAfter(0.75), toothSlope, 1e-5 * std::fabs(toothSlope)) << "c " << c;
    }
}

TEST(EnvelopeItems, ExponentialHoldsItsEndValuesOutsideItsSegment) {
    // Slopes by difference and rounded fills reach just past the segment's ends.
    for (const double c : {-1.0, -0.3, 0.4, 1.0}) {
        const NEnvelopeComputer::ItemExponencial item({2, 0.25}, {3, 0.75}, c);
        EXPECT_EQ(item.ValueAt(1.5), 0.25);
        EXPECT_EQ(item.ValueAt(3.5), 0.75);
        // The backward difference at the start and the forward one at the end each take a sample
        // outside the segment; only a finite result is asked for.
        EXPECT_TRUE(std::isfinite(item.DerivativeAt(2.0)));
        EXPECT_TRUE(std::isfinite(item.DerivativeAfter(3.0)));
        double values[4];
        // Starts one double below the segment, as a rounded grid can, and steps by thirds so that
        // the last sample falls at about the end.
        item.FillDouble(values, std::nextafter(2.0, 0.0), 1.0 / 3.0, 4);
        EXPECT_EQ(values[0], 0.25);
        for (const double value : values)
            EXPECT_TRUE(std::isfinite(value));
    }
}

TEST(EnvelopeItems, PeriodicShapesStartAndEndOnTheirLevels) {
    const NEnvelopeComputer::ItemStairs stairs({0, 0}, {1, 1}, 0.25);
    // Four stairs, each a quarter wide: 0.3 is on the second, at level 0.25. The full height
    // belongs to the end point itself.
    EXPECT_EQ(stairs.ValueAt(0.3), 0.25);
    EXPECT_EQ(stairs.ValueAt(1.0), 1.0);

    // Four pulses (c = 0.25): y1 first, y0 in the last half period.
    const NEnvelopeComputer::ItemPulses pulses({0, 0.2}, {1, 0.8}, 0.25);
    // Each period is 0.25 long and changes level halfway, at 0.125, so 0.01 and 0.13 fall on
    // either side of the first change.
    EXPECT_EQ(pulses.ValueAt(0.01), 0.8);
    EXPECT_EQ(pulses.ValueAt(0.13), 0.2);
    EXPECT_EQ(pulses.ValueAt(0.99), 0.2);

    const NEnvelopeComputer::ItemSines rising({0, 0.2}, {1, 0.8}, 0.5);
    EXPECT_NEAR(rising.ValueAt(0.0), 0.2, 1e-15);
    EXPECT_NEAR(rising.ValueAt(1.0), 0.8, 1e-13);
    // Negative curvature exchanges the two levels, so the curve starts at y1 and ends at y0.
    const NEnvelopeComputer::ItemSines swapped({0, 0.2}, {1, 0.8}, -0.5);
    EXPECT_NEAR(swapped.ValueAt(0.0), 0.8, 1e-15);
    EXPECT_NEAR(swapped.ValueAt(1.0), 0.2, 1e-13);

    const NEnvelopeComputer::ItemTriangles triangles({0, 0.2}, {1, 0.8}, 0.5);
    EXPECT_NEAR(triangles.ValueAt(0.0), 0.2, 1e-15);
    EXPECT_NEAR(triangles.ValueAt(1.0), 0.8, 1e-13);
    const NEnvelopeComputer::ItemSaw saw({0, 0.2}, {1, 0.8}, 0.5);
    EXPECT_EQ(saw.ValueAt(0.0), 0.2);
    // Sixteen teeth make each 1/16 wide. The double just below that is still on the first tooth,
    // next to its top.
    EXPECT_NEAR(saw.ValueAt(std::nextafter(1.0 / 16, 0.0)), 0.8, 1e-12);
}

TEST(EnvelopeItems, StepFillsMatchTheValuesOnFineAndCoarseGrids) {
    const NEnvelopeComputer::ItemStairs stairs({0.5, 1}, {1.5, -1}, 0.4);
    const NEnvelopeComputer::ItemPulses pulses({0.5, 1}, {1.5, -1}, 0.4);
    // Curvature 0.4 gives ten periods of 0.1. The steps range from about a thousand samples per
    // period, through a step of three periods, to one that leaves the segment with the second
    // sample.
    for (const double step : {1e-4, 0.0123, 0.3, 2.0}) {
        std::vector<double> values(2000);
        for (const Item* item : {static_cast<const Item*>(&stairs), static_cast<const Item*>(&pulses)}) {
            item->FillDouble(values.data(), 0.50001, step, 2000);
            double x = 0.50001;
            for (int k = 0; k < 2000; ++k) {
                ASSERT_EQ(values[k], item->ValueAt(x)) << "step " << step << " k " << k;
                // Summed on purpose, unlike the grid in the fill test above: the comparison is
                // exact, and a differently rounded x could fall on the other side of a jump and
                // give another level.
                x += step;
            }
        }
    }
}

TEST(EnvelopeItems, FillsOfNoValuesWriteNothing) {
    const NEnvelopeComputer::ItemStairs stairs({0, 0}, {1, 1}, 0.5);
    const NEnvelopeComputer::ItemConstant constant(1.0, 0.5);
    const NEnvelopeComputer::ItemDouble twice({0, 0}, {1, 1}, 0.5);
    double values[2] = {-7, -7};
    float floats[2] = {-7, -7};
    for (const Item* item : {static_cast<const Item*>(&stairs), static_cast<const Item*>(&constant),
                             static_cast<const Item*>(&twice)}) {
        // A negative count must act like zero; taken as an unsigned length it would become
        // enormous.
        for (const int32_t count : {0, -3}) {
            item->FillDouble(values, 0.0, 0.1, count);
            item->FillFloat(floats, 0.0, 0.1, count);
        }
    }
    EXPECT_EQ(values[0], -7);
    EXPECT_EQ(floats[0], -7);
}
