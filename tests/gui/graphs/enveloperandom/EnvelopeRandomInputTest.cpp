/*
 * Feeds 20000 random mouse and key events to an envelope graph and checks the points after each
 * one. In about one step out of twenty, ChangeFromOutside first alters the points, ranges,
 * switches or limits. The loop then notes the point count and limits, sends one event to the
 * editor and lets CheckPoints compare. All choices come from one generator with a fixed seed, so
 * adding, removing or reordering a single draw changes every step after it.
 */
#include "graphs/envelopegraph/EnvelopeGraphTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelopePreset.h"

#include <gtest/gtest.h>

#include <random>

namespace {

/// Random input over an envelope graph whose envelope, limits, snapping and units change between the
/// events as a host's thread, a preset step or a state load would change them. After every step the
/// points must be ordered, inside the ranges and as many as the limits allow; the sanitizers watch for
/// freed points and undefined arithmetic.
class EnvelopeRandomInput : public EnvelopeGraphFixture {
protected:
    void SetUp() override {
        EnvelopeGraphFixture::SetUp();
        // The model gets the same lock that the test takes for its own access to the envelope, so
        // both sides exclude each other.
        graph_.GetModel().SetLock(&lock_);
        editor_->SetAxisRenderer(NGraphEditor::Axis::X, &grid_);
        editor_->SetAxisRenderer(NGraphEditor::Axis::Y, &grid_);
    }
    void TearDown() override {
        // The renderer is a member of this class and is destroyed before the members of the base
        // fixture, so the editor must not keep its address any longer.
        editor_->SetAxisRenderer(NGraphEditor::Axis::X, nullptr);
        editor_->SetAxisRenderer(NGraphEditor::Axis::Y, nullptr);
        EnvelopeGraphFixture::TearDown();
    }

    // Both ends are included and low must not exceed high, so callers have to order their bounds.
    int32_t Between(int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random_);
    }
    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

    /// `count` random points inside the envelope's ranges, with random flags, types and smoothing.
    void FillRandomPoints(NEnvelope& envelope, int32_t count) {
        // When the envelope is the graph's own, the caller must hold the lock, because the list is
        // empty or unsorted until the end of this function.
        envelope.ClearPoints();
        for (int32_t i = 0; i < count; ++i) {
            NEnvelopePoint& point =
                envelope.AddPoint(Uniform(envelope.GetMinX(), envelope.GetMaxX()),
                                  Uniform(envelope.GetMinY(), envelope.GetMaxY()), Uniform(-1, 1));
            point.cx = Uniform(-1, 1);
            point.type = static_cast<NEnvelopePointType>(Between(0, kEnvelopePointTypeCount - 1));
            point.smoothX1 = Chance(0.5) ? Uniform(0, 1) : 0.0;
            point.smoothX2 = Chance(0.5) ? Uniform(0, 1) : 0.0;
            // Covers the low seven bits with 0x20 held at zero; a draw of 0x7F, for example,
            // becomes 0x5F.
            point.flags = static_cast<uint8_t>(Between(0, 0x7F) & ~0x20);
        }
        // The x values were drawn in no order, so the points have to be sorted before they are
        // corrected.
        envelope.SortPoints();
        envelope.CorrectPoints();
    }

    void RandomRanges(NEnvelope& envelope) {
        // One draw in five makes a range of zero width and one in five the range from -1e6 to 1e6;
        // the others are between 1e-6 and 100 wide. Each call changes one axis only.
        const int32_t kind = Between(0, 4);
        const double low = kind == 3 ? -1e6 : Uniform(-10, 10);
        const double width = kind == 0 ? 0.0 : kind == 3 ? 2e6 : Uniform(1e-6, 100);
        if (Chance(0.5))
            envelope.SetRangeX(low, low + width);
        else
            envelope.SetRangeY(low, low + width);
    }

    /// A change from outside the graph, under the lock, as the host's thread or a preset load makes it.
    void ChangeFromOutside() {
        NEnvelopeModel& model = graph_.GetModel();
        switch (Between(0, 5)) {
        case 0: {
            NSynchronizerLocker locker(&lock_);
            FillRandomPoints(Envelope(), Between(model.GetMinimumPointCount(),
                                                 std::min(model.GetMaximumPointCount(), 40)));
            break;
        }
        case 1: {
            // A preset of another envelope, with its own ranges and points.
            NEnvelopeModel other;
            // With the ranges stored, loading the preset can change the ranges of the graph's
            // envelope along with its points.
            other.GetEnvelope()->SetStoreRanges(true);
            RandomRanges(*other.GetEnvelope());
            FillRandomPoints(*other.GetEnvelope(), Between(0, 30));
            NXMLItem preset("preset");
            NStoreEnvelopePreset(other, preset);
            NLoadEnvelopePreset(model, preset);
            break;
        }
        case 2: {
            NSynchronizerLocker locker(&lock_);
            RandomRanges(Envelope());
            // New ranges can leave existing points outside. They are corrected under the same
            // lock, so nobody else who takes it sees them in that state.
            Envelope().CorrectPoints();
            break;
        }
        case 3: {
            NSynchronizerLocker locker(&lock_);
            Envelope().SetSnapToGridX(static_cast<uint8_t>(Between(0, 1)));
            Envelope().SetSnapToGridY(static_cast<uint8_t>(Between(0, 1)));
            Envelope().SetDrawingMode(static_cast<uint8_t>(Chance(0.2)));
            // The span includes zero and negative numbers on purpose, so the graph also has to
            // cope with units that cannot divide an axis.
            Envelope().SetOverrideUnitsX(Between(-5, 120));
            Envelope().SetOverrideUnitsY(Between(-5, 120));
            break;
        }
        case 4: {
            NSynchronizerLocker locker(&lock_);
            const int32_t count = Envelope().GetPointCount();
            // The new limits always admit the present count. With 12 points the minimum may be 7
            // and the maximum then lies between 12 and 32.
            const int32_t minimum = Between(0, std::max(0, count));
            model.SetPointCountLimits(minimum, Between(std::max(minimum, count), count + 20));
            break;
        }
        default:
            graph_.GetModel().SetNotifyImmediately(Chance(0.5));
            break;
        }
        // Runs after every kind of change. The lockers above ended with their cases, so this
        // function no longer holds the lock here.
        graph_.Attach(*editor_);
    }

    NSystemEvent RandomEvent() {
        // MouseMove is listed three times to make it three times as likely as any other type,
        // which gives drags a chance to develop between press and release.
        static constexpr NSystemEventType kTypes[] = {
            NSystemEventType::LeftButtonDown, NSystemEventType::LeftButtonUp,
            NSystemEventType::MouseMove,      NSystemEventType::MouseMove,
            NSystemEventType::MouseMove,      NSystemEventType::RightButtonDown,
            NSystemEventType::RightButtonUp,  NSystemEventType::MiddleButtonDown,
            NSystemEventType::MiddleButtonUp, NSystemEventType::LeftDoubleClick,
            NSystemEventType::MouseWheel,     NSystemEventType::KeyUp,
            NSystemEventType::KeyDown,
        };
        NSystemEvent event;
        event.type = kTypes[Between(0, static_cast<int32_t>(std::size(kTypes)) - 1)];
        // Most positions stay within 10 pixels of the editor, so the edges get crossed often.
        // About one event in fifty lies up to 100000 pixels away to strain the coordinate
        // arithmetic.
        const bool far = Chance(0.02);
        event.x =
            editor_->GetWindowX() + (far ? Between(-100000, 100000) : Between(-10, editor_->GetWidth() + 10));
        event.y = editor_->GetWindowY() +
                  (far ? Between(-100000, 100000) : Between(-10, editor_->GetHeight() + 10));
        event.modifiers =
            static_cast<uint8_t>(Between(0, 0x7F) & (kModButtons | kModCtrl | kModShift | kModAlt));
        if (event.type == NSystemEventType::RightButtonUp && (event.modifiers & (kModCtrl | kModShift)) == 0)
            event.modifiers |=
                kModShift; // the plain release opens the modal menu, which is not under test here
        event.key = Chance(0.5) ? 0x2E : 0x41;
        event.wheelDelta = Between(-480, 480);
        return event;
    }

    void CheckPoints(int32_t countBefore, int32_t minimum, int32_t maximum, int step) {
        NSynchronizerLocker locker(&lock_);
        const NEnvelope& envelope = Envelope();
        const int32_t count = envelope.GetPointCount();
        // Only an event that crosses a limit fails. If an outside change had left 30 points under
        // a maximum of 20, the upper check would be skipped for that step.
        if (countBefore <= maximum) {
            ASSERT_LE(count, maximum) << "step " << step;
        }
        if (countBefore >= minimum) {
            ASSERT_GE(count, minimum) << "step " << step;
        }
        for (int32_t i = 0; i < count; ++i) {
            const NEnvelopePoint& point = envelope.GetPoint(i);
            ASSERT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.c) &&
                        std::isfinite(point.cx))
                << "step " << step;
            ASSERT_GE(point.x, envelope.GetMinX()) << "step " << step;
            ASSERT_LE(point.x, envelope.GetMaxX()) << "step " << step;
            ASSERT_GE(point.y, envelope.GetMinY()) << "step " << step;
            ASSERT_LE(point.y, envelope.GetMaxY()) << "step " << step;
            ASSERT_TRUE(point.smoothX1 >= 0.0 && point.smoothX1 <= 1.0 && point.smoothX2 >= 0.0 &&
                        point.smoothX2 <= 1.0);
            if (i > 0) {
                // Equal x values are allowed; in a range of zero width all points share one.
                ASSERT_LE(envelope.GetPoint(i - 1).x, point.x) << "step " << step;
            }
        }
    }

    // The fixed seed makes a failure repeatable, and the step number in the messages tells where.
    // The distributions are left to the standard library, so another library may produce a
    // different sequence.
    std::mt19937 random_{20261230};
    NLock lock_;
    GridRenderer grid_{0.0, 0.125, 0.3, 0.5, 0.8, 1.0};
};

TEST_F(EnvelopeRandomInput, TwentyThousandEventsKeepThePointsOrderedInsideTheRangesAndWithinTheLimits) {
    {
        // The inner block releases the lock before the loop starts sending events.
        NSynchronizerLocker locker(&lock_);
        FillRandomPoints(Envelope(), 12);
    }
    for (int step = 0; step < 20000; ++step) {
        if (Chance(0.05))
            ChangeFromOutside();
        int32_t countBefore = 0;
        {
            NSynchronizerLocker locker(&lock_);
            // Read after the outside change and before the event, so that CheckPoints judges the
            // event alone.
            countBefore = Envelope().GetPointCount();
        }
        const int32_t minimum = graph_.GetModel().GetMinimumPointCount();
        const int32_t maximum = graph_.GetModel().GetMaximumPointCount();
        const NSystemEvent event = RandomEvent();
        editor_->ProcessKeyboardEvent(event);
        // A failed ASSERT leaves only CheckPoints. This wrapper ends the test at the first bad
        // step and adds the event that caused it.
        ASSERT_NO_FATAL_FAILURE(CheckPoints(countBefore, minimum, maximum, step))
            << "event " << static_cast<int>(event.type) << " modifiers " << static_cast<int>(event.modifiers)
            << " key " << event.key;
        // Painting and posted work run only now and then, at steps 0, 64, 128 and so on, so many
        // events reach the graph between two repaints.
        if (step % 64 == 0) {
            editor_->InvalidateInWindow();
            Pump();
        }
    }
}

} // namespace
