/*
 * Tests the properties menu of an envelope graph against an editor in a shown window: the rows it
 * builds, the edits it makes at once and those that wait for its modal run to end. Each test
 * builds the menu from the editor, a graph, a position, a list of target points and a flag that
 * offers insertion. It then calls handlers directly or goes through Run, which queues a callback
 * and enters the modal loop. Results are read back from the envelope by point index, so they
 * depend on the points being sorted by x. The last tests delete points, the editor or the graph
 * while the menu still refers to them.
 */
#include "dsp/envelope/NEnvelope.h"
#include "foundation/NRuntime.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/time/NRandom.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NEnvelopeGraph.h"
#include "gui/graphs/NEnvelopeGraphMenu.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/graphs/NStepSequencerEditor.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NSelector.h"
#include "support/NGuiFixture.h"
#include "support/NPostCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

/// A window holding a graph editor (400 x 300) with percent axes over one envelope graph: x and y 0 .. 1,
/// fixed end points at 0 and 1 and three free points at 0.25, 0.5 and 0.75.
class EnvelopeMenuTest : public NGuiFixture {
protected:
    void SetUp() override {
        window_ = &MakeWindow({400, 300});
        editor_ = &window_->AddChild<NGraphEditor>("graph");
        editor_->SetAxisRenderer(NGraphEditor::Axis::X, &percentsX_);
        editor_->SetAxisRenderer(NGraphEditor::Axis::Y, &percentsY_);
        window_->SetLinkedControl(editor_);
        editor_->AddGraph(graph_, true);
        // The end points sit at x = 0 and x = 1; 0.2 and 0.8 are not positions.
        Envelope().AddEndPoints(0.2, 0.8);
        for (double x : {0.25, 0.5, 0.75})
            Envelope().AddPoint(x, 0.5, 0.0);
        // After sorting, index i stands for x = 0.25 * i. The tests rely on this whenever they
        // pick targets by index.
        Envelope().SortPoints();
        // Comes last because the menu builds its snap boxes only for axes with a grid, and the
        // grid exists only once the editor has painted.
        Show(*window_);
    }
    // A test that deletes the window itself must first set window_ to null, otherwise the window
    // would be deleted a second time here.
    void TearDown() override {
        // The editor refers to the graph, which goes with the fixture.
        if (window_ != nullptr)
            DeleteWindow(*window_);
    }

    NEnvelope& Envelope() { return graph_.GetEnvelope(); }
    NEnvelopePoint& Point(int32_t index) { return Envelope().GetPoint(index); }
    // Yields the addresses of points inside the envelope, so call it after the envelope has been
    // rebuilt. Clearing or removing points leaves the earlier pointers dangling.
    std::vector<NEnvelopePoint*> Targets(std::initializer_list<int32_t> indices) {
        std::vector<NEnvelopePoint*> targets;
        for (int32_t index : indices)
            targets.push_back(&Point(index));
        return targets;
    }
    std::vector<NEnvelopePoint*> AllPoints() {
        std::vector<NEnvelopePoint*> targets;
        for (int32_t i = 0; i < Envelope().GetPointCount(); ++i)
            targets.push_back(&Point(i));
        return targets;
    }
    /// Runs the menu modally; `during` runs inside the modal loop, which then closes with `close`.
    int32_t Run(NEnvelopeGraphMenu& menu, const std::function<void()>& during) {
        // Queued before ExecuteMenu because that call returns only when the modal loop has ended.
        // The closure holds its own copy of `during`, while whatever `during` captured by
        // reference stays alive because Run blocks the caller.
        Desktop().Post([&menu, during] {
            if (during)
                during();
        });
        return menu.ExecuteMenu();
    }
    /// A click on a menu button, as its click event reaches the menu.
    static void Click(NControl& button) {
        // A failed ASSERT leaves only this helper, which has to return void for that; the calling
        // test carries on.
        auto* pressable = dynamic_cast<NButton*>(&button);
        ASSERT_NE(pressable, nullptr);
        pressable->Click(1, 1);
    }
    // Looks at direct children only, so the "Menu" button of a snap box has to be searched for in
    // the box and not in the menu. Null means that the row was not built, which several tests
    // check for.
    static NControl* Child(NControl& parent, const char* id) {
        for (NControl* child : parent.GetChildren())
            if (child->GetID() == NString(id))
                return child;
        return nullptr;
    }

    // The editor is handed the addresses of both renderers. As fixture members they outlive the
    // window, which TearDown deletes before the members are destroyed.
    NAxisRendererPercents percentsX_{0, 100, 20};
    NAxisRendererPercents percentsY_{0, 100, 20};
    NEnvelopeGraph graph_;
    NWindow* window_ = nullptr;
    NGraphEditor* editor_ = nullptr;
};

} // namespace

TEST_F(EnvelopeMenuTest, TheCaptionNamesAllPointsOnePointOrTheCount) {
    struct Case {
        int32_t targets;
        int32_t points;
        const char16_t* caption;
    };
    // The order of the checks matters for one target of one point: it fits both "all points" and
    // "Point properties", and the caption for all points wins.
    const Case cases[] = {
        {1, 1, u"Properties of all points"},
        {5, 5, u"Properties of all points"},
        {1, 5, u"Point properties"},
        {3, 5, u"Properties of 3 points"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NEnvelopeGraphMenu::MakeCaption(c.targets, c.points), NString(c.caption)) << c.targets;

    // One target out of five points, so the constructor has to arrive at the same caption as the
    // third case above.
    NEnvelopeGraphMenu menu(*editor_, graph_, {10, 10}, Targets({2}), false);
    EXPECT_EQ(menu.GetCaption(), NString(u"Point properties"));
}

TEST_F(EnvelopeMenuTest, RowsFollowTheTargetsTheInsertionOfferAndTheGrid) {
    // Without both grids the snap boxes below would be missing for a reason that has nothing to do
    // with the targets.
    ASSERT_FALSE(editor_->GetXGrid().IsEmpty());
    ASSERT_FALSE(editor_->GetYGrid().IsEmpty());
    {
        NEnvelopeGraphMenu menu(*editor_, graph_, {10, 10}, Targets({1, 2, 3}), true);
        EXPECT_NE(Child(menu, "Insert"), nullptr);
        EXPECT_NE(Child(menu, "Distribute"), nullptr);
        EXPECT_NE(menu.GetTypeSelector(), nullptr);
        EXPECT_EQ(menu.GetTypeSelector()->GetItemCount(), NEnvelopeGraphMenu::kTypeCount);
        for (NCheckBox* snap : {menu.GetSnapXBox(), menu.GetSnapYBox()}) {
            ASSERT_NE(snap, nullptr);
            EXPECT_NE(Child(*snap, "Menu"), nullptr);
        }
    }
    {
        NEnvelopeGraphMenu menu(*editor_, graph_, {10, 10}, Targets({1, 2}), false);
        EXPECT_EQ(Child(menu, "Insert"), nullptr);
        EXPECT_EQ(Child(menu, "Distribute"), nullptr) << "distributing needs three targets";
        EXPECT_NE(Child(menu, "Randomize"), nullptr);
    }
    {
        // With no targets the rows that edit points disappear, but the lock box remains. It shows
        // On because the condition "no target is unlocked" holds for an empty list.
        NEnvelopeGraphMenu menu(*editor_, graph_, {10, 10}, {}, true);
        EXPECT_EQ(menu.GetTypeSelector(), nullptr);
        EXPECT_EQ(Child(menu, "Clear"), nullptr);
        ASSERT_NE(menu.GetLockedBox(), nullptr);
        EXPECT_EQ(menu.GetLockedBox()->GetCheck(), NCheckBoxState::On) << "no target is unlocked";
    }
    // An editor that never painted drew no grid: no snap boxes.
    NWindow& hidden = MakeWindow({300, 200}, {0, 0}, "hidden");
    // The window is never shown, so this editor has no grid although the graph and its points are
    // the same as above. The snap boxes thus depend on the editor passed in.
    auto& unpainted = hidden.AddChild<NGraphEditor>("unpainted");
    NEnvelopeGraphMenu menu(unpainted, graph_, {10, 10}, Targets({1}), false);
    EXPECT_EQ(menu.GetSnapXBox(), nullptr);
    EXPECT_EQ(menu.GetSnapYBox(), nullptr);
}

TEST_F(EnvelopeMenuTest, TheLastRowKeepsAGapAboveTheButtonBar) {
    // Both kinds of menu are measured because the targets decide which rows exist, and with them
    // what lies lowest above the button.
    for (const bool withTargets : {true, false}) {
        SCOPED_TRACE(withTargets ? "with targets" : "without");
        NEnvelopeGraphMenu menu(*editor_, graph_, {10, 10},
                                withTargets ? Targets({1, 2, 3}) : std::vector<NEnvelopePoint*>{}, true);
        Run(menu, [&] {
            Pump();
            const NControl* ok = Child(menu, "okbutton");
            ASSERT_NE(ok, nullptr);
            int32_t rowsBottom = -1;
            for (const NControl* child : menu.GetChildren())
                if (child != ok)
                    rowsBottom = std::max(rowsBottom, child->GetRectangleInParent().bottom);
            // The bottom coordinate is the last pixel row a control covers, hence the extra 1.
            // With rowsBottom 99 and a button top of 106, the rows 100 to 105 are free, and 106 -
            // 99 - 1 gives 6.
            EXPECT_GE(ok->GetRectangleInParent().top - rowsBottom - 1,
                      NTestStyle::StdMetric(NStdMetric::DefLayoutSpace));
            menu.CloseWindow(kModalCancelled);
        });
    }
}

TEST_F(EnvelopeMenuTest, BoxesAndTheTypeSelectorChangeTheTargetsAtOnceAndPostBothNotices) {
    struct Case {
        const char* name;
        std::function<void(NEnvelopeGraphMenu&)> act;
        std::function<bool(const NEnvelopePoint&)> changed;
    };
    // Each `changed` must be false for an untouched point, as point 3 verifies. New points start
    // with lock sides and proportional set, so for these two a change means that the bit is now
    // clear, while for Locked it means that the bit is set.
    const Case cases[] = {
        {"Locked", [](NEnvelopeGraphMenu& m) { m.GetLockedBox()->Toggle(); },
         [](const NEnvelopePoint& p) { return (p.flags & NEnvelopePoint::kLocked) != 0; }},
        {"Lock sides", [](NEnvelopeGraphMenu& m) { m.GetLockSidesBox()->Toggle(); },
         [](const NEnvelopePoint& p) { return (p.flags & NEnvelopePoint::kLockSides) == 0; }},
        {"Proportional", [](NEnvelopeGraphMenu& m) { m.GetProportionalBox()->Toggle(); },
         [](const NEnvelopePoint& p) { return (p.flags & NEnvelopePoint::kProportional) == 0; }},
        {"Faster smoothing", [](NEnvelopeGraphMenu& m) { m.GetFasterSmoothingBox()->Toggle(); },
         [](const NEnvelopePoint& p) { return p.smoothingType == NEnvelopeSmoothingType::Mode2; }},
        {"type Saw", [](NEnvelopeGraphMenu& m) { m.GetTypeSelector()->SetSelected(9, true); },
         [](const NEnvelopePoint& p) { return p.type == NEnvelopePointType::Saw; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one envelope, so the points are rebuilt to drop the flags and types left
        // by the previous case.
        Envelope().ClearPoints();
        Envelope().AddEndPoints(0.2, 0.8);
        for (double x : {0.25, 0.5, 0.75})
            Envelope().AddPoint(x, 0.5, 0.0);
        Envelope().SortPoints();
        // The counters start after the rebuild and before the menu acts, so that they measure the
        // menu's edit alone.
        NPostCounter changes(graph_.GetModel().OnChange);
        NPostCounter parameters(graph_.GetModel().OnParameterChange);
        NEnvelopeGraphMenu menu(*editor_, graph_, {10, 10}, Targets({1, 2}), false);
        c.act(menu);
        Pump();
        EXPECT_TRUE(c.changed(Point(1)));
        EXPECT_TRUE(c.changed(Point(2)));
        EXPECT_FALSE(c.changed(Point(3))) << "not a target";
        // Two targets changed but one notice of each kind arrived: notices are sent per edit, not
        // per point.
        EXPECT_EQ(changes.Delivered(), 1);
        EXPECT_EQ(parameters.Delivered(), 1);
    }
}

TEST_F(EnvelopeMenuTest, GlobalBoxesSetTheEnvelopeSwitchesWithoutANotice) {
    NPostCounter changes(graph_.GetModel().OnChange);
    NEnvelopeGraphMenu menu(*editor_, graph_, {10, 10}, Targets({1}), false);
    ASSERT_NE(menu.GetSnapXBox(), nullptr);
    menu.GetDrawingModeBox()->Toggle();
    menu.GetSnapXBox()->Toggle();
    // Delivers whatever is queued before the count is read; without it a count of zero would prove
    // nothing.
    Pump();
    EXPECT_EQ(Envelope().GetDrawingMode(), 1);
    EXPECT_EQ(Envelope().GetSnapToGridX(), 1);
    // Toggling the x box must not carry over to y, since the two axes keep separate switches.
    EXPECT_EQ(Envelope().GetSnapToGridY(), 0);
    EXPECT_EQ(changes.Delivered(), 0);
}

TEST_F(EnvelopeMenuTest, ClearButtonsResetCurvatureAndSmoothingOfTheTargets) {
    // Every point gets non-zero values, including those that are not targets. Point 1 can then
    // show at the end that the handlers left it alone.
    for (int32_t i = 0; i < Envelope().GetPointCount(); ++i) {
        Point(i).cx = 0.3;
        Point(i).c = -0.4;
        Point(i).smoothX1 = 0.5;
        Point(i).smoothX2 = 0.6;
    }
    NEnvelopeGraphMenu menu(*editor_, graph_, {10, 10}, Targets({2, 3}), false);
    NOnClickParams click;
    menu.OnClearCurvature(click);
    menu.OnClearSmoothing(click);
    for (int32_t i : {2, 3}) {
        EXPECT_EQ(Point(i).cx, 0.0);
        EXPECT_EQ(Point(i).c, 0.0);
        EXPECT_EQ(Point(i).smoothX1, 0.0);
        EXPECT_EQ(Point(i).smoothX2, 0.0);
    }
    EXPECT_EQ(Point(1).c, -0.4);
    EXPECT_EQ(Point(1).smoothX1, 0.5);
}

TEST_F(EnvelopeMenuTest, DistributeSpacesTheInnerTargetsEquallyBetweenTheOuterOnes) {
    Point(1).x = 0.1;
    Point(2).x = 0.15;
    Point(3).x = 0.2;
    Point(3).flags |= NEnvelopePoint::kLocked;
    // All five points are targets, so the outer ones at 0 and 1 stay put and the span is divided
    // into four gaps of 0.25. The crowded points at 0.1, 0.15 and 0.2 move to 0.25, 0.5 and 0.75.
    NEnvelopeGraphMenu menu(*editor_, graph_, {10, 10}, AllPoints(), false);
    NOnClickParams click;
    menu.OnDistribute(click);
    ASSERT_EQ(Envelope().GetPointCount(), 5);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_NEAR(Point(i).x, 0.25 * i, 1e-12) << "also locked points move";
}

TEST_F(EnvelopeMenuTest, RandomizeMovesEveryTargetByTheSharedStateWithinATenthAndTheRange) {
    Envelope().SetRangeY(0.0, 2.0);
    Point(1).y = 1.99;
    Point(2).y = 0.01;
    Point(3).y = 1.0;
    NRandomState32& state = NRuntime::Get().Random32();
    // This state belongs to the runtime and is shared. Any other draw between the seeding and
    // OnRandomize would shift the sequence and break the expected values.
    state.Seed(12345);
    uint32_t s = 12345;
    std::vector<double> expected;
    for (int32_t i : {1, 2, 3}) {
        s = NRandomState32::Step(s);
        // Repeats the handler's arithmetic with one step of the generator per target, in target
        // order. The 15 bits give 0 to 32767, so the factor runs from -16383/16384 to exactly 1.
        // Multiplied by 0.2, a tenth of the range 0 to 2, the largest move up is 0.2.
        const double moved = Point(i).y + 0.2 * (static_cast<int32_t>((s >> 16) & 0x7FFF) - 16383) / 16384.0;
        // Point 1 at 1.99 and point 2 at 0.01 lie close enough to the borders for a move to
        // overshoot, in which case the value stops at the border.
        expected.push_back(std::fmin(std::fmax(moved, 0.0), 2.0));
    }
    NEnvelopeGraphMenu menu(*editor_, graph_, {10, 10}, Targets({1, 2, 3}), false);
    NOnClickParams click;
    menu.OnRandomize(click);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(Point(i + 1).y, expected[static_cast<size_t>(i)], 1e-12);
        EXPECT_GE(Point(i + 1).y, 0.0);
        EXPECT_LE(Point(i + 1).y, 2.0);
    }
    for (int run = 0; run < 50; ++run) {
        // The bound applies to a single run. Moves add up over the runs, so each one is compared
        // with the value just before it and not with the starting value.
        const double before = Point(3).y;
        menu.OnRandomize(click);
        EXPECT_LE(std::fabs(Point(3).y - before), 0.2 + 1e-12);
    }
}

TEST_F(EnvelopeMenuTest, ClearPointsAfterTheRunKeepsFixedPointsAndStopsAtTheMinimumFromTheEnd) {
    struct Case {
        int32_t minimum;
        std::vector<double> left;
    };
    // All five points are targets in both cases. With minimum 0 the three free points go and the
    // fixed ends stay. With minimum 4 only one removal is allowed; counting from the end, 1.0 is
    // fixed, so 0.75 is the one to go.
    const Case cases[] = {
        {0, {0.0, 1.0}},
        {4, {0.0, 0.25, 0.5, 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimum);
        Envelope().ClearPoints();
        Envelope().AddEndPoints(0.2, 0.8);
        for (double x : {0.25, 0.5, 0.75})
            Envelope().AddPoint(x, 0.5, 0.0);
        Envelope().SortPoints();
        graph_.GetModel().SetPointCountLimits(c.minimum, 100);
        NPostCounter changes(graph_.GetModel().OnChange);
        NEnvelopeGraphMenu menu(*editor_, graph_, {10, 10}, AllPoints(), false);
        NControl* clear = Child(menu, "Clear");
        ASSERT_NE(clear, nullptr);
        // The click only ends the loop with a result; the points are removed after that, before
        // ExecuteMenu returns.
        EXPECT_EQ(Run(menu, [clear] { Click(*clear); }), NEnvelopeGraphMenu::kResultClearPoints);
        std::vector<double> left;
        for (int32_t i = 0; i < Envelope().GetPointCount(); ++i)
            left.push_back(Point(i).x);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(changes.Delivered(), 1);
    }
}

TEST_F(EnvelopeMenuTest, InsertPointAfterTheRunAddsAPointAtTheRememberedPosition) {
    const NRect& plot = editor_->GetPlotRectangle();
    // Shifted 20 pixels to the right of the middle so that the new point does not fall on the one
    // at 0.5.
    const NPoint at{(plot.left + plot.right) / 2 + 20, (plot.top + plot.bottom) / 2};
    NEnvelopeGraphMenu menu(*editor_, graph_, at, {}, true);
    NControl* insert = Child(menu, "Insert");
    ASSERT_NE(insert, nullptr);
    EXPECT_TRUE(insert->GetState().enabled);
    EXPECT_EQ(Run(menu, [insert] { Click(*insert); }), NEnvelopeGraphMenu::kResultInsertPoint);
    EXPECT_EQ(Envelope().GetPointCount(), 6);

    // Six points are present, so a maximum of 6 leaves no room. The button is still built but
    // disabled, whereas a menu without the insertion offer has no such button.
    graph_.GetModel().SetPointCountLimits(0, 6);
    NEnvelopeGraphMenu full(*editor_, graph_, at, {}, true);
    EXPECT_FALSE(Child(full, "Insert")->GetState().enabled) << "the maximum is reached";
}

TEST_F(EnvelopeMenuTest, TargetsRemovedDuringTheRunAreLeftAloneByHandlersAndResults) {
    NEnvelopeGraphMenu menu(*editor_, graph_, {10, 10}, Targets({1, 2, 3}), false);
    NControl* clear = Child(menu, "Clear");
    ASSERT_NE(clear, nullptr);
    const int32_t result = Run(menu, [&] {
        // A preset step or automation replaces points while the menu is open.
        Envelope().RemovePointAt(2);
        // Removed from the higher index down, so that index 1 still means the point at 0.25 after
        // the first removal.
        Envelope().RemovePointAt(1);
        // The new point takes the index of a removed target. A menu that knew its targets by index
        // alone would mistake it for one of them.
        Envelope().InsertPoint(1, NEnvelopePoint{});
        Point(1).x = 0.3;
        Point(1).y = 0.4;
        menu.GetLockedBox()->Toggle();
        menu.GetTypeSelector()->SetSelected(7, true);
        Pump();
        NOnClickParams click;
        menu.OnRandomize(click);
        menu.OnDistribute(click);
        Click(*clear);
    });
    EXPECT_EQ(result, NEnvelopeGraphMenu::kResultClearPoints);
    // Of the targets only the point at 0.75 was still there; the new point at 0.3 was never one.
    ASSERT_EQ(Envelope().GetPointCount(), 3);
    EXPECT_EQ(Point(1).x, 0.3);
    EXPECT_EQ(Point(1).y, 0.4);
    EXPECT_EQ(Point(1).flags & NEnvelopePoint::kLocked, 0);
    EXPECT_NE(Point(1).type, NEnvelopePointType::Stairs);
}

TEST_F(EnvelopeMenuTest, AnEditorClosedDuringTheRunIsNotTouchedAfterwards) {
    // Held by pointer so that the menu's destructor can be run at a chosen moment, after its
    // editor is gone.
    auto menu = std::make_unique<NEnvelopeGraphMenu>(*editor_, graph_, NPoint{10, 10}, AllPoints(), false);
    NControl* clear = Child(*menu, "Clear");
    NWindow* window = window_;
    const int32_t result = Run(*menu, [&] {
        // The click comes first, so the result to clear the points is already set when the editor
        // goes. The work after the loop must then notice the loss and skip the clearing.
        Click(*clear);
        // The host closes the editor while the result is on its way.
        window_ = nullptr;
        DeleteWindow(*window);
    });
    EXPECT_NE(result, -1);
    NOnClickParams click;
    menu->OnRandomize(click);
    EXPECT_FALSE(menu->PostChange());
    EXPECT_EQ(Envelope().GetPointCount(), 5) << "nothing was cleared";
    menu.reset();
}

TEST_F(EnvelopeMenuTest, TheGridUnitsMenuSetsTheUnitsOfItsAxisAndDisableClearsThem) {
    struct Case {
        const char* name;
        int32_t downs;
        bool yAxis;
        int32_t units;
    };
    // The cases build on each other because the envelope keeps its units. "Disable on y" has the
    // 16 of the case before it to clear, and the 5 on x must survive both y cases.
    const Case cases[] = {
        {"5 on x", 3, false, 5},
        {"16 on y", 15, true, 16},
        {"Disable on y", 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NEnvelopeGraphMenu menu(*editor_, graph_, {10, 10}, Targets({1}), false);
        NCheckBox* box = c.yAxis ? menu.GetSnapYBox() : menu.GetSnapXBox();
        ASSERT_NE(box, nullptr);
        NControl* button = Child(*box, "Menu");
        ASSERT_NE(button, nullptr);
        // The keys are queued up front because OnUnitsMenu returns only after the choice is made.
        // No Down leaves the selection on Disable, three reach 5 and fifteen reach 16.
        for (int32_t i = 0; i < c.downs; ++i)
            Desktop().Post([this] { Desktop().KeyDown(kKeyDown); });
        Desktop().Post([this] { Desktop().KeyDown(kKeyEnter); });
        // One handler serves both axes, and the clicked button is what tells it which axis is
        // meant.
        NOnClickParams click{nullptr, button, 1, 1};
        menu.OnUnitsMenu(click);
        EXPECT_EQ(c.yAxis ? Envelope().GetOverrideUnitsY() : Envelope().GetOverrideUnitsX(), c.units);
    }
    EXPECT_EQ(Envelope().GetOverrideUnitsX(), 5) << "the y menu left x alone";

    // Closing the units menu without a choice changes nothing.
    NEnvelopeGraphMenu menu(*editor_, graph_, {10, 10}, Targets({1}), false);
    // The units on x are still 5 from the first case, so a menu that wrote anything on Escape
    // would be noticed.
    NOnClickParams click{nullptr, Child(*menu.GetSnapXBox(), "Menu"), 1, 1};
    Desktop().Post([this] { Desktop().KeyDown(kKeyEscape); });
    menu.OnUnitsMenu(click);
    EXPECT_EQ(Envelope().GetOverrideUnitsX(), 5);
    EXPECT_EQ(NEnvelopeGraphMenu::UnitsFromChoice(2), 0);
}

TEST_F(EnvelopeMenuTest, TheStepSequenceBecomesOneStairsPointPerStepWithoutOneAtTheEnd) {
    // The range is 4 wide and there are eight steps, so they lie 0.5 apart: the first at -1, the
    // last at 2.5 and none at 3.
    Envelope().SetRangeX(-1.0, 3.0);
    graph_.SetFillBase(0.25);
    graph_.PrepareStepSequence();
    ASSERT_EQ(graph_.GetStepCount(), NEnvelopeGraph::kInitialSteps);
    // Index 31 lies beyond the eight steps in use, so the preparation fills the spare values with
    // the base as well. Raising the step count later then uncovers bars at the base.
    EXPECT_EQ(graph_.GetStepValues()[31], 0.25F);
    for (int32_t i = 0; i < 8; ++i)
        graph_.GetStepValues()[static_cast<size_t>(i)] = 0.1F * static_cast<float>(i);
    NPostCounter changes(graph_.GetModel().OnChange);
    NEnvelopeGraphMenu menu(*editor_, graph_, {10, 10}, {}, false);
    menu.ApplyStepSequence();
    // The five earlier points, fixed ends included, are replaced and not added to.
    ASSERT_EQ(Envelope().GetPointCount(), 8);
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(Point(i).x, -1.0 + i * 0.5);
        EXPECT_FLOAT_EQ(static_cast<float>(Point(i).y), 0.1F * static_cast<float>(i));
        EXPECT_EQ(Point(i).type, NEnvelopePointType::Stairs);
        EXPECT_EQ(Point(i).flags, NEnvelopePoint::kLockSides | NEnvelopePoint::kProportional);
    }
    EXPECT_EQ(changes.Delivered(), 1);
}

TEST_F(EnvelopeMenuTest, TypeIconsAreDrawnInTheShapeColourOnTransparentBlack) {
    NEnvelopeGraphMenu menu(*editor_, graph_, {10, 10}, Targets({1}), false);
    for (int32_t type = 0; type < NEnvelopeGraphMenu::kTypeCount; ++type) {
        SCOPED_TRACE(type);
        const NBitmap& icon = menu.GetTypeIcon(type);
        ASSERT_EQ(icon.Width(), 48);
        ASSERT_EQ(icon.Height(), 48);
        // Pixels are stored row by row from the top, so column x of row y has the index x + y *
        // 48.
        EXPECT_EQ(icon.Pixels()[0], NColor{}) << "the corner stays transparent black";
        int32_t inked = 0;
        for (int32_t i = 0; i < 48 * 48; ++i)
            inked += icon.Pixels()[i].alpha != 0 ? 1 : 0;
        EXPECT_GT(inked, 40);
        // The curve starts at the plot's lower left corner.
        const NColor start = icon.Pixels()[3 + 45 * 48];
        EXPECT_NE(start.alpha, 0);
    }
    // "Pulses" rises at once along the left edge; "Mode 2" stays low there.
    EXPECT_NE(menu.GetTypeIcon(8).Pixels()[3 + 10 * 48].alpha, 0);
    // Column 3 is where the curves start, at row 45. Row 10 is far above that, so it is inked only
    // if the curve climbs right at the left edge.
    EXPECT_EQ(menu.GetTypeIcon(1).Pixels()[3 + 10 * 48].alpha, 0);
}

TEST_F(EnvelopeMenuTest, TheStepSequencerWindowStartsAtTheFillBaseAndOnlyOkReplacesThePoints) {
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // Discards the sequence of the previous pass. Opening the sequencer then prepares a new
        // one from the fill base, which is why the count reads kInitialSteps after Cancel.
        graph_.SetStepCount(-1);
        graph_.SetFillBase(0.3);
        NEnvelopeGraphMenu menu(*editor_, graph_, {10, 10}, Targets({1}), false);
        NControl* open = Child(menu, "StepSequencer");
        ASSERT_NE(open, nullptr);
        bool seen = false;
        const int32_t result = Run(menu, [&] {
            // Queued before the click on the button, because the click opens a second modal dialog
            // and this code has to run inside that dialog's loop.
            Desktop().Post([&] {
                auto* steps = dynamic_cast<NStepSequencerEditor*>(menu.FindShownDialog());
                ASSERT_NE(steps, nullptr);
                EXPECT_EQ(steps->GetID(), NString("EnvelopeStepSequencerEditor"));
                EXPECT_EQ(steps->GetGraph().GetMinimum(), 0.0);
                EXPECT_EQ(steps->GetGraph().GetMaximum(), 1.0);
                EXPECT_EQ(steps->GetGraph().GetResetValue(), 0.3);
                seen = true;
                // The user draws two bars and lowers the step count.
                steps->GetGraph().SetBar(0, 0.9F);
                steps->GetGraph().SetBar(5, 0.1F);
                *steps->GetGraph().GetCountPointer() = 6;
                NButton* button = ok ? steps->GetButtonBar().ok : steps->GetButtonBar().cancel;
                button->Click(1, 1);
            });
            Click(*open);
        });
        // A failed ASSERT in the nested callback leaves only that callback. The flag shows that it
        // ran and got past the dialog lookup.
        EXPECT_TRUE(seen);
        if (ok) {
            EXPECT_EQ(result, kModalAccepted) << "OK closes the menu too";
            EXPECT_EQ(graph_.GetStepCount(), 6) << "the sequence stays for next time";
            ASSERT_EQ(Envelope().GetPointCount(), 6);
            for (int32_t i = 0; i < 6; ++i) {
                EXPECT_DOUBLE_EQ(Point(i).x, i / 6.0);
                // Bars 0 and 5 were drawn by hand and the rest still have the fill base of 0.3.
                // Bar 5 is the last one that counts after the step count drops to 6.
                const float expected = i == 0 ? 0.9F : i == 5 ? 0.1F : 0.3F;
                EXPECT_FLOAT_EQ(static_cast<float>(Point(i).y), expected);
            }
        } else {
            EXPECT_EQ(graph_.GetStepCount(), NEnvelopeGraph::kInitialSteps) << "Cancel restores the sequence";
            EXPECT_EQ(Envelope().GetPointCount(), 5);
        }
    }
}

TEST_F(EnvelopeMenuTest, AGraphDestroyedDuringTheRunIsNotTouchedAfterwards) {
    auto other = std::make_unique<NEnvelopeGraph>();
    other->GetEnvelope().AddEndPoints(0.5, 0.5);
    other->GetEnvelope().AddPoint(0.5, 0.5, 0.0);
    other->GetEnvelope().SortPoints();
    editor_->AddGraph(*other);
    // Collected by hand because Targets reads only the fixture's own graph. After sorting, index 1
    // is the free point between the two ends.
    std::vector<NEnvelopePoint*> targets{&other->GetEnvelope().GetPoint(1)};
    NEnvelopeGraphMenu menu(*editor_, *other, {10, 10}, targets, false);
    NControl* clear = Child(menu, "Clear");
    ASSERT_NE(clear, nullptr);
    const int32_t result = Run(menu, [&] {
        // The owner replaces its graph while the menu is open.
        other.reset();
        // From here on the graph, its envelope and the target point are freed. The handlers may
        // therefore touch neither the target nor the model, not even to post a notice.
        menu.GetLockedBox()->Toggle();
        Pump();
        NOnClickParams click;
        menu.OnRandomize(click);
        Click(*clear);
    });
    EXPECT_EQ(result, NEnvelopeGraphMenu::kResultClearPoints);
    EXPECT_FALSE(menu.PostChange());
    EXPECT_EQ(Envelope().GetPointCount(), 5) << "the editor's other graph is left alone";
}
