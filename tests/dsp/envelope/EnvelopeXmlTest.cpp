/*
 * Checks how envelopes are written to XML items and read back, and how presets pass through their
 * owner's lock. Envelope.Store serves both directions, and the context handed to it decides
 * whether it writes or reads. Writing leaves values at their defaults out, so reading must supply
 * the same defaults for whatever is absent. Reading also clamps and repairs what it finds, so a
 * round trip is exact just for envelopes that already satisfy the rules. Some tests compare whole
 * documents, which makes attribute order and line breaks part of what is checked.
 */
#include "dsp/envelope/NEnvelope.h"

#include "EnvelopeTestSupport.h"
#include "dsp/envelope/NEnvelopePreset.h"
#include "foundation/threads/NSynchronizer.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

using namespace envelopetest;

namespace {

// The envelope cannot be const even for writing, since the same Store method also fills it when
// the context loads.
void Save(NEnvelope& envelope, NXMLItem& item) {
    NStoreContext context(NStoreContext::Direction::Store, item);
    envelope.Store(context);
}

void Load(NEnvelope& envelope, NXMLItem& item) {
    NStoreContext context(NStoreContext::Direction::Load, item);
    envelope.Store(context);
}

NEnvelope Loaded(const std::string& document) {
    NEnvelope envelope;
    // The parsed item is a temporary that lives until the end of this statement, long enough for
    // the load to read it.
    Load(envelope, *Parse(document));
    return envelope;
}

// Compares stored fields exactly, without a tolerance. The serial is left out because it differs
// between point objects. A differing count ends just this helper, before an index could run past
// the shorter envelope; the calling test goes on.
void ExpectSamePoints(const NEnvelope& a, const NEnvelope& b) {
    ASSERT_EQ(a.GetPointCount(), b.GetPointCount());
    for (int32_t i = 0; i < a.GetPointCount(); ++i) {
        const NEnvelopePoint& p = a.GetPoint(i);
        const NEnvelopePoint& q = b.GetPoint(i);
        EXPECT_EQ(p.x, q.x) << "point " << i;
        EXPECT_EQ(p.y, q.y) << "point " << i;
        EXPECT_EQ(p.flags, q.flags) << "point " << i;
        EXPECT_EQ(p.cx, q.cx) << "point " << i;
        EXPECT_EQ(p.c, q.c) << "point " << i;
        EXPECT_EQ(p.smoothX1, q.smoothX1) << "point " << i;
        EXPECT_EQ(p.smoothX2, q.smoothX2) << "point " << i;
        EXPECT_EQ(p.type, q.type) << "point " << i;
        EXPECT_EQ(p.smoothingType, q.smoothingType) << "point " << i;
    }
}

/// Counts acquisitions and knows whether it is held.
class CountingLock : public NSynchronizer {
public:
    // The argument is ignored and the call cannot block, so this counts calls and gives no
    // exclusion between threads.
    int Lock(int) override {
        ++locks;
        ++held;
        return 0;
    }
    void Unlock() override { --held; }
    // This total only grows, while the count of present holds returns to 0 once each Lock has been
    // matched by an Unlock.
    int locks = 0;
    int held = 0;
};

// Stands in for the object that owns an envelope, and notes whether the lock was still held when
// the change notice arrived.
class PresetOwner : public NEnvelopePresetBase {
public:
    NEnvelope* GetEnvelope() override { return envelope; }
    NSynchronizer* GetLock() override { return &lock; }
    void NotifyChanged() override {
        ++notices;
        heldAtNotice = lock.held;
    }
    NEnvelope* envelope = nullptr;
    CountingLock lock;
    int notices = 0;
    // Starts at -1 so that "not notified yet" differs from 0, which means notified with the lock
    // released.
    int heldAtNotice = -1;
};

} // namespace

TEST(EnvelopeXml, DefaultEnvelopeWritesOnlyItsPoints) {
    NEnvelope envelope;
    envelope.AddEndPoints(0.0, 0.0);
    NXMLItem item("graph");
    Save(envelope, item);
    // Both points have y 0, which is omitted, and the first has x 0, omitted as well. The flags
    // are 1 + 4 + 8 = 13.
    EXPECT_EQ(Written(item), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<graph><Point Flags=\"13\"/>\n<Point Flags=\"13\" x=\"1\"/>\n</graph>\n");
    NEnvelope back;
    Load(back, item);
    ExpectSamePoints(back, envelope);
}

TEST(EnvelopeXml, PointTypeIsWrittenWhenItDiffersFromTheDefaultOfItsCurvature) {
    // A missing type means Mode2 when c is 0 and Mode3 when it is not. So Mode2 with c = 0.3 has
    // to be named, while Mode3 with the same c is left out.
    const struct {
        double c;
        Type type;
        const char* written;
    } cases[] = {
        {0.3, Type::Mode3, "<none>"}, {0.3, Type::Mode2, "Mode 2"}, {0.0, Type::Mode2, "<none>"},
        {0.0, Type::Mode3, "Mode 3"}, {-0.5, Type::Sines, "Sines"},
    };
    for (const auto& c : cases) {
        NEnvelope envelope;
        AddPoint(envelope, 0.5, 0.5, c.type, c.c);
        NXMLItem item("graph");
        Save(envelope, item);
        const NXMLItem& point = *item.GetSubItemAt(0);
        EXPECT_EQ(AttributeOf(point, "Type"), c.written) << "c " << c.c;
        EXPECT_EQ(Loaded(Written(item)).GetPoint(0).type, c.type) << "c " << c.c;
    }
}

TEST(EnvelopeXml, FixtureWithOmittedDefaultsAndOlderKeysLoads) {
    // The x values rise and lie within 0 to 1, so loading moves none of the points and each one
    // shows only how its own attributes are read.
    NEnvelope envelope = Loaded(R"(<graph DrawingMode="1" OverrideUnitsY="12" MinX="5" MaxX="9">
          <Point x="0.1" y="0.2" fixed="1" SmoothX1="0.25" SmoothX2="0.75"/>
          <Point x="0.5" y="0.9" c="0.4" SmoothX1="0.3" SmoothX2="0.8" Flags="0"/>
          <Point x="0.7" c="5" cx="-2" Type="free 1" SmoothingType="MODE 2" Flags="4" SmoothX1="7"/>
          <Point x="0.9" y="0.5" Type="Curly" SmoothingType="Bumpy" Flags="8" SmoothX2="-1"/>
        </graph>)");
    EXPECT_EQ(envelope.GetDrawingMode(), 1);
    EXPECT_EQ(envelope.GetSnapToGridX(), 0);
    EXPECT_EQ(envelope.GetOverrideUnitsY(), 12);
    // Without the store-ranges flag the file's ranges are not read.
    EXPECT_EQ(envelope.GetMinX(), 0.0);
    EXPECT_EQ(envelope.GetMaxX(), 1.0);
    ASSERT_EQ(envelope.GetPointCount(), 4);

    const NEnvelopePoint& older = envelope.GetPoint(0);
    // The older "fixed" key stands in for absent flags and gives the same 13 as an end point. The
    // second smoothing share then follows the first, so 0.75 reads as 0.25, whereas the next
    // point, with Flags 0, keeps its 0.8.
    EXPECT_EQ(older.flags, 1 | 4 | 8);
    EXPECT_EQ(older.type, Type::Mode2);
    EXPECT_EQ(older.smoothX1, 0.25);
    EXPECT_EQ(older.smoothX2, 0.25);

    const NEnvelopePoint& curved = envelope.GetPoint(1);
    EXPECT_EQ(curved.flags, 0);
    EXPECT_EQ(curved.type, Type::Mode3);
    EXPECT_EQ(curved.c, 0.4);
    EXPECT_EQ(curved.smoothX2, 0.8);

    // Numbers beyond their limits are clamped: c from 5 to 1, cx from -2 to -1 and the share from
    // 7 to 1. Type names match regardless of letter case.
    const NEnvelopePoint& clamped = envelope.GetPoint(2);
    EXPECT_EQ(clamped.y, 0.0);
    EXPECT_EQ(clamped.c, 1.0);
    EXPECT_EQ(clamped.cx, -1.0);
    EXPECT_EQ(clamped.type, Type::Free1);
    EXPECT_EQ(clamped.smoothingType, NEnvelopeSmoothingType::Mode2);
    EXPECT_EQ(clamped.smoothX1, 1.0);
    EXPECT_EQ(clamped.smoothX2, 1.0);

    const NEnvelopePoint& unknown = envelope.GetPoint(3);
    // A name that is present but unknown gives Mode1, unlike an absent one, which with c = 0 would
    // give Mode2.
    EXPECT_EQ(unknown.type, Type::Mode1);
    EXPECT_EQ(unknown.smoothingType, NEnvelopeSmoothingType::Mode1);
    EXPECT_EQ(unknown.smoothX2, 0.0);
}

TEST(EnvelopeXml, NumbersThatAreNotFiniteReadAsTheirDefaults) {
    NEnvelope envelope;
    envelope.SetStoreRanges(true);
    Load(envelope, *Parse(R"(<graph MinY="-1e999" MaxY="1e999" MinX="nan" MaxX="2">
          <Point x="1e999" y="0.5" c="-1e999" SmoothX1="1e400" Flags="0"/>
        </graph>)"));
    // Each limit falls back separately: MinX is not a number and becomes 0, while the valid MaxX
    // of 2 beside it is kept.
    EXPECT_EQ(envelope.GetMinY(), 0.0);
    EXPECT_EQ(envelope.GetMaxY(), 1.0);
    EXPECT_EQ(envelope.GetMinX(), 0.0);
    EXPECT_EQ(envelope.GetMaxX(), 2.0);
    ASSERT_EQ(envelope.GetPointCount(), 1);
    EXPECT_EQ(envelope.GetPoint(0).x, 0.0);
    // An infinite c becomes the default 0 and is not clamped to -1. The omitted type is chosen
    // from this repaired value, hence Mode2 below.
    EXPECT_EQ(envelope.GetPoint(0).c, 0.0);
    EXPECT_EQ(envelope.GetPoint(0).smoothX1, 0.0);
    EXPECT_EQ(envelope.GetPoint(0).type, Type::Mode2);

    // Written back, a value that is not finite is left out as its default.
    envelope.GetPoint(0).y = std::nan("");
    NXMLItem item("graph");
    Save(envelope, item);
    EXPECT_EQ(AttributeOf(*item.GetSubItemAt(0), "y"), "<none>");
}

TEST(EnvelopeXml, RangesTravelOnlyWithTheStoreRangesFlag) {
    NEnvelope envelope;
    envelope.SetRangeX(2.0, 5.0);
    envelope.SetRangeY(-1.0, 1.0);
    NXMLItem item("graph");
    Save(envelope, item);
    EXPECT_EQ(item.GetAttributes().GetCount(), 0);

    envelope.SetStoreRanges(true);
    Save(envelope, item);
    EXPECT_EQ(AttributeOf(item, "MinX"), "2");
    EXPECT_EQ(AttributeOf(item, "MaxX"), "5");
    EXPECT_EQ(AttributeOf(item, "MinY"), "-1");
    // MaxY is 1, its default, and is omitted even though MinY is written. The reader has to fill
    // in the missing half of a pair.
    EXPECT_EQ(AttributeOf(item, "MaxY"), "<none>");
    NEnvelope back;
    // The flag belongs to the envelope and is not taken from the item, so the reading side must
    // set it before loading.
    back.SetStoreRanges(true);
    Load(back, item);
    EXPECT_EQ(back.GetMinX(), 2.0);
    EXPECT_EQ(back.GetMaxX(), 5.0);
    EXPECT_EQ(back.GetMinY(), -1.0);
    EXPECT_EQ(back.GetMaxY(), 1.0);

    // A reversed range, or one too wide for a finite width, keeps the present range of its axis; a range
    // that is not there at all reads as its defaults.
    Load(back, *Parse(R"(<graph MinX="4" MaxX="3" MinY="-1e308" MaxY="1e308"/>)"));
    EXPECT_EQ(back.GetMinX(), 2.0);
    EXPECT_EQ(back.GetMaxX(), 5.0);
    EXPECT_EQ(back.GetMinY(), -1.0);
    EXPECT_EQ(back.GetMaxY(), 1.0);
    Load(back, *Parse("<graph/>"));
    EXPECT_EQ(back.GetMinX(), 0.0);
    EXPECT_EQ(back.GetMaxY(), 1.0);
}

TEST(EnvelopeXml, WritingOverAnOldItemLeavesNoStaleAttributesOrPoints) {
    // The old DrawingMode must vanish because the new value is a default and is not written over
    // it. The three old points give way to one, and the unrelated element stays in place.
    auto item = Parse(R"(<graph DrawingMode="1" SnapToGridX="1">
          <Other keep="yes"/><Point x="0.2"/><Point x="0.4"/><Point x="0.6"/>
        </graph>)");
    NEnvelope envelope;
    envelope.SetSnapToGridX(3);
    AddPoint(envelope, 0.5, 0.5);
    Save(envelope, *item);
    EXPECT_EQ(Written(*item), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                              "<graph SnapToGridX=\"3\"><Other keep=\"yes\"/>\n"
                              "<Point Flags=\"0\" x=\"0.5\" y=\"0.5\"/>\n</graph>\n");
}

TEST(EnvelopeXml, RoundTripThroughTextKeepsEveryField) {
    NEnvelope envelope;
    envelope.SetStoreRanges(true);
    envelope.SetRangeX(-0.5, 2.25);
    envelope.SetRangeY(-12.5, 3.0);
    envelope.SetDrawingMode(1);
    envelope.SetSnapToGridX(1);
    envelope.SetSnapToGridY(1);
    envelope.SetOverrideUnitsX(10);
    envelope.SetOverrideUnitsY(-7);
    // Each type occurs once. Steps are multiples of powers of two, so they are exact in binary,
    // and x and y stay in rising order within the ranges, from -0.5 to 0.875 and from -12 to 1.75.
    // Loading therefore has nothing to repair.
    for (int i = 0; i < kEnvelopePointTypeCount; ++i) {
        NEnvelopePoint& point = AddPoint(envelope, -0.5 + 0.125 * i, -12.0 + 1.25 * i,
                                         static_cast<NEnvelopePointType>(i), (i - 5) * 0.125);
        point.cx = (3 - i) * 0.0625;
        point.flags = static_cast<uint8_t>(i * 21 % 128);
        point.smoothX1 = i * 0.0625;
        // With locked sides a load makes the second share equal to the first, so the point must
        // start out that way to compare equal afterwards.
        point.smoothX2 = (point.flags & NEnvelopePoint::kLockSides) != 0 ? point.smoothX1 : 1.0 - i * 0.0625;
        point.smoothingType = static_cast<NEnvelopeSmoothingType>(i % 2);
    }
    NXMLItem item("graph");
    Save(envelope, item);
    const std::string text = Written(item);
    NEnvelope back;
    back.SetStoreRanges(true);
    Load(back, *Parse(text));
    ExpectSamePoints(back, envelope);
    EXPECT_EQ(back.GetMinX(), -0.5);
    EXPECT_EQ(back.GetMaxX(), 2.25);
    EXPECT_EQ(back.GetMinY(), -12.5);
    EXPECT_EQ(back.GetMaxY(), 3.0);
    EXPECT_EQ(back.GetDrawingMode(), 1);
    EXPECT_EQ(back.GetSnapToGridX(), 1);
    EXPECT_EQ(back.GetSnapToGridY(), 1);
    EXPECT_EQ(back.GetOverrideUnitsX(), 10);
    EXPECT_EQ(back.GetOverrideUnitsY(), -7);
    NXMLItem again("graph");
    Save(back, again);
    // Saving the loaded envelope must give the same text, so repeated saving and loading does not
    // drift.
    EXPECT_EQ(Written(again), text);
}

TEST(EnvelopeXml, LoadingRepairsPointsOutsideTheRangesOrOutOfOrder) {
    const NEnvelope envelope = Loaded(R"(<graph DrawingMode="300" OverrideUnitsX="99999999999">
          <Point x="0.8" y="4" Flags="0"/><Point x="0.2" y="-3" Flags="0"/><Point x="7" Flags="1"/>
        </graph>)");
    // Settings too large for their field stop at its maximum and do not wrap around: 300 becomes
    // 255, where wrapping in eight bits would give 44.
    EXPECT_EQ(envelope.GetDrawingMode(), 255);
    EXPECT_EQ(envelope.GetOverrideUnitsX(), 2147483647);
    ASSERT_EQ(envelope.GetPointCount(), 3);
    // The y of 1, clamped from 4, shows that this is still the first point, pulled down from 0.8
    // below its successor and not exchanged with it.
    EXPECT_EQ(envelope.GetPoint(0).x, 0.2 - 1e-10);
    EXPECT_EQ(envelope.GetPoint(0).y, 1.0);
    EXPECT_EQ(envelope.GetPoint(1).x, 0.2);
    EXPECT_EQ(envelope.GetPoint(1).y, 0.0);
    EXPECT_EQ(envelope.GetPoint(2).x, 1.0);
}

TEST(EnvelopePreset, StoreAndLoadGoThroughTheOwnersLock) {
    NEnvelope envelope;
    envelope.SetRangeX(1.0, 4.0);
    AddPoint(envelope, 2.0, 0.5);
    PresetOwner owner;
    owner.envelope = &envelope;
    NXMLItem preset("preset");
    ASSERT_TRUE(NStoreEnvelopePreset(owner, preset));
    EXPECT_EQ(owner.lock.locks, 1);
    EXPECT_EQ(owner.lock.held, 0);
    // A preset writes all four limits, including 0 and 1, which Store would leave out as defaults,
    // and uses lower-case names for them.
    EXPECT_EQ(AttributeOf(preset, "minx"), "1");
    EXPECT_EQ(AttributeOf(preset, "maxx"), "4");
    EXPECT_EQ(AttributeOf(preset, "miny"), "0");
    EXPECT_EQ(AttributeOf(preset, "maxy"), "1");
    ASSERT_EQ(preset.GetSubItemCount(), 1);
    EXPECT_EQ(owner.notices, 0);

    NEnvelope target;
    // The target gets the range of the stored envelope, 1 to 4, so the points can be compared as
    // they stand.
    target.SetRangeX(1.0, 4.0);
    owner.envelope = &target;
    ASSERT_TRUE(NLoadEnvelopePreset(owner, preset));
    // The store took the lock once and the load takes it twice more, making 3.
    EXPECT_EQ(owner.lock.locks, 3) << "a load holds the lock to copy the envelope out and the result in";
    EXPECT_EQ(owner.notices, 1);
    // The notice comes after the lock is released, so a handler may take the lock itself.
    EXPECT_EQ(owner.heldAtNotice, 0);
    ExpectSamePoints(target, envelope);

    // An owner without an envelope makes both calls return false, and the refused load sends no
    // notice.
    owner.envelope = nullptr;
    EXPECT_FALSE(NStoreEnvelopePreset(owner, preset));
    EXPECT_FALSE(NLoadEnvelopePreset(owner, preset));
    EXPECT_EQ(owner.notices, 1);
}
