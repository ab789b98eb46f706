// The signal-generator viewer: which generator it shows, its picture of the period, and the phase that a
// drag, the wheel and a double click turn.
#include "dsp/siggen/NSignalGenerator.h"
#include "gui/graphs/NSignalGeneratorViewer.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NToolkitEditorLink.h"
#include "support/NGuiFixture.h"
#include "support/NPostCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

// Drives the signal-generator viewer through a simulated pointer and checks which generator it
// shows, what it paints and how input turns the phase. ShowViewer fills a window with a viewer and
// keeps that window in window_ for the pixel checks. The viewer may show a generator of its own
// instead of the one passed in, so tests reach the phase through GetDisplayedGenerator. Input
// changes a value once its address has been given to SetEditableValue; without that call the
// viewer ignores drag, wheel and double click.
class Viewer : public NGuiFixture {
protected:
    /// A window of `size` filled by a viewer, shown.
    NSignalGeneratorViewer& ShowViewer(NSignalGenerator& generator, NSize size = {200, 140}) {
        NWindow& window = MakeWindow(size);
        auto& viewer = window.AddChild<NSignalGeneratorViewer>("Viewer", generator);
        window.MakeLayout<NLayoutVertical>().AddControl(viewer);
        Show(window);
        window.ActivateWindow();
        Pump();
        window_ = &window;
        return viewer;
    }
    /// The content rectangle of the viewer in its window's coordinates.
    NRect ContentInWindow(NSignalGeneratorViewer& viewer) {
        const NRect content = viewer.GetContentRectangle();
        const int32_t x = viewer.GetWindowX();
        const int32_t y = viewer.GetWindowY();
        return {content.left + x, content.top + y, content.right + x, content.bottom + y};
    }

    // The window of the latest ShowViewer call, not owned here; null before the first.
    NWindow* window_ = nullptr;
};

TEST_F(Viewer, ShowsTheMasterOfALinkAndElseAGeneratorOfItsOwn) {
    NSignalGenerator master;
    NSignalGenerator link;
    link.SetMaster(&master);
    NSignalGenerator standalone;
    standalone.shapePosition = 12.0;
    standalone.UpdateTable();

    NWindow& window = MakeWindow({100, 100});
    auto& ofLink = window.AddChild<NSignalGeneratorViewer>("link", link);
    // Same address, not equal contents: the viewer of a link shows the master itself.
    EXPECT_EQ(&ofLink.GetDisplayedGenerator(), &master);

    auto& fresh = window.AddChild<NSignalGeneratorViewer>("fresh", standalone);
    // Without a master or the copy flag the argument is not shown: the viewer makes a generator
    // that is its own master and has the default shape, not 12.0.
    EXPECT_NE(&fresh.GetDisplayedGenerator(), &standalone);
    EXPECT_EQ(fresh.GetDisplayedGenerator().GetMaster(), &fresh.GetDisplayedGenerator());
    EXPECT_EQ(fresh.GetDisplayedGenerator().shapePosition, kDefaultShapePosition) << "the defaults: a sine";

    // The flag is set after `fresh` was built, so it affects the viewers made from here on. The
    // next one takes over the 12.0 and the flag.
    standalone.SetCopyFlag(true);
    auto& copy = window.AddChild<NSignalGeneratorViewer>("copy", standalone);
    EXPECT_EQ(copy.GetDisplayedGenerator().shapePosition, 12.0);
    EXPECT_TRUE(copy.GetDisplayedGenerator().GetCopyFlag());

    // Source::Displayed shows the passed object itself, even though its copy flag is still set.
    auto& exact = window.AddChild<NSignalGeneratorViewer>("exact", standalone,
                                                          NSignalGeneratorViewer::Source::Displayed);
    EXPECT_EQ(&exact.GetDisplayedGenerator(), &standalone);
}

TEST_F(Viewer, PaintsThePeriodAroundTheCentreLine) {
    NSignalGenerator generator;
    generator.SetCopyFlag(true);
    auto& viewer = ShowViewer(generator, {200, 140});
    const NRect content = ContentInWindow(viewer);
    const int32_t top = content.top + 1;
    const int32_t bottom = content.bottom - 1;
    const int32_t middle = (top + bottom) / 2;
    // Repeats the painter's geometry. For a content of 200 by 140 pixels starting at 0, width is
    // 198 - 1 - 7 = 190, height is (138 - 1 - 7) / 2 = 65 and base is 134. The crest then lies on
    // row 4, and base - height falls on the centre row 69.
    const int32_t width = content.right - 1 - (content.left + 1) - 7;
    const int32_t height = (bottom - top - 7) / 2;
    const int32_t base = bottom - 4;
    // The corner is clear of the drawing, as the curve begins four pixels further in and at the
    // centre row.
    const NColor background = PixelAt(*window_, content.left + 1, top);

    // A sine: its crest at a quarter period reaches base - 2h, its trough at three quarters base; the
    // fill runs between the curve and the centre row, nothing is drawn beyond the curve.
    const int32_t crestX = content.left + 1 + 4 + width / 4;
    const int32_t troughX = content.left + 1 + 4 + 3 * width / 4;
    EXPECT_NE(PixelAt(*window_, crestX, base - 2 * height), background);
    // Halfway between crest and centre row, so this pixel tests the fill and not the curve.
    EXPECT_NE(PixelAt(*window_, crestX, (base - 2 * height + middle) / 2), background);
    // Three rows past the crest leave room for the thickness of the line and still lie inside the
    // content.
    EXPECT_EQ(PixelAt(*window_, crestX, base - 2 * height - 3), background);
    EXPECT_NE(PixelAt(*window_, troughX, base), background);
    EXPECT_EQ(PixelAt(*window_, troughX, base + 3), background);
    // Under the trough the fill runs downwards from the centre, so just above the centre stays
    // empty.
    EXPECT_EQ(PixelAt(*window_, troughX, middle - 3), background);
    // The centre line, short of both ends by four pixels.
    EXPECT_NE(PixelAt(*window_, content.left + 1 + 4, middle), background);
    EXPECT_EQ(PixelAt(*window_, content.left + 1 + 2, middle), background);
}

TEST_F(Viewer, TheWheelAndADoubleClickTurnThePhaseAndPostBothEvents) {
    NSignalGenerator generator;
    auto& viewer = ShowViewer(generator);
    double& phase = viewer.GetDisplayedGenerator().operations.phase;
    viewer.SetEditableValue(&phase);
    NPostCounter changes(viewer);
    NPostCounter phaseEvents(viewer.phaseEvent);
    MoveTo(viewer, 50, 50);
    // One notch is 120 units and turns the phase by 0.01, so three notches give 0.03.
    Desktop().TurnWheel(3 * 120);
    EXPECT_NEAR(phase, 0.03, 1e-12);
    Desktop().TurnWheel(-120);
    EXPECT_NEAR(phase, 0.02, 1e-12);
    Desktop().DoubleClick(kModLeftButton);
    EXPECT_EQ(phase, 0.0);
    Pump();
    // Two wheel turns and one double click make three events: a turn of several notches posts
    // once.
    EXPECT_EQ(changes.Delivered(), 3);
    EXPECT_EQ(phaseEvents.Delivered(), 3);

    // The wheel stops at the ends of the range.
    phase = 0.995;
    Desktop().TurnWheel(5 * 120);
    EXPECT_EQ(phase, 1.0);
}

TEST_F(Viewer, ADragMovesThePhaseByTheContentWidthAndKeepsThePointerWhereItBegan) {
    NSignalGenerator generator;
    auto& viewer = ShowViewer(generator, {200, 140});
    double& phase = viewer.GetDisplayedGenerator().operations.phase;
    viewer.SetEditableValue(&phase);
    const NRect content = viewer.GetContentRectangle();
    // The edges are inclusive, so the width needs the +1. One full width of dragging is a phase
    // change of 1.
    const int32_t width = content.right - content.left + 1;
    phase = -0.5;
    const NPoint start = ScreenPoint(viewer, 20, 50);
    MoveTo(viewer, 20, 50);
    Desktop().PressButton(kModLeftButton);
    EXPECT_TRUE(viewer.IsDragging());
    // Half a width in two moves: the pointer comes back to the start after each.
    MoveTo(viewer, 20 + width / 4, 50);
    EXPECT_EQ(Desktop().GetCursorPos(), start);
    // The pointer was put back to the start, so the same target is a further quarter of the width.
    // The two rows of vertical travel add nothing.
    MoveTo(viewer, 20 + width / 4, 52);
    EXPECT_EQ(Desktop().GetCursorPos(), start);
    // With a width of 200 each move adds 50 / 200 = 0.25, which takes the phase from -0.5 to 0.
    EXPECT_NEAR(phase, -0.5 + 2.0 * (width / 4) / width, 1e-12);
    EXPECT_EQ(Desktop().GetCurrentCursor(), Style().GetStdCursor(NStdCursor::Hollow, nullptr, 0));
    // Far beyond the end the phase stops at 1.
    MoveTo(viewer, 20 + 3 * width, 50);
    EXPECT_EQ(phase, 1.0);
    Desktop().ReleaseButton(kModLeftButton);
    EXPECT_FALSE(viewer.IsDragging());
    MoveTo(viewer, 30, 50);
    // The horizontal arrow is the cursor for hovering over an editable viewer; the hollow one
    // lasts as long as the drag.
    EXPECT_EQ(Desktop().GetCurrentCursor(), Style().GetStdCursor(NStdCursor::ArrowLR, nullptr, 0));
}

TEST_F(Viewer, WherePointerMovesAreRefusedTheDragCountsFromTheLastPoint) {
    NAudioPluginEditorLink& link = NGetToolkitEditorLink();
    NSetAudioPluginEditorLink(&link);
    // In tablet mode the pointer is not put back, so the viewer has to measure each move from the
    // previous point instead of the point of the press.
    link.SetTabletMode(true);
    NSignalGenerator generator;
    auto& viewer = ShowViewer(generator, {200, 140});
    double& phase = viewer.GetDisplayedGenerator().operations.phase;
    viewer.SetEditableValue(&phase);
    const NRect content = viewer.GetContentRectangle();
    const double width = content.right - content.left + 1;
    MoveTo(viewer, 20, 50);
    Desktop().PressButton(kModLeftButton);
    MoveTo(viewer, 30, 50);
    MoveTo(viewer, 40, 50);
    EXPECT_NEAR(phase, 20 / width, 1e-12) << "10 + 10 pixels, not 10 + 20";
    Desktop().ReleaseButton(kModLeftButton);
    // The mode and the link are set outside the fixture, so they are undone by hand. An ASSERT
    // added above could return early and skip this.
    link.SetTabletMode(false);
    NSetAudioPluginEditorLink(nullptr);
}

// No SetEditableValue call comes before the first half, so the press starts no drag, nothing is
// posted and the cursor stays the usual one.
TEST_F(Viewer, WithoutAnEditableValueOrContentWidthInputChangesNothing) {
    NSignalGenerator generator;
    auto& viewer = ShowViewer(generator);
    double& phase = viewer.GetDisplayedGenerator().operations.phase;
    NPostCounter changes(viewer);
    MoveTo(viewer, 20, 50);
    Desktop().PressButton(kModLeftButton);
    MoveTo(viewer, 60, 50);
    Desktop().ReleaseButton(kModLeftButton);
    Desktop().TurnWheel(120);
    Desktop().DoubleClick(kModLeftButton);
    EXPECT_FALSE(viewer.IsDragging());
    EXPECT_EQ(phase, 0.0);
    EXPECT_EQ(changes.Delivered(), 0);
    EXPECT_NE(Desktop().GetCurrentCursor(), Style().GetStdCursor(NStdCursor::ArrowLR, nullptr, 0));

    // A viewer squeezed to no width: a drag over it leaves the phase finite and unchanged.
    viewer.SetEditableValue(&phase);
    // With inclusive edges a right of -1 means a width of 0, which would be the divisor of the
    // drag distance.
    viewer.StoreRectangles({0, 0, -1, 40}, {0, 0, -1, 40});
    NSystemEvent press;
    press.type = NSystemEventType::LeftButtonDown;
    // The events go straight to the viewer, since the pointer cannot hit a control without width.
    viewer.ProcessKeyboardEvent(press);
    NSystemEvent move;
    move.type = NSystemEventType::MouseMove;
    // A move counts as a drag when its modifiers say that the left button is held.
    move.modifiers = kModLeftButton;
    move.x = viewer.GetWindowX() + 30;
    viewer.ProcessKeyboardEvent(move);
    EXPECT_EQ(phase, 0.0);
}

TEST_F(Viewer, ThePhaseIsWrittenUnderTheGeneratorsLock) {
    NSignalGenerator generator;
    auto& viewer = ShowViewer(generator);
    NSignalGenerator& shown = viewer.GetDisplayedGenerator();
    viewer.SetEditableValue(&shown.operations.phase);
    MoveTo(viewer, 20, 50);
    std::atomic<bool> held{false};
    std::atomic<bool> changedWhileHeld{false};
    // Holds the generator's lock for at least 20 times 5 ms and looks at the phase after each
    // sleep. A write that did not wait for the lock would show up in one of these looks.
    std::thread host([&] {
        shown.GetLock()->Lock(NSynchronizer::kWaitForever);
        held = true;
        for (int i = 0; i < 20; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (shown.operations.phase != 0.0)
                changedWhileHeld = true;
        }
        shown.GetLock()->Unlock();
    });
    // The wheel must not turn before the other thread has the lock, or the write would have
    // nothing to wait for.
    while (!held)
        std::this_thread::yield();
    Desktop().TurnWheel(120);
    // The thread refers to locals of this test, so it has to end before they go and before the
    // results are read.
    host.join();
    EXPECT_FALSE(changedWhileHeld);
    EXPECT_NEAR(shown.operations.phase, 0.01, 1e-12);
}

} // namespace
