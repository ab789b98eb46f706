/*
 * Checks an envelope's data operations: point storage and identity, copying, repair, sorting,
 * selection, geometry queries, curve evaluation and change notices. Tests build small envelopes,
 * call one operation, then read the points back through their indices. Envelopes made by the
 * helpers carry points with cleared flags, so a test sets just the flags whose effect it examines.
 * Many expectations are exact doubles, because repair steps of 1e-10 must be told apart from
 * untouched values. The envelope lends its lock and owns its handlers, so copying, moving and
 * swapping treat these two differently from the point data.
 */
#include "dsp/envelope/NEnvelope.h"

#include "../fft/AllocationCounter.h"
#include "EnvelopeTestSupport.h"
#include "foundation/NException.h"
#include "foundation/events/NEventTarget.h"
#include "foundation/threads/NLock.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace envelopetest;

namespace {

// Reads the x values in stored order without sorting, so a single comparison against a vector
// checks the number of points, their order and their exact positions.
std::vector<double> XsOf(const NEnvelope& envelope) {
    std::vector<double> xs;
    for (int32_t i = 0; i < envelope.GetPointCount(); ++i)
        xs.push_back(envelope.GetPoint(i).x);
    return xs;
}

// Points are appended in the order given, with y 0.5 and no flags. Nothing is sorted or corrected
// here, which lets tests start from an envelope that is out of order or out of range.
NEnvelope WithPoints(std::initializer_list<double> xs) {
    NEnvelope envelope;
    for (const double x : xs)
        AddPoint(envelope, x, 0.5);
    return envelope;
}

// Records the sender of each notice, so a test can check both how often it was called and for
// which envelope.
class ChangeListener : public NEventTarget {
public:
    void OnChange(NOnNotifyParams& record) { senders.push_back(record.sender); }
    std::vector<NObject*> senders;
};

} // namespace

TEST(Envelope, NewPointsAndEndPointsHaveTheirDefaults) {
    NEnvelopePoint point;
    point.Set(0.3, 0.4, 0.5);
    EXPECT_EQ(point.type, Type::Mode2);
    EXPECT_EQ(point.flags, NEnvelopePoint::kLockSides | NEnvelopePoint::kProportional);
    EXPECT_EQ(point.cx, 0.0);
    EXPECT_EQ(point.c, 0.5);
    EXPECT_EQ(point.smoothX1 + point.smoothX2, 0.0);
    EXPECT_EQ(point.smoothingType, NEnvelopeSmoothingType::Mode1);

    NEnvelope envelope;
    EXPECT_EQ(envelope.GetMinX(), 0.0);
    EXPECT_EQ(envelope.GetMaxX(), 1.0);
    EXPECT_EQ(envelope.GetMinY(), 0.0);
    EXPECT_EQ(envelope.GetMaxY(), 1.0);
    // The range is set before the end points are added because they take their x from it: here -2
    // and 3 instead of the default 0 and 1.
    envelope.SetRangeX(-2.0, 3.0);
    envelope.AddEndPoints(0.25, 0.75);
    ASSERT_EQ(envelope.GetPointCount(), 2);
    EXPECT_EQ(envelope.GetPoint(0).x, -2.0);
    EXPECT_EQ(envelope.GetPoint(0).y, 0.25);
    EXPECT_EQ(envelope.GetPoint(1).x, 3.0);
    EXPECT_EQ(envelope.GetPoint(1).y, 0.75);
    for (const int32_t i : {0, 1}) {
        EXPECT_EQ(envelope.GetPoint(i).flags, 1 | 4 | 8);
        EXPECT_EQ(envelope.GetPoint(i).type, Type::Mode2);
        EXPECT_EQ(envelope.GetPoint(i).c, 0.0);
    }
    // Indices outside 0 to count - 1 throw rather than being clamped: with two points, 2 is
    // already one too far.
    EXPECT_THROW(envelope.GetPoint(2), NException);
    EXPECT_THROW(envelope.RemovePointAt(-1), NException);
}

TEST(Envelope, EveryPointObjectHasItsOwnSerialWhichValueAssignmentKeeps) {
    NEnvelope envelope;
    envelope.AddPoint(0.2, 0.5, 0.0);
    envelope.AddPoint(0.6, 0.5, 0.0);
    // The serial is kept by value, since the checks below compare it after the point itself has
    // been overwritten.
    const uint64_t first = envelope.GetPoint(0).serial.Get();
    EXPECT_NE(first, 0u);
    EXPECT_NE(envelope.GetPoint(1).serial.Get(), first);
    // Editing a point's values in place, also by assigning another point, keeps it the same point.
    envelope.GetPoint(0) = envelope.GetPoint(1);
    EXPECT_EQ(envelope.GetPoint(0).serial.Get(), first);
    // A copy of the envelope holds new point objects.
    const NEnvelope copy = envelope;
    EXPECT_NE(copy.GetPoint(0).serial.Get(), first);
    NEnvelope assigned;
    assigned = envelope;
    EXPECT_NE(assigned.GetPoint(0).serial.Get(), first);
    EXPECT_NE(assigned.GetPoint(0).serial.Get(), copy.GetPoint(0).serial.Get());
}

TEST(Envelope, CopyFromCopiesEverythingIntoTheRecordsItHas) {
    // Into fewer, as many and more records: the copy reads as the source, and the records kept are the
    // same objects with their serials.
    NEnvelope source;
    source.SetRangeX(1.0, 4.0);
    source.SetRangeY(-1.0, 1.0);
    for (const double x : {1.0, 2.0, 3.0, 4.0})
        source.AddPoint(x, x / 5.0 - 0.4, x / 10.0);
    // The source holds 4 points, so 1 makes the target grow, 4 fits as it is and 7 makes it drop
    // its surplus.
    for (const int32_t had : {1, 4, 7}) {
        NEnvelope target;
        for (int32_t i = 0; i < had; ++i)
            target.AddPoint(0.5, 0.5, 0.3);
        // The address is taken before the copy. Growing from 1 to 4 points must therefore not
        // relocate the first record, and code holding a pointer to it can go on using it.
        const NEnvelopePoint* first = &target.GetPoint(0);
        const uint64_t serial = first->serial.Get();
        target.CopyFrom(source);
        ASSERT_EQ(target.GetPointCount(), source.GetPointCount()) << had;
        EXPECT_EQ(target.GetMinX(), source.GetMinX());
        EXPECT_EQ(target.GetMaxY(), source.GetMaxY());
        for (int32_t i = 0; i < source.GetPointCount(); ++i) {
            EXPECT_EQ(target.GetPoint(i).x, source.GetPoint(i).x) << had << " " << i;
            EXPECT_EQ(target.GetPoint(i).y, source.GetPoint(i).y) << had << " " << i;
            EXPECT_EQ(target.GetPoint(i).c, source.GetPoint(i).c) << had << " " << i;
        }
        EXPECT_EQ(&target.GetPoint(0), first);
        EXPECT_EQ(target.GetPoint(0).serial.Get(), serial);
    }
}

TEST(Envelope, PointTypesHaveNamesFlagsAndDescriptions) {
    const char* names[] = {"Mode 1",   "Mode 2", "Mode 3", "Free 1", "Double 1",  "Smooth 1",
                           "Smooth 2", "Stairs", "Pulses", "Saw",    "Triangles", "Sines"};
    const uint8_t flags[] = {6, 6, 6, 3, 6, 4, 4, 2, 2, 2, 2, 2};
    // Both tables are indexed by the numeric value of the type, so reordering the enumeration or
    // inserting a type in the middle breaks these checks.
    for (int i = 0; i < kEnvelopePointTypeCount; ++i) {
        const auto type = static_cast<NEnvelopePointType>(i);
        EXPECT_EQ(Utf8(NEnvelopePointTypeName(type)), names[i]);
        EXPECT_EQ(NEnvelopePointTypeFlags(type), flags[i]) << names[i];
        EXPECT_FALSE(NEnvelopePointTypeDescription(type).IsEmpty());
    }
    EXPECT_EQ(Utf8(NEnvelopePointTypeDescription(Type::Free1)),
              "Normal speed, curvature adjustable in both axes.");
    // Values outside the enumeration are accepted and give neutral answers, an empty name or no
    // flags. The valid types run from 0 to 11, so 12 is the first one past the end.
    EXPECT_TRUE(NEnvelopePointTypeName(static_cast<NEnvelopePointType>(12)).IsEmpty());
    EXPECT_EQ(NEnvelopePointTypeFlags(static_cast<NEnvelopePointType>(-1)), 0);
    EXPECT_EQ(Utf8(NEnvelopeSmoothingTypeName(NEnvelopeSmoothingType::Mode2)), "Mode 2");
    EXPECT_TRUE(NEnvelopeSmoothingTypeName(static_cast<NEnvelopeSmoothingType>(2)).IsEmpty());
}

TEST(Envelope, CorrectPointsClampsIntoTheRanges) {
    NEnvelope envelope;
    // The lower limit is moved to -1 so that it differs from zero: the NaN below must become the
    // range's minimum, -1, and not 0.
    envelope.SetRangeY(-1.0, 1.0);
    AddPoint(envelope, -0.5, 3.0);
    AddPoint(envelope, 0.5, std::nan(""));
    // Being fixed in x does not exempt a point from the range: 1.5 is still brought back to 1.0.
    AddPoint(envelope, 1.5, 0.25).flags = NEnvelopePoint::kFixedX;
    envelope.CorrectPoints();
    EXPECT_EQ(XsOf(envelope), (std::vector<double>{0.0, 0.5, 1.0}));
    EXPECT_EQ(envelope.GetPoint(0).y, 1.0);
    EXPECT_EQ(envelope.GetPoint(1).y, -1.0);
    EXPECT_EQ(envelope.GetPoint(2).y, 0.25);
}

TEST(Envelope, CorrectPointsSpacesPointsThatShareAnX) {
    // Neighbours at one x are set 1e-10 apart. The expected values are written with the same
    // arithmetic, because the comparison is exact. Where a fixed point sits at a limit of the
    // range and leaves no room on the far side, the result has one point fewer, as in 0.0, 0.0,
    // 0.4 becoming 0.0, 0.4.
    const struct {
        const char* name;
        std::vector<std::pair<double, uint8_t>> points;
        std::vector<double> xs;
    } cases[] = {
        // The first of two moves below the second.
        {"two free points", {{0.5, 0}, {0.5, 0}}, {0.5 - 1e-10, 0.5}},
        {"at the maximum", {{1.0, 0}, {1.0, 0}}, {1.0 - 1e-10, 1.0}},
        // A free point after a fixed one at the maximum has no room left.
        {"after a fixed end", {{0.3, 0}, {1.0, NEnvelopePoint::kFixedX}, {1.0, 0}}, {0.3, 1.0}},
        {"before a fixed start", {{0.0, 0}, {0.0, NEnvelopePoint::kFixedX}, {0.4, 0}}, {0.0, 0.4}},
        {"locked points stay", {{0.5, NEnvelopePoint::kLocked}, {0.5, NEnvelopePoint::kLocked}}, {0.5, 0.5}},
        {"order kept", {{0.1, 0}, {0.2, 0}, {0.3, 0}}, {0.1, 0.2, 0.3}},
    };
    for (const auto& c : cases) {
        NEnvelope envelope;
        for (const auto& [x, flags] : c.points)
            AddPoint(envelope, x, 0.5).flags = flags;
        envelope.CorrectPoints();
        EXPECT_EQ(XsOf(envelope), c.xs) << c.name;
    }
}

TEST(Envelope, CorrectPointsSortsPointsGivenOutOfOrder) {
    // The two points are not swapped. The first is pulled from 0.8 to just below its successor at
    // 0.2, so its old position is lost; a caller that wants to keep positions has to call
    // SortPoints instead.
    NEnvelope envelope = WithPoints({0.8, 0.2});
    envelope.CorrectPoints();
    EXPECT_EQ(XsOf(envelope), (std::vector<double>{0.2 - 1e-10, 0.2}));

    // Fixed points stay where they are and are ordered afterwards; a free one between them is clamped,
    // then moved below its successor.
    NEnvelope fixed = WithPoints({0.6, 1.7, 0.2});
    fixed.GetPoint(0).flags = NEnvelopePoint::kFixedX;
    fixed.GetPoint(2).flags = NEnvelopePoint::kFixedX;
    fixed.CorrectPoints();
    EXPECT_EQ(XsOf(fixed), (std::vector<double>{0.2 - 1e-10, 0.2, 0.6}));

    // A free point moved off a fixed predecessor, then below a close successor, is ordered again.
    NEnvelope squeezed = WithPoints({0.5, 0.5, 0.5 + 5e-11});
    squeezed.GetPoint(0).flags = NEnvelopePoint::kFixedX;
    squeezed.CorrectPoints();
    EXPECT_EQ(XsOf(squeezed), (std::vector<double>{0.5 - 5e-11, 0.5, 0.5 + 5e-11}));

    // A free point after a fixed one at the end of the range is removed rather than stacked.
    NEnvelope beyond = WithPoints({0.6, 1.7, 0.9});
    beyond.GetPoint(1).flags = NEnvelopePoint::kFixedX;
    beyond.CorrectPoints();
    EXPECT_EQ(XsOf(beyond), (std::vector<double>{0.6, 1.0}));
}

TEST(Envelope, SortPointsPutsFixedPointsFirstAtOneX) {
    NEnvelope envelope = WithPoints({0.5, 0.5, 0.5});
    // The y values mark the two free points, so the checks can tell that they keep their order
    // behind the fixed one.
    envelope.GetPoint(0).y = 0.1;
    envelope.GetPoint(1).y = 0.2;
    envelope.GetPoint(2).flags = NEnvelopePoint::kFixedX | NEnvelopePoint::kFixedY;
    envelope.SortPoints();
    EXPECT_EQ(envelope.GetPoint(0).flags, NEnvelopePoint::kFixedX | NEnvelopePoint::kFixedY);
    EXPECT_EQ(envelope.GetPoint(1).y, 0.1);
    EXPECT_EQ(envelope.GetPoint(2).y, 0.2);

    // x within 1e-50 counts as equal.
    NEnvelope tiny = WithPoints({1e-60, 0.0});
    tiny.GetPoint(1).flags = NEnvelopePoint::kFixedX | NEnvelopePoint::kFixedY;
    tiny.SortPoints();
    EXPECT_EQ(tiny.GetPoint(0).x, 0.0);

    // Any disorder ends ordered, and equal points keep their order.
    NEnvelope many;
    // Since 7919 and 1000 share no factor, each of the 1000 x values occurs exactly three times,
    // for example x = 0 at i = 0, 1000 and 2000. As y holds i, rising y among equal x shows that
    // the sort is stable.
    for (int i = 0; i < 3000; ++i)
        AddPoint(many, (i * 7919 % 1000) / 1000.0, i);
    many.SortPoints();
    for (int32_t i = 1; i < many.GetPointCount(); ++i) {
        const NEnvelopePoint& a = many.GetPoint(i - 1);
        const NEnvelopePoint& b = many.GetPoint(i);
        ASSERT_TRUE(a.x < b.x || (a.x == b.x && a.y < b.y)) << "i " << i;
    }
}

// A side reaches half the gap to its neighbour: for 0.2 between 0.0 and 0.5 that is 0.1 to 0.35.
// An end point mirrors the gap it has, so 0.0 gives -0.1 to 0.1, beyond the first point. With
// kProportional both sides use the smaller half, giving 0.1 to 0.3.
TEST(Envelope, PointSpanReachesHalfwayToTheNeighbours) {
    const struct {
        uint8_t flags;
        int32_t index;
        double left;
        double right;
    } cases[] = {
        {0, 0, -0.1, 0.1},
        {0, 1, 0.1, 0.35},
        {0, 2, 0.35, 0.65},
        {NEnvelopePoint::kProportional, 1, 0.1, 0.3},
        {NEnvelopePoint::kProportional, 2, 0.35, 0.65},
        {NEnvelopePoint::kProportional, 0, -0.1, 0.1},
    };
    for (const auto& c : cases) {
        NEnvelope envelope = WithPoints({0.0, 0.2, 0.5});
        envelope.GetPoint(c.index).flags = c.flags;
        const NEnvelopeSpan span = envelope.GetPointSpan(c.index);
        EXPECT_NEAR(span.left, c.left, 1e-15) << "flags " << int(c.flags) << " index " << c.index;
        EXPECT_NEAR(span.right, c.right, 1e-15) << "flags " << int(c.flags) << " index " << c.index;
    }
    // Without a neighbour there is no gap to halve, and the span shrinks to the point's own x.
    const NEnvelopeSpan single = WithPoints({0.4}).GetPointSpan(0);
    EXPECT_EQ(single.left, 0.4);
    EXPECT_EQ(single.right, 0.4);
}

TEST(Envelope, SmoothingRangeTakesItsSharesOfTheSpan) {
    // The middle point's span is 0.1 to 0.4. Half of the left 0.1 gives 0.15, and the whole of the
    // right 0.2 gives 0.4.
    NEnvelope envelope = WithPoints({0.0, 0.2, 0.6});
    NEnvelopePoint& point = envelope.GetPoint(1);
    point.smoothX1 = 0.5;
    point.smoothX2 = 1.0;
    NEnvelopeSpan range = envelope.GetSmoothingRange(1);
    EXPECT_NEAR(range.left, 0.15, 1e-15);
    EXPECT_NEAR(range.right, 0.4, 1e-15);
    // With locked sides the right share comes from smoothX1 and smoothX2 is ignored: 0.2 + 0.5 *
    // 0.2 = 0.3.
    point.flags = NEnvelopePoint::kLockSides;
    range = envelope.GetSmoothingRange(1);
    EXPECT_NEAR(range.right, 0.3, 1e-15);
}

TEST(Envelope, FindSegmentGivesThePointBeforeX) {
    // A point's own x belongs to the segment it starts. Before the first point the result is -1;
    // from the last point on it is the point count, 3, and not the last index, 2. Callers must
    // test for both before using the result as an index. An empty envelope gives 0, which equals
    // its count.
    const NEnvelope envelope = WithPoints({0.2, 0.5, 0.8});
    const struct {
        double x;
        int32_t segment;
    } cases[] = {{0.1, -1}, {0.2, 0}, {0.3, 0}, {0.5, 1}, {0.79, 1}, {0.8, 3}, {2.0, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(envelope.FindSegment(c.x), c.segment) << "x " << c.x;
    EXPECT_EQ(NEnvelope().FindSegment(0.5), 0);
}

TEST(Envelope, RemoveDuplicatePointsKeepsTheFirstOfEqualNeighbours) {
    NEnvelope envelope = WithPoints({0.1, 0.1, 0.1, 0.3, 0.3, 0.1});
    // Only x and y decide what is a duplicate: the first point survives although its c differs,
    // while the changed y keeps both points at 0.3. The last 0.1 stays too, since it has no equal
    // directly beside it.
    envelope.GetPoint(0).c = 0.7;
    envelope.GetPoint(4).y = 0.6;
    envelope.RemoveDuplicatePoints();
    EXPECT_EQ(XsOf(envelope), (std::vector<double>{0.1, 0.3, 0.3, 0.1}));
    EXPECT_EQ(envelope.GetPoint(0).c, 0.7);
}

TEST(Envelope, FitPointsToRangeYMapsTheRestOntoTheRange) {
    NEnvelope envelope = WithPoints({0.0, 0.5, 1.0});
    envelope.SetRangeY(0.0, 2.0);
    // The lowest and highest y, 0.2 and 0.7, are measured with the first point included, but that
    // point is not moved. The others map linearly: 0.2 goes to 0 and 0.6 to (0.6 - 0.2) / 0.5 * 2
    // = 1.6.
    envelope.GetPoint(0).y = 0.7;
    envelope.GetPoint(1).y = 0.2;
    envelope.GetPoint(2).y = 0.6;
    envelope.FitPointsToRangeY();
    EXPECT_EQ(envelope.GetPoint(0).y, 0.7);
    EXPECT_NEAR(envelope.GetPoint(1).y, 0.0, 1e-15);
    EXPECT_NEAR(envelope.GetPoint(2).y, 1.6, 1e-15);

    // With equal y values there is no extent to divide by, and the points keep their values.
    NEnvelope flat = WithPoints({0.0, 1.0});
    flat.SetRangeY(0.0, 2.0);
    flat.FitPointsToRangeY();
    EXPECT_EQ(flat.GetPoint(1).y, 0.5);
}

TEST(Envelope, SelectionAndDeletingSelectedKeepFixedPoints) {
    NEnvelope envelope = WithPoints({0.0, 0.3, 0.6, 1.0});
    // Being fixed in either axis is enough to survive deletion. Both fixed points are selected,
    // yet only the one at 0.3 goes; the one at 0.6 stays because it is deselected first.
    envelope.GetPoint(0).flags = NEnvelopePoint::kFixedX;
    envelope.GetPoint(3).flags = NEnvelopePoint::kFixedY;
    EXPECT_EQ(envelope.CountSelected(), 0);
    envelope.SelectAll();
    EXPECT_EQ(envelope.CountSelected(), 4);
    envelope.GetPoint(2).flags &= static_cast<uint8_t>(~NEnvelopePoint::kSelected);
    envelope.DeleteSelected();
    EXPECT_EQ(XsOf(envelope), (std::vector<double>{0.0, 0.6, 1.0}));
    envelope.DeselectAll();
    EXPECT_EQ(envelope.CountSelected(), 0);
    EXPECT_EQ(envelope.GetPoint(0).flags, NEnvelopePoint::kFixedX);
}

TEST(Envelope, IsFlatAtComparesEveryPoint) {
    NEnvelope envelope;
    // With no points there is nothing to differ, so an empty envelope is flat at whatever value is
    // asked. The comparison has a tiny tolerance: a difference of 1e-60 passes and one of 1e-40
    // does not.
    EXPECT_TRUE(envelope.IsFlatAt(3.0));
    envelope.AddEndPoints(0.0, 0.0);
    EXPECT_TRUE(envelope.IsFlatAt(0.0));
    EXPECT_TRUE(envelope.IsFlatAt(1e-60));
    envelope.GetPoint(1).y = 1e-40;
    EXPECT_FALSE(envelope.IsFlatAt(0.0));
}

TEST(Envelope, CopiesCarryEverySettingButNotTheLock) {
    NLock lock;
    NEnvelope envelope = WithPoints({0.2, 0.7});
    envelope.GetPoint(1).smoothX1 = 0.3;
    envelope.SetRangeX(-1.0, 2.0);
    envelope.SetRangeY(-3.0, 4.0);
    envelope.SetDrawingMode(1);
    envelope.SetSnapToGridX(1);
    envelope.SetSnapToGridY(2);
    envelope.SetOverrideUnitsX(10);
    envelope.SetOverrideUnitsY(20);
    envelope.SetStoreRanges(true);
    envelope.SetLock(&lock);

    NEnvelope copy(envelope);
    // The target of the assignment starts with three points of its own, so the assignment must
    // also drop the one that is surplus.
    NEnvelope assigned = WithPoints({0.1, 0.2, 0.3});
    assigned = envelope;
    for (const NEnvelope* other : {&copy, &assigned}) {
        EXPECT_EQ(XsOf(*other), XsOf(envelope));
        EXPECT_NE(&other->GetPoint(0), &envelope.GetPoint(0));
        EXPECT_EQ(other->GetPoint(1).smoothX1, 0.3);
        EXPECT_EQ(other->GetMinX(), -1.0);
        EXPECT_EQ(other->GetMaxX(), 2.0);
        EXPECT_EQ(other->GetMinY(), -3.0);
        EXPECT_EQ(other->GetMaxY(), 4.0);
        EXPECT_EQ(other->GetDrawingMode(), 1);
        EXPECT_EQ(other->GetSnapToGridX(), 1);
        EXPECT_EQ(other->GetSnapToGridY(), 2);
        EXPECT_EQ(other->GetOverrideUnitsX(), 10);
        EXPECT_EQ(other->GetOverrideUnitsY(), 20);
        EXPECT_TRUE(other->GetStoreRanges());
        EXPECT_EQ(other->GetLock(), nullptr);
    }
    copy.GetPoint(0).x = 0.9;
    EXPECT_EQ(envelope.GetPoint(0).x, 0.2);

    NEnvelope& self = assigned;
    // Self-assignment has to leave the points intact, which would fail if the target were emptied
    // before the source is read.
    assigned = self;
    EXPECT_EQ(XsOf(assigned), XsOf(envelope));
    // Source and target are the same here, so the count must be fixed before appending; a loop
    // against the growing count would not end.
    assigned.AppendPoints(assigned);
    EXPECT_EQ(XsOf(assigned), (std::vector<double>{0.2, 0.7, 0.2, 0.7}));
    EXPECT_TRUE(NEnvelope(NEnvelope()).IsEmpty());
}

// What a lock guards may be swapped under it: the points change hands, nothing is allocated or freed, and
// each envelope keeps its lent lock and its handlers.
TEST(Envelope, SwapAndMoveExchangeTheDataWhileEachKeepsItsLockAndHandlers) {
    NLock lockA;
    NLock lockB;
    NEnvelope a = WithPoints({0.1, 0.2, 0.3});
    a.SetRangeX(-1.0, 2.0);
    a.SetDrawingMode(1);
    a.SetStoreRanges(true);
    a.SetLock(&lockA);
    NEnvelope b = WithPoints({0.5});
    b.SetLock(&lockB);
    ChangeListener listener;
    a.OnChange.AddHandler(&listener, &ChangeListener::OnChange);
    const NEnvelopePoint* first = &a.GetPoint(0);
    {
        // Just the swap lies between the counter's start and its reading, so vectors built by the
        // later checks are not counted.
        ffttest::AllocationCounter counter;
        std::swap(a, b);
        EXPECT_EQ(counter.Count(), 0);
    }
    EXPECT_EQ(XsOf(a), std::vector<double>{0.5});
    EXPECT_EQ(XsOf(b), (std::vector<double>{0.1, 0.2, 0.3}));
    EXPECT_EQ(&b.GetPoint(0), first);
    EXPECT_EQ(b.GetMinX(), -1.0);
    EXPECT_EQ(b.GetDrawingMode(), 1);
    EXPECT_TRUE(b.GetStoreRanges());
    EXPECT_EQ(a.GetMinX(), 0.0);
    EXPECT_FALSE(a.GetStoreRanges());
    EXPECT_EQ(a.GetLock(), &lockA);
    EXPECT_EQ(b.GetLock(), &lockB);
    // The handler was added to a and stays with a, although a now holds b's former points. The
    // notice from b reaches no one, which leaves a single recorded sender.
    a.NotifyChanged();
    b.NotifyChanged();
    ASSERT_EQ(listener.senders.size(), 1u);
    EXPECT_EQ(listener.senders[0], &a);

    // A newly constructed envelope has no lock of its own to keep and does not take over the
    // source's, so the holder of a moved envelope must lend it a lock again.
    NEnvelope moved(std::move(b));
    EXPECT_EQ(XsOf(moved), (std::vector<double>{0.1, 0.2, 0.3}));
    EXPECT_EQ(moved.GetLock(), nullptr);
    EXPECT_TRUE(b.IsEmpty());
}

TEST(Envelope, NotifyChangedCallsTheHandlersWithTheEnvelope) {
    NEnvelope envelope;
    ChangeListener listener;
    envelope.OnChange.AddHandler(&listener, &ChangeListener::OnChange);
    envelope.NotifyChanged();
    ASSERT_EQ(listener.senders.size(), 1u);
    EXPECT_EQ(listener.senders[0], &envelope);
    // A copy has handlers of its own.
    NEnvelope copy(envelope);
    copy.NotifyChanged();
    EXPECT_EQ(listener.senders.size(), 1u);
}

TEST(Envelope, GetValueAtEvaluatesTheCurve) {
    NEnvelope envelope;
    AddPoint(envelope, 0.5, 0.3);
    // A single point gives a constant on both sides of it. Between two points with c = 0 the curve
    // is a straight line, so halfway from 0.3 to 0.8 it gives 0.55.
    EXPECT_EQ(envelope.GetValueAt(0.0), 0.3);
    EXPECT_EQ(envelope.GetValueAt(0.9), 0.3);
    AddPoint(envelope, 1.0, 0.8);
    EXPECT_NEAR(envelope.GetValueAt(0.75), 0.55, 1e-15);
}

TEST(Envelope, PointInRectWidensItsEdgesByATolerance) {
    NEnvelopePoint point;
    point.Set(0.5, 0.25, 0.0);
    // The edges belong to the rectangle: the point lies exactly on two of them here. The two
    // refusals below each miss along one axis, by 0.1 in x and by 0.05 in y.
    EXPECT_TRUE(NEnvelopePointInRect(0.5, 0.0, 1.0, 0.25, point));
    EXPECT_TRUE(NEnvelopePointInRect(0.5 + 1e-51, 0.0, 1.0, 0.25, point));
    EXPECT_FALSE(NEnvelopePointInRect(0.6, 0.0, 1.0, 1.0, point));
    EXPECT_FALSE(NEnvelopePointInRect(0.0, 0.3, 1.0, 1.0, point));
}
