#include "equalizer/NFrequencyAreas.h"
#include "foundation/threads/NSynchronizer.h"
#include "graphics/NDrawer.h"
#include "graphics/NTextLayout.h"
#include "gui/graphs/NAreasGraph.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/widgets/NZoomer.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Item = NFrequencyAreas::Item;

/// log10 of 20 Hz and the width of the areas' range in decades.
constexpr double kLowest = 1.3010299956639813;
constexpr double kDecades = 3.0;

/// `color` with its HSV value replaced (hue and saturation as the 8-bit model keeps them) and `alpha`.
NColor WithValue(NColor color, uint8_t value, uint8_t alpha) {
    NColorHSV hsv = NColorToHSV(color);
    hsv.value = value;
    NColorFromHSV(color, hsv);
    color.alpha = alpha;
    return color;
}

/// What the graph asked a drawer to do, with the clip and the style's row scaling under the test's
/// control.
class RecordingDrawer : public NDrawer {
public:
    struct Shape {
        NRect rectangle;
        NColor color;
        NColorOp op;
    };
    struct Text {
        NRect rectangle;
        std::string text;
        uint32_t flags;
        NColor color;
    };

    NRect GetClipRect() override { return clip; }
    void SetClipRect(const NRect& rectangle) override {
        clip = rectangle;
        clips.push_back(rectangle);
    }
    int32_t ScaleY(int32_t length) override { return length * scale; }
    void FillRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, NColor color,
                       NColorOp op) override {
        fills.push_back({{left, top, right, bottom}, color, op});
    }
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, NColor color,
                   NColorOp op) override {
        outlines.push_back({{left, top, right, bottom}, color, op});
    }
    void AlignedTextOut(NFont*, int32_t left, int32_t top, int32_t right, int32_t bottom, const NString& text,
                        uint32_t flags, NColor color, NColorOp) override {
        std::string narrow;
        for (int32_t i = 0; i < text.GetLength(); ++i)
            narrow.push_back(static_cast<char>(text[i]));
        texts.push_back({{left, top, right, bottom}, narrow, flags, color});
    }

    /// Back to the state of a new drawer.
    void Reset() {
        clip = kStartClip;
        scale = 1;
        clips.clear();
        fills.clear();
        outlines.clear();
        texts.clear();
    }

    static constexpr NRect kStartClip{-1000, -1000, 5000, 5000};
    NRect clip = kStartClip;
    int32_t scale = 1;
    std::vector<NRect> clips;
    std::vector<Shape> fills;
    std::vector<Shape> outlines;
    std::vector<Text> texts;
};

/// A window holding a graph editor without label bands, zoom or axis lines, whose plot is
/// `plot_` once shown, and an areas graph over `areas` in it.
class AreasGraphTest : public NGuiFixture {
protected:
    AreasGraphTest() {
        editor_.SetOption(NGraphEditor::BottomLabels, false);
        editor_.SetOption(NGraphEditor::LeftLabels, false);
        editor_.SetOption(NGraphEditor::AxisLines, false);
        editor_.SetOption(NGraphEditor::ZoomX, false);
        editor_.SetOption(NGraphEditor::ZoomY, false);
        window_.SetLinkedControl(&editor_);
        editor_.AddGraph(graph_);
        Show(window_);
        plot_ = editor_.GetPlotRectangle();
    }
    ~AreasGraphTest() override { editor_.RemoveGraph(graph_); }

    /// An opaque, nameless area at `row` of `height` rows over the positions `from` to `to` (0 to 1 over
    /// 20 Hz to 20 kHz).
    Item& AddArea(int32_t row, int32_t height, double from = 0.25, double to = 0.75,
                  NColor color = {0, 0, 255, 255}) {
        NSynchronizerLocker lock(areas.GetLock());
        Item& area = areas.AddItem();
        area.name = NString();
        area.row = row;
        area.height = height;
        area.minimum.Set(kLowest + from * kDecades);
        area.maximum.Set(kLowest + to * kDecades);
        area.color = color;
        return area;
    }
    RecordingDrawer& PaintRecorded() {
        recorder_.Reset();
        graph_.Paint(editor_, recorder_);
        return recorder_;
    }
    int32_t Bottom() const { return plot_.bottom; }
    int32_t Top() const { return plot_.top; }

    NFrequencyAreas areas;
    NAreasGraph graph_{areas};
    NWindow& window_ = MakeWindow({300, 200});
    NGraphEditor& editor_ = window_.AddChild<NGraphEditor>("graph");
    NRect plot_;
    RecordingDrawer recorder_;
};

TEST_F(AreasGraphTest, APlotWithoutShownAreasPaintsNothingAndKeepsTheClip) {
    EXPECT_TRUE(PaintRecorded().fills.empty());
    EXPECT_EQ(recorder_.clip, (NRect{-1000, -1000, 5000, 5000}));

    AddArea(0, 1).SetCheckState(0);
    for (const bool maximize : {false, true}) {
        areas.maximizeRows = maximize;
        EXPECT_TRUE(PaintRecorded().fills.empty()) << maximize;
        EXPECT_EQ(recorder_.clip, (NRect{-1000, -1000, 5000, 5000}));
    }
}

TEST_F(AreasGraphTest, PaintsInsideThePlotAndRestoresTheClip) {
    AddArea(0, 1);
    RecordingDrawer& drawer = PaintRecorded();
    ASSERT_EQ(drawer.fills.size(), 1U);
    ASSERT_GE(drawer.clips.size(), 2U);
    EXPECT_EQ(drawer.clips.front(), plot_);
    EXPECT_EQ(drawer.clip, (NRect{-1000, -1000, 5000, 5000}));
}

TEST_F(AreasGraphTest, RowsStackByTheLayoutSettings) {
    struct Case {
        const char* name;
        bool fromTop;
        bool invert;
        bool maximize;
        /// The expected (top, bottom) of areas at (row 0, height 1) and (row 1, height 2), measured from
        /// the plot's bottom (negative: from the top) in row heights of 10 pixels; the plot's full height
        /// is written as 100.
        int32_t a[2];
        int32_t b[2];
    };
    const Case cases[] = {
        {"bottom", false, false, false, {10, 0}, {30, 10}},
        {"top", true, false, false, {-0, -10}, {-10, -30}},
        {"inverted", false, true, false, {30, 20}, {20, 0}},
        {"maximised", false, false, true, {100, 0}, {100, 0}},
    };
    AddArea(0, 1);
    AddArea(1, 2);
    areas.rowHeight = 10;
    const int32_t height = plot_.bottom - plot_.top;
    const auto y = [&](bool fromTop, int32_t v) {
        if (v == 100)
            return fromTop ? plot_.bottom : plot_.top;
        return fromTop ? plot_.top - v : plot_.bottom - v;
    };
    for (const Case& c : cases) {
        areas.fromTop = c.fromTop;
        areas.invertRows = c.invert;
        areas.maximizeRows = c.maximize;
        RecordingDrawer& drawer = PaintRecorded();
        ASSERT_EQ(drawer.fills.size(), 2U) << c.name;
        if (c.maximize) {
            // Rows 0 to 3 stretched over the plot: a third of its height each.
            const double row = height / 3.0;
            EXPECT_EQ(drawer.fills[0].rectangle.top,
                      plot_.bottom - static_cast<int32_t>(std::floor(row + 0.5)));
            EXPECT_EQ(drawer.fills[0].rectangle.bottom, plot_.bottom);
            EXPECT_EQ(drawer.fills[1].rectangle.top, plot_.top);
            EXPECT_EQ(drawer.fills[1].rectangle.bottom,
                      plot_.bottom - static_cast<int32_t>(std::floor(row + 0.5)));
            continue;
        }
        EXPECT_EQ(drawer.fills[0].rectangle.top, y(c.fromTop, c.a[0])) << c.name;
        EXPECT_EQ(drawer.fills[0].rectangle.bottom, y(c.fromTop, c.a[1])) << c.name;
        EXPECT_EQ(drawer.fills[1].rectangle.top, y(c.fromTop, c.b[0])) << c.name;
        EXPECT_EQ(drawer.fills[1].rectangle.bottom, y(c.fromTop, c.b[1])) << c.name;
    }
}

TEST_F(AreasGraphTest, MaximisingStretchesTheOccupiedRowsOverThePlot) {
    // One area at rows 2 to 4 fills the plot's whole height, from the bottom and from the top alike.
    AddArea(2, 3);
    for (const bool fromTop : {false, true}) {
        areas.fromTop = fromTop;
        RecordingDrawer& drawer = PaintRecorded();
        ASSERT_EQ(drawer.fills.size(), 1U);
        EXPECT_EQ(drawer.fills[0].rectangle.top, plot_.top) << fromTop;
        EXPECT_EQ(drawer.fills[0].rectangle.bottom, plot_.bottom) << fromTop;
    }
}

TEST_F(AreasGraphTest, HiddenAreasKeepTheOthersInTheirRows) {
    areas.maximizeRows = false;
    areas.rowHeight = 10;
    AddArea(0, 1).SetCheckState(0);
    AddArea(1, 1, 0.0, 1.0);
    RecordingDrawer& drawer = PaintRecorded();
    ASSERT_EQ(drawer.fills.size(), 1U);
    EXPECT_EQ(drawer.fills[0].rectangle,
              (NRect{plot_.left, plot_.bottom - 20, plot_.right, plot_.bottom - 10}));
    // The style's vertical scaling enters the row height.
    recorder_.Reset();
    recorder_.scale = 2;
    graph_.Paint(editor_, recorder_);
    ASSERT_EQ(recorder_.fills.size(), 1U);
    EXPECT_EQ(recorder_.fills[0].rectangle.top, plot_.bottom - 40);
}

TEST_F(AreasGraphTest, EdgesFollowTheBoundsInEitherOrderAndTheView) {
    areas.maximizeRows = false;
    AddArea(0, 1, 0.75, 0.25);
    const int32_t width = plot_.right - plot_.left;
    RecordingDrawer& drawer = PaintRecorded();
    ASSERT_EQ(drawer.fills.size(), 1U);
    EXPECT_EQ(drawer.fills[0].rectangle.left, plot_.left + static_cast<int32_t>(width * 0.25));
    EXPECT_EQ(drawer.fills[0].rectangle.right, plot_.left + static_cast<int32_t>(width * 0.75));

    // Zoomed to the left half: the area's left edge moves to the middle, its right edge beyond the plot.
    editor_.SetOption(NGraphEditor::ZoomX, true);
    editor_.OnPlacementChanged();
    editor_.GetZoomerX().SetSize(0.5, false);
    editor_.GetZoomerX().SetStart(0.0, false);
    editor_.ApplyZoomChange();
    plot_ = editor_.GetPlotRectangle();
    const int32_t zoomedWidth = plot_.right - plot_.left;
    RecordingDrawer& zoomed = PaintRecorded();
    ASSERT_EQ(zoomed.fills.size(), 1U);
    EXPECT_EQ(zoomed.fills[0].rectangle.left, plot_.left + static_cast<int32_t>(zoomedWidth * 0.5));
    EXPECT_EQ(zoomed.fills[0].rectangle.right, plot_.left + static_cast<int32_t>(zoomedWidth * 1.5));
}

TEST_F(AreasGraphTest, FillOutlineAndLabelColours) {
    struct Case {
        double opacity;
        NColor color;
        uint8_t fillAlpha;
        /// The outline's HSV value and alpha.
        uint8_t value;
        uint8_t outlineAlpha;
    };
    const Case cases[] = {
        // (127 x 101) >> 8; the outline takes the graph's opacity alone.
        {0.5, {0, 0, 255, 100}, 50, 75, 127},
        // A dark colour is outlined brighter: value 100 becomes 255.
        {1.0, {100, 0, 0, 255}, 255, 255, 255},
        // 128 goes down, to 0 at least.
        {1.0, {128, 128, 128, 0}, 0, 0, 255},
    };
    Item& area = AddArea(0, 1);
    area.name = "Bass";
    for (const Case& c : cases) {
        areas.alpha = c.opacity;
        area.color = c.color;
        RecordingDrawer& drawer = PaintRecorded();
        ASSERT_EQ(drawer.fills.size(), 1U);
        const NColor fill = drawer.fills[0].color;
        EXPECT_EQ(fill, (NColor{c.color.blue, c.color.green, c.color.red, c.fillAlpha}));
        EXPECT_EQ(drawer.fills[0].op, NColorOp::Alphablend);
        ASSERT_EQ(drawer.outlines.size(), 1U);
        const NColor outline = WithValue(c.color, c.value, c.outlineAlpha);
        EXPECT_EQ(drawer.outlines[0].color, outline);
        EXPECT_EQ(drawer.outlines[0].rectangle, drawer.fills[0].rectangle);
        ASSERT_EQ(drawer.texts.size(), 1U);
        EXPECT_EQ(drawer.texts[0].text, "Bass");
        EXPECT_EQ(drawer.texts[0].color, outline);
        EXPECT_EQ(drawer.texts[0].flags, NTextAlign::kBottom | NTextAlign::kSingleLine);
        const NRect& r = drawer.fills[0].rectangle;
        EXPECT_EQ(drawer.texts[0].rectangle, (NRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}));
    }
}

TEST_F(AreasGraphTest, StoredNonsenseNeverReachesAPixel) {
    // Heights below 1 (only from outside data) span nothing when stretched: nothing is painted.
    Item& area = AddArea(3, 0);
    EXPECT_TRUE(PaintRecorded().fills.empty());
    area.height = -4;
    EXPECT_TRUE(PaintRecorded().fills.empty());
    // Without stretching, huge rows and opacities out of range still give bounded rectangles.
    areas.maximizeRows = false;
    areas.alpha = 7.0;
    area.row = 2000000000;
    area.height = 2000000000;
    RecordingDrawer& drawer = PaintRecorded();
    ASSERT_EQ(drawer.fills.size(), 1U);
    EXPECT_EQ(drawer.fills[0].color.alpha, 255);
    EXPECT_GE(drawer.fills[0].rectangle.top, -(1 << 25));
    areas.alpha = std::nan("");
    EXPECT_EQ(PaintRecorded().fills[0].color.alpha, 0);
}

TEST_F(AreasGraphTest, TheWindowShowsTheAreasPixels) {
    areas.maximizeRows = false;
    areas.alpha = 1.0;
    areas.rowHeight = 10;
    AddArea(1, 2, 0.0, 0.5, {0, 200, 0, 255});
    editor_.InvalidateInWindow();
    Desktop().PaintPending();
    const int32_t x = editor_.GetWindowX();
    const int32_t y = editor_.GetWindowY();
    const int32_t middle = plot_.left + (plot_.right - plot_.left) / 4;
    const NColor fill{0, 200, 0, 255};
    EXPECT_EQ(PixelAt(window_, x + middle, y + plot_.bottom - 20), fill);
    EXPECT_NE(PixelAt(window_, x + middle, y + plot_.bottom - 5), fill);
    EXPECT_NE(PixelAt(window_, x + middle, y + plot_.bottom - 35), fill);
    // The outline: value 200 lowered to 20, hue and saturation kept (blending an opaque line may lose one
    // step).
    const NColor outline = WithValue(fill, 20, 255);
    for (const int32_t edge : {plot_.bottom - 10, plot_.bottom - 30}) {
        const NColor pixel = PixelAt(window_, x + middle, y + edge);
        EXPECT_NEAR(pixel.green, outline.green, 1) << edge;
        EXPECT_EQ(pixel.red, outline.red) << edge;
        EXPECT_EQ(pixel.blue, outline.blue) << edge;
    }
}

} // namespace
