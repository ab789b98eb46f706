#include "graphics/NBitmap.h"
#include "graphics/NDrawer.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/graphs/NFunctionGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {

/// Records the fills and lines a curve paints, with the pen positions as given.
class RecordingDrawer : public NDrawer {
public:
    struct Fill {
        int32_t left, top, right, bottom;
        NColor color;
    };
    struct Line {
        double x0, y0, x1, y1;
        /// The rightmost column filled when the line was drawn.
        int32_t filled = std::numeric_limits<int32_t>::min();
        /// The clip rectangle the line was drawn through.
        NRect clip{};
    };

    NRect GetClipRect() override { return clip; }
    void SetClipRect(const NRect& rectangle) override { clip = rectangle; }
    NColor GetStyleColor(int32_t) override { return NColor{10, 20, 30, 255}; }
    void FillRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, NColor color,
                       NColorOp op) override {
        EXPECT_EQ(op, NColorOp::Alphablend);
        fills.push_back({left, top, right, bottom, color});
        filled = std::max(filled, right);
    }
    void MoveToF(double x, double y) override { pen = {x, y}; }
    void LineToF(double x, double y, NColor, NColorOp op) override {
        EXPECT_EQ(op, NColorOp::Alphablend);
        lines.push_back({pen.x, pen.y, x, y, filled, clip});
        pen = {x, y};
    }

    NRect clip{0, 0, 499, 499};
    NPrecisePoint pen;
    int32_t filled = std::numeric_limits<int32_t>::min();
    std::vector<Fill> fills;
    std::vector<Line> lines;
};

/// The mapping of a 0..1 graph over an unzoomed plot from (left, top) to (right, bottom).
NGraphMapping PlotMapping(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    NGraphMapping m;
    m.offsetX = 0.0;
    m.scaleX = right - left;
    m.invScaleX = 1.0 / (right - left);
    m.originX = left;
    m.offsetY = 0.0;
    m.scaleY = top - bottom;
    m.invScaleY = -1.0 / (bottom - top);
    m.originY = bottom;
    m.invRangeX = 1.0;
    m.invRangeY = 1.0;
    return m;
}

double Constant(const void* source, double) {
    return *static_cast<const double*>(source);
}
double Ramp(const void*, double x) {
    return x;
}

constexpr NColor kCurve{10, 20, 30, 255};

} // namespace

TEST(FunctionCurve, OneFillColumnPerPixelAndOneSegmentBetweenNeighbours) {
    // A plot 100 pixels wide: 100 fill columns and 101 segments (99 between its columns and one into each
    // of its edge columns from beyond); the switches take either part away; a thick curve, whose strokes
    // reach a column further, has four strokes for each of 103 segments.
    struct Case {
        bool fill;
        bool curve;
        bool thick;
        size_t fills;
        size_t lines;
    };
    for (const Case& c : {Case{true, true, false, 100, 101}, Case{false, true, false, 0, 101},
                          Case{true, false, true, 100, 0}, Case{true, true, true, 100, 4 * 103}}) {
        RecordingDrawer drawer;
        NFunctionCurveLook look;
        look.drawFill = c.fill;
        look.drawCurve = c.curve;
        look.thickCurve = c.thick;
        NPaintFunctionCurve(drawer, PlotMapping(10, 5, 109, 104), {10, 5, 109, 104}, look, kCurve, &Ramp,
                            nullptr);
        EXPECT_EQ(drawer.fills.size(), c.fills) << c.fill << c.curve << c.thick;
        EXPECT_EQ(drawer.lines.size(), c.lines) << c.fill << c.curve << c.thick;
    }
}

TEST(FunctionCurve, SegmentsJoinTheColumnsCurvePointsAndThickStrokesFollowInOrder) {
    RecordingDrawer drawer;
    NFunctionCurveLook look;
    look.thickCurve = true;
    look.drawFill = false;
    // Plot 0..100 wide, rows 0..100: y = 100 - 100 x, with x = column / 100 (held to 0 left of the plot).
    // Columns 0..2: the strokes ending at columns -1 to 4 reach into them.
    NPaintFunctionCurve(drawer, PlotMapping(0, 0, 100, 100), {0, 0, 2, 100}, look, kCurve, &Ramp, nullptr);
    ASSERT_EQ(drawer.lines.size(), 6u * 4);
    auto expectLine = [&](size_t i, double x0, double y0, double x1, double y1) {
        EXPECT_DOUBLE_EQ(drawer.lines[i].x0, x0) << i;
        EXPECT_DOUBLE_EQ(drawer.lines[i].y0, y0) << i;
        EXPECT_DOUBLE_EQ(drawer.lines[i].x1, x1) << i;
        EXPECT_DOUBLE_EQ(drawer.lines[i].y1, y1) << i;
    };
    expectLine(0, -2, 100, -1, 100);
    expectLine(8, 0, 100, 1, 99);
    expectLine(9, 0, 101, 1, 100);
    expectLine(10, -1, 101, 0, 100);
    expectLine(11, 1, 101, 2, 100);
    expectLine(12, 1, 99, 2, 98);
    expectLine(23, 4, 98, 5, 97);
}

TEST(FunctionCurve, EveryStrokeOfAThickCurveLiesOverTheFillOfTheColumnsItTouches) {
    // Wider than one stretch of columns: the strokes that reach into the next column, also across the
    // stretches' border, come after that column's fill, so no fill dims the line.
    RecordingDrawer drawer;
    NFunctionCurveLook look;
    look.thickCurve = true;
    const NRect clip{0, 0, 1100, 99};
    NPaintFunctionCurve(drawer, PlotMapping(0, 0, 1100, 99), clip, look, kCurve, &Ramp, nullptr);
    ASSERT_EQ(drawer.lines.size(), 4u * 1104);
    for (const RecordingDrawer::Line& line : drawer.lines) {
        const double reach = std::min<double>(std::ceil(std::max(line.x0, line.x1)), clip.right);
        ASSERT_LE(reach, line.filled) << line.x0 << " .. " << line.x1;
        // The strokes that come from beyond the clip are cut off at it.
        ASSERT_EQ(line.clip, (NRect{0, 0, 499, 99})) << line.x0 << " .. " << line.x1;
    }
    // The drawer's clip is given back.
    EXPECT_EQ(drawer.clip, (NRect{0, 0, 499, 499}));
}

TEST(FunctionCurve, FillRunsFromTheRoundedBaselineToTheRoundedCurveAtTheFillAlpha) {
    RecordingDrawer drawer;
    NFunctionCurveLook look;
    look.baseline = 0.5;
    look.drawCurve = false;
    look.fillAlpha = 0x140; // only the low byte, 64, counts
    // Plot rows 0..99 (scale -99): baseline pixel 99 - 49.5 = 49.5 → 50.
    double height = 0.9;
    NPaintFunctionCurve(drawer, PlotMapping(0, 0, 99, 99), {0, 0, 0, 99}, look, kCurve, &Constant, &height);
    height = 0.1;
    NPaintFunctionCurve(drawer, PlotMapping(0, 0, 99, 99), {0, 0, 0, 99}, look, NColor{1, 2, 3, 99},
                        &Constant, &height);
    ASSERT_EQ(drawer.fills.size(), 2u);
    // 99 - 89.1 = 9.9 → 10 above the baseline; 99 - 9.9 = 89.1 → 89 below it.
    EXPECT_EQ(drawer.fills[0].top, 10);
    EXPECT_EQ(drawer.fills[0].bottom, 50);
    EXPECT_EQ(drawer.fills[1].top, 50);
    EXPECT_EQ(drawer.fills[1].bottom, 89);
    EXPECT_EQ(drawer.fills[0].color, (NColor{10, 20, 30, (64 * 256) >> 8}));
    EXPECT_EQ(drawer.fills[1].color, (NColor{1, 2, 3, (64 * 100) >> 8}));
}

TEST(FunctionCurve, PaintsThePixelsOfAFillAndSegmentPerColumnInTurn) {
    // A steep, wiggly curve over a translucent fill on a bitmap 700 columns wide (more than one stretch of
    // gathered fills), against each column's fill followed by the segment that ends in it.
    const auto wave = [](const void*, double x) { return 0.5 + 0.45 * std::sin(90.0 * x); };
    const NGraphMapping mapping = PlotMapping(2, 3, 697, 96);
    const NRect clip{1, 0, 698, 99};
    NFunctionCurveLook look;
    look.baseline = 0.3;
    const NColor color{200, 90, 30, 220};
    NBitmap painted(700, 100);
    painted.Fill(NColor{20, 40, 60, 255});
    NBitmap expected(painted);
    NDrawerToNBitmap drawer(&painted);
    NPaintFunctionCurve(drawer, mapping, clip, look, color, wave, nullptr);

    NDrawerToNBitmap reference(&expected);
    const NDrawerClipGuard referenceClip(reference, clip);
    NColor fill = color;
    fill.alpha = static_cast<uint8_t>((look.fillAlpha * (color.alpha + 1)) >> 8);
    const double base = (look.baseline + mapping.offsetY) * mapping.scaleY + mapping.originY;
    double previous = 0.0;
    // The segments into the clip's edge columns come from the columns beyond it; what lies outside the clip
    // stays as it was.
    for (int32_t x = clip.left - 1; x <= clip.right + 1; ++x) {
        const double v = (x - mapping.originX) * mapping.invScaleX - mapping.offsetX;
        const double y =
            (std::clamp(wave(nullptr, v), 0.0, 1.0) + mapping.offsetY) * mapping.scaleY + mapping.originY;
        const auto a = static_cast<int32_t>(std::floor(base + 0.5));
        const auto b = static_cast<int32_t>(std::floor(y + 0.5));
        if (x >= clip.left && x <= clip.right)
            reference.FillRectangle(x, std::min(a, b), x, std::max(a, b), fill, NColorOp::Alphablend);
        if (x >= clip.left) {
            reference.MoveToF(x - 1, previous);
            reference.LineToF(x, y, color, NColorOp::Alphablend);
        }
        previous = y;
    }
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 700; ++x)
            ASSERT_EQ(NColorValue(painted.PixelAt(x, y)), NColorValue(expected.PixelAt(x, y)))
                << x << ", " << y;
}

TEST(FunctionCurve, APaintOfSomeColumnsLeavesThePixelsOfAPaintOfAll) {
    // What a window repaints after a part of it changed: a band of columns, also one that starts or ends
    // at a stretch's border or at the plot's edge, drawn through a narrowed clip, must match the whole
    // paint there and change nothing outside it. The line's samples are taken afresh from where the clip
    // cuts it, so its two edge columns carry about the ink of the whole paint, not its exact pixels.
    const auto wave = [](const void*, double x) { return 0.5 + 0.4 * std::sin(40.0 * x); };
    const NRect plot{0, 0, 1199, 99};
    const NGraphMapping mapping = PlotMapping(plot.left, plot.top, plot.right, plot.bottom);
    const NColor background{20, 40, 60, 255};
    const NColor color{200, 90, 30, 230};
    const auto inkOf = [&](const NBitmap& image, int32_t x) {
        int32_t ink = 0;
        for (int32_t y = 0; y < image.Height(); ++y) {
            const NColor p = image.PixelAt(x, y);
            ink += std::abs(p.red - background.red) + std::abs(p.green - background.green) +
                   std::abs(p.blue - background.blue);
        }
        return ink;
    };
    for (const bool thick : {false, true}) {
        NFunctionCurveLook look;
        look.baseline = 0.2;
        look.drawFill = false;
        look.thickCurve = thick;
        NBitmap whole(1200, 100);
        whole.Fill(background);
        NDrawerToNBitmap wholeDrawer(&whole);
        NPaintFunctionCurve(wholeDrawer, mapping, plot, look, color, wave, nullptr);
        for (const auto& [left, right] : {std::pair{300, 340}, std::pair{0, 7}, std::pair{509, 515},
                                          std::pair{1190, 1199}, std::pair{600, 603}}) {
            SCOPED_TRACE(testing::Message() << (thick ? "thick " : "thin ") << left << ".." << right);
            for (const bool fill : {false, true}) {
                look.drawFill = fill;
                NBitmap reference(1200, 100);
                reference.Fill(background);
                NDrawerToNBitmap referenceDrawer(&reference);
                NPaintFunctionCurve(referenceDrawer, mapping, plot, look, color, wave, nullptr);
                NBitmap part(1200, 100);
                part.Fill(background);
                NDrawerToNBitmap partDrawer(&part);
                const NDrawerClipGuard band(partDrawer, NRect{left, plot.top, right, plot.bottom});
                NPaintFunctionCurve(partDrawer, mapping, partDrawer.GetClipRect(), look, color, wave,
                                    nullptr);
                for (int32_t x = 0; x < 1200; ++x) {
                    const bool inside = x >= left && x <= right;
                    if (inside && (x == left || x == right) && x != plot.left && x != plot.right)
                        continue;
                    for (int32_t y = 0; y < 100; ++y) {
                        const NColor want = inside ? reference.PixelAt(x, y) : background;
                        ASSERT_EQ(NColorValue(part.PixelAt(x, y)), NColorValue(want))
                            << (fill ? "filled " : "") << "at " << x << ", " << y;
                    }
                }
            }
            look.drawFill = false;
            // The line alone: each edge column holds the whole paint's ink to within a fifth.
            NBitmap part(1200, 100);
            part.Fill(background);
            NDrawerToNBitmap partDrawer(&part);
            const NDrawerClipGuard band(partDrawer, NRect{left, plot.top, right, plot.bottom});
            NPaintFunctionCurve(partDrawer, mapping, partDrawer.GetClipRect(), look, color, wave, nullptr);
            for (const int32_t x : {left, right}) {
                const int32_t want = inkOf(whole, x);
                EXPECT_NEAR(inkOf(part, x), want, want / 5 + 30) << "edge column " << x;
            }
        }
    }
}

TEST(FunctionCurve, HeightsOutsideTheRangeAreLimitedToIt) {
    // 1.5 is drawn at 1, the top of the unzoomed range; below 0 and not-a-number at 0, the bottom.
    for (double value : {1.5, -3.0, std::nan(""), 1e300}) {
        RecordingDrawer drawer;
        NFunctionCurveLook look;
        NPaintFunctionCurve(drawer, PlotMapping(0, 20, 50, 120), {0, 20, 1, 120}, look, kCurve, &Constant,
                            &value);
        ASSERT_EQ(drawer.lines.size(), 3u);
        for (const RecordingDrawer::Line& line : drawer.lines)
            EXPECT_DOUBLE_EQ(line.y1, value > 1.0 ? 20.0 : 120.0) << value;
    }
}

TEST(FunctionCurve, HugeZoomKeepsEveryPositionWithinThePixelLimit) {
    // A view of 1e-8 of the range: scales of 1e10 pixels per unit.
    NGraphMapping m = PlotMapping(0, 0, 100, 100);
    m.scaleY = -1e10;
    m.offsetY = -0.5;
    m.invScaleX = 1e-10;
    RecordingDrawer drawer;
    NFunctionCurveLook look;
    look.thickCurve = true;
    NPaintFunctionCurve(drawer, m, {0, 0, 100, 100}, look, kCurve, &Ramp, nullptr);
    for (const RecordingDrawer::Line& line : drawer.lines) {
        ASSERT_TRUE(std::isfinite(line.y0) && std::isfinite(line.y1));
        ASSERT_LE(std::fabs(line.y1), kGraphPixelLimit + 1.0);
    }
    for (const RecordingDrawer::Fill& fill : drawer.fills)
        ASSERT_LE(std::abs(fill.top), kGraphPixelLimit);
}

TEST(ConstantCurveSource, InterpolatesItsValuesLinearlyAcrossZeroToOne) {
    std::array<float, NConstantCurveSource::kValueCount> values{};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i % 2);
    const NConstantCurveSource source(values.data());
    EXPECT_DOUBLE_EQ(source.CurveAt(0.0), 0.0);
    EXPECT_DOUBLE_EQ(source.CurveAt(1.0 / 1023.0), 1.0);
    EXPECT_NEAR(source.CurveAt(2.5 / 1023.0), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(source.CurveAt(1.0), 1.0);
    EXPECT_DOUBLE_EQ(source.CurveAt(7.0), 1.0);
    EXPECT_DOUBLE_EQ(source.CurveAt(-7.0), 0.0);
    EXPECT_DOUBLE_EQ(source.CurveAt(std::nan("")), 0.0);
    EXPECT_DOUBLE_EQ(NConstantCurveSource().CurveAt(0.5), 0.0);

    std::array<float, NConstantCurveSource::kValueCount> copy{};
    source.FillData(copy);
    EXPECT_EQ(copy, values);
    NConstantCurveSource().FillData(copy);
    EXPECT_EQ(copy[1], 0.0f);
}
