// The graph editor page in a real window embedded in a plain host window, driven through the system's
// input queue: zooming by the wheel, a zoom rectangle, panning, the digit and arrow keys; dragging points,
// curvature circles, segments and smoothing bars; double clicks, freehand strokes, erasing and the keys
// that act on release; and the envelope menu as a real pop-up with its units menu and step window.
#include "GraphPage.h"
#include "RealWindowTest.h"

#include "foundation/events/NEventProcessor.h"
#include "gui/graphs/NBarGraph.h"
#include "gui/graphs/NEnvelopeGraphMenu.h"
#include "gui/graphs/NStepSequencerEditor.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NSelector.h"
#include "support/NControlSearch.h"
#include "support/NTestStyle.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// Shows the page in a real window, turns envelope values into editor pixels, sends mouse and key
// input there and then checks the envelope, the view or the shown pixels. Open has to run before
// the helpers that use editor_, which is null until then. Pixel positions follow the current view
// and curve, so tests work them out anew after a change. The menu tests queue script steps first
// and then right-click, so that the steps run while the menu is open.
class GraphsWin32 : public RealWindowTest {
protected:
    void SetUp() override { StartWindowManager(std::make_unique<NTestStyle>()); }

    NGraphEditor& Open() {
        ShowWindowWith([this](NWindow& window) { editor_ = &page_.Build(window, 640, 360); });
        Settle(150);
        return *editor_;
    }

    NEnvelope& Envelope() { return page_.Envelope(); }
    NEnvelopeGraph& Graph() { return page_.envelopeGraph; }
    // The lock is held for this one read; a loop that calls Count and PixelOf takes it anew for
    // each call.
    int32_t Count() {
        NSynchronizerLocker lock(Graph().GetEnvelopeLock());
        return Envelope().GetPointCount();
    }

    /// The editor pixel of a fraction of the envelope's x range and a level in dB, rounded.
    NPoint At(double fraction, double db) {
        // The fraction runs over the envelope's whole x range, not over the part in view: with a
        // range from 2 to 10, a fraction of 0.25 gives 4.
        const double x = Envelope().GetMinX() + (Envelope().GetMaxX() - Envelope().GetMinX()) * fraction;
        return {static_cast<int32_t>(std::lround(Graph().ValueToPixelX(x))),
                static_cast<int32_t>(std::lround(Graph().ValueToPixelY(db)))};
    }
    // The index must be that of an existing point. The reference to the point is used only while
    // the lock is held; the caller gets a plain pixel position.
    NPoint PixelOf(int32_t index) {
        NSynchronizerLocker lock(Graph().GetEnvelopeLock());
        const NEnvelopePoint& point = Envelope().GetPoint(index);
        return {static_cast<int32_t>(std::lround(Graph().ValueToPixelX(point.x))),
                static_cast<int32_t>(std::lround(Graph().ValueToPixelY(point.y)))};
    }
    /// The curve's pixel row at a fraction of the x range.
    NPoint OnCurve(double fraction) {
        // Asks the envelope for its value at x, so the result lies on the drawn curve between
        // points too, where a drag has to start to catch a segment.
        const double x = Envelope().GetMinX() + (Envelope().GetMaxX() - Envelope().GetMinX()) * fraction;
        NSynchronizerLocker lock(Graph().GetEnvelopeLock());
        return {static_cast<int32_t>(std::lround(Graph().ValueToPixelX(x))),
                static_cast<int32_t>(std::lround(Graph().ValueToPixelY(Envelope().GetValueAt(x))))};
    }

    void LeftDrag(NPoint from, NPoint to, std::initializer_list<WORD> held = {}, int32_t steps = 8) {
        DragWith(*editor_, Button::Left, from, to, held, steps);
    }
    void RightClick(NPoint at) {
        PointAt(*editor_, at);
        NSendTestInput({NMouseInput(MOUSEEVENTF_RIGHTDOWN), NMouseInput(MOUSEEVENTF_RIGHTUP)});
        Settle(150);
    }

    /// The pixels of the bottom label band as shown.
    std::vector<uint32_t> BottomLabels() {
        const NBitmap image = NReadWindowPixels(handle_);
        std::vector<uint32_t> pixels;
        const NRect& plot = editor_->GetPlotRectangle();
        // Editor rows and columns are shifted by the editor's place in the window, since the image
        // is of the whole window. With a plot bottom of 330 and an editor height of 360 the band
        // is rows 333 to 357.
        for (int32_t y = plot.bottom + 3; y < editor_->GetHeight() - 2; ++y)
            for (int32_t x = plot.left; x <= plot.right; ++x)
                pixels.push_back(NRgbOf(image.Row(editor_->GetWindowY() + y)[editor_->GetWindowX() + x]));
        return pixels;
    }
    // The share of the x axis in view: 1.0 is the whole axis, 0.5 is half of it.
    double ViewWidth() const { return editor_->GetViewXEnd() - editor_->GetViewXStart(); }

    /// A click into an empty spot of the plot, away from the curve, which gives the editor the focus.
    void Focus() {
        // A failed assertion here leaves only this helper; the calling test goes on with the
        // failure recorded.
        Click(*editor_, At(0.95, 20.0));
        ASSERT_TRUE(editor_->HasFocus());
    }

    GraphPage page_;
    NGraphEditor* editor_ = nullptr;
};

TEST_F(GraphsWin32, TheWheelTheRectangleThePanAndTheKeysMoveTheView) {
    NGraphEditor& editor = Open();
    page_.SetPoints({{0.0, 0.0}, {1.0, 0.0}});
    Settle();
    const NRect& plot = editor.GetPlotRectangle();
    ASSERT_GT(plot.right - plot.left, 500);
    const std::vector<uint32_t> whole = BottomLabels();

    Wheel(editor, CentreOf(plot), 2);
    EXPECT_LT(ViewWidth(), 0.95);
    EXPECT_NE(BottomLabels(), whole) << "the frequency labels follow the zoom";
    // Two notches back must undo two notches in exactly, hence the tolerance of 1e-9 instead of a
    // pixel's worth.
    Wheel(editor, CentreOf(plot), -2);
    EXPECT_NEAR(ViewWidth(), 1.0, 1e-9);

    Focus();
    // The deep zoom leaves room beside the view, which the arrow keys below need in order to move
    // it.
    Key('0');
    const double deep = ViewWidth();
    EXPECT_LT(deep, 0.1);
    const double start = editor.GetViewXStart();
    Key(VK_RIGHT);
    EXPECT_GT(editor.GetViewXStart(), start);
    Key(VK_LEFT);
    // Left must take back just what Right added, so both steps are of the same size.
    EXPECT_NEAR(editor.GetViewXStart(), start, 1e-9);
    const double yStart = editor.GetViewYStart();
    Key(VK_DOWN);
    EXPECT_NE(editor.GetViewYStart(), yStart);
    // Brings both axes back to the whole range. The fractions expected of the zoom rectangle below
    // hold only from there.
    Key('1');
    EXPECT_NEAR(ViewWidth(), 1.0, 1e-9);
    EXPECT_NEAR(editor.GetViewYEnd() - editor.GetViewYStart(), 1.0, 1e-9);

    // Alt and a drag from a quarter to three quarters of the plot show that half.
    const int32_t w = plot.right - plot.left;
    const int32_t h = plot.bottom - plot.top;
    // On a plot 600 pixels wide the drag runs from 150 to 450, which is 0.5 of the axis starting
    // at 0.25. The tolerance of 0.01 takes in the rounding to whole pixels, each less than 0.002
    // of a plot over 500 wide.
    LeftDrag({plot.left + w / 4, plot.top + h / 4}, {plot.left + 3 * w / 4, plot.top + 3 * h / 4}, {VK_MENU});
    EXPECT_NEAR(ViewWidth(), 0.5, 0.01);
    EXPECT_NEAR(editor.GetViewXStart(), 0.25, 0.01);
    EXPECT_NEAR(editor.GetViewYEnd() - editor.GetViewYStart(), 0.5, 0.01);
    EXPECT_EQ(Count(), 2) << "the zoom gesture leaves the envelope alone";

    // Alt+Ctrl and a drag to the left by a fifth of the plot moves the view right by a tenth of the axis.
    const double before = editor.GetViewXStart();
    // The view still shows half the axis from the zoom before, so 0.2 of the plot is 0.2 * 0.5 =
    // 0.1 of the axis.
    LeftDrag(CentreOf(plot), {CentreOf(plot).x - w / 5, CentreOf(plot).y}, {VK_MENU, VK_CONTROL});
    EXPECT_NEAR(editor.GetViewXStart() - before, 0.1, 0.01);
    EXPECT_NEAR(ViewWidth(), 0.5, 0.01);
    EXPECT_EQ(Count(), 2);
}

TEST_F(GraphsWin32, DragsMovePointsCirclesSegmentsAndSmoothingBars) {
    Open();
    // The gestures below build on each other's result: point 1 is moved, the segment from point 2
    // bent, points 3 and 4 raised, and point 2 smoothed last.
    page_.SetPoints({{0.0, 0.0}, {0.2, 6.0}, {0.45, -6.0}, {0.7, 9.0}, {1.0, 0.0}});
    Settle();

    // A point follows the pointer to within a pixel.
    const NPoint from = PixelOf(1);
    // The next point lies a quarter of the x range further right, so a move of 40 pixels keeps the
    // points in order and index 1 still names the dragged one.
    const NPoint to{from.x + 40, from.y - 30};
    LeftDrag(from, to);
    ASSERT_EQ(Count(), 5);
    EXPECT_LE(std::abs(PixelOf(1).x - to.x), 1);
    EXPECT_LE(std::abs(PixelOf(1).y - to.y), 1);

    // The curvature circle of the segment from point 2 bends it.
    const std::optional<NEnvelopeComputer::Vertex> handle = Graph().GetCurvatureHandle(2);
    ASSERT_TRUE(handle.has_value());
    const NPoint circle{static_cast<int32_t>(std::lround(Graph().ValueToPixelX(handle->x))),
                        static_cast<int32_t>(std::lround(Graph().ValueToPixelY(handle->y)))};
    LeftDrag(circle, {circle.x, circle.y + 40});
    // Only that the segment is bent is checked; which sign a downward drag gives is left open.
    EXPECT_NE(Envelope().GetPoint(2).c, 0.0);

    // A whole segment (3 to 4) moves up by both its ends.
    const double y3 = Envelope().GetPoint(3).y;
    const double y4 = Envelope().GetPoint(4).y;
    const NPoint segment = OnCurve(0.76);
    // Makes sure that the press will land on the segment. At 0.76 it is a fifth of the way from
    // point 3 at 0.7 to point 4 at 1.0.
    ASSERT_EQ(Graph().FindSegmentAt(segment.x, segment.y), 3);
    LeftDrag(segment, {segment.x, segment.y - 25});
    EXPECT_GT(Envelope().GetPoint(3).y, y3 + 1.0);
    EXPECT_GT(Envelope().GetPoint(4).y, y4 + 1.0);
    // Equal rises at both ends mean that the segment was shifted and not tilted.
    EXPECT_NEAR(Envelope().GetPoint(3).y - y3, Envelope().GetPoint(4).y - y4, 1e-6);

    // The right end of point 2's smoothing bar, beside the point, widens it.
    const NPoint bar{PixelOf(2).x + 7, PixelOf(2).y};
    // The spot must miss the point and hit its smoothing handle; otherwise the drag would test
    // moving the point instead of widening the bar.
    ASSERT_EQ(Graph().FindPointAt(bar.x, bar.y), -1);
    ASSERT_EQ(Graph().FindSmoothingHandleAt(bar.x, bar.y).index, 2);
    LeftDrag(bar, {bar.x + 30, bar.y});
    EXPECT_GT(Envelope().GetPoint(2).smoothX1, 0.0);
    EXPECT_EQ(Count(), 5);
}

TEST_F(GraphsWin32, DoubleClicksAddAndRemovePoints) {
    Open();
    page_.SetPoints({{0.0, 0.0}, {1.0, 0.0}});
    Settle();
    const NPoint empty = At(0.33, 15.0);
    DoubleClick(*editor_, empty);
    // The new point lies between the two ends in x, so it gets index 1 and the old last point
    // becomes index 2.
    ASSERT_EQ(Count(), 3);
    EXPECT_LE(std::abs(PixelOf(1).x - empty.x), 1);
    EXPECT_LE(std::abs(PixelOf(1).y - empty.y), 1);
    Settle(600); // the next press is no third click of the same gesture
    DoubleClick(*editor_, PixelOf(1));
    EXPECT_EQ(Count(), 2);
}

TEST_F(GraphsWin32, StrokesDrawAndCtrlWithTheRightButtonErases) {
    Open();
    page_.SetPoints({{0.0, 0.0}, {1.0, 0.0}});
    Settle();

    // A straight stroke with Ctrl over 300 pixels keeps only a few points, all on its row.
    const NPoint start = At(0.15, 12.0);
    // One point kept for each of the 30 steps would give more than 30 points; the upper limit of 6
    // shows that the stroke was thinned out.
    LeftDrag(start, {start.x + 300, start.y}, {VK_CONTROL}, 30);
    const int32_t drawn = Count();
    EXPECT_GE(drawn, 3);
    EXPECT_LE(drawn, 6);
    // The first and last points are left out: they are the ends set at 0 dB, while the stroke runs
    // at 12 dB.
    for (int32_t i = 1; i + 1 < drawn; ++i)
        EXPECT_LE(std::abs(PixelOf(i).y - start.y), 1) << "point " << i;

    // The middle button draws too: a rising stroke leaves points along it.
    const NPoint low = At(0.7, -15.0);
    DragWith(*editor_, Button::Middle, low, {low.x + 60, low.y - 60}, {}, 12);
    EXPECT_GT(Count(), drawn);
    bool nearStroke = false;
    // Thinning makes the index of the stroke's last point unknown, so all points are searched for
    // one within 2 pixels of where the pointer stopped.
    for (int32_t i = 0; i < Count(); ++i)
        nearStroke = nearStroke || (std::abs(PixelOf(i).x - (low.x + 60)) <= 2 &&
                                    std::abs(PixelOf(i).y - (low.y - 60)) <= 2);
    EXPECT_TRUE(nearStroke) << "the stroke ends where the pointer left it";

    // Ctrl with the right button erases the points of the columns it crosses.
    const int32_t before = Count();
    const NPoint erase = At(0.65, 0.0);
    // These 120 pixels cross the columns of the middle-button stroke, which began at 0.7 and ran
    // 60 pixels to the right, so there are points to erase.
    DragWith(*editor_, Button::Right, erase, {erase.x + 120, erase.y}, {VK_CONTROL}, 12);
    EXPECT_LT(Count(), before);
    for (int32_t i = 0; i < Count(); ++i) {
        const int32_t x = PixelOf(i).x;
        // Two pixels at either end are left open for rounding: with a start at column 300, no
        // point may remain in columns 303 to 417.
        EXPECT_FALSE(x > erase.x + 2 && x < erase.x + 118) << "point " << i << " at column " << x;
    }
    // The one top-level control is the test window itself. The right button without Ctrl opens the
    // envelope menu, which would count as a second.
    EXPECT_EQ(manager_->GetTopLevelControls().GetCount(), 1) << "no menu opened";
}

TEST_F(GraphsWin32, SelectAllAndDeleteActOnKeyRelease) {
    Open();
    page_.SetPoints({{0.0, 0.0}, {0.3, 6.0}, {0.6, -6.0}, {1.0, 0.0}});
    Settle();
    Focus();
    // Press and release go out in separate batches with a settle between them, so that the state
    // after the press alone can be checked.
    NSendTestInput({NKeyInput(VK_CONTROL), NKeyInput('A')});
    Settle();
    EXPECT_EQ(Envelope().CountSelected(), 0) << "nothing on the press";
    // A is released before Ctrl, so Ctrl is still down when the release that selects everything
    // arrives.
    NSendTestInput({NKeyInput('A', KEYEVENTF_KEYUP), NKeyInput(VK_CONTROL, KEYEVENTF_KEYUP)});
    Settle();
    EXPECT_EQ(Envelope().CountSelected(), 4);
    NSendTestInput({NKeyInput(VK_DELETE)});
    Settle();
    EXPECT_EQ(Count(), 4) << "nothing on the press";
    NSendTestInput({NKeyInput(VK_DELETE, KEYEVENTF_KEYUP)});
    Settle();
    // Asks only for fewer points, which leaves open whether the end points can be deleted.
    EXPECT_LT(Count(), 4);
}

// ---- The envelope menu.

class EnvelopeMenuWin32 : public GraphsWin32 {
protected:
    // Null while no menu is shown; the waits use this both to see the menu open and to see it
    // closed.
    NEnvelopeGraphMenu* OpenMenu() const { return FindShownTopLevel<NEnvelopeGraphMenu>(*manager_); }
    NControl* ShownTopLevel(const char* id) const {
        for (NControl* control : manager_->GetTopLevelControls())
            if (control->GetID() == NString(id))
                if (HWND handle = HandleOf(*control); handle != nullptr && ::IsWindowVisible(handle))
                    return control;
        return nullptr;
    }
    // Returns a step and looks the menu and its child up only when the step runs, because no menu
    // exists while the script is being put together. The id is kept as a bare pointer and must
    // outlive the script, as a string literal does.
    std::function<void()> ClickChild(const char* id) {
        return [this, id] {
            NEnvelopeGraphMenu* menu = OpenMenu();
            ASSERT_NE(menu, nullptr);
            NControl* child = FindControl(*menu, id);
            ASSERT_NE(child, nullptr) << id;
            // ClickStep gives back a callable; the trailing parentheses run it at once inside this
            // step.
            ClickStep(HandleOf(*menu), *child, {child->GetWidth() / 2, child->GetHeight() / 2})();
        };
    }
};

TEST_F(EnvelopeMenuWin32, ThePopUpsBoxesAndTypesActAtOnceAndInsertPointAfterItCloses) {
    Open();
    page_.SetPoints({{0.0, 0.0}, {0.3, 6.0}, {0.6, -6.0}, {1.0, 0.0}});
    Settle();
    const NPoint empty = At(0.45, 18.0);
    // Written by a script step and checked after the menu has closed, so it has to outlive the
    // script's run.
    RECT shown{};
    ModalScript script;
    script.WaitFor("the menu shows", [this] { return OpenMenu() != nullptr; });
    script.Pause(150);
    script.Do("read its rectangle", [&] { shown = SystemRectOf(HandleOf(*OpenMenu())); });
    script.Do("tick Locked", [&] {
        NCheckBox* box = OpenMenu()->GetLockedBox();
        ClickStep(HandleOf(*OpenMenu()), *box, {8, box->GetHeight() / 2})();
    });
    // The script goes on only when the envelope itself has changed, which shows that the box acts
    // while the menu is still open.
    script.WaitFor("every point locked", [this] {
        for (int32_t i = 0; i < Envelope().GetPointCount(); ++i)
            if ((Envelope().GetPoint(i).flags & NEnvelopePoint::kLocked) == 0)
                return false;
        return true;
    });
    script.Do("untick Locked", [&] {
        NCheckBox* box = OpenMenu()->GetLockedBox();
        ClickStep(HandleOf(*OpenMenu()), *box, {8, box->GetHeight() / 2})();
    });
    script.WaitFor("no point locked", [this] {
        for (int32_t i = 0; i < Envelope().GetPointCount(); ++i)
            if ((Envelope().GetPoint(i).flags & NEnvelopePoint::kLocked) != 0)
                return false;
        return true;
    });
    script.Do("pick Saw", [&] {
        NSelector& selector = *OpenMenu()->GetTypeSelector();
        // Item 9 has to be the saw type, as the next wait checks; reordering the selector's items
        // means changing this index.
        ClickStep(HandleOf(*OpenMenu()), selector, CentreOf(selector.GetItemRect(9)))();
    });
    script.WaitFor("every point a saw", [this] {
        for (int32_t i = 0; i < Envelope().GetPointCount(); ++i)
            if (Envelope().GetPoint(i).type != NEnvelopePointType::Saw)
                return false;
        return true;
    });
    script.Do("Insert point", ClickChild("Insert"));
    script.Start();
    RightClick(empty);
    // The result of the wait is not checked here: the assertion on the script below fails instead
    // and names the step that failed.
    NPumpTestMessagesUntil([&] { return script.IsFinished() && OpenMenu() == nullptr; }, 8000);
    Settle(200);
    ASSERT_TRUE(script.IsFinished()) << script.GetFailure();
    EXPECT_TRUE(LiesInside(shown, WorkAreaOf(handle_))) << Describe(shown);
    EXPECT_GT(shown.right - shown.left, 100);
    ASSERT_EQ(Count(), 5) << "the point is inserted once the menu has closed";
    bool inserted = false;
    // Searches by position, so the test does not depend on the index that the inserted point gets.
    for (int32_t i = 0; i < Count(); ++i)
        inserted =
            inserted || (std::abs(PixelOf(i).x - empty.x) <= 1 && std::abs(PixelOf(i).y - empty.y) <= 1);
    EXPECT_TRUE(inserted);

    ModalScript clear;
    clear.WaitFor("the menu shows", [this] { return OpenMenu() != nullptr; });
    clear.Pause(150);
    clear.Do("Clear points", ClickChild("Clear"));
    clear.Start();
    // Away from the inserted point: the menu works on the whole envelope.
    RightClick(At(0.85, 18.0));
    NPumpTestMessagesUntil([&] { return clear.IsFinished() && OpenMenu() == nullptr; }, 8000);
    Settle(200);
    ASSERT_TRUE(clear.IsFinished()) << clear.GetFailure();
    // Clearing removes the end points as well, so the envelope is left empty.
    EXPECT_EQ(Count(), 0);
}

TEST_F(EnvelopeMenuWin32, TheMenuButtonOpensTheGridUnitsMenu) {
    Open();
    page_.SetPoints({{0.0, 0.0}, {1.0, 0.0}});
    Settle();
    ModalScript script;
    script.WaitFor("the menu shows", [this] { return OpenMenu() != nullptr; });
    script.Pause(150);
    script.Do("its Menu button", [&] {
        // The button is looked up inside the box for snapping in x, so the choice must set the
        // units of x and leave those of y at 0.
        NControl* button = FindControl(*OpenMenu()->GetSnapXBox(), "Menu");
        ASSERT_NE(button, nullptr);
        ClickStep(HandleOf(*OpenMenu()), *button, {button->GetWidth() / 2, button->GetHeight() / 2})();
    });
    script.WaitFor("the units menu shows", [this] { return ShownTopLevel("EnvelopeUnitsMenu") != nullptr; });
    script.Pause(150);
    // Rows count from 0, so "Disable" is 0, 3 is 1 and 4 is 2.
    script.Do("choose 4", [&] {
        // A null result of the lookup stays null through the cast, so the one assertion covers
        // both a missing menu and one of another type.
        auto* units = dynamic_cast<NMenu*>(ShownTopLevel("EnvelopeUnitsMenu"));
        ASSERT_NE(units, nullptr);
        // "Disable", then 3, 4, ...
        ClickStep(HandleOf(*units), *units, CentreOf(units->GetItemRectangle(2)))();
    });
    script.WaitFor("the units set", [this] { return Envelope().GetOverrideUnitsX() == 4; });
    script.Pause(150);
    // Choosing the units leaves the envelope menu open, and the final wait ends only when it has
    // closed.
    script.Do("close the menu", [] {
        NSendTestInput({NKeyInput(VK_ESCAPE), NKeyInput(VK_ESCAPE, KEYEVENTF_KEYUP)});
    });
    script.Start();
    RightClick(At(0.5, 18.0));
    NPumpTestMessagesUntil([&] { return script.IsFinished() && OpenMenu() == nullptr; }, 8000);
    Settle(200);
    EXPECT_TRUE(script.IsFinished()) << script.GetFailure();
    EXPECT_EQ(Envelope().GetOverrideUnitsX(), 4);
    EXPECT_EQ(Envelope().GetOverrideUnitsY(), 0);
}

TEST_F(EnvelopeMenuWin32, TheStepWindowsBarsAreDrawnByHandBeforeOk) {
    Open();
    page_.SetPoints({{0.0, 0.0}, {1.0, 0.0}});
    Settle();
    // Set by the wait for the step window and used by the steps after it, so those steps must stay
    // behind that wait and before the window closes.
    NStepSequencerEditor* steps = nullptr;
    ModalScript script;
    script.WaitFor("the menu shows", [this] { return OpenMenu() != nullptr; });
    script.Pause(150);
    script.Do("Step sequencer", ClickChild("StepSequencer"));
    script.WaitFor("the step window shows", [&] {
        NEnvelopeGraphMenu* menu = OpenMenu();
        steps = menu != nullptr ? dynamic_cast<NStepSequencerEditor*>(menu->FindShownDialog()) : nullptr;
        return steps != nullptr && ::IsWindowVisible(HandleOf(*steps));
    });
    script.Pause(200);
    script.Do("draw across the first three bars", [&] {
        NGraphEditor& bars = steps->GetGraphEditor();
        const NRect& plot = bars.GetPlotRectangle();
        const int32_t width = plot.right - plot.left;
        // The first three of eight bars, at nine tenths of the height.
        const NPoint from{plot.left + width / 16, plot.bottom - (plot.bottom - plot.top) * 9 / 10};
        // Each of eight bars is an eighth of the plot wide, so 1/16 is the middle of the first and
        // 5/16 the middle of the third. On a plot 480 wide the drag runs from 30 to 150 across
        // bars of 60 pixels.
        Drag(bars, from, {plot.left + width * 5 / 16, from.y});
    });
    script.WaitFor("three bars high", [&] {
        const float* values = steps->GetGraph().GetValues();
        // The drag at nine tenths of the height must leave three values near 0.9, above the limit
        // of 0.8. The fourth bar must stay below 0.6, which shows that the stroke ended at the
        // third.
        return values[0] > 0.8F && values[1] > 0.8F && values[2] > 0.8F && values[3] < 0.6F;
    });
    script.Do("OK", [&] {
        NButton& ok = *steps->GetButtonBar().ok;
        ClickStep(HandleOf(*steps), ok, {ok.GetWidth() / 2, ok.GetHeight() / 2})();
    });
    script.Start();
    RightClick(At(0.5, 18.0));
    NPumpTestMessagesUntil([&] { return script.IsFinished() && OpenMenu() == nullptr; }, 10000);
    Settle(200);
    ASSERT_TRUE(script.IsFinished()) << script.GetFailure();
    EXPECT_EQ(Graph().GetStepCount(), NEnvelopeGraph::kInitialSteps);
    // OK replaces the two points set above with one stairs point for each step.
    ASSERT_EQ(Count(), NEnvelopeGraph::kInitialSteps);
    for (int32_t i = 0; i < Count(); ++i)
        EXPECT_EQ(Envelope().GetPoint(i).type, NEnvelopePointType::Stairs) << i;
    EXPECT_GT(Envelope().GetPoint(0).y, Envelope().GetPoint(3).y + 10.0)
        << "the drawn bars are the high stairs";
    // Bars 1 and 2 were drawn at one height, so their stairs may differ by no more than 3 dB.
    EXPECT_NEAR(Envelope().GetPoint(1).y, Envelope().GetPoint(2).y, 3.0);
}

} // namespace

namespace {

TEST_F(GraphsWin32, TheFillFollowsTheCurveInEveryBandOfColumns) {
    // The fill is blended band by band from one kept picture: each band shows its own columns. Between
    // 3 and 7 kHz (no areas there) the curve lies at -18 dB, so a row at -3 dB is inside the fill.
    NGraphEditor& editor = Open();
    page_.line = 0.0;
    // The curve drops to -18 dB between 0.7 and 0.86; the columns read below, from 0.72 to 0.84,
    // stay clear of both slopes.
    page_.SetPoints({{0.0, 0.0}, {0.68, 0.0}, {0.7, -18.0}, {0.86, -18.0}, {0.88, 0.0}, {1.0, 0.0}});
    Settle(200);
    std::vector<uint32_t> filled;
    std::vector<int32_t> columns;
    const int32_t row = At(0.0, -3.0).y;
    // Adding 0.01 repeatedly is inexact, so the last column near 0.84 may or may not be included;
    // the later loops go by the number collected.
    for (double fraction = 0.72; fraction <= 0.84; fraction += 0.01)
        columns.push_back(At(fraction, -3.0).x);
    for (const int32_t x : columns)
        filled.push_back(ShownAt(editor, x, row));
    // With the curve flat at 0 dB the row at -3 dB is no longer inside the fill. The view stays
    // the same, so the kept columns and row still name the same spots.
    page_.SetPoints({{0.0, 0.0}, {1.0, 0.0}});
    Settle(200);
    // Each column is compared with its own earlier colour, so a single band that failed to follow
    // the curve is enough to fail the test.
    for (size_t i = 0; i < columns.size(); ++i)
        EXPECT_NE(ShownAt(editor, columns[i], row), filled[i]) << "column " << columns[i];
}

} // namespace
