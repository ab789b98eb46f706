/*
 * Drives a graph editor through simulated pointer, wheel and key input and checks its view, its
 * painted pixels and the calls its graphs receive. A typical test builds the editor inside a
 * window, adds recording graphs, shows the window, acts, and pumps the queue before reading
 * results. The graphs write their paints and events into one shared log, which tests clear just
 * before the step they measure. Views are fractions 0 .. 1 of an axis, and a zoomer change takes
 * effect on them through ApplyZoomChange. Windows are deleted before the graphs, renderers and
 * locks they point to.
 */
#include "GraphEditorTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawer.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/graphs/NGraph.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/styles/NDrawerUsingStyle.h"
#include "gui/system/NCursor.h"
#include "gui/widgets/NZoomer.h"
#include "support/NGuiFixture.h"
#include "support/NTestStyle.h"
#include "values/NUnitTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// NaN compares unequal even to itself, so the tests check it through an empty optional or
// std::isfinite.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

/// A drawer that answers every style colour with one colour.
class StyleColorDrawer : public NDrawer {
public:
    explicit StyleColorDrawer(NColor color) : color_(color) {}
    // The index asked for is ignored, so a test need not know which style colour a graph picks.
    NColor GetStyleColor(int32_t) override { return color_; }

private:
    NColor color_;
};

/// A window holding one graph editor that fills it, shown on the windowless desktop. The graphs and
/// renderers it shows live in the fixture and outlive the window.
class GraphEditorTest : public NGuiFixture {
protected:
    // The body runs before the members are destroyed, so the window goes while its graphs and
    // renderers still exist. A test that deletes the window itself must set window_ to null, or it
    // would be deleted twice here.
    ~GraphEditorTest() override {
        if (window_ != nullptr)
            DeleteWindow(*window_);
    }
    RecordingGraph& NewGraph(const char* name) { return Keep(std::make_unique<RecordingGraph>(log_, name)); }
    // The reference is taken before the pointer moves into its list. It stays good afterwards,
    // even when the vector grows, because only the pointers move and not the objects. Anything
    // that is not an NGraph must be an axis renderer to compile.
    template <class T> T& Keep(std::unique_ptr<T> object) {
        T& kept = *object;
        if constexpr (std::is_base_of_v<NGraph, T>)
            graphs_.push_back(std::move(object));
        else
            renderers_.push_back(std::move(object));
        return kept;
    }

    // The window is remembered for ShowEditor and the destructor but not shown yet, so a test can
    // set options, ranges and graphs before the first paint.
    NGraphEditor& MakeEditor(NSize size = {400, 300}) {
        NWindow& window = MakeWindow(size, {100, 100});
        window_ = &window;
        auto& editor = window.AddChild<NGraphEditor>("graph");
        window.SetLinkedControl(&editor);
        return editor;
    }
    /// Shows the window and makes it the active one, which takes the pointer's moves and the keys.
    void ShowEditor() {
        Show(*window_);
        window_->ActivateWindow();
        Pump();
    }
    /// A point of the editor's plot, as fractions of its width and height from the top left.
    NPoint PlotPoint(const NGraphEditor& editor, double fx, double fy) const {
        // The casts drop the fraction: 0.3 of a plot 355 pixels wide is 106.5 and becomes 106.
        // Tests that compare exact values therefore convert the returned pixel back with
        // PixelToViewX or PixelToViewY instead of using the fraction they passed in.
        const NRect& plot = editor.GetPlotRectangle();
        return {plot.left + static_cast<int32_t>(fx * (plot.right - plot.left)),
                plot.top + static_cast<int32_t>(fy * (plot.bottom - plot.top))};
    }
    void PointerTo(const NGraphEditor& editor, NPoint point) { MoveTo(editor, point.x, point.y); }
    /// A left drag between two points of the editor with `modifiers` held.
    void Drag(const NGraphEditor& editor, NPoint from, NPoint to, uint8_t modifiers) {
        // The modifiers are set before the press, because the press decides which kind of drag
        // starts. Pumping after the press and again after the move has each handled before the
        // next one comes. The keys are let go at the end so that they do not leak into the next
        // step.
        Desktop().SetHeldKeys(modifiers);
        PointerTo(editor, from);
        Desktop().PressButton(kModLeftButton);
        Pump();
        PointerTo(editor, to);
        Pump();
        Desktop().ReleaseButton(kModLeftButton);
        Desktop().SetHeldKeys(0);
        Pump();
    }
    void Type(char16_t character) {
        // Builds a one-character string first, since the desktop takes text and needs it
        // terminated.
        Desktop().TypeText(NString(std::u16string(1, character).c_str()));
        Pump();
    }

    // The graphs are built with this log, so it is declared before them and destroyed after them.
    GraphLog log_;
    std::vector<std::unique_ptr<NGraph>> graphs_;
    std::vector<std::unique_ptr<NAxisRenderer>> renderers_;
    // Null until a window is made, and again once a test has deleted it.
    NWindow* window_ = nullptr;
};

/// The part of a window's image that a control covers.
NBitmap ImageOf(const NBitmap& window, const NControl& control) {
    // Reads at the control's position within the window and writes rows of size.width pixels
    // without gaps, so two images of the same control can be compared wherever it stood.
    const NSize size = control.GetEffectiveSize();
    NBitmap part(size.width, size.height);
    for (int32_t y = 0; y < size.height; ++y)
        for (int32_t x = 0; x < size.width; ++x)
            part.Pixels()[y * size.width + x] =
                window.ColorAt(control.GetWindowX() + x, control.GetWindowY() + y);
    return part;
}

bool SamePixels(const NBitmap& a, const NBitmap& b) {
    // The size check comes first and stops the comparison, so std::equal never reads past the
    // smaller bitmap. The pixel count is worked out in 64 bits, as a product of two 32-bit sizes
    // could overflow.
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Pixels(), a.Pixels() + int64_t{a.Width()} * a.Height(), b.Pixels());
}

/// Painted in one colour left of its middle and another right of it, so that what shows through a
/// child depends on where the child lies.
class TwoToneBackdrop : public NControl {
public:
    using NControl::NControl;
    void Paint(NDrawer& drawer) override {
        // FillRectangle includes its right and bottom edges, hence the - 1. At a width of 400 the
        // halves are 0 .. 199 and 200 .. 399, with no gap or overlap.
        const int32_t middle = GetWidth() / 2;
        drawer.FillRectangle(0, 0, middle - 1, GetHeight() - 1, NColor{200, 40, 40, 255}, NColorOp::Copy);
        drawer.FillRectangle(middle, 0, GetWidth() - 1, GetHeight() - 1, NColor{40, 200, 40, 255},
                             NColorOp::Copy);
    }
};

/// A data lock that runs a step once at the next release, as another thread that takes the lock
/// right after the editor would.
struct InterruptingLock : NSynchronizer {
    // Excludes nobody: the tests run on one thread, and only the moment of the release matters.
    int Lock(int) override { return 0; }
    void Unlock() override {
        // The step is taken out before it runs, so a release caused by the step itself finds
        // nothing and cannot run it again.
        if (auto step = std::exchange(atNextUnlock, nullptr))
            step();
    }
    std::function<void()> atNextUnlock;
};

// Checks that the view is finite, lies within 0 .. 1 and has an extent on both axes. The last two
// comparisons are strict because a view of size zero would leave the mapping to divide by zero.
void ExpectValidView(const NGraphEditor& editor) {
    for (double v :
         {editor.GetViewXStart(), editor.GetViewXEnd(), editor.GetViewYStart(), editor.GetViewYEnd()}) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
    }
    EXPECT_LT(editor.GetViewXStart(), editor.GetViewXEnd());
    EXPECT_LT(editor.GetViewYStart(), editor.GetViewYEnd());
}

} // namespace

// ---- Graph base.

TEST_F(GraphEditorTest, GraphColourIsOwnOrStyleColourScaledByOpacityNeverTransparent) {
    NGraphEditor& editor = MakeEditor();
    struct Case {
        NColor own;
        NColor style;
        float opacity;
        NColor expected;
    };
    // An own colour left empty gives way to the style's. The alpha is multiplied and then clamped
    // to 1 .. 255: 200 * 2.0 = 400 ends at 255, so the product is limited and not the opacity. 200
    // * -1.0 ends at 1, and 101 * 0.5 = 50.5 drops to 50. An opacity that is not a number counts
    // as the lowest alpha.
    const Case cases[] = {
        {{}, {10, 20, 30, 200}, 1.0F, {10, 20, 30, 200}},
        {{}, {10, 20, 30, 0}, 1.0F, {10, 20, 30, 1}},
        {{}, {10, 20, 30, 200}, 2.0F, {10, 20, 30, 255}},
        {{}, {10, 20, 30, 200}, -1.0F, {10, 20, 30, 1}},
        {{1, 2, 3, 101}, {10, 20, 30, 200}, 0.5F, {1, 2, 3, 50}},
        {{1, 2, 3, 255}, {10, 20, 30, 200}, std::numeric_limits<float>::quiet_NaN(), {1, 2, 3, 1}},
    };
    for (const Case& c : cases) {
        NGraph graph;
        graph.SetOwnColor(c.own);
        graph.SetOpacity(c.opacity);
        StyleColorDrawer drawer(c.style);
        const NColor color = graph.GetColor(editor, drawer);
        EXPECT_EQ(color, c.expected) << int{c.own.alpha} << " " << c.opacity;
    }
}

// NGraphPixel cuts towards zero, so 12.9 and -12.9 give 12 and -12. NGraphPixelRounded sends
// halves upwards: -2.5 gives -2, where std::round would give -3. Huge finite values saturate at
// the limit, while NaN and the infinities have no pixel at all.
TEST(GraphPixels, SaturateAndGiveNoPixelForNonFiniteValues) {
    EXPECT_EQ(NGraphPixel(12.9), 12);
    EXPECT_EQ(NGraphPixel(-12.9), -12);
    EXPECT_EQ(NGraphPixel(1e30), kGraphPixelLimit);
    EXPECT_EQ(NGraphPixel(-1e30), -kGraphPixelLimit);
    EXPECT_EQ(NGraphPixel(kNaN), std::nullopt);
    EXPECT_EQ(NGraphPixel(kInfinity), std::nullopt);
    EXPECT_EQ(NGraphPixelRounded(2.5), 3);
    EXPECT_EQ(NGraphPixelRounded(-2.5), -2);
    EXPECT_EQ(NGraphPixelRounded(-kInfinity), std::nullopt);
}

TEST_F(GraphEditorTest, MappingFollowsThePlotTheRangesAndTheView) {
    NGraphEditor& editor = MakeEditor();
    auto& graph = Keep(std::make_unique<NGraphWithRanges<NGraphWithRangesBase<10, 20, -1, 1>>>());
    // Passing true makes the editor take over the graph's ranges, 10 .. 20 and -1 .. 1, which the
    // next two checks read back.
    editor.AddGraph(graph, true);
    ShowEditor();
    EXPECT_EQ(editor.GetMinX(), 10.0);
    EXPECT_EQ(editor.GetMaxY(), 1.0);
    const NRect& plot = editor.GetPlotRectangle();
    const double width = plot.right - plot.left;
    const double height = plot.bottom - plot.top;
    // The expectations below divide by the width, so a collapsed plot ends the test here.
    ASSERT_GT(width, 100.0);
    // 15 is the middle of 10 .. 20. Pixels grow downwards while values grow upwards, so -1 lies on
    // the bottom edge and 1 on the top.
    EXPECT_DOUBLE_EQ(graph.ValueToPixelX(15.0), plot.left + width / 2);
    EXPECT_DOUBLE_EQ(graph.ValueToPixelY(-1.0), plot.bottom);
    EXPECT_DOUBLE_EQ(graph.ValueToPixelY(1.0), plot.top);

    // View x 0.25 .. 0.75 (values 12.5 .. 17.5), view y 0.5 .. 1 (values 0 .. 1).
    editor.GetZoomerX().SetRange(0.0, 1.0, 0.25, 0.5, false);
    // The y zoomer counts from the top while the view counts from the bottom: position 0 and size
    // 0.5 give a view start of 1 - (0 + 0.5) = 0.5.
    editor.GetZoomerY().SetRange(0.0, 1.0, 0.0, 0.5, false);
    editor.ApplyZoomChange();
    EXPECT_DOUBLE_EQ(editor.GetViewYStart(), 0.5);
    EXPECT_DOUBLE_EQ(editor.GetViewYEnd(), 1.0);
    // The offset is minus the lowest visible value and the scale is pixels per value. The x view
    // shows 12.5 .. 17.5, so the scale is width / 5. The y view shows 0 .. 1, so its scale is the
    // height, negative because pixels run downwards. The inverse ranges belong to the whole axes
    // and ignore the zoom: 1 / 10 and 1 / 2.
    const NGraphMapping& m = graph.GetMapping();
    EXPECT_DOUBLE_EQ(m.offsetX, -12.5);
    EXPECT_DOUBLE_EQ(m.scaleX, width / 5.0);
    EXPECT_DOUBLE_EQ(m.invScaleX, 5.0 / width);
    EXPECT_DOUBLE_EQ(m.offsetY, 0.0);
    EXPECT_DOUBLE_EQ(m.scaleY, -height);
    EXPECT_DOUBLE_EQ(m.invRangeX, 0.1);
    EXPECT_DOUBLE_EQ(m.invRangeY, 0.5);
    // (15 - 12.5) * width / 5 is width / 2: the middle of the range is still the middle of this
    // view.
    EXPECT_DOUBLE_EQ(graph.ValueToPixelX(15.0), plot.left + width / 2);
    EXPECT_DOUBLE_EQ(graph.ValueToPixelY(0.5), plot.bottom - height / 2);
    // A quarter of the width covers 5 / 4 = 1.25 values, and 12.5 + 1.25 = 13.75.
    EXPECT_NEAR(graph.PixelToValueX(plot.left + width / 4), 13.75, 1e-12);
    EXPECT_NEAR(graph.PixelToValueY(plot.top), 1.0, 1e-12);
    EXPECT_TRUE(graph.HasUsableMapping());

    // An empty range maps nothing.
    auto& flat = Keep(std::make_unique<NGraphWithRanges<NGraphWithRangesBase<5, 5, 0, 1>>>());
    editor.AddGraph(flat);
    EXPECT_FALSE(flat.HasUsableMapping());
}

// ---- Geometry.

TEST_F(GraphEditorTest, PlotIsTheClientAreaLessTheLabelBands) {
    NGraphEditor& editor = MakeEditor();
    ShowEditor();
    const NRect client = editor.GetClientRectangle();
    // The bare margin is 5 pixels. Left labels add 36 to it and bottom labels 12, which gives 41
    // and 17. Right labels, switched on further down, add 36 as well.
    EXPECT_EQ(editor.GetPlotRectangle(),
              (NRect{client.left + 41, client.top + 5, client.right - 5, client.bottom - 17}));
    EXPECT_EQ(editor.GetFrameRectangle().left, editor.GetPlotRectangle().left - 1);
    editor.SetOption(NGraphEditor::LeftLabels, false);
    editor.SetOption(NGraphEditor::BottomLabels, false);
    // Lays the editor out at once, so the rectangle can be read without pumping.
    editor.OnPlacementChanged();
    EXPECT_EQ(editor.GetPlotRectangle(),
              (NRect{client.left + 5, client.top + 5, client.right - 5, client.bottom - 5}));
    editor.SetOption(NGraphEditor::RightLabels, true);
    editor.SetOption(NGraphEditor::ZoomX, false);
    editor.OnPlacementChanged();
    EXPECT_FALSE(editor.GetZoomerX().GetState().visible);
    // The client rectangle is read again here, because the copy taken at the start dates from when
    // the x zoomer was still showing.
    EXPECT_EQ(editor.GetPlotRectangle().right, editor.GetClientRectangle().right - 41);
}

// ---- Zoom.

TEST_F(GraphEditorTest, WheelZoomsAboutThePointerUnlessAGraphTakesIt) {
    NGraphEditor& editor = MakeEditor();
    RecordingGraph& graph = NewGraph("A");
    editor.AddGraph(graph);
    ShowEditor();
    const NPoint point = PlotPoint(editor, 0.3, 0.6);
    // Taken from the whole pixel the pointer will stand on, since that is the value the zoom has
    // to hold in place.
    const double px = *editor.PixelToViewX(point.x);
    const double py = *editor.PixelToViewY(point.y);
    PointerTo(editor, point);
    Desktop().TurnWheel(120);
    Pump();
    // One wheel step of 120 multiplies the size of both views by 0.8. The step back divides by it
    // again, 0.8 / 0.8 = 1, so the whole axis shows once more.
    EXPECT_NEAR(editor.GetViewXEnd() - editor.GetViewXStart(), 0.8, 1e-12);
    EXPECT_NEAR(editor.GetViewYEnd() - editor.GetViewYStart(), 0.8, 1e-12);
    EXPECT_NEAR(*editor.PixelToViewX(point.x), px, 1e-12);
    EXPECT_NEAR(*editor.PixelToViewY(point.y), py, 1e-12);
    EXPECT_GT(graph.attachCount, 1) << "graphs follow the view";
    Desktop().TurnWheel(-120);
    Pump();
    EXPECT_NEAR(editor.GetViewXEnd() - editor.GetViewXStart(), 1.0, 1e-12);

    // From here on the graph takes the wheel event. The view must then stay exactly as it is,
    // although the graph was offered the same turn as before.
    graph.handles = true;
    Desktop().TurnWheel(120);
    Pump();
    EXPECT_EQ(graph.lastEvent, NSystemEventType::MouseWheel);
    EXPECT_DOUBLE_EQ(editor.GetViewXEnd() - editor.GetViewXStart(), 1.0);
}

// Digit n shows 0.75 to the power n - 1 of the axis, and 0 counts as ten: 1 shows everything, 2
// shows 0.75, 9 about 0.100 and 0 about 0.075.
TEST_F(GraphEditorTest, DigitsZoomEveryEnabledAxisAboutItsMiddle) {
    NGraphEditor& editor = MakeEditor();
    ShowEditor();
    editor.SetFocus();
    editor.GetZoomerX().SetRange(0.0, 1.0, 0.2, 0.4, false);
    editor.ApplyZoomChange();
    struct Case {
        char16_t key;
        double size;
    };
    for (const Case c :
         {Case{u'2', 0.75}, Case{u'0', std::pow(0.75, 9)}, Case{u'9', std::pow(0.75, 8)}, Case{u'1', 1.0}}) {
        // The digit 1 is tried from the small view that 9 leaves, to show that it brings back the
        // whole axis from anywhere.
        if (c.key != u'1') {
            // Each zoom about the middle of a view that does not touch the ends.
            editor.GetZoomerX().SetRange(0.0, 1.0, 0.3, 0.4, false);
            editor.ApplyZoomChange();
        }
        Type(c.key);
        EXPECT_NEAR(editor.GetViewXEnd() - editor.GetViewXStart(), c.size, 1e-12) << char(c.key);
        // The y view is not reset between the cases, which shows that a digit sets a size and does
        // not scale the current one: 0 pressed after 2 gives 0.75 to the ninth, not a further part
        // of 0.75.
        EXPECT_NEAR(editor.GetViewYEnd() - editor.GetViewYStart(), c.size, 1e-12) << char(c.key);
        if (c.key != u'1') {
            EXPECT_NEAR((editor.GetViewXEnd() + editor.GetViewXStart()) / 2, 0.5, 1e-12) << char(c.key);
        }
    }
    // Without zooming the digits are not handled, and the y axis alone keeps its digits.
    editor.SetOption(NGraphEditor::ZoomX, false);
    // The event is handed to the editor directly, because the answer whether it was handled is
    // what counts here.
    NSystemEvent digit;
    digit.type = NSystemEventType::Character;
    digit.character = u'2';
    EXPECT_TRUE(editor.ProcessKeyboardEvent(digit));
    // The x view was left whole by the digit 1 and must not move now, while y goes to 0.75.
    EXPECT_DOUBLE_EQ(editor.GetViewXEnd() - editor.GetViewXStart(), 1.0);
    EXPECT_NEAR(editor.GetViewYEnd() - editor.GetViewYStart(), 0.75, 1e-12);
    editor.SetOption(NGraphEditor::ZoomY, false);
    EXPECT_FALSE(editor.ProcessKeyboardEvent(digit));
}

TEST_F(GraphEditorTest, ArrowKeysPageTheViewThroughTheZoomers) {
    NGraphEditor& editor = MakeEditor();
    ShowEditor();
    editor.SetFocus();
    Type(u'3'); // 0.5625 of each axis, about the middle
    // The view of 0.5625 starts at (1 - 0.5625) / 2 = 0.21875 on both axes, so there is room to
    // page in each of the four directions.
    const double x = editor.GetViewXStart();
    const double y = editor.GetViewYStart();
    Desktop().KeyDown(kKeyRight);
    Desktop().KeyUp(kKeyRight);
    Pump();
    EXPECT_GT(editor.GetViewXStart(), x);
    const double paged = editor.GetViewXStart();
    Desktop().KeyDown(kKeyLeft);
    Pump();
    EXPECT_LT(editor.GetViewXStart(), paged);
    // Up lowers the position of the y zoomer, which counts from the top, and thereby raises the
    // view.
    Desktop().KeyDown(kKeyUp);
    Pump();
    EXPECT_GT(editor.GetViewYStart(), y) << "up shows higher values";
    const double raised = editor.GetViewYStart();
    Desktop().KeyDown(kKeyDown);
    Pump();
    EXPECT_LT(editor.GetViewYStart(), raised);
}

TEST_F(GraphEditorTest, AltRectangleZoomsIntoItInEitherDirection) {
    NGraphEditor& editor = MakeEditor();
    RecordingGraph& graph = NewGraph("A");
    editor.AddGraph(graph);
    ShowEditor();
    const NPoint a = PlotPoint(editor, 0.2, 0.3);
    const NPoint b = PlotPoint(editor, 0.6, 0.9);
    const double x0 = *editor.PixelToViewX(a.x);
    const double x1 = *editor.PixelToViewX(b.x);
    // The lower value comes from b, which lies further down the plot: 0.9 of its height against
    // 0.3 for a.
    const double y0 = *editor.PixelToViewY(b.y);
    const double y1 = *editor.PixelToViewY(a.y);
    // The digit 1 brings back the whole view before each drag. The expected ends were computed for
    // that view, and the second drag would otherwise start inside the first one's rectangle.
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        Type(u'1');
        graph.events.clear();
        Drag(editor, from, to, kModAlt);
        EXPECT_NEAR(editor.GetViewXStart(), x0, 1e-12);
        EXPECT_NEAR(editor.GetViewXEnd(), x1, 1e-12);
        EXPECT_NEAR(editor.GetViewYStart(), y0, 1e-12);
        EXPECT_NEAR(editor.GetViewYEnd(), y1, 1e-12);
        EXPECT_FALSE(graph.Saw(NSystemEventType::LeftButtonDown)) << "the editor kept the drag";
        EXPECT_FALSE(graph.Saw(NSystemEventType::LeftButtonUp));
        // The running drag is kept as an editor option, which must be cleared once the button is
        // up.
        EXPECT_FALSE(editor.GetOption(NGraphEditor::ZoomRectangleDrag));
    }
    // A rectangle without extent changes nothing.
    Type(u'1');
    // Both ends share the same x, so the rectangle is 0 pixels wide however tall it is.
    Drag(editor, a, {a.x, b.y}, kModAlt);
    EXPECT_DOUBLE_EQ(editor.GetViewXEnd() - editor.GetViewXStart(), 1.0);
    // With one zoom direction only, the Alt drag is the graphs'.
    editor.SetOption(NGraphEditor::ZoomY, false);
    graph.events.clear();
    Drag(editor, a, b, kModAlt);
    EXPECT_DOUBLE_EQ(editor.GetViewXEnd() - editor.GetViewXStart(), 1.0);
    EXPECT_TRUE(graph.Saw(NSystemEventType::LeftButtonDown));
    EXPECT_TRUE(graph.Saw(NSystemEventType::LeftButtonUp));
}

TEST_F(GraphEditorTest, AltCtrlDragPansTheViewWithThePointer) {
    NGraphEditor& editor = MakeEditor();
    ShowEditor();
    editor.SetFocus();
    Type(u'3');
    const NPoint from = PlotPoint(editor, 0.5, 0.5);
    // Moving left by 0.2 of the plot shifts the view by 0.2 * 0.5625 = 0.1125 to the right, and
    // moving down shifts it up by as much. It ends at 0.78125 + 0.1125 = 0.89375 on both axes,
    // short of 1, so neither axis is stopped at its end.
    const NPoint to = PlotPoint(editor, 0.3, 0.7);
    const double vx = *editor.PixelToViewX(from.x);
    const double vy = *editor.PixelToViewY(from.y);
    Drag(editor, from, to, kModAlt | kModCtrl);
    // The value that lay under the pointer lies under it still.
    EXPECT_NEAR(*editor.PixelToViewX(to.x), vx, 1e-9);
    EXPECT_NEAR(*editor.PixelToViewY(to.y), vy, 1e-9);
    // A pan keeps the size, so 0.5625 still shows.
    EXPECT_NEAR(editor.GetViewXEnd() - editor.GetViewXStart(), 0.5625, 1e-12);
    EXPECT_FALSE(editor.GetOption(NGraphEditor::PanDrag));
}

TEST_F(GraphEditorTest, AltDoubleClicksZoomAboutThePointer) {
    NGraphEditor& editor = MakeEditor();
    ShowEditor();
    const NPoint point = PlotPoint(editor, 0.25, 0.25);
    // The double clicks land where the pointer stands, so it has to be moved there first.
    PointerTo(editor, point);
    Desktop().SetHeldKeys(kModAlt);
    Desktop().DoubleClick(kModRightButton);
    Pump();
    // The right button zooms in by one wheel step's worth, to 0.8, and the left button undoes it.
    EXPECT_NEAR(editor.GetViewXEnd() - editor.GetViewXStart(), 0.8, 1e-12);
    Desktop().DoubleClick(kModLeftButton);
    Desktop().SetHeldKeys(0);
    Pump();
    EXPECT_NEAR(editor.GetViewXEnd() - editor.GetViewXStart(), 1.0, 1e-12);
}

// A graph that renders on attach (the audio image) must not render several times for one zoom step:
// neither the repaint nor the zoomers' later notices may attach it again.
TEST_F(GraphEditorTest, EachZoomStepAttachesEveryGraphOnce) {
    NGraphEditor& editor = MakeEditor();
    RecordingGraph& graph = NewGraph("A");
    editor.AddGraph(graph);
    ShowEditor();
    editor.SetFocus();
    Type(u'3');
    const NPoint a = PlotPoint(editor, 0.3, 0.3);
    const NPoint b = PlotPoint(editor, 0.6, 0.7);
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    // The steps run in order on one editor, each from the view the one before it left. The wheel
    // takes 0.5625 to 0.45, the digit then sets 0.75, and that still leaves room on the right for
    // the arrow key to page into.
    const Step steps[] = {
        {"wheel",
         [&] {
             PointerTo(editor, a);
             Pump();
             // The count is reset only after the preparation, so that a pointer move or a digit
             // which merely sets the scene is not counted.
             graph.attachCount = 0;
             Desktop().TurnWheel(120);
             Pump();
         }},
        {"digit",
         [&] {
             graph.attachCount = 0;
             Type(u'2');
         }},
        {"arrow key",
         [&] {
             graph.attachCount = 0;
             Desktop().KeyDown(kKeyRight);
             Desktop().KeyUp(kKeyRight);
             Pump();
         }},
        {"zoom rectangle",
         [&] {
             Type(u'1');
             graph.attachCount = 0;
             Drag(editor, a, b, kModAlt);
         }},
    };
    for (const Step& step : steps) {
        // The view is noted before the step, because an attach count of 1 means little if the step
        // did not zoom or move anything.
        const double start = editor.GetViewXStart();
        const double size = editor.GetViewXEnd() - start;
        step.act();
        EXPECT_TRUE(editor.GetViewXStart() != start || editor.GetViewXEnd() - editor.GetViewXStart() != size)
            << step.name << " changed the view";
        EXPECT_EQ(graph.attachCount, 1) << step.name;
    }
}

// ---- Graph input, cursors and help.

TEST_F(GraphEditorTest, EventsGoToEnabledVisibleGraphsInOrderUnderTheSharedLock) {
    NGraphEditor& editor = MakeEditor();
    RecordingGraph& hidden = NewGraph("hidden");
    RecordingGraph& disabled = NewGraph("disabled");
    RecordingGraph& first = NewGraph("first");
    RecordingGraph& second = NewGraph("second");
    RecordingGraph& third = NewGraph("third");
    hidden.ClearFlag(NGraph::Visible);
    disabled.ClearFlag(NGraph::Enabled);
    // This graph takes what it is offered, so the third must never be asked.
    second.handles = true;
    for (NGraph* graph : std::initializer_list<NGraph*>{&hidden, &disabled, &first, &second, &third})
        editor.AddGraph(*graph);
    ShowEditor();
    // Showing the window has already written paints into the log.
    log_.clear();
    const NPoint point = PlotPoint(editor, 0.5, 0.5);
    ClickAt(editor, point.x, point.y);
    // Each event: the first graph declines, the second takes it, the third never sees it.
    std::erase_if(log_, [](const std::string& entry) { return entry.rfind("event", 0) != 0; });
    // A click brings at least a press and a release, and each leaves two entries: one from the
    // graph that declines and one from the graph that takes it.
    ASSERT_GE(log_.size(), 4U);
    // The loop reads entries in pairs, so an odd count has to stop the test before it reads past
    // the end.
    ASSERT_EQ(log_.size() % 2, 0U);
    for (size_t i = 0; i < log_.size(); i += 2) {
        EXPECT_EQ(log_[i], "event first");
        EXPECT_EQ(log_[i + 1], "event second");
    }
    EXPECT_EQ(second.lastEvent, NSystemEventType::LeftButtonUp);
    EXPECT_TRUE(second.windowLockHeld);

    // A plot too small to map the pointer gives the graphs nothing.
    log_.clear();
    // The margins and labels take 46 pixels of the width and 22 of the height, which leaves at
    // most 14 by 18 for the plot.
    window_->SetSize(60, 40);
    Pump();
    ASSERT_FALSE(editor.HasInputPlot());
    NSystemEvent press;
    press.type = NSystemEventType::LeftButtonDown;
    editor.ProcessKeyboardEvent(press);
    EXPECT_TRUE(log_.empty());
}

TEST_F(GraphEditorTest, CursorsByDragGraphAndModifiers) {
    NGraphEditor& editor = MakeEditor();
    RecordingGraph& graph = NewGraph("A");
    editor.AddGraph(graph);
    ShowEditor();
    NCursor* cursor = nullptr;
    EXPECT_EQ(editor.GetCursorAt(100, 100, cursor), NStdCursor::Arrow);
    graph.cursor = NStdCursor::Pen;
    EXPECT_EQ(editor.GetCursorAt(100, 100, cursor), NStdCursor::Pen);
    // Without a cursor of its own the graph has no say, so the held keys decide: Alt announces the
    // zoom rectangle with a cross and Alt with Ctrl the pan.
    graph.cursor.reset();
    Desktop().SetHeldKeys(kModAlt);
    EXPECT_EQ(editor.GetCursorAt(100, 100, cursor), NStdCursor::Cross);
    Desktop().SetHeldKeys(kModAlt | kModCtrl);
    EXPECT_EQ(editor.GetCursorAt(100, 100, cursor), NStdCursor::Move);
    Desktop().SetHeldKeys(0);
    // The graph asks for its pen again, so the cursors below show that a drag in progress goes
    // before a graph's wish.
    graph.cursor = NStdCursor::Pen;
    const NPoint point = PlotPoint(editor, 0.5, 0.5);
    Desktop().SetHeldKeys(kModAlt | kModCtrl);
    PointerTo(editor, point);
    Desktop().PressButton(kModLeftButton);
    Pump();
    EXPECT_EQ(editor.GetCursorAt(point.x, point.y, cursor), NStdCursor::Move) << "a pan overrides the graphs";
    Desktop().ReleaseButton(kModLeftButton);
    // Ctrl is let go and the button pressed anew, as the keys held at the press choose between
    // panning and the zoom rectangle.
    Desktop().SetHeldKeys(kModAlt);
    Desktop().PressButton(kModLeftButton);
    Pump();
    EXPECT_EQ(editor.GetCursorAt(point.x, point.y, cursor), NStdCursor::Cross);
    Desktop().ReleaseButton(kModLeftButton);
    Desktop().SetHeldKeys(0);
    Pump();
}

TEST_F(GraphEditorTest, HelpNamesTheGesturesOfTheZoomingAxes) {
    NGraphEditor& editor = MakeEditor();
    RecordingGraph& graph = NewGraph("graph help");
    editor.AddGraph(graph);
    struct Case {
        bool zoomX;
        bool zoomY;
        int32_t editorItems;
    };
    // The gestures that need both axes, such as the zoom rectangle, are left out when only one
    // zooms, so the count falls from 4 to 1 and not to half.
    for (const Case c :
         {Case{true, true, 4}, Case{true, false, 1}, Case{false, true, 1}, Case{false, false, 0}}) {
        editor.SetOption(NGraphEditor::ZoomX, c.zoomX);
        editor.SetOption(NGraphEditor::ZoomY, c.zoomY);
        NXMLItem help("help");
        editor.GetHelpText(help);
        EXPECT_EQ(help.GetAttributeOr("controlname", ""), NString("Graph editor"));
        EXPECT_EQ(help.GetAttributeOr("control", ""),
                  NString("Graph editor will show and edit one or more graphs."));
        // One more than the editor's own items, for the graph's. Checking the count first also
        // keeps the indices below within the list.
        ASSERT_EQ(help.GetSubItemCount(), c.editorItems + 1);
        EXPECT_EQ(help.GetSubItemAt(c.editorItems)->Text(), NString("graph help"))
            << "graphs add theirs last";
        if (c.editorItems > 0) {
            // The text opens with the tag "<control>", which is 9 characters long, so the Z of
            // "Zoomers" stands at index 9.
            EXPECT_EQ(help.GetSubItemAt(0)->Text().Find(u'Z'), 9) << "\"<control>Zoomers...\" first";
        }
    }
}

// ---- Saved state.

TEST_F(GraphEditorTest, StateKeepsTheViewAndOneItemPerStoringGraph) {
    NGraphEditor& editor = MakeEditor();
    RecordingGraph& a = NewGraph("A");
    RecordingGraph& b = NewGraph("B");
    RecordingGraph& quiet = NewGraph("quiet");
    quiet.stores = false;
    editor.AddGraph(a);
    editor.AddGraph(b);
    editor.AddGraph(quiet);
    ShowEditor();
    editor.GetZoomerX().SetRange(0.0, 1.0, 0.1, 0.3, false);
    // Position 0.4 and size 0.5 counted from the top give a view of 1 - 0.9 = 0.1 up to 0.6, which
    // is what must come back after loading.
    editor.GetZoomerY().SetRange(0.0, 1.0, 0.4, 0.5, false);
    editor.ApplyZoomChange();
    a.value = 7;
    b.value = 9;
    NXMLItem state("state");
    EXPECT_TRUE(editor.SaveState(state));
    ASSERT_NE(state.FindSubItem("ZoomerX"), nullptr);
    EXPECT_NE(state.FindSubItem("ZoomerX")->FindAttribute("pagesize"), nullptr);
    // Items are numbered by the graph's place in the editor: B is graph1, and the silent graph
    // would have been graph2.
    EXPECT_NE(state.FindSubItem("graph1"), nullptr);
    EXPECT_EQ(state.FindSubItem("graph2"), nullptr) << "a graph that stores nothing leaves no item";

    // The values and the view are put back to defaults, so whatever is found after loading can
    // only come from the state.
    a.value = 0;
    b.value = 0;
    editor.GetZoomerX().ZoomDefault(false);
    editor.GetZoomerY().ZoomDefault(false);
    editor.ApplyZoomChange();
    const int32_t attaches = a.attachCount;
    // Renaming the item in capitals tests the lookup, since the editor itself writes the name in
    // small letters.
    state.FindSubItem("graph1")->SetName("GRAPH1");
    editor.LoadState(state);
    EXPECT_EQ(a.value, 7);
    EXPECT_EQ(b.value, 9) << "sub-items are found without regard to case";
    EXPECT_GT(a.attachCount, attaches);
    EXPECT_NEAR(editor.GetViewXStart(), 0.1, 1e-12);
    EXPECT_NEAR(editor.GetViewXEnd(), 0.4, 1e-12);
    EXPECT_NEAR(editor.GetViewYStart(), 0.1, 1e-12);
    EXPECT_NEAR(editor.GetViewYEnd(), 0.6, 1e-12);

    // A state without an item for graph 1 leaves it as it is.
    b.value = 3;
    state.RemoveSubItems("GRAPH1");
    editor.LoadState(state);
    EXPECT_EQ(b.value, 3);
}

TEST_F(GraphEditorTest, BadStatesKeepAValidViewAndEveryGraphPaints) {
    NGraphEditor& editor = MakeEditor();
    RecordingGraph& graph = NewGraph("A");
    editor.AddGraph(graph);
    ShowEditor();
    struct Case {
        const char* mmin;
        const char* mmax;
        const char* pos;
        const char* pagesize;
    };
    // Each row goes wrong in its own way. -1e308 .. 1e308 has finite ends but a length that
    // overflows to infinity. A page of 1e-300 at position 1 vanishes in rounding, since 1 + 1e-300
    // is 1, and would leave a view without extent. The null row stands for a state with no items
    // at all.
    const Case cases[] = {
        {"", "", "", ""},
        {"nan", "nan", "nan", "nan"},
        {"inf", "-inf", "inf", "inf"},
        {"5", "3", "4", "1"},
        {"-1e308", "1e308", "-1e308", "1e308"},
        {"0", "1", "0.5", "-1"},
        {"0", "1", "-7", "0"},
        {"0", "1", "1", "1e-300"},
        {"0", "1e-300", "0", "1e-300"},
        {"junk", "1", "x", "0.5"},
        {nullptr, nullptr, nullptr, nullptr},
    };
    // One editor loads the states in turn, so each has to cope with whatever view the last one
    // left.
    for (const Case& c : cases) {
        NXMLItem state("state");
        if (c.mmin != nullptr) {
            for (const char* name : {"ZoomerX", "ZoomerY"}) {
                NXMLItem* zoomer = state.AddSubItem(name);
                zoomer->SetAttribute("mmin", c.mmin);
                zoomer->SetAttribute("mmax", c.mmax);
                zoomer->SetAttribute("pos", c.pos);
                zoomer->SetAttribute("pagesize", c.pagesize);
            }
            // The graph gets the same odd text as its value and must still paint.
            state.AddSubItem("graph0")->SetAttribute("value", c.pos);
        }
        editor.LoadState(state);
        ExpectValidView(editor);
        // The zoomers keep their own limits of 0 and 1 and do not adopt those in the state.
        EXPECT_EQ(editor.GetZoomerX().GetMinimum(), 0.0);
        EXPECT_EQ(editor.GetZoomerY().GetMaximum(), 1.0);
        EXPECT_TRUE(graph.HasUsableMapping()) << c.pos;
        log_.clear();
        editor.InvalidateInWindow();
        Pump();
        // The log must hold exactly this entry: the graph is neither skipped nor painted twice.
        EXPECT_EQ(log_, GraphLog{"paint A"}) << (c.mmin != nullptr ? c.mmin : "none");
        NXMLItem saved("saved");
        // Saving again shows that a number which is not finite is not passed on to the next state.
        editor.SaveState(saved);
        const NAttribute* size = saved.FindSubItem("ZoomerX")->FindAttribute("pagesize");
        ASSERT_NE(size, nullptr);
        EXPECT_TRUE(std::isfinite(size->value.ToDouble()));
    }
}

// ---- Painting.

TEST_F(GraphEditorTest, GraphsPaintLastToFirstForegroundAfterwardsOverlaysApart) {
    NGraphEditor& editor = MakeEditor();
    RecordingGraph& a = NewGraph("A");
    RecordingGraph& front = NewGraph("front");
    RecordingGraph& b = NewGraph("B");
    RecordingGraph& hidden = NewGraph("hidden");
    RecordingGraph& overlay = NewGraph("overlay");
    RecordingGraph::CountingLock lock;
    front.SetFlag(NGraph::Foreground);
    hidden.ClearFlag(NGraph::Visible);
    // The flag is set before the graph is added, and adding it is what creates the painter.
    overlay.SetFlag(NGraph::Overlay);
    overlay.ClearFlag(NGraph::Visible);
    // The graph notes whether this lock was held while it painted. The lock is a local of the
    // test, so the window, which keeps a pointer to it, is deleted further down before the test
    // ends.
    a.watchedLock = &lock;
    editor.SetDataLock(&lock);
    for (NGraph* graph : std::initializer_list<NGraph*>{&a, &front, &b, &hidden, &overlay})
        editor.AddGraph(*graph);
    ASSERT_NE(overlay.GetOverlayPainter(), nullptr);
    ShowEditor();
    // The overlay painter paints after its parent, whatever the flags.
    std::erase_if(log_, [](const std::string& entry) { return entry.rfind("paint", 0) != 0; });
    // The graphs were added as A, front, B. The ordinary ones paint from last to first, so the
    // first added ends up on top, then the foreground one. The hidden graph is missing, while the
    // overlay paints although its Visible flag is cleared.
    EXPECT_EQ(log_, (GraphLog{"paint B", "paint A", "paint front", "paint overlay"}));
    EXPECT_TRUE(a.dataLockHeld);
    // A depth of 0 means that each time the lock was taken it was also released.
    EXPECT_EQ(lock.depth, 0);
    const NRect& area = editor.GetOverlayRectangle();
    EXPECT_EQ(overlay.GetOverlayPainter()->GetXInParent(), area.left);
    // The rectangle includes its right edge, so its width is one more than the difference.
    EXPECT_EQ(overlay.GetOverlayPainter()->GetWidth(), area.right - area.left + 1);
    EXPECT_EQ(area.left, editor.GetPlotRectangle().left - 2);
    // The painter lies over the plot but leaves the pointer to the editor and its graphs.
    const NPoint point = PlotPoint(editor, 0.5, 0.5);
    ClickAt(editor, point.x, point.y);
    EXPECT_TRUE(a.Saw(NSystemEventType::LeftButtonDown));

    // Removing a graph takes its painter; the editor forgets the rest when it goes.
    editor.RemoveGraph(overlay);
    EXPECT_EQ(overlay.GetOverlayPainter(), nullptr);
    RecordingGraph& later = NewGraph("later");
    later.SetFlag(NGraph::Overlay);
    editor.AddGraph(later);
    ASSERT_NE(later.GetOverlayPainter(), nullptr);
    // This graph outlives its editor, so it must not keep a pointer to a painter that was deleted
    // with the window.
    DeleteWindow(*window_);
    window_ = nullptr;
    EXPECT_EQ(later.GetOverlayPainter(), nullptr);
}

TEST_F(GraphEditorTest, AnEmptyPlotPaintsNothing) {
    // Margins and labels alone need 41 + 5 = 46 pixels of width, more than the 40 there are.
    NGraphEditor& editor = MakeEditor({40, 30});
    RecordingGraph& graph = NewGraph("A");
    editor.AddGraph(graph);
    ShowEditor();
    ASSERT_TRUE(NRectIsEmpty(editor.GetPlotRectangle()));
    EXPECT_TRUE(log_.empty());
}

TEST_F(GraphEditorTest, CachedStaticLayersKeepWhatLiesUnderTheEditorWhereItIsNow) {
    // Built by hand and not with MakeEditor, because the editor has to lie on another control
    // whose colours show through it.
    NWindow& window = MakeWindow({400, 160});
    window_ = &window;
    auto& backdrop = window.AddChild<TwoToneBackdrop>("backdrop");
    window.SetLinkedControl(&backdrop);
    auto& editor = backdrop.AddChild<NGraphEditor>("graph");
    editor.SetControlType(NControlType::NoBackground);
    editor.StoreSize(160, 120);
    editor.SetOption(NGraphEditor::CacheStaticLayers, true);
    ShowEditor();
    // Sets the cache option, repaints the whole window and returns a copy of the editor's part, so
    // the same scene can be drawn with and without the cache.
    const auto repaint = [&](bool cached) {
        editor.SetOption(NGraphEditor::CacheStaticLayers, cached);
        window.InvalidateInWindow();
        Pump();
        return ImageOf(Desktop().GetWindowImage(window), editor);
    };
    // Fills the cache, so the count read next already includes the first drawing of the layers.
    repaint(true);
    const int64_t paints = editor.GetStaticLayerPaints();

    // Moved over the other colour at the same size: the cache no longer holds what lies under it.
    editor.StorePosition(backdrop.GetWidth() - 170, 10);
    window.Repaint();
    Pump();
    const NBitmap moved = repaint(true);
    // The move and the two repaints after it draw the layers once in total: the first to run
    // notices the change and the next one uses the new cache.
    EXPECT_EQ(editor.GetStaticLayerPaints(), paints + 1);
    // A paint without the cache is the reference. Left-over pixels of the old colour would show as
    // a difference.
    EXPECT_TRUE(SamePixels(moved, repaint(false)));
}

TEST_F(GraphEditorTest, APaintFollowsTheCoveringAnswerGivenBeforeIt) {
    NGraphEditor& editor = MakeEditor();
    InterruptingLock lock;
    editor.SetDataLock(&lock);
    editor.SetOption(NGraphEditor::CacheStaticLayers, true);
    ShowEditor();
    // Invalidates only the editor, so that it alone has to restore its background.
    const auto repaint = [&] {
        editor.InvalidateInWindow();
        Pump();
        return ImageOf(Desktop().GetWindowImage(*window_), editor);
    };
    const NBitmap cached = repaint();
    const int64_t paints = editor.GetStaticLayerPaints();

    // What the static layers show changes right after the renderer was told that the paint covers its
    // background: the paint still copies the whole cache, which is the only background it has.
    lock.atNextUnlock = [&] { editor.InvalidateStaticLayers(); };
    // The layers are marked stale in the middle of this paint, yet the picture and the paint count
    // must stay as they were.
    EXPECT_TRUE(SamePixels(repaint(), cached));
    EXPECT_EQ(editor.GetStaticLayerPaints(), paints);
    // The next paint draws them anew, as a paint without the cache does.
    const NBitmap redrawn = repaint();
    EXPECT_EQ(editor.GetStaticLayerPaints(), paints + 1);
    editor.SetOption(NGraphEditor::CacheStaticLayers, false);
    EXPECT_TRUE(SamePixels(redrawn, repaint()));
    // The lock is a local and the fixture deletes the window only after the test body, so the
    // editor has to let go of it here.
    editor.SetDataLock(nullptr);
}

TEST_F(GraphEditorTest, DefaultGridIsSquareAndLeavesNothingToSnapTo) {
    NGraphEditor& editor = MakeEditor({400, 300});
    editor.SetOption(NGraphEditor::ZoomX, false);
    editor.SetOption(NGraphEditor::ZoomY, false);
    ShowEditor();
    const NRect& plot = editor.GetPlotRectangle();
    // Both edges belong to the plot, so the number of pixels is one more than the difference.
    const int32_t width = plot.right - plot.left + 1;
    const int32_t height = plot.bottom - plot.top + 1;
    // Columns: x labels every 60 pixels, each interval in 2 x 4 lines; rows: y labels every 30, in 4.
    const int32_t columns = (width / 60) * 4 * 2;
    // As an example, a plot of 354 by 278 pixels has 5 * 8 = 40 columns and 9 * 4 = 36 rows. The
    // divisions drop the remainder, so only whole label intervals count.
    const int32_t rows = (height / 30) * 4;
    const int32_t ox = editor.GetWindowX() + plot.left;
    const int32_t oy = editor.GetWindowY() + plot.bottom;
    // Half the distance between two lines, 354 / 40 / 2 = 4 pixels in the example, so a sample
    // taken there hits the background and not a line.
    const int32_t betweenColumns = width / columns / 2;
    const int32_t betweenRows = height / rows / 2;
    const NColor background = PixelAt(*window_, ox + betweenColumns, oy - betweenRows);
    // Every fourth column is a major line, at 4 * 354 / 40 = 35 pixels in the example. The sample
    // is raised by half a row so that no horizontal line crosses it.
    const NColor major = PixelAt(*window_, ox + 4 * width / columns, oy - betweenRows);
    const NColor minor = PixelAt(*window_, ox + width / columns, oy - betweenRows);
    EXPECT_NE(major, background);
    EXPECT_NE(minor, background);
    EXPECT_NE(major, minor);
    EXPECT_EQ(PixelAt(*window_, ox + betweenColumns, oy - 4 * height / rows), major)
        << "a major row every 30 pixels, as a major column";
    EXPECT_EQ(PixelAt(*window_, ox + betweenColumns, oy - height / rows), minor);
    // The default labels paint lines but record no positions, so snapping returns its input
    // unchanged.
    EXPECT_TRUE(editor.GetXGrid().IsEmpty());
    EXPECT_EQ(editor.SnapX(0.37), 0.37);
}

TEST_F(GraphEditorTest, RendererMarksBecomeGridPositionsUntilZoomedPastATenth) {
    NGraphEditor& editor = MakeEditor();
    FixedMarksRenderer& x =
        Keep(std::make_unique<FixedMarksRenderer>(std::vector<double>{0.0, 0.25, 0.5, 1.0}));
    FixedMarksRenderer& y = Keep(std::make_unique<FixedMarksRenderer>(std::vector<double>{0.0, 1.0}));
    editor.SetAxisRenderer(NGraphEditor::Axis::X, &x);
    editor.SetAxisRenderer(NGraphEditor::Axis::Y, &y);
    // The x intervals stay whole and each y interval is cut in four, which turns the single
    // interval 0 .. 1 into lines at 0.25, 0.5 and 0.75.
    editor.SetSubdivisions(1, 4);
    ShowEditor();
    EXPECT_GT(x.layouts, 0);
    EXPECT_EQ(std::vector<double>(editor.GetXGrid().begin(), editor.GetXGrid().end()),
              (std::vector<double>{0.25, 0.5}));
    // 0.37 is 0.12 away from 0.25 and 0.13 from 0.5, so the nearer one wins narrowly.
    EXPECT_EQ(editor.SnapX(0.37), 0.25);
    EXPECT_EQ(editor.SnapX(0.9), 1.0) << "0 and 1 join the grid";
    // Two marks give no major line, only the subdivisions between them.
    EXPECT_EQ(std::vector<double>(editor.GetYGrid().begin(), editor.GetYGrid().end()),
              (std::vector<double>{0.25, 0.5, 0.75}));
    // An override takes the base renderer's place.
    FixedMarksRenderer& other =
        Keep(std::make_unique<FixedMarksRenderer>(std::vector<double>{0.0, 0.75, 1.0}));
    editor.SetOverrideAxisRenderer(NGraphEditor::Axis::X, &other);
    Pump();
    EXPECT_EQ(std::vector<double>(editor.GetXGrid().begin(), editor.GetXGrid().end()),
              (std::vector<double>{0.75}));

    // The count is taken before zooming. The view that follows is 0.4 .. 0.5, a tenth of the axis
    // exactly, so it also tests that the limit itself belongs to the default labels.
    const int32_t layouts = other.layouts;
    editor.GetZoomerX().SetRange(0.0, 1.0, 0.4, 0.1, false);
    editor.ApplyZoomChange();
    Pump();
    EXPECT_EQ(other.layouts, layouts) << "a tenth or less of the axis uses the default labels";
    EXPECT_TRUE(editor.GetXGrid().IsEmpty());
    EXPECT_EQ(editor.SnapX(0.37), 0.37);
}

TEST_F(GraphEditorTest, DecibelAxisAsTallAsTheCurveEditorsLabelsEverySixDecibels) {
    // -24 .. 24 dB where each 6 dB leave room for a label and the gap, but not beside an end label pushed
    // wholly inside the plot: the curve editor's level axis at size 1 (301 pixels, labels 20 pixels tall),
    // here for the test font. The end labels stand on the plot's top and bottom, so that 18 dB and -18 dB
    // keep their labels and major lines.
    auto& levels = Keep(std::make_unique<NAxisRendererVolumedBValues>(-24.0, 24.0, 6, true));
    NTestStyle style;
    NBitmap bitmap(8, 8);
    NDrawerUsingStyle<NDrawerToNBitmap> drawer(nullptr, style);
    drawer.SetTarget(&bitmap);
    int32_t width = 0;
    int32_t labelHeight = 0;
    // The label is measured with the font the editor will use in the test, so the plot height
    // below fits whatever size that font has.
    levels.GetMarks().back().label->GetSize(drawer, width, labelHeight);
    // 48 dB in steps of 6 make 8 intervals, each as tall as a label plus 11 pixels. A label 20
    // pixels tall would give 8 * 31 = 248.
    const int32_t extent = 8 * (labelHeight + 11);
    NGraphEditor& editor = MakeEditor({400, 300});
    editor.SetAxisRenderer(NGraphEditor::Axis::Y, &levels);
    editor.SetSubdivisions(1, 1);
    ShowEditor();
    const int32_t client = editor.GetPlotRectangle().bottom - editor.GetPlotRectangle().top;
    // The margins do not change with the window's height, so adding the missing pixels to the
    // window adds the same number to the plot.
    window_->SetSize(400, 300 + extent - client);
    Pump();
    ASSERT_EQ(editor.GetPlotRectangle().bottom - editor.GetPlotRectangle().top, extent);
    const std::vector<double> majors(editor.GetYGrid().begin(), editor.GetYGrid().end());
    // The inner labels run from -18 to 18 dB in steps of 6, which makes 7. The two ends are not
    // part of the grid.
    ASSERT_EQ(majors.size(), 7U) << "a major line at every inner label";
    // Index 0 is -18 dB, which lies 6 of 48 dB above the bottom: 1 / 8 = 0.125.
    for (size_t index = 0; index < majors.size(); ++index)
        EXPECT_NEAR(majors[index], static_cast<double>(index + 1) / 8.0, 1e-12) << index;
}

TEST_F(GraphEditorTest, HoverValueShowsThePointUnderThePointerUnlessAGraphSetAText) {
    NGraphEditor& editor = MakeEditor();
    RecordingGraph& graph = NewGraph("A");
    editor.AddGraph(graph);
    editor.SetXRange(100.0, 200.0);
    editor.SetYRange(-1.0, 1.0);
    editor.SetOption(NGraphEditor::HoverValue, true);
    // Static storage lets the function below use the list without capturing anything. It also
    // outlives the test, so it is cleared before use.
    static std::vector<NGraphPoint> shown;
    shown.clear();
    editor.SetPointToText([](NGraphEditor& e, const NGraphPoint& p) {
        shown.push_back(p);
        return NGraphEditor::DefaultPointToText(e, p);
    });
    ShowEditor();
    const NRect& plot = editor.GetPlotRectangle();
    const NPoint point = PlotPoint(editor, 0.25, 0.5);
    PointerTo(editor, point);
    Pump();
    ASSERT_FALSE(shown.empty()) << "a move repaints the hover value";
    // Computed from the pixel the pointer really stands on, not from the fraction 0.25, since
    // PlotPoint drops the part behind the point.
    EXPECT_NEAR(shown.back().x, 100.0 + 100.0 * (point.x - plot.left) / (plot.right - plot.left), 1e-9);
    EXPECT_NEAR(shown.back().y, -1.0 + 2.0 * (plot.bottom - point.y) / double(plot.bottom - plot.top), 1e-9);

    shown.clear();
    // A graph's own text goes first, so the editor must not even ask for the point's text.
    graph.hoverText = "from the graph";
    editor.InvalidateInWindow();
    Pump();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(editor.GetHoverText(), NString("from the graph"));
}

TEST_F(GraphEditorTest, LabelBoxesSitBesideThePointInsideThePlot) {
    NGraphEditor& editor = MakeEditor();
    ShowEditor();
    const NRect& p = editor.GetPlotRectangle();
    // Inside means within the frame: one pixel in from each edge of the plot.
    const int32_t width = p.right - p.left + 1;
    struct Case {
        const char* what;
        NPoint point;
        NSize size;
        NRect expected;
    };
    // A box stands 20 pixels beside the point and centred on its height: 30 wide at left + 50
    // covers left + 70 .. 99, as both edges count. If that passes the right edge it moves to the
    // other side, ending 20 pixels before the point. A point outside the plot is first pulled to
    // the nearest edge: right + 50 counts as right, so the box ends at right - 20. Where a box
    // cannot fit, the left and top edges win.
    const Case cases[] = {
        {"right of the point",
         {p.left + 50, p.top + 50},
         {30, 10},
         {p.left + 70, p.top + 45, p.left + 99, p.top + 54}},
        {"flipped at the right edge",
         {p.right - 10, p.top + 50},
         {30, 10},
         {p.right - 59, p.top + 45, p.right - 30, p.top + 54}},
        {"point right of the plot",
         {p.right + 50, p.top + 50},
         {30, 10},
         {p.right - 49, p.top + 45, p.right - 20, p.top + 54}},
        {"point left of the plot",
         {p.left - 100, p.top + 50},
         {30, 10},
         {p.left + 20, p.top + 45, p.left + 49, p.top + 54}},
        {"raised above the bottom",
         {p.left + 50, p.bottom - 2},
         {30, 10},
         {p.left + 70, p.bottom - 10, p.left + 99, p.bottom - 1}},
        {"held below the top",
         {p.left + 50, p.top},
         {30, 10},
         {p.left + 70, p.top + 1, p.left + 99, p.top + 10}},
        // Too wide for the right and, flipped, for the left of the point: moved in from the left edge.
        {"flipped and held at the left edge",
         {p.left + 25, p.top + 50},
         {width - 40, 10},
         {p.left + 1, p.top + 45, p.left + width - 40, p.top + 54}},
        {"flipped at the right, held at the bottom right",
         {p.right - 5, p.bottom},
         {30, 10},
         {p.right - 54, p.bottom - 10, p.right - 25, p.bottom - 1}},
        {"larger than the plot",
         {p.left + 50, p.top + 50},
         {width + 10, p.bottom - p.top + 10},
         {p.left + 1, p.top + 1, p.left + width + 10, p.bottom + 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NRect box = editor.GetLabelBox(c.point, c.size);
        EXPECT_EQ(box, c.expected);
        // However the box is moved, it keeps its size and is never cut to fit.
        EXPECT_EQ(box.right - box.left + 1, c.size.width);
        EXPECT_EQ(box.bottom - box.top + 1, c.size.height);
    }
}

TEST_F(GraphEditorTest, ZoomRectangleIsDrawnInTheBlueStyleColour) {
    NGraphEditor& editor = MakeEditor();
    // Without the axis lines no grid line can cross the rectangle's edge at the sampled pixel.
    editor.SetOption(NGraphEditor::AxisLines, false);
    ShowEditor();
    const NPoint a = PlotPoint(editor, 0.2, 0.2);
    const NPoint b = PlotPoint(editor, 0.6, 0.7);
    // Done step by step and not with Drag, because the rectangle exists only while the button is
    // down and has to be sampled before the release.
    Desktop().SetHeldKeys(kModAlt);
    PointerTo(editor, a);
    Desktop().PressButton(kModLeftButton);
    Pump();
    PointerTo(editor, b);
    Pump();
    const NColor blue = NTestStyle::StdColor(NStdColor::Blue);
    // The left edge of the rectangle at half its height, away from the corners.
    const NColor edge = PixelAt(*window_, editor.GetWindowX() + a.x, editor.GetWindowY() + (a.y + b.y) / 2);
    EXPECT_NEAR(edge.blue, blue.blue, 2);
    EXPECT_NEAR(edge.green, blue.green, 2);
    EXPECT_NEAR(edge.red, blue.red, 2);
    Desktop().ReleaseButton(kModLeftButton);
    Desktop().SetHeldKeys(0);
    Pump();
}

TEST_F(GraphEditorTest, InvalidateFromTheSpecialParametersMarksTheEditor) {
    NGraphEditor& editor = MakeEditor();
    ShowEditor();
    NSpecialParameterEditor& special = editor;
    special.Invalidate();
    // Read without pumping first, since a paint would empty the dirty rectangle again.
    EXPECT_FALSE(NRectIsEmpty(editor.GetInvalidator().GetDirtyRectangle()));
    special.RepaintView(NSpecialEditorView::Advanced);
}

TEST_F(GraphEditorTest, LabelTextsComeFromTheValueFunctions) {
    NGraphEditor& editor = MakeEditor();
    EXPECT_EQ(editor.FormatX(0.5), NString("50.0%"));
    // Both parts use the default percent text, with one decimal for 25 % and two for 0.5 %. A line
    // break parts x from y.
    EXPECT_EQ(editor.FormatPoint({0.25, 0.005}), NString("25.0%\n0.50%"));
    editor.SetYValueToText(&NDBValueToText);
    EXPECT_EQ(editor.FormatY(3.5), NString("+3.50 dB"));
    EXPECT_EQ(editor.FormatPoint({0.25, -6.0}), NString("25.0%\n-6.00 dB"));
    editor.SetXValueToText(&NLog10FrequencyValueToText);
    EXPECT_EQ(editor.FormatX(3.0), NLog10FrequencyToText(3.0));
    // Null brings back the percent text and does not leave the axis without a formatter.
    editor.SetYValueToText(nullptr);
    EXPECT_EQ(editor.FormatY(1.0), NString("100.0%"));
}

TEST_F(GraphEditorTest, AGraphDestroyedFirstLeavesItsEditors) {
    NGraphEditor& editor = MakeEditor();
    NGraphEditor& second = window_->AddChild<NGraphEditor>("second");
    RecordingGraph& kept = NewGraph("kept");
    // Owned by the test and not by the fixture, so that it can be destroyed while both editors
    // still list it.
    auto doomed = std::make_unique<RecordingGraph>(log_, "doomed");
    doomed->SetFlag(NGraph::Overlay);
    editor.AddGraph(kept);
    editor.AddGraph(*doomed);
    second.AddGraph(*doomed);
    ShowEditor();
    // Counted once the overlay painter is among the children, so the loss of exactly one can be
    // seen.
    const int32_t children = editor.GetChildren().GetCount();
    doomed.reset();
    EXPECT_EQ(editor.GetGraphs().GetCount(), 1);
    EXPECT_EQ(editor.GetGraphs()[0], &kept);
    EXPECT_TRUE(second.GetGraphs().IsEmpty());
    EXPECT_EQ(editor.GetChildren().GetCount(), children - 1) << "its overlay painter went with it";
    log_.clear();
    editor.InvalidateInWindow();
    Pump();
    EXPECT_EQ(log_, GraphLog{"paint kept"});
}

namespace {

/// Fills a small square about the plot's middle, in editor coordinates, in its own colour.
class SquareGraph : public NGraph {
public:
    // The position is worked out from the editor's plot alone, without regard to where the overlay
    // painter lies. Both edges count, so the square is 5 by 5 pixels.
    void Paint(NGraphEditor& editor, NDrawer& drawer) override {
        const NRect& plot = editor.GetPlotRectangle();
        const int32_t x = (plot.left + plot.right) / 2;
        const int32_t y = (plot.top + plot.bottom) / 2;
        drawer.FillRectangle(x - 2, y - 2, x + 2, y + 2, GetColor(editor, drawer), NColorOp::Copy);
    }
};

} // namespace

TEST_F(GraphEditorTest, AnOverlayGraphDrawsInTheEditorsCoordinates) {
    NGraphEditor& editor = MakeEditor();
    SquareGraph& square = Keep(std::make_unique<SquareGraph>());
    square.SetFlag(NGraph::Overlay);
    // The third value is the red one and the fourth the alpha, so this is an opaque red, as the
    // checks at the end read it.
    square.SetOwnColor({0, 0, 255, 255});
    editor.AddGraph(square);
    ShowEditor();
    const NRect& plot = editor.GetPlotRectangle();
    // The same middle as the graph computes, moved by the editor's place in the window. The
    // painter starts 2 pixels left of the plot, not at the editor's origin, so a square drawn in
    // the painter's own coordinates would miss this pixel.
    const NColor middle = PixelAt(*window_, editor.GetWindowX() + (plot.left + plot.right) / 2,
                                  editor.GetWindowY() + (plot.top + plot.bottom) / 2);
    EXPECT_EQ(middle.red, 255);
    EXPECT_EQ(middle.green, 0);
    EXPECT_EQ(middle.blue, 0);
}

TEST_F(GraphEditorTest, HugeEmptyOrReversedRangesStillPaint) {
    NGraphEditor& editor = MakeEditor();
    RecordingGraph& graph = NewGraph("A");
    editor.AddGraph(graph);
    editor.SetOption(NGraphEditor::HoverValue, true);
    editor.SetOption(NGraphEditor::RightLabels, true);
    ShowEditor();
    // With the pointer inside the plot the hover value is formatted too, so it also meets these
    // ranges.
    PointerTo(editor, PlotPoint(editor, 0.5, 0.5));
    struct Case {
        double min;
        double max;
    };
    // The first range has finite ends, but its length of 2e308 overflows a double. The others are
    // empty, reversed, or have an end that is not finite.
    for (const Case c :
         {Case{-1e308, 1e308}, Case{5.0, 5.0}, Case{1.0, -1.0}, Case{kNaN, 1.0}, Case{0.0, kInfinity}}) {
        editor.SetXRange(c.min, c.max);
        editor.SetYRange(c.min, c.max);
        editor.SetY2Range(c.min, c.max);
        // The editor must hold finite limits even when it is given NaN or infinity.
        EXPECT_TRUE(std::isfinite(editor.GetMinX()) && std::isfinite(editor.GetMaxX()));
        log_.clear();
        Type(u'9');
        Pump();
        EXPECT_EQ(std::count(log_.begin(), log_.end(), "paint A"), 1) << c.min << " " << c.max;
        // Back to the whole view, so that the digit 9 in the next round is a real change again.
        Type(u'1');
    }
}

TEST_F(GraphEditorTest, AnEditorClosedWhileAGraphHandlesAPressIsNotTouchedAgain) {
    NGraphEditor& editor = MakeEditor();
    RecordingGraph& first = NewGraph("first");
    RecordingGraph& second = NewGraph("second");
    editor.AddGraph(first);
    editor.AddGraph(second);
    ShowEditor();
    const NPoint point = PlotPoint(editor, 0.5, 0.5);
    // Deletes the window from inside the press, while the editor is still offering the event to
    // its graphs. Clearing window_ keeps the fixture from deleting it a second time.
    first.onPress = [this] {
        DeleteWindow(*window_);
        window_ = nullptr;
    };
    ClickAt(editor, point.x, point.y);
    EXPECT_EQ(window_, nullptr);
    // The graphs belong to the fixture, so the second one can still be asked after its editor is
    // gone.
    EXPECT_FALSE(second.Saw(NSystemEventType::LeftButtonDown)) << "the offer ended with the editor";
}
