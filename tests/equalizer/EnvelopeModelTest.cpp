/*
 * Checks the model that holds an envelope for editing: who owns the envelope, when changes are
 * announced, how many points editing may leave, and which operations take the lent lock. A change
 * is either queued at once in the event processor or held back until a flush, and handlers run
 * only when the processor delivers. The helpers record what can't be read from the model itself:
 * the kind and sender of a notice, the number of locks, and the deletion of an envelope.
 */
#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelopePreset.h"
#include "equalizer/NEnvelopeModel.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"
#include "foundation/threads/NSynchronizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// Records which notice arrived, from whom, and whether it was posted.
class Listener : public NEventTarget {
public:
    void OnChange(NOnNotifyParams& record) { Record("change", record); }
    void OnParameterChange(NOnNotifyParams& record) { Record("parameter", record); }

    std::vector<std::string> log;
    std::vector<NObject*> senders;

private:
    void Record(const char* name, NOnNotifyParams& record) {
        // A processor in the record marks a notice that came through the queue; without one it
        // counts as a direct call.
        log.push_back(std::string(name) + (record.processor != nullptr ? " posted" : " called"));
        senders.push_back(record.sender);
    }
};

/// A lock that counts, and tells whether it is held, so that a test sees what ran under it.
class CountingLock : public NSynchronizer {
public:
    int Lock(int) override {
        // This total never goes down, so it shows how often the lock was taken, while the held
        // count returns to 0 only when each lock has been matched by an unlock.
        ++locks;
        ++held;
        return 0;
    }
    void Unlock() override { --held; }

    int locks = 0;
    int held = 0;
};

/// An envelope that tells when it is deleted.
class TrackedEnvelope : public NEnvelope {
public:
    explicit TrackedEnvelope(bool* deleted) : deleted_(deleted) {}
    ~TrackedEnvelope() override { *deleted_ = true; }

private:
    // Points to a flag of the test, which must outlive the envelope because the destructor writes
    // to it.
    bool* deleted_;
};

class EnvelopeModelTest : public ::testing::Test {
protected:
    EnvelopeModelTest() {
        model.OnChange.AddHandler(&listener, &Listener::OnChange);
        model.OnParameterChange.AddHandler(&listener, &Listener::OnParameterChange);
    }

    NEventProcessor processor;
    // The model is built with the processor, so the processor has to be declared before it;
    // members are constructed in declaration order and destroyed in reverse.
    NEnvelopeModel model{processor};
    Listener listener;
};

// The order matters in the comparisons: the general change is delivered before the parameter
// change.
const std::vector<std::string> kBothPosted = {"change posted", "parameter posted"};

} // namespace

TEST_F(EnvelopeModelTest, StartsWithAnOwnedEmptyEnvelope) {
    const NEnvelope& envelope = model.Envelope();
    EXPECT_TRUE(model.OwnsEnvelope());
    EXPECT_TRUE(envelope.IsEmpty());
    EXPECT_EQ(envelope.GetMaxX(), 1.0);
    EXPECT_EQ(envelope.GetMaxY(), 1.0);
    EXPECT_EQ(model.GetLock(), nullptr);
    EXPECT_TRUE(model.GetNotifyImmediately());
    EXPECT_EQ(model.GetSender(), &model);
}

TEST_F(EnvelopeModelTest, ChangedPostsBothNoticesForLaterDelivery) {
    NObject graph;
    model.SetSender(&graph);
    model.Changed();
    EXPECT_TRUE(listener.log.empty()); // nothing runs inside the edit
    // One call to Changed queues two events, one for each notice.
    EXPECT_EQ(processor.GetPendingCount(), 2);
    processor.ProcessEvents();
    EXPECT_EQ(listener.log, kBothPosted);
    EXPECT_EQ(listener.senders, (std::vector<NObject*>{&graph, &graph}));
}

TEST_F(EnvelopeModelTest, HeldBackChangesArePostedOnceByTheFlush) {
    model.SetNotifyImmediately(false);
    model.Changed();
    // The second change only confirms the pending mark, so the flush posts one pair of notices for
    // both edits.
    model.Changed();
    EXPECT_TRUE(model.IsChangePending());
    EXPECT_EQ(processor.GetPendingCount(), 0);
    model.FlushPendingChange();
    model.FlushPendingChange(); // nothing pending any more
    EXPECT_FALSE(model.IsChangePending());
    processor.ProcessEvents();
    EXPECT_EQ(listener.log, kBothPosted);

    listener.log.clear();
    model.Changed(true);
    // Passing false withdraws the pending mark set just before, which leaves the flush with
    // nothing to post.
    model.Changed(false); // the edit was undone before the release
    model.FlushPendingChange();
    processor.ProcessEvents();
    EXPECT_TRUE(listener.log.empty());
}

TEST_F(EnvelopeModelTest, OwnedEnvelopesAreDeletedBorrowedOnesAreNot) {
    bool ownedDeleted = false;
    bool borrowedDeleted = false;
    // The overload decides the ownership: a unique_ptr hands the envelope over, a reference only
    // lends it.
    model.SetEnvelope(std::make_unique<TrackedEnvelope>(&ownedDeleted));
    EXPECT_TRUE(model.OwnsEnvelope());
    {
        // The borrowed envelope dies at the end of this block, so the model must have let go of it
        // by then; creating its own envelope does that.
        TrackedEnvelope borrowed(&borrowedDeleted);
        model.SetEnvelope(borrowed);
        EXPECT_TRUE(ownedDeleted);
        EXPECT_FALSE(model.OwnsEnvelope());
        EXPECT_EQ(model.GetEnvelope(), &borrowed);
        model.CreateOwnEnvelope();
        EXPECT_FALSE(borrowedDeleted);
        EXPECT_TRUE(model.OwnsEnvelope());
    }

    // Handing the model its own envelope keeps it owned and alive.
    NEnvelope* own = model.GetEnvelope();
    own->AddPoint(0.5, 0.5, 0.0);
    // Treating this reference as an ordinary loan would delete the owned envelope and keep a
    // dangling pointer to it. The point added above proves that the same envelope survived.
    model.SetEnvelope(*own);
    EXPECT_TRUE(model.OwnsEnvelope());
    EXPECT_EQ(model.Envelope().GetPointCount(), 1);
    // A null pointer doesn't leave the model without an envelope: it gets an empty one, so
    // Envelope() can still be called.
    model.SetEnvelope(std::unique_ptr<NEnvelope>());
    EXPECT_TRUE(model.Envelope().IsEmpty());
}

TEST_F(EnvelopeModelTest, PointLimitsDecideWhatEditingMayDo) {
    EXPECT_TRUE(model.CanAddPoint());
    EXPECT_FALSE(model.CanRemovePoint()); // no point to remove
    model.SetPointCountLimits(1, 2);
    model.GetEnvelope()->AddPoint(0.2, 0.0, 0.0);
    // With limits 1 and 2, a single point may gain a neighbour but may not go, since that would
    // fall below the minimum; with two points the answers swap.
    EXPECT_TRUE(model.CanAddPoint());
    EXPECT_FALSE(model.CanRemovePoint());
    model.GetEnvelope()->AddPoint(0.8, 0.0, 0.0);
    EXPECT_FALSE(model.CanAddPoint());
    EXPECT_TRUE(model.CanRemovePoint());

    // Negative limits are raised to 0, also when the maximum is given below the minimum.
    model.SetPointCountLimits(-4, -9);
    EXPECT_EQ(model.GetMinimumPointCount(), 0);
    EXPECT_EQ(model.GetMaximumPointCount(), 0);
}

TEST_F(EnvelopeModelTest, StoringAndLoadingRunUnderTheLentLockAndLoadingNotifies) {
    CountingLock lock;
    model.SetLock(&lock);
    model.GetEnvelope()->AddPoint(0.25, 0.75, 0.0);
    model.GetEnvelope()->AddPoint(0.5, 0.1, 0.0);
    NXMLItem item("Curve");
    EXPECT_TRUE(model.Store(item));
    EXPECT_EQ(lock.locks, 1);
    EXPECT_EQ(item.GetSubItemCount(), 2);
    // This also shows that adding points directly to the envelope announces nothing; such edits
    // need a call to Changed.
    EXPECT_EQ(processor.GetPendingCount(), 0); // storing changes nothing

    // The second model shares the processor, the listener and the lock, so the lock count carries
    // on from 1.
    NEnvelopeModel other(processor);
    other.OnChange.AddHandler(&listener, &Listener::OnChange);
    other.OnParameterChange.AddHandler(&listener, &Listener::OnParameterChange);
    other.SetLock(&lock);
    other.Load(item);
    EXPECT_EQ(lock.locks, 2);
    EXPECT_EQ(lock.held, 0);
    ASSERT_EQ(other.Envelope().GetPointCount(), 2);
    EXPECT_EQ(other.Envelope().GetPoint(0).x, 0.25);
    EXPECT_EQ(other.Envelope().GetPoint(1).y, 0.1);
    processor.ProcessEvents();
    EXPECT_EQ(listener.log, kBothPosted);

    const NEnvelope snapshot = other.TakeSnapshot();
    EXPECT_EQ(lock.locks, 3);
    EXPECT_EQ(snapshot.GetPointCount(), 2);
    // Different addresses show that the snapshot holds its own points, which later edits of the
    // model can't reach.
    EXPECT_NE(&snapshot.GetPoint(0), &other.Envelope().GetPoint(0));
}

TEST_F(EnvelopeModelTest, EnvelopePresetsReachTheModelThroughItsPresetInterface) {
    CountingLock lock;
    model.SetLock(&lock);
    model.GetEnvelope()->AddPoint(0.4, 0.6, 0.0);
    NXMLItem preset("preset");
    ASSERT_TRUE(NStoreEnvelopePreset(model, preset));
    // Clearing the points makes sure that the one found after the load came from the preset.
    model.GetEnvelope()->ClearPoints();
    ASSERT_TRUE(NLoadEnvelopePreset(model, preset));
    EXPECT_EQ(lock.locks, 3) << "one store, and a load that copies out and back in";
    EXPECT_EQ(model.Envelope().GetPointCount(), 1);
    processor.ProcessEvents();
    EXPECT_EQ(listener.log, kBothPosted);
}
