/*
 * Checks how NEnvelopeComputer turns an envelope's points into a row of items, each giving the
 * curve up to its end x, and how queries, fills and comparisons walk along that row. Expected
 * values come from closed forms, from the long double oracle of the test support, or from a second
 * computer. The computer remembers its current item and moves forward as x rises, so a test that
 * goes back calls SetPosition first. Item 0 is the level stretch before the first point, hence
 * without rounded corners item k is the segment that starts at point k - 1.
 */
#include "dsp/envelope/NEnvelopeComputer.h"

#include "../fft/AllocationCounter.h"
#include "EnvelopeTestSupport.h"
#include "dsp/envelope/NEnvelopeItems.h"
#include "foundation/NException.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

using namespace envelopetest;
using Item = NEnvelopeComputer::Item;

namespace {

// Compares the dynamic type exactly, so an item of a derived class does not count as its base.
template <class T> bool Is(const Item& item) {
    return typeid(item) == typeid(T);
}

/// Every shape once, two rounded corners and a vertical step, over 0..1.
NEnvelope RichEnvelope() {
    // Other tests address these points by index, 4 being the one at 0.4 and 10 the one at 0.8, so
    // inserting or reordering points here changes what they edit. The 1e-9 between points 11 and
    // 12 makes the vertical step.
    NEnvelope envelope;
    AddPoint(envelope, 0.0, 0.1, Type::Mode1, 0.5);
    AddPoint(envelope, 0.1, 0.6, Type::Mode2, -0.7).smoothX1 = 0.4;
    AddPoint(envelope, 0.2, 0.3, Type::Mode3, 0.6);
    // The fields are filled in through the reference before the next point is added, so nothing
    // depends on references outliving a later AddPoint.
    NEnvelopePoint& free = AddPoint(envelope, 0.3, 0.9, Type::Free1, 0.4);
    free.cx = -0.5;
    free.smoothX1 = 0.3;
    free.smoothX2 = 0.6;
    free.smoothingType = NEnvelopeSmoothingType::Mode2;
    AddPoint(envelope, 0.4, 0.2, Type::Double1, 0.5);
    AddPoint(envelope, 0.5, 0.7, Type::Smooth1);
    AddPoint(envelope, 0.55, 0.4, Type::Smooth2);
    AddPoint(envelope, 0.6, 0.8, Type::Stairs, 0.5);
    AddPoint(envelope, 0.7, 0.1, Type::Pulses, 0.3);
    AddPoint(envelope, 0.75, 0.9, Type::Saw, 0.4);
    AddPoint(envelope, 0.8, 0.2, Type::Triangles, 0.3);
    AddPoint(envelope, 0.9, 0.6, Type::Sines, 0.5);
    AddPoint(envelope, 0.9 + 1e-9, 0.3);
    AddPoint(envelope, 1.0, 0.5);
    return envelope;
}

/// Two points with the first's shape; `cx` for "Free 1".
NEnvelope Segment2(Type type, double c, double cx = 0.0) {
    // The line between the two points has slope (0.9 - 0.3) / (0.8 - 0.2) = 1, so the straight
    // form passes 0.6 at x 0.5. The second point's shape has no segment to act on.
    NEnvelope envelope;
    AddPoint(envelope, 0.2, 0.3, type, c).cx = cx;
    AddPoint(envelope, 0.8, 0.9);
    return envelope;
}

} // namespace

TEST(EnvelopeComputer, WithoutPointsGivesTheMiddleOfTheRangeAndWithOneItsY) {
    NEnvelope envelope;
    envelope.SetRangeY(-1.0, 3.0);
    NEnvelopeComputer computer(envelope);
    // The middle of -1 .. 3 is 1, and a single item answers for every x.
    EXPECT_EQ(computer.GetValue(-5.0), 1.0);
    EXPECT_EQ(computer.GetValue(5.0), 1.0);
    EXPECT_EQ(computer.GetItemCount(), 1);

    AddPoint(envelope, 0.4, 0.25);
    // The computer holds items of its own, so the new point takes effect with this call and not
    // when it is added to the envelope.
    computer.Build(envelope);
    double values[3];
    computer.FillDouble(values, -1.0, 1.0, 3);
    EXPECT_EQ(values[0], 0.25);
    EXPECT_EQ(values[2], 0.25);
    EXPECT_EQ(computer.GetDerivative(0.4), 0.0);
    // A computer built from nothing gives the middle of the range 0 .. 1.
    EXPECT_EQ(NEnvelopeComputer().GetValue(0.3), 0.5);
}

TEST(EnvelopeComputer, StraightSegmentIsHeldLevelOutsideThePoints) {
    const NEnvelope envelope = Segment2(Type::Mode2, 0.0);
    NEnvelopeComputer computer(envelope);
    // The level stretch before 0.2, the line itself, and the level stretch from 0.8 on.
    ASSERT_EQ(computer.GetItemCount(), 3);
    EXPECT_TRUE(Is<NEnvelopeComputer::ItemLinear>(computer.GetItem(1)));
    EXPECT_EQ(computer.GetValue(0.0), 0.3);
    EXPECT_NEAR(computer.GetValue(0.5), 0.6, 1e-15);
    EXPECT_NEAR(computer.GetDerivative(0.5), 1.0, 1e-15);
    // An item's end belongs to the item after it, so 0.8 is answered by the level stretch with the
    // exact y of the last point.
    EXPECT_EQ(computer.GetValue(0.8), 0.9);
    EXPECT_EQ(computer.GetValue(100.0), 0.9);
    EXPECT_EQ(computer.GetItem(2).GetEndX(), NEnvelopeComputer::kUnbounded);
}

TEST(EnvelopeComputer, PointsAtOneXMakeAVerticalStep) {
    // A gap of 1e-9 counts as one x just as 0 does. The first point's bend is then ignored, and
    // the upper y holds from the second point's x on.
    for (const double gap : {0.0, 1e-9}) {
        NEnvelope envelope;
        AddPoint(envelope, 0.5, 0.2, Type::Mode3, 0.7);
        AddPoint(envelope, 0.5 + gap, 0.8);
        NEnvelopeComputer computer(envelope);
        EXPECT_TRUE(Is<NEnvelopeComputer::ItemConstant>(computer.GetItem(1)));
        EXPECT_EQ(computer.GetValue(0.4999), 0.2);
        EXPECT_EQ(computer.GetValue(0.5 + gap), 0.8);
    }
}

TEST(EnvelopeComputer, SegmentsTakeTheShapeOfTheirStartPoint) {
    // The two type_info members name the item expected without and with SSE2. Where both are the
    // same, the processor makes no difference to the choice. Stairs with a curvature of 0.1 come
    // out as a constant, and curvatures of 1e-21 count as none.
    const struct {
        Type type;
        double c;
        double cx;
        const std::type_info& plain;
        const std::type_info& sse;
    } cases[] = {
        {Type::Mode1, 0.5, 0, typeid(NEnvelopeComputer::ItemQuadratic),
         typeid(NEnvelopeComputer::ItemQuadraticSSE)},
        {Type::Mode2, -0.5, 0, typeid(NEnvelopeComputer::ItemFourthOrder),
         typeid(NEnvelopeComputer::ItemFourthOrderSSE)},
        {Type::Mode3, 0.5, 0, typeid(NEnvelopeComputer::ItemExponencial),
         typeid(NEnvelopeComputer::ItemExponencial)},
        {Type::Free1, 0.0, 0.5, typeid(NEnvelopeComputer::ItemBezier),
         typeid(NEnvelopeComputer::ItemBezierSSE)},
        {Type::Double1, 0.5, 0, typeid(NEnvelopeComputer::ItemDouble), typeid(NEnvelopeComputer::ItemDouble)},
        {Type::Stairs, 0.5, 0, typeid(NEnvelopeComputer::ItemStairs), typeid(NEnvelopeComputer::ItemStairs)},
        {Type::Stairs, 0.1, 0, typeid(NEnvelopeComputer::ItemConstant),
         typeid(NEnvelopeComputer::ItemConstant)},
        {Type::Pulses, 0.5, 0, typeid(NEnvelopeComputer::ItemPulses), typeid(NEnvelopeComputer::ItemPulses)},
        {Type::Saw, 0.5, 0, typeid(NEnvelopeComputer::ItemSaw), typeid(NEnvelopeComputer::ItemSaw)},
        {Type::Triangles, 0.5, 0, typeid(NEnvelopeComputer::ItemTriangles),
         typeid(NEnvelopeComputer::ItemTriangles)},
        {Type::Sines, 0.5, 0, typeid(NEnvelopeComputer::ItemSines), typeid(NEnvelopeComputer::ItemSines)},
        // Without curvature the curved shapes are the straight line.
        {Type::Free1, 1e-21, 1e-21, typeid(NEnvelopeComputer::ItemLinear),
         typeid(NEnvelopeComputer::ItemLinear)},
        {Type::Mode3, 0.0, 0.7, typeid(NEnvelopeComputer::ItemLinear), typeid(NEnvelopeComputer::ItemLinear)},
    };
    for (const auto& c : cases) {
        const Segment oracle{c.type, 0.2L, 0.3L, 0.8L, 0.9L, c.c, c.cx};
        for (const bool sse : {false, true}) {
            // Has to exist before the computer is built, because the build picks the item's class.
            const ForcedSSE2 forced(sse);
            NEnvelopeComputer computer(Segment2(c.type, c.c, c.cx));
            const Item& item = computer.GetItem(1);
            EXPECT_EQ(typeid(item), sse ? c.sse : c.plain) << static_cast<int>(c.type) << " sse " << sse;
            // Samples lie 0.6 / 64 = 0.009375 apart and begin 0.37 of a step inside the segment,
            // at about 0.20347. That keeps them off both ends, where a neighbouring item could
            // answer instead.
            for (double x = 0.2 + 0.6 * 0.37 / 64; x < 0.8; x += 0.6 / 64)
                ASSERT_NEAR(computer.GetValue(x), static_cast<double>(OracleValue(oracle, x)), 1e-12)
                    << static_cast<int>(c.type) << " x " << x;
        }
    }

    // A flat segment is constant whatever its shape.
    NEnvelope flat;
    AddPoint(flat, 0.0, 0.5, Type::Mode1, 0.8);
    AddPoint(flat, 1.0, 0.5);
    EXPECT_TRUE(Is<NEnvelopeComputer::ItemConstant>(NEnvelopeComputer(flat).GetItem(1)));
}

TEST(EnvelopeComputer, Smooth2StartsWithTheMeanSecantAboveTheLowerNeighbour) {
    // For the peak, the secants are (0.2 - 0.9) / 0.5 = -1.4 and (0.9 - 0.3) / 0.4 = 1.5, whose
    // mean is 0.05. The lower neighbour has y 0.2; a middle at or below it starts level.
    const struct {
        double middleY;
        double startSlope;
    } cases[] = {
        {0.9, (-0.7 / 0.5 + 0.6 / 0.4) / 2}, // a peak
        {0.5, (-0.3 / 0.5 + 0.2 / 0.4) / 2}, // between its neighbours
        {0.2, 0.0},                          // at its lower neighbour
        {0.1, 0.0},                          // a valley
    };
    for (const auto& c : cases) {
        NEnvelope envelope;
        AddPoint(envelope, 0.1, 0.3);
        AddPoint(envelope, 0.5, c.middleY, Type::Smooth2);
        AddPoint(envelope, 1.0, 0.2);
        NEnvelopeComputer computer(envelope);
        const Item& cubic = computer.GetItem(2);
        // SSE2 is not forced here, so either class of cubic may turn up, depending on the
        // processor.
        ASSERT_TRUE(Is<NEnvelopeComputer::ItemCubicSSE>(cubic) || Is<NEnvelopeComputer::ItemCubic>(cubic));
        EXPECT_NEAR(cubic.DerivativeAfter(0.5), c.startSlope, 1e-12) << "middle " << c.middleY;
        // The last point's missing neighbour is the point itself: slope 0.
        EXPECT_NEAR(cubic.DerivativeAt(1.0), 0.0, 1e-12);
        EXPECT_NEAR(computer.GetValue(0.75),
                    static_cast<double>(OracleValue(
                        {Type::Smooth2, 0.5L, c.middleY, 1.0L, 0.2L, 0, 0, c.startSlope, 0}, 0.75L)),
                    1e-14);
    }
}

TEST(EnvelopeComputer, Smooth1JoinsTheSlopesOfItsNeighbours) {
    NEnvelope envelope;
    AddPoint(envelope, 0.0, 0.0, Type::Mode1, 0.5);
    AddPoint(envelope, 0.4, 0.8, Type::Smooth1);
    AddPoint(envelope, 0.6, 0.5, Type::Mode2, 0.6);
    AddPoint(envelope, 1.0, 1.0);
    NEnvelopeComputer computer(envelope);
    // Both sides of each joint are compared: DerivativeAt is asked at the end of the arriving item
    // and DerivativeAfter at the start of the one that leaves.
    const Item& arriving = computer.GetItem(1);
    const Item& cubic = computer.GetItem(2);
    const Item& leaving = computer.GetItem(3);
    EXPECT_NEAR(cubic.DerivativeAfter(0.4), arriving.DerivativeAt(0.4), 1e-5);
    EXPECT_NEAR(cubic.DerivativeAt(0.6), leaving.DerivativeAfter(0.6), 1e-5);
    EXPECT_NEAR(cubic.ValueAt(0.6), 0.5, 1e-15);

    // A smooth segment followed by another leaves with slope 0, and the next one starts with it.
    envelope.GetPoint(2).type = Type::Smooth1;
    // Needed after the edit, since the items still describe the old type. It may also replace the
    // items, so the references taken above are not used again.
    computer.Build(envelope);
    EXPECT_NEAR(computer.GetItem(2).DerivativeAt(0.6), 0.0, 1e-12);
    EXPECT_NEAR(computer.GetItem(3).DerivativeAfter(0.6), 0.0, 1e-5);
}

TEST(EnvelopeComputer, RoundedCornerJoinsBothSegmentsWithTheirSlopes) {
    // The midpoints of the two segments are at 0.25 and 0.75, and a width is a share of the way to
    // them. A width of 0.5 ends the arriving side at 0.5 - 0.5 * 0.25 = 0.375, and 0.2 starts the
    // leaving side at 0.5 + 0.2 * 0.25 = 0.55. With kLockSides smoothX1 serves both sides, so the
    // first case reaches 0.625 although its smoothX2 is 0.
    const struct {
        NEnvelopeSmoothingType smoothing;
        uint8_t flags;
        double smoothX2;
        double xb;
        const std::type_info& corner;
    } cases[] = {
        // Halfway to the midpoints on both sides; the tangents meet inside the corner: a Bezier.
        {NEnvelopeSmoothingType::Mode1, NEnvelopePoint::kLockSides, 0.0, 0.625,
         typeid(NEnvelopeComputer::ItemBezierSSE)},
        {NEnvelopeSmoothingType::Mode2, 0, 0.5, 0.625, typeid(NEnvelopeComputer::ItemCubicSSE)},
        {NEnvelopeSmoothingType::Mode1, 0, 0.2, 0.55, typeid(NEnvelopeComputer::ItemBezierSSE)},
    };
    const ForcedSSE2 forced(true);
    for (const auto& c : cases) {
        NEnvelope envelope;
        AddPoint(envelope, 0.0, 0.0, Type::Mode1, 0.3);
        NEnvelopePoint& corner = AddPoint(envelope, 0.5, 1.0, Type::Mode2, -0.4);
        corner.flags = c.flags;
        corner.smoothX1 = 0.5;
        corner.smoothX2 = c.smoothX2;
        corner.smoothingType = c.smoothing;
        AddPoint(envelope, 1.0, 0.0);
        // The curve given here is just a starting one. Build below replaces it with the same
        // envelope without widths, which gives the unrounded segments to compare with.
        NEnvelopeComputer sharp(Segment2(Type::Mode2, 0.0));
        NEnvelope without = envelope;
        without.GetPoint(1).smoothX1 = 0.0;
        without.GetPoint(1).smoothX2 = 0.0;
        sharp.Build(without);

        NEnvelopeComputer computer(envelope);
        // Level start, arriving segment, corner, leaving segment, level end. The corner pushes the
        // leaving segment to item 3, while in the sharp computer it is item 2.
        ASSERT_EQ(computer.GetItemCount(), 5);
        const Item& rounded = computer.GetItem(2);
        EXPECT_EQ(typeid(rounded), c.corner);
        EXPECT_EQ(computer.GetItem(1).GetEndX(), 0.375);
        EXPECT_NEAR(rounded.GetEndX(), c.xb, 1e-15);
        // Continuous at both ends, with the slopes of the segments it joins, and below the corner.
        const double xa = 0.375;
        const double xb = rounded.GetEndX();
        EXPECT_NEAR(rounded.ValueAt(xa), sharp.GetItem(1).ValueAt(xa), 1e-14);
        EXPECT_NEAR(rounded.ValueAt(xb), sharp.GetItem(2).ValueAt(xb), 1e-14);
        EXPECT_NEAR(rounded.DerivativeAfter(xa), sharp.GetItem(1).DerivativeAt(xa), 1e-4);
        EXPECT_NEAR(rounded.DerivativeAt(xb), sharp.GetItem(2).DerivativeAfter(xb), 1e-4);
        // Outside the corner the segments must be exactly what they are without rounding: a corner
        // shortens them but does not reshape them.
        EXPECT_EQ(computer.GetValue(0.3), sharp.GetValue(0.3));
        EXPECT_LT(computer.GetValue(0.5), 1.0);
        EXPECT_EQ(computer.GetValue(0.8), sharp.GetValue(0.8));
    }
}

TEST(EnvelopeComputer, CornerOfTwoLinesFollowsItsClosedForm) {
    // A peak at (0.5, 1) between lines of slope 2 and -2 (span 0.25..0.75), rounded from 0.375 to 0.6875:
    // "Mode 1" is the Bezier over the tangents' meeting point (0.5, 1), "Mode 2" the Hermite cubic.
    const ForcedSSE2 forced(true);
    for (const auto smoothing : {NEnvelopeSmoothingType::Mode1, NEnvelopeSmoothingType::Mode2}) {
        NEnvelope envelope;
        AddPoint(envelope, 0.0, 0.0);
        NEnvelopePoint& peak = AddPoint(envelope, 0.5, 1.0);
        peak.smoothX1 = 0.5;
        peak.smoothX2 = 0.75;
        peak.smoothingType = smoothing;
        AddPoint(envelope, 1.0, 0.0);
        NEnvelopeComputer computer(envelope);
        // The corner's ends lie on the two lines: y is 2 * 0.375 = 0.75 on the left and 1 - 2 *
        // 0.1875 = 0.625 on the right. The last two numbers are the slopes there.
        const Segment cubic{Type::Smooth2, 0.375L, 0.75L, 0.6875L, 0.625L, 0, 0, 2, -2};
        std::vector<double> filled(32);
        // The 32 samples run from 0.38 to about 0.6706, inside the corner's 0.375 .. 0.6875, so
        // one formula covers them all.
        computer.FillDouble(filled.data(), 0.38, 0.3 / 32, 32);
        for (int k = 0; k < 32; ++k) {
            const double x = 0.38 + k * (0.3 / 32);
            const long double expected = smoothing == NEnvelopeSmoothingType::Mode1
                                             ? BezierOf(0.375L, 0.75L, 0.5L, 1.0L, 0.6875L, 0.625L, x)
                                             : OracleValue(cubic, x);
            EXPECT_NEAR(filled[k], static_cast<double>(expected), 1e-13) << "x " << x;
        }
    }
}

TEST(EnvelopeComputer, CornerWithoutBendOrOfUnknownKindInsertsNoBezier) {
    // On a straight line the tangents are parallel: the corner is a cubic, which is the line itself.
    NEnvelope line;
    AddPoint(line, 0.0, 0.0);
    AddPoint(line, 0.5, 0.5).smoothX1 = 0.5;
    AddPoint(line, 1.0, 1.0);
    line.GetPoint(1).flags = NEnvelopePoint::kLockSides;
    NEnvelopeComputer computer(line);
    ASSERT_EQ(computer.GetItemCount(), 5);
    EXPECT_FALSE(Is<NEnvelopeComputer::ItemBezier>(computer.GetItem(2)));
    // The step 0.0625 is exact in binary, so the loop does reach x 1.0.
    for (double x = 0.0; x <= 1.0; x += 0.0625)
        EXPECT_NEAR(computer.GetValue(x), x, 1e-15);

    // A flat corner needs nothing; an unknown smoothing kind only moves the arriving segment's end.
    NEnvelope flat;
    AddPoint(flat, 0.0, 0.5);
    AddPoint(flat, 0.5, 0.5).smoothX1 = 0.5;
    AddPoint(flat, 1.0, 0.5);
    // Two flat segments and the two level ends, with no item for the corner.
    EXPECT_EQ(NEnvelopeComputer(flat).GetItemCount(), 4);
    line.GetPoint(1).smoothingType = static_cast<NEnvelopeSmoothingType>(7);
    computer.Build(line);
    ASSERT_EQ(computer.GetItemCount(), 4);
    // The corner would have begun at 0.375. With no item inserted, the leaving segment takes over
    // from there, which makes four items.
    EXPECT_EQ(computer.GetItem(1).GetEndX(), 0.375);
}

TEST(EnvelopeComputer, ZeroTailStartsWhereTheCurveStaysAtZero) {
    // The tail begins where the zeros that last to the end begin; zeros followed by a higher point
    // do not count. The rounded corner at 0.5 reaches to 0.5 + 0.5 * 0.25 = 0.625, and the curve
    // stays at zero only from there.
    const struct {
        const char* name;
        std::vector<std::pair<double, double>> points;
        double roundedAt; ///< x of the point with a rounded corner, or -1
        double tail;
    } cases[] = {
        {"run of zeros", {{0, 1}, {0.5, 0}, {0.8, 0}, {1, 0}}, -1, 0.5},
        {"last point only", {{0, 1}, {0.5, 1}, {1, 0}}, -1, 1.0},
        {"never zero", {{0, 1}, {1, 1}}, -1, NEnvelopeComputer::kUnbounded},
        {"zero in between", {{0, 0}, {0.5, 1}, {1, 1}}, -1, NEnvelopeComputer::kUnbounded},
        {"after a rounded corner", {{0, 1}, {0.5, 0}, {1, 0}}, 0.5, 0.625},
        // A raised point on a step still ends the tail.
        {"step", {{0.3, 0}, {0.5, 1}, {0.5 + 1e-10, 0}, {1, 0}}, -1, 0.5 + 1e-10},
    };
    for (const auto& c : cases) {
        NEnvelope envelope;
        for (const auto& [x, y] : c.points) {
            NEnvelopePoint& point = AddPoint(envelope, x, y);
            // Exact comparison works because roundedAt repeats the literal of the point's x. The
            // value -1 matches no point.
            if (x == c.roundedAt) {
                point.smoothX1 = 0.5;
                point.flags = NEnvelopePoint::kLockSides;
            }
        }
        EXPECT_EQ(NEnvelopeComputer(envelope).GetZeroTailStart(), c.tail) << c.name;
    }
}

TEST(EnvelopeComputer, GoingBackNeedsSetPosition) {
    NEnvelope envelope;
    AddPoint(envelope, 0.0, 0.0);
    AddPoint(envelope, 0.5, 1.0);
    AddPoint(envelope, 1.0, 0.0);
    NEnvelopeComputer computer(envelope);
    EXPECT_NEAR(computer.GetValue(0.75), 0.5, 1e-15);
    // Still the falling segment's formula, carried on to the left.
    EXPECT_NEAR(computer.GetValue(0.25), 1.5, 1e-15);
    computer.SetPosition(0.25);
    EXPECT_NEAR(computer.GetValue(0.25), 0.5, 1e-15);
    EXPECT_NEAR(computer.GetDerivative(0.25), 2.0, 1e-15);
    computer.SetPosition(0.9);
    EXPECT_NEAR(computer.GetValue(0.9), 0.2, 1e-15);
}

TEST(EnvelopeComputer, FillsEqualTheValuesAtTheirGrid) {
    const NEnvelope envelope = RichEnvelope();
    // The small shift keeps the grid off the envelope's points, and 1001 steps of 1.2 / 1001 cover
    // level stretches on both sides of 0 .. 1.
    const double start = -0.1 + 0.000123;
    const double step = 1.2 / 1001;
    std::vector<double> reference;
    for (const bool sse : {false, true}) {
        const ForcedSSE2 forced(sse);
        NEnvelopeComputer computer(envelope);
        std::vector<double> doubles(1001);
        std::vector<float> floats(1001);
        computer.FillDouble(doubles.data(), start, step, 1001);
        // The fill before has left the computer at the far end, so each pass over the grid has to
        // start with a rewind.
        computer.SetPosition(start);
        computer.FillFloat(floats.data(), start, step, 1001);
        computer.SetPosition(start);
        for (int k = 0; k < 1001; ++k) {
            const double x = start + k * step;
            const double value = computer.GetValue(x);
            ASSERT_NEAR(doubles[k], value, 1e-12) << "sse " << sse << " x " << x;
            ASSERT_NEAR(floats[k], value, 1e-7) << "sse " << sse << " x " << x;
        }
        // In pieces the fill continues where it stopped.
        std::vector<double> pieces(1001);
        computer.SetPosition(start);
        double x = start;
        for (int done = 0; done < 1001;) {
            // 1001 is 27 * 37 + 2, so the last piece is a short one and the cuts fall at varying
            // places inside the items.
            const int count = std::min(37, 1001 - done);
            computer.FillDouble(pieces.data() + done, x, step, count);
            done += count;
            // Computed from the start, as adding up the steps would gather rounding errors that
            // the single fill does not have.
            x = start + done * step;
        }
        for (int k = 0; k < 1001; ++k)
            ASSERT_NEAR(pieces[k], doubles[k], 1e-12) << "k " << k;
        // The processor's SSE2 changes no sample.
        if (!sse)
            reference = doubles;
        else
            EXPECT_EQ(doubles, reference);
    }
}

TEST(EnvelopeComputer, FillWithoutAForwardStepUsesTheItemOfItsStart) {
    NEnvelopeComputer computer(RichEnvelope());
    // One element more than is filled; it has to keep its -7 to the end.
    std::vector<double> values(6, -7.0);
    computer.FillDouble(values.data(), 0.45, 0.0, 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(values[k], values[0]);
    computer.SetPosition(0.45);
    EXPECT_EQ(values[0], computer.GetValue(0.45));
    computer.FillDouble(values.data(), 0.45, -0.01, 5);
    EXPECT_NEAR(values[1], computer.GetItem(computer.GetItemCount() - 1).ValueAt(0.44), 1.0);
    EXPECT_EQ(values[5], -7.0);
}

TEST(EnvelopeComputer, InvalidPointTypeThrowsAndKeepsThePreviousCurve) {
    NEnvelopeComputer computer(Segment2(Type::Mode2, 0.0));
    NEnvelope broken = Segment2(Type::Mode2, 0.0);
    // The copy is moved to 0.5, between the two old points, so that a segment of real length
    // starts with the bad type. Valid types are 0 to 11.
    broken.InsertPoint(1, broken.GetPoint(0));
    broken.GetPoint(1).x = 0.5;
    broken.GetPoint(1).type = static_cast<NEnvelopePointType>(12);
    try {
        computer.Build(broken);
        FAIL() << "no exception";
    } catch (const NException& exception) {
        EXPECT_EQ(Utf8(exception.Message()), "Invalid control point type.");
    }
    // A failed build must leave the earlier three items usable, so the line still passes 0.6 at
    // 0.5.
    EXPECT_EQ(computer.GetItemCount(), 3);
    EXPECT_NEAR(computer.GetValue(0.5), 0.6, 1e-15);
    // The same type on a segment that is a vertical step needs no shape.
    broken.GetPoint(1).x = 0.8;
    EXPECT_NO_THROW(computer.Build(broken));
}

TEST(EnvelopeComputer, OversizedRoundingWidthsKeepFillsInsideTheirArray) {
    // Widths beyond 0..1 would push corners past their neighbours and disorder the items.
    NEnvelope envelope = RichEnvelope();
    for (int32_t i = 0; i < envelope.GetPointCount(); ++i) {
        // Mixes widths that are too large, negative, huge and not a number, since each could slip
        // through a different comparison.
        envelope.GetPoint(i).smoothX1 = i % 2 == 0 ? 5.0 : -3.0;
        envelope.GetPoint(i).smoothX2 = i % 3 == 0 ? 1e300 : std::nan("");
    }
    NEnvelopeComputer computer(envelope);
    // Walking forward depends on item ends that do not fall back. Equal ends are allowed: such an
    // item covers no x.
    for (int32_t i = 1; i < computer.GetItemCount(); ++i)
        EXPECT_LE(computer.GetItem(i - 1).GetEndX(), computer.GetItem(i).GetEndX()) << "item " << i;
    std::vector<double> values(777);
    computer.FillDouble(values.data(), -0.05, 1.1 / 777, 777);
    for (const double value : values)
        EXPECT_TRUE(std::isfinite(value));
}

TEST(EnvelopeComputer, InsertItemClampsItsIndexAndIgnoresNothing) {
    NEnvelopeComputer computer;
    // The index -4 becomes 0, so the new item, which gives 2 up to x 0.5, stands before the
    // constant 0.5 of an empty computer. The computer takes over ownership of it.
    computer.InsertItem(-4, std::make_unique<NEnvelopeComputer::ItemConstant>(0.5, 2.0));
    // A null item is dropped, so the count below stays at 2.
    computer.InsertItem(7, nullptr);
    ASSERT_EQ(computer.GetItemCount(), 2);
    EXPECT_EQ(computer.GetValue(0.25), 2.0);
    EXPECT_EQ(computer.GetValue(0.75), 0.5);
    // Reading does not clamp its index as inserting does: with two items, index 2 throws.
    EXPECT_THROW(computer.GetItem(2), NException);
}

namespace {

/// x at which a query meets every item of RichEnvelope, its ends and corners included.
std::vector<double> RisingGrid() {
    // The 3001 values rise from -0.05 to 1.05. The order matters, because queries are made along
    // the grid without SetPosition between them.
    std::vector<double> x;
    for (int i = 0; i <= 3000; ++i)
        x.push_back(-0.05 + 1.1 * i / 3000.0);
    return x;
}

bool SameBits(double a, double b) {
    // Stricter than ==, which takes 0.0 and -0.0 as equal, and unlike it accepts two NaNs of the
    // same bits.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(EnvelopeComputer, BatchQueriesGiveTheBitsOfSingleOnes) {
    const NEnvelope envelope = RichEnvelope();
    const std::vector<double> x = RisingGrid();
    NEnvelopeComputer single(envelope);
    NEnvelopeComputer batch(envelope);
    std::vector<double> values(x.size());
    std::vector<double> slopes(x.size());
    // In two calls, the second starting inside an item, and the slopes after a rewind.
    batch.GetValues(x.data(), values.data(), 1234);
    // Continues without SetPosition, so the first call must leave the computer at the item it had
    // reached. This call takes the remaining 3001 - 1234 = 1767 values.
    batch.GetValues(x.data() + 1234, values.data() + 1234, static_cast<int32_t>(x.size()) - 1234);
    batch.SetPosition(x.front());
    batch.GetDerivatives(x.data(), slopes.data(), static_cast<int32_t>(x.size()));
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_TRUE(SameBits(values[i], single.GetValue(x[i]))) << "value at " << x[i];
    // The values have taken this computer to the end, so it needs the same rewind as the batch one
    // before the slopes.
    single.SetPosition(x.front());
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_TRUE(SameBits(slopes[i], single.GetDerivative(x[i]))) << "slope at " << x[i];
}

TEST(EnvelopeComputer, DifferencesEncloseEveryXWhereTwoCurvesDisagree) {
    const NEnvelope before = RichEnvelope();
    struct Edit {
        const char* what;
        void (*apply)(NEnvelope&);
        double from, to; ///< a stretch that must lie inside the differences
    };
    // Each stretch keeps to what its edit surely changes. Moving point 4 bends the segments on
    // both sides of x 0.4, so 0.31 .. 0.49 must be reported. The corner at 0.2 begins at 0.2 - 0.5
    // * 0.05 = 0.175, which puts 0.18 inside it. Equal ends mark the edit that must report
    // nothing.
    const Edit edits[] = {
        {"nothing", [](NEnvelope&) {}, 0.0, 0.0},
        {"a point's y", [](NEnvelope& e) { e.GetPoint(4).y = 0.25; }, 0.31, 0.49},
        {"a curvature", [](NEnvelope& e) { e.GetPoint(0).c = 0.1; }, 0.0, 0.09},
        {"a type", [](NEnvelope& e) { e.GetPoint(8).type = Type::Saw; }, 0.7, 0.75},
        {"a corner", [](NEnvelope& e) { e.GetPoint(2).smoothX1 = 0.5; }, 0.18, 0.195},
        // A smooth segment takes its slopes from its neighbours, so its shape follows theirs.
        {"a smooth neighbour", [](NEnvelope& e) { e.GetPoint(4).c = -0.2; }, 0.5, 0.55},
        {"an added point",
         [](NEnvelope& e) {
             // The copy has the type of the point at 0.8. Moved to 0.85 it splits that segment,
             // and the pattern starts again in the second half.
             e.InsertPoint(11, e.GetPoint(10));
             e.GetPoint(11).x = 0.85;
         },
         0.8, 0.9},
        {"a removed point", [](NEnvelope& e) { e.RemovePointAt(9); }, 0.7, 0.8},
    };
    const std::vector<double> x = RisingGrid();
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        NEnvelope after = before;
        edit.apply(after);
        NEnvelopeComputer a(before);
        NEnvelopeComputer b(after);
        std::array<NEnvelopeComputer::Interval, 16> changes;
        const int32_t count = b.FindDifferences(a, changes);
        if (edit.from == edit.to) {
            EXPECT_EQ(count, 0);
            continue;
        }
        ASSERT_GT(count, 0);
        // Intervals include from but not to, which is why the end of the stretch is asked for 1e-9
        // earlier.
        const auto inside = [&](double at) {
            for (int32_t i = 0; i < count; ++i)
                if (changes[static_cast<size_t>(i)].from <= at && at < changes[static_cast<size_t>(i)].to)
                    return true;
            return false;
        };
        // Strictly less: intervals that touch must have been joined into one.
        for (int32_t i = 1; i < count; ++i)
            EXPECT_LT(changes[static_cast<size_t>(i) - 1].to, changes[static_cast<size_t>(i)].from);
        EXPECT_TRUE(inside(edit.from) && inside(edit.to - 1e-9));
        // Outside, value and slope have the same bits.
        for (const double at : x) {
            if (inside(at))
                continue;
            // Puts both computers on the item that holds this x, so a difference can come only
            // from the curves and not from where the previous query left them.
            a.SetPosition(at);
            b.SetPosition(at);
            ASSERT_TRUE(SameBits(a.GetValue(at), b.GetValue(at))) << at;
            ASSERT_TRUE(SameBits(a.GetDerivative(at), b.GetDerivative(at))) << at;
        }
        // With room for one interval, it reaches over them all.
        std::array<NEnvelopeComputer::Interval, 1> one;
        ASSERT_EQ(b.FindDifferences(a, one), 1);
        EXPECT_EQ(one[0].from, changes[0].from);
        EXPECT_EQ(one[0].to, changes[static_cast<size_t>(count) - 1].to);
    }
}

TEST(EnvelopeComputer, BuildsWithinTheRoomMadeAllocateNothingWhateverTheShapes) {
    const NEnvelope rich = RichEnvelope();
    NEnvelopeComputer computer;
    // Room for the point count has to be made before counting starts; the copy of the envelope is
    // also made ahead of the counter, as it may allocate.
    computer.Reserve(rich.GetPointCount());
    NEnvelope envelope = rich;
    ffttest::AllocationCounter counter;
    // From the first build on: every type on every segment, with and without rounded corners, and
    // fewer points.
    for (int round = 0; round < 24; ++round) {
        for (int32_t i = 0; i < envelope.GetPointCount(); ++i) {
            NEnvelopePoint& point = envelope.GetPoint(i);
            // Types 0 to 11 shift by one point per round, so in 24 rounds a point that stays in
            // place meets each of them twice.
            point.type = static_cast<Type>((i + round) % 12);
            // Every third round has no curvature, where curved shapes turn into straight lines;
            // the others run from -0.6 to 0.6 in steps of 0.3.
            point.c = (round % 3 == 0) ? 0.0 : 0.3 * ((i + round) % 5) - 0.6;
            point.smoothX1 = (i + round) % 4 == 0 ? 0.5 : 0.0;
            point.smoothingType = static_cast<NEnvelopeSmoothingType>((i + round) % 2);
        }
        // After round 12 a point is removed, so the later builds have fewer items than the earlier
        // ones and must still fit into the room already made.
        computer.Build(envelope);
        if (round == 12)
            envelope.RemovePointAt(3);
    }
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_TRUE(std::isfinite(computer.GetValue(0.5)));
}
