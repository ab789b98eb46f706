/*
 * Runs the envelope graph's painting, dragging and point menu on the test's thread while a second
 * thread changes the same envelope. The two meet only at the lock lent to the graph's model: the
 * second thread takes it around each change, and the graph's own code has to take it too. An
 * atomic flag ends the second thread, which is joined before the test returns.
 */
#include "graphs/envelopegraph/EnvelopeGraphTestSupport.h"
#include "gui/graphs/NEnvelopeGraphMenu.h"
#include "gui/widgets/NCheckBox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using EnvelopeThreads = EnvelopeGraphFixture;

TEST_F(EnvelopeThreads, PaintingAndDraggingWhileAnotherThreadWritesThePointsUnderTheLentLock) {
    NLock lock;
    graph_.GetModel().SetLock(&lock);
    // No other thread runs yet; the paint that follows takes the lock itself.
    Points({{0.0, 0.5}, {0.25, 0.5}, {0.5, 0.5}, {0.75, 0.5}, {1.0, 0.5}});
    std::atomic<bool> done{false};
    std::thread writer([&] {
        uint32_t state = 7;
        while (!done.load()) {
            {
                // As automation does: one edit step under the lock that the graph was lent.
                NSynchronizerLocker locker(&lock);
                NEnvelope& envelope = graph_.GetEnvelope();
                state = state * 1664525u + 1013904223u;
                // The top four bits choose the step: 0 removes, 1 adds, each about one time in 16,
                // and the limits keep a step from going below 3 points or above 12. As an added
                // point has 1 in those bits, its x lies from 0.0625 to just under 0.125, possibly
                // out of order until the sort.
                if (envelope.GetPointCount() > 3 && (state >> 28) == 0)
                    envelope.RemovePointAt(1);
                else if (envelope.GetPointCount() < 12 && (state >> 28) == 1)
                    envelope.AddPoint(static_cast<double>(state >> 8) / 16777216.0, 0.3, 0.0);
                for (int32_t i = 0; i < envelope.GetPointCount(); ++i)
                    envelope.GetPoint(i).y = static_cast<double>((state >> (i % 16)) & 0xFF) / 255.0;
                envelope.SortPoints();
                envelope.CorrectPoints();
            }
            // The pause lies outside the locker's block, so the painting thread can get the lock.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });

    for (int round = 0; round < 150; ++round) {
        Press(At(0.25, 0.5));
        for (int step = 0; step < 5; ++step)
            Move(At(0.2 + step * 0.05, 0.1 + step * 0.15));
        Release();
        editor_->InvalidateInWindow();
        Pump();
    }
    // Set before the join, as the writer loops until it sees the flag.
    done = true;
    writer.join();

    NSynchronizerLocker locker(&lock);
    for (int32_t i = 1; i < graph_.GetEnvelope().GetPointCount(); ++i)
        EXPECT_LE(graph_.GetEnvelope().GetPoint(i - 1).x, graph_.GetEnvelope().GetPoint(i).x);
}

TEST_F(EnvelopeThreads, PointMenuOpensAndTicksWhileAnotherThreadSwapsInLoadedEnvelopes) {
    NLock lock;
    graph_.GetModel().SetLock(&lock);
    Points({{0.0, 0.5}, {0.5, 0.5}, {1.0, 0.5}});
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int32_t n = 0; !done.load(); ++n) {
            // As a state load does: a curve read outside the lock, swapped in under it; the old one goes.
            auto loaded = std::make_unique<NEnvelope>();
            loaded->AddEndPoints(0.2, 0.8);
            // Height, drawing mode and snapping repeat every 10, 2 and 3 loads, so the same mix
            // returns after 30.
            loaded->AddPoint(0.5, 0.1 * (n % 10), 0.0);
            loaded->SetDrawingMode(n % 2);
            loaded->SetSnapToGridX(n % 3 == 0 ? 1 : 0);
            {
                NSynchronizerLocker locker(&lock);
                graph_.GetModel().SetEnvelope(std::move(loaded));
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    for (int round = 0; round < 60; ++round) {
        NEnvelopeGraphMenu menu(*editor_, graph_, {10, 10}, {}, true);
        auto* drawingMode = dynamic_cast<NCheckBox*>(FindControl(menu, "DrawingMode"));
        ASSERT_NE(drawingMode, nullptr);
        // The envelope the menu was built on may have been replaced by now, so the handler called
        // below has to work on the current one.
        drawingMode->SetCheck(round % 2 == 0 ? NCheckBoxState::On : NCheckBoxState::Off);
        NOnNotifyParams params{};
        menu.OnGlobalChange(params);
    }
    done = true;
    loader.join();
}

} // namespace
