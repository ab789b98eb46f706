// The graph editor's painting: axis lines, grid and label bands, the graphs in their two passes, the
// hover label and the zoom rectangle; and the label boxes that graphs use to show values.

#include "foundation/NException.h"
#include "foundation/threads/NSynchronizer.h"
#include "graphics/NDrawer.h"
#include "graphics/NDrawerClipGuard.h"
#include "graphics/NFont.h"
#include "graphics/NTextLayout.h"
#include "gui/controls/NControlGuards.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/graphs/NMeasureText.h"
#include "gui/styles/NDrawerSkin.h"
#include "gui/styles/NStyle.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

using namespace NTextAlign;

/// Alpha factors (of 256) of the axis lines, major grid and minor grid colours, and of a label box's fill.
/// The labels themselves are the opaque "shape" colour, which the styles keep readable on their surfaces.
constexpr int32_t kAxisLineAlpha = 150;
constexpr int32_t kMajorGridAlpha = 120;
constexpr int32_t kMinorGridAlpha = 50;
constexpr int32_t kBoxFillAlpha = 100;
/// The style font of the labels: "small".
constexpr int32_t kLabelFont = static_cast<int32_t>(NStdFont::Small);
/// A renderer labels an axis only while more than this part of it is visible.
constexpr double kRendererMinimalView = 0.1;
/// The least gap between the texts of renderer labels, in pixels; their boxes' blank rims may overlap.
constexpr int32_t kRendererGap = 10;
/// Pixels between the plot and a side label band; half the height of a side label's row.
constexpr int32_t kSideBandGap = 4;
constexpr int32_t kSideLabelHalfHeight = 10;
/// Pixels a label box adds around its text.
constexpr int32_t kLabelBoxPadding = 4;
/// Alpha of the hover label's frame, in the text's colour; the grey levels of its box behind dark and
/// behind light text.
constexpr uint8_t kHoverFrameAlpha = 110;
constexpr uint8_t kHoverLightBox = 255;
constexpr uint8_t kHoverDarkBox = 20;
/// How far a label box stands beside its point, in pixels.
constexpr int32_t kLabelDistance = 20;

constexpr uint8_t Translucent(uint8_t alpha, int32_t factor) noexcept {
    return static_cast<uint8_t>(((alpha + 1) * factor) >> 8);
}

constexpr NColor Inverted(NColor color) noexcept {
    return {static_cast<uint8_t>(255 - color.blue), static_cast<uint8_t>(255 - color.green),
            static_cast<uint8_t>(255 - color.red), color.alpha};
}

constexpr NColor WithAlpha(NColor color, uint8_t alpha) noexcept {
    color.alpha = alpha;
    return color;
}

void VerticalLine(NDrawer& drawer, int32_t x, int32_t top, int32_t bottom, NColor color) {
    drawer.MoveTo(x, top);
    drawer.LineTo(x, bottom, color, NColorOp::Alphablend);
}

void HorizontalLine(NDrawer& drawer, int32_t y, int32_t left, int32_t right, NColor color) {
    drawer.MoveTo(left, y);
    drawer.LineTo(right, y, color, NColorOp::Alphablend);
}

void Text(NDrawer& drawer, NFont* font, const NRect& rectangle, const NString& text, uint32_t flags,
          NColor color) {
    drawer.AlignedTextOut(font, rectangle.left, rectangle.top, rectangle.right, rectangle.bottom, text, flags,
                          color, NColorOp::Alphablend);
}

/// `k` * `total` / `parts` in 64 bits.
int32_t Share(int64_t k, int64_t total, int64_t parts) noexcept {
    return static_cast<int32_t>(k * total / parts);
}

/// The number of grid lines a default axis of `extent` pixels draws, at most one a pixel.
int64_t GridLineCount(int64_t labelIntervals, int64_t subdivisions, int64_t factor, int64_t extent) noexcept {
    // In doubles: the product of three settings may leave 64 bits.
    const double lines =
        static_cast<double>(labelIntervals) * static_cast<double>(subdivisions) * static_cast<double>(factor);
    return lines >= static_cast<double>(extent) ? extent : static_cast<int64_t>(lines);
}

/// The positions of one axis's renderer marks as pixels, skipping what maps to none.
struct MarkPixel {
    int32_t pixel = 0;
    double position = 0.0;
};

/// The blank rim around the text of a label's box on a vertical (or horizontal) axis: what the control's
/// edge may cut off a label without touching its text.
int32_t LabelRim(NDrawer& drawer, bool vertical) {
    const NStdMetric metric = vertical ? NStdMetric::YBorderInContent : NStdMetric::XBorderInContent;
    return std::max(0, drawer.GetStyleMetric(static_cast<int32_t>(metric)));
}

/// Whether a laid-out mark's level lies on the plot from `first` to `last` (pixels along its axis): only
/// such a mark's label is drawn, however far the label itself reaches.
bool ShowsLevel(const NAxisMark& mark, int32_t first, int32_t last) noexcept {
    return mark.label && mark.pixelPosition > first - 0.5 && mark.pixelPosition < last + 0.5;
}

std::optional<MarkPixel> PixelOf(const NAxisMark& mark) noexcept {
    const std::optional<int32_t> pixel = NGraphPixel(mark.pixelPosition);
    if (!pixel)
        return std::nullopt;
    return MarkPixel{*pixel, mark.position};
}

} // namespace

struct NGraphEditor::PaintColors {
    NColor label;
    NColor axis;
    NColor major;
    NColor minor;
    NFont* font = nullptr;
};

void NGraphEditor::Paint(NDrawer& drawer) {
    // The renderer asked once and acted on the answer: this paint follows it, whatever changed since.
    const bool covering = std::exchange(coveringPaint_, false);
    NCatchAll("NGraphEditor::Paint", [&] {
        NControlReadLock lock(*this);
        if (NRectIsEmpty(plot_))
            return;
        const NColor shape = GetStyleColor(NStdColor::Shape);
        PaintColors colors;
        colors.label = shape;
        colors.axis = WithAlpha(shape, Translucent(shape.alpha, kAxisLineAlpha));
        colors.major = WithAlpha(Inverted(shape), Translucent(shape.alpha, kMajorGridAlpha));
        colors.minor = WithAlpha(Inverted(shape), Translucent(shape.alpha, kMinorGridAlpha));
        colors.font = drawer.GetStdFont(kLabelFont);
        NSynchronizerLocker data(dataLock_);
        if (GetOption(CacheStaticLayers))
            PaintCachedStaticLayers(drawer, colors, shape, covering);
        else
            PaintStaticLayers(drawer, colors);
        hoverText_ = NString();
        PaintGraphs(drawer);
        PaintHover(drawer);
        PaintZoomRectangle(drawer);
    });
}

bool NGraphEditor::PaintCoversBackground(const NRect&) {
    coveringPaint_ = MayCoverBackground() && StaticCacheIsCurrent();
    return coveringPaint_;
}

bool NGraphEditor::StaticCacheIsCurrent() {
    NControlReadLock lock(*this);
    if (NRectIsEmpty(plot_) || !GetOption(CacheStaticLayers) || !staticCacheValid_)
        return false;
    NSynchronizerLocker data(dataLock_);
    return CurrentStaticKey(GetStyleColor(NStdColor::Shape)) == staticKey_;
}

void NGraphEditor::PaintStaticLayers(NDrawer& drawer, const PaintColors& colors) {
    PaintAxisLines(drawer, colors);
    xGrid_.Clear();
    yGrid_.Clear();
    xGridSorted_ = false;
    yGridSorted_ = false;
    PaintBottomAxis(drawer, colors);
    PaintLeftAxis(drawer, colors);
    PaintRightAxis(drawer, colors);
}

NGraphEditor::StaticKey NGraphEditor::CurrentStaticKey(NColor shape) const noexcept {
    StaticKey key;
    key.width = GetWidth();
    key.height = GetHeight();
    key.plot = plot_;
    key.origin = {GetWindowX(), GetWindowY()};
    key.view = {viewX_[0], viewX_[1], viewY_[0], viewY_[1]};
    key.ranges = {minX_, maxX_, minY_, maxY_, minY2_, maxY2_};
    for (size_t i = 0; i < key.renderers.size(); ++i) {
        const NAxisRenderer* renderer = GetAxisRenderer(static_cast<Axis>(i));
        key.renderers[i] = renderer;
        key.rendererGenerations[i] = renderer != nullptr ? renderer->GetGeneration() : 0;
    }
    key.style = GetStyle();
    key.shape = {shape.blue, shape.green, shape.red, shape.alpha};
    key.options = options_;
    key.generation = staticGeneration_;
    return key;
}

void NGraphEditor::PaintCachedStaticLayers(NDrawer& drawer, const PaintColors& colors, NColor shape,
                                           bool covering) {
    const StaticKey key = CurrentStaticKey(shape);
    const int32_t width = key.width;
    const int32_t height = key.height;
    // Covering, the background under the editor was left unpainted: only the cache has it.
    if (staticCacheValid_ && (covering || key == staticKey_)) {
        drawer.BitBlt(0, 0, staticKey_.width - 1, staticKey_.height - 1, &staticCache_, 0, 0, 255,
                      NColorOp::Copy);
        return;
    }
    staticCacheValid_ = false;
    PaintStaticLayers(drawer, colors);
    ++staticLayerPaints_;
    // Only a paint of the whole editor can be taken: a partial one left the rest as it was.
    const NRect clip = drawer.GetClipRect();
    if (width <= 0 || height <= 0 || clip.left > 0 || clip.top > 0 || clip.right < width - 1 ||
        clip.bottom < height - 1)
        return;
    staticCache_.Create(width, height);
    drawer.CopyPixelsTo(0, 0, staticCache_);
    staticKey_ = key;
    staticCacheValid_ = true;
}

std::optional<NColor> NGraphEditor::GetStaticLayerPixel(NPoint point) const noexcept {
    if (!staticCacheValid_ || !staticCache_.HasPixels() || point.x < 0 || point.y < 0 ||
        point.x >= staticCache_.Width() || point.y >= staticCache_.Height())
        return std::nullopt;
    return staticCache_.Pixels()[point.x + static_cast<int64_t>(point.y) * staticCache_.Width()];
}

void NGraphEditor::ReleaseImages() noexcept {
    staticCacheValid_ = false;
    staticCache_.FreeImage();
    for (NGraph* graph : graphs_)
        graph->ReleaseImages();
}

void NGraphEditor::PaintAxisLines(NDrawer& drawer, const PaintColors& colors) {
    if (!GetOption(AxisLines))
        return;
    if (GetOption(BottomLabels))
        HorizontalLine(drawer, plot_.bottom, plot_.left, plot_.right, colors.axis);
    if (GetOption(LeftLabels) || GetOption(RightLabels))
        VerticalLine(drawer, plot_.left, plot_.top, plot_.bottom, colors.axis);
}

void NGraphEditor::PaintBottomAxis(NDrawer& drawer, const PaintColors& colors) {
    const NRect area = GetClientRectangle();
    const NRect band{plot_.left, plot_.bottom + 1, plot_.right, area.bottom};
    NAxisRenderer* renderer = GetAxisRenderer(Axis::X);
    if (renderer != nullptr && viewX_[1] - viewX_[0] > kRendererMinimalView) {
        // The end labels may stand centred on the plot's edges: out to the control's sides, or up to the
        // side bands' labels, which reach down beside the plot's bottom corners.
        const int32_t rim = LabelRim(drawer, false);
        const int32_t sideGap = ScaledX(kSideBandGap);
        NAxisLayoutParameters parameters{kRendererGap - 2 * rim};
        parameters.startRoom = (HasSideLabels(Axis::Y) ? sideGap : plot_.left - area.left) + rim;
        parameters.endRoom = (HasSideLabels(Axis::Y2) ? sideGap : area.right - plot_.right) + rim;
        NAxisMarks marks;
        renderer->Layout(drawer, band, NAxisDirection::Horizontal, marks, parameters, viewX_[0], viewX_[1]);
        if (GetOption(BottomLabels)) {
            NDrawerClipGuard clip(drawer, {area.left, plot_.top, area.right, area.bottom},
                                  NClipMode::Intersect);
            for (const NAxisMark* mark : marks.labels)
                if (ShowsLevel(*mark, plot_.left, plot_.right))
                    Text(drawer, colors.font, mark->labelRect, mark->label->GetText(),
                         mark->label->GetTextFormat() | kCenter, colors.label);
        }
        NDrawerClipGuard clip(drawer, {plot_.left, plot_.top, plot_.right, area.bottom},
                              NClipMode::Intersect);
        PaintMarkGrid(drawer, colors, marks, Axis::X);
        return;
    }
    const int32_t spacing = std::max(1, ScaledX(xLabelSpacing_));
    const int64_t width = int64_t{plot_.right} - plot_.left + 1;
    const int64_t intervals = width / spacing;
    if (GetOption(BottomLabels)) {
        Text(drawer, colors.font, band, FormatX(ViewToValueX(viewX_[0])), kSingleLine | kVerticalCenter,
             colors.label);
        Text(drawer, colors.font, band, FormatX(ViewToValueX(viewX_[1])),
             kSingleLine | kVerticalCenter | kRight, colors.label);
        for (int64_t k = 1; k < intervals; ++k) {
            const double p =
                viewX_[0] + static_cast<double>(k) * (viewX_[1] - viewX_[0]) / static_cast<double>(intervals);
            const int32_t x = plot_.left + Share(k, width, intervals);
            Text(drawer, colors.font, {x - spacing, band.top, x + spacing, band.bottom},
                 FormatX(ViewToValueX(p)), kSingleLine | kVerticalCenter | kCenter, colors.label);
        }
    }
    const int64_t factor = std::max(1, xLabelSpacing_ / yLabelSpacing_);
    const int64_t lines = GridLineCount(intervals, xSubdivisions_, factor, width);
    for (int64_t j = 1; j < lines; ++j)
        VerticalLine(drawer, plot_.left + Share(j, width, lines), plot_.top, plot_.bottom,
                     j % xSubdivisions_ == 0 ? colors.major : colors.minor);
}

void NGraphEditor::PaintLeftAxis(NDrawer& drawer, const PaintColors& colors) {
    const NRect area = GetClientRectangle();
    const NRect band{area.left, plot_.top, plot_.left - ScaledX(kSideBandGap), plot_.bottom};
    const int32_t halfRow = ScaledY(kSideLabelHalfHeight);
    NAxisRenderer* renderer = GetAxisRenderer(Axis::Y);
    if (renderer != nullptr && viewY_[1] - viewY_[0] > kRendererMinimalView) {
        NAxisMarks marks;
        LayoutSideLabels(drawer, *renderer, band, marks);
        {
            NDrawerClipGuard clip(drawer, {area.left, area.top, plot_.right, area.bottom},
                                  NClipMode::Intersect);
            for (const NAxisMark* mark : marks.labels)
                if (ShowsLevel(*mark, plot_.top, plot_.bottom))
                    Text(drawer, colors.font, mark->labelRect, mark->label->GetText(),
                         (mark->label->GetTextFormat() & ~kHorizontalMask) | kRight, colors.label);
        }
        NDrawerClipGuard clip(drawer, {area.left, plot_.top, plot_.right, plot_.bottom},
                              NClipMode::Intersect);
        PaintMarkGrid(drawer, colors, marks, Axis::Y);
        return;
    }
    const int64_t height = int64_t{plot_.bottom} - plot_.top + 1;
    const int64_t intervals = height / std::max(1, ScaledY(yLabelSpacing_));
    if (GetOption(LeftLabels)) {
        Text(drawer, colors.font, band, FormatY(ViewToValueY(viewY_[0])), kSingleLine | kBottom | kRight,
             colors.label);
        Text(drawer, colors.font, band, FormatY(ViewToValueY(viewY_[1])), kSingleLine | kRight, colors.label);
        for (int64_t k = 1; k < intervals; ++k) {
            const double p =
                viewY_[0] + static_cast<double>(k) * (viewY_[1] - viewY_[0]) / static_cast<double>(intervals);
            const int32_t y = plot_.bottom - Share(k, height, intervals);
            Text(drawer, colors.font, {band.left, y - halfRow, band.right, y + halfRow},
                 FormatY(ViewToValueY(p)), kSingleLine | kVerticalCenter | kRight, colors.label);
        }
    }
    const int64_t factor = std::max(1, yLabelSpacing_ / xLabelSpacing_);
    const int64_t lines = GridLineCount(intervals, ySubdivisions_, factor, height);
    for (int64_t j = 1; j < lines; ++j)
        HorizontalLine(drawer, plot_.bottom - Share(j, height, lines), plot_.left, plot_.right,
                       j % ySubdivisions_ == 0 ? colors.major : colors.minor);
}

bool NGraphEditor::HasSideLabels(Axis axis) {
    const bool renderer = GetAxisRenderer(axis) != nullptr && viewY_[1] - viewY_[0] > kRendererMinimalView;
    if (axis == Axis::Y)
        return renderer || GetOption(LeftLabels);
    return renderer || GetOption(RightLabels);
}

void NGraphEditor::LayoutSideLabels(NDrawer& drawer, NAxisRenderer& renderer, const NRect& band,
                                    NAxisMarks& marks) {
    // The end labels may stand centred on the plot's top and bottom: out to the control's edges, but no
    // further below the plot than the side gap where the x labels lie there.
    const NRect area = GetClientRectangle();
    const int32_t rim = LabelRim(drawer, true);
    NAxisLayoutParameters parameters{kRendererGap - 2 * rim};
    parameters.startRoom =
        (GetOption(BottomLabels) ? ScaledY(kSideBandGap) : area.bottom - plot_.bottom) + rim;
    parameters.endRoom = plot_.top - area.top + rim;
    renderer.Layout(drawer, band, NAxisDirection::Vertical, marks, parameters, viewY_[0], viewY_[1]);
}

void NGraphEditor::PaintMarkGrid(NDrawer& drawer, const PaintColors& colors, const NAxisMarks& marks,
                                 Axis axis) {
    // The x axis's lines run down the plot, the y axis's across it.
    const bool vertical = axis == Axis::X;
    NList<double>& grid = vertical ? xGrid_ : yGrid_;
    const int32_t subdivisions = vertical ? xSubdivisions_ : ySubdivisions_;
    const auto line = [&](int32_t pixel, NColor color) {
        if (vertical)
            VerticalLine(drawer, pixel, plot_.top, plot_.bottom, color);
        else
            HorizontalLine(drawer, pixel, plot_.left, plot_.right, color);
    };
    const auto count = static_cast<int32_t>(marks.labels.size());
    for (int32_t i = 1; i + 1 < count; ++i)
        if (const std::optional<MarkPixel> mark = PixelOf(*marks.labels[i])) {
            line(mark->pixel, colors.major);
            grid.Add(mark->position);
        }
    if (marks.hasMinor) {
        for (const NAxisMinorMark& minor : marks.minorMarks)
            if (const std::optional<int32_t> pixel = NGraphPixel(minor.pixelPosition)) {
                line(*pixel, colors.minor);
                grid.Add(minor.position);
            }
        return;
    }
    for (int32_t i = 1; i < count; ++i) {
        const std::optional<MarkPixel> from = PixelOf(*marks.labels[i - 1]);
        const std::optional<MarkPixel> to = PixelOf(*marks.labels[i]);
        if (!from || !to)
            continue;
        const std::optional<int32_t> span = NGraphPixel(marks.labels[i]->pixelPosition - from->pixel);
        for (int32_t k = 1; span && k < subdivisions; ++k) {
            line(from->pixel + Share(k, *span, subdivisions), colors.minor);
            grid.Add(from->position + k * (to->position - from->position) / subdivisions);
        }
    }
}

void NGraphEditor::PaintRightAxis(NDrawer& drawer, const PaintColors& colors) {
    const NRect area = GetClientRectangle();
    const NRect band{plot_.right + ScaledX(kSideBandGap), plot_.top, area.right, plot_.bottom};
    const int32_t halfRow = ScaledY(kSideLabelHalfHeight);
    NAxisRenderer* renderer = GetAxisRenderer(Axis::Y2);
    if (renderer != nullptr && viewY_[1] - viewY_[0] > kRendererMinimalView) {
        NAxisMarks marks;
        LayoutSideLabels(drawer, *renderer, band, marks);
        NDrawerClipGuard clip(drawer, {plot_.right, area.top, area.right, area.bottom}, NClipMode::Intersect);
        for (const NAxisMark* mark : marks.labels)
            if (ShowsLevel(*mark, plot_.top, plot_.bottom))
                Text(drawer, colors.font, mark->labelRect, mark->label->GetText(),
                     mark->label->GetTextFormat() & ~kHorizontalMask, colors.label);
        return;
    }
    if (!GetOption(RightLabels))
        return;
    Text(drawer, colors.font, band, FormatY2(ViewToValueY2(viewY_[0])), kSingleLine | kBottom, colors.label);
    Text(drawer, colors.font, band, FormatY2(ViewToValueY2(viewY_[1])), kSingleLine, colors.label);
    const int64_t height = int64_t{plot_.bottom} - plot_.top + 1;
    const int64_t intervals = height / std::max(1, ScaledY(yLabelSpacing_));
    for (int64_t k = 1; k < intervals; ++k) {
        const double p =
            viewY_[0] + static_cast<double>(k) * (viewY_[1] - viewY_[0]) / static_cast<double>(intervals);
        const int32_t y = plot_.bottom - Share(k, height, intervals);
        Text(drawer, colors.font, {band.left, y - halfRow, band.right, y + halfRow},
             FormatY2(ViewToValueY2(p)), kSingleLine | kVerticalCenter, colors.label);
    }
}

void NGraphEditor::PaintGraphs(NDrawer& drawer) {
    ++paintSerial_;
    // The graphs at the back first, then the foreground ones; each pass from the last added to the first.
    const auto paintPass = [&](bool foreground, void (NGraph::*paint)(NGraphEditor&, NDrawer&)) {
        bool skipped = false;
        for (int32_t i = graphs_.GetCount() - 1; i >= 0; --i) {
            if (i >= graphs_.GetCount())
                continue;
            NGraph* graph = graphs_[i];
            if (!graph->GetFlag(NGraph::Visible) || graph->GetFlag(NGraph::Overlay))
                continue;
            if (graph->GetFlag(NGraph::Foreground) != foreground) {
                skipped = true;
                continue;
            }
            (graph->*paint)(*this, drawer);
        }
        return skipped;
    };
    // Each pass's labels lie over all of that pass's graphs, so that no curve behind runs through them,
    // and under the foreground graphs, which stay in front of all.
    const bool foreground = paintPass(false, &NGraph::Paint);
    paintPass(false, &NGraph::PaintLabels);
    if (foreground) {
        paintPass(true, &NGraph::Paint);
        paintPass(true, &NGraph::PaintLabels);
    }
}

void NGraphEditor::PaintHover(NDrawer& drawer) {
    if (!hoverText_.IsEmpty()) {
        DrawHoverLabel(drawer, hoverText_, hoverColor_);
        return;
    }
    if (!GetOption(HoverValue) || !HasInputPlot())
        return;
    const NPoint cursor = GetCursorPositionInControl();
    if (!NRectContainsPoint(plot_, cursor))
        return;
    const NGraphPoint value{ViewToValueX(*PixelToViewX(cursor.x)), ViewToValueY(*PixelToViewY(cursor.y))};
    DrawHoverLabel(drawer, FormatPoint(value), drawer.GetStyleColor(static_cast<int32_t>(NStdColor::Shape)));
}

void NGraphEditor::PaintZoomRectangle(NDrawer& drawer) {
    if (!GetOption(ZoomRectangleDrag))
        return;
    const auto corner = [&](const NGraphPoint& p) -> std::optional<NPoint> {
        const std::optional<double> x = ViewToPixelX(p.x);
        const std::optional<double> y = ViewToPixelY(p.y);
        if (!x || !y)
            return std::nullopt;
        const std::optional<int32_t> px = NGraphPixelRounded(*x);
        const std::optional<int32_t> py = NGraphPixelRounded(*y);
        if (!px || !py)
            return std::nullopt;
        return NPoint{*px, *py};
    };
    const std::optional<NPoint> a = corner(dragAnchor_);
    const std::optional<NPoint> b = corner(dragPoint_);
    if (a && b)
        NDrawSelectionRectangle(drawer, std::min(a->x, b->x), std::min(a->y, b->y), std::max(a->x, b->x),
                                std::max(a->y, b->y), NStdColor::Blue);
}

// ---- Label boxes.

NRect NGraphEditor::GetLabelBox(NPoint point, NSize size) const noexcept {
    // Inside the plot's frame: one pixel in from each of its edges. A box larger than that keeps its top
    // left corner inside.
    const NRect inside{plot_.left + 1, plot_.top + 1, plot_.right - 1, plot_.bottom - 1};
    const auto holdInside = [](int32_t start, int32_t length, int32_t first, int32_t last) {
        return std::max(first, std::min(start, last - length + 1));
    };
    NRect box;
    box.top = holdInside(point.y - size.height / 2, size.height, inside.top, inside.bottom);
    box.bottom = box.top + size.height - 1;
    box.left = std::max(plot_.left, point.x) + kLabelDistance;
    if (box.left + size.width - 1 > inside.right)
        box.left = std::min(point.x, plot_.right) - kLabelDistance - size.width + 1;
    box.left = holdInside(box.left, size.width, inside.left, inside.right);
    box.right = box.left + size.width - 1;
    return box;
}

bool NGraphEditor::ForegroundCrosses(const NRect& box) {
    for (int32_t i = 0; i < graphs_.GetCount(); ++i) {
        NGraph* graph = graphs_[i];
        if (graph->GetFlag(NGraph::Foreground) && graph->GetFlag(NGraph::Visible) &&
            !graph->GetFlag(NGraph::Overlay) && graph->Crosses(*this, box))
            return true;
    }
    return false;
}

void NGraphEditor::DrawLabelBox(NDrawer& drawer, const NString& text, NColor textColor, NColor boxColor,
                                NFont* font, const NRect& box) {
    if (textColor.alpha == 0)
        textColor = Inverted(drawer.GetStyleColor(static_cast<int32_t>(NStdColor::Shape)));
    drawer.Rectangle(box.left, box.top, box.right, box.bottom, boxColor, NColorOp::Alphablend);
    drawer.FillRectangle(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1,
                         WithAlpha(boxColor, Translucent(boxColor.alpha, kBoxFillAlpha)),
                         NColorOp::Alphablend);
    Text(drawer, font, {box.left + 2, box.top + 2, box.right - 2, box.bottom - 2}, text, 0, textColor);
}

void NGraphEditor::DrawHoverLabel(NDrawer& drawer, const NString& text, NColor color) {
    const NPoint cursor = GetCursorPositionInControl();
    NStyle* style = GetStyle();
    NFont* font = style != nullptr ? style->GetStdFont(GetFont(), this, GetDrawState()) : nullptr;
    NSize size = NMeasureTextLines(font, text);
    size.width += kLabelBoxPadding;
    size.height += kLabelBoxPadding;
    const NRect box = GetLabelBox(cursor, size);
    if (color.alpha == 0)
        color = Inverted(drawer.GetStyleColor(static_cast<int32_t>(NStdColor::Shape)));
    // The box is opaque, in the grey farthest from the text, so that the graphs under it never run
    // through the text.
    const auto brightness = (19595 * color.red + 38469 * color.green + 7471 * color.blue) >> 16;
    const uint8_t level = brightness < 128 ? kHoverLightBox : kHoverDarkBox;
    drawer.FillRectangle(box.left, box.top, box.right, box.bottom, NColor{level, level, level, 255},
                         NColorOp::Copy);
    drawer.Rectangle(box.left, box.top, box.right, box.bottom, WithAlpha(color, kHoverFrameAlpha),
                     NColorOp::Alphablend);
    Text(drawer, font, {box.left + 2, box.top + 2, box.right - 2, box.bottom - 2}, text, 0, color);
}
