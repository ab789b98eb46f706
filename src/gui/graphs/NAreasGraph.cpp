#include "gui/graphs/NAreasGraph.h"

#include "foundation/NRect.h"
#include "foundation/threads/NSynchronizer.h"
#include "graphics/NColorOp.h"
#include "graphics/NDrawer.h"
#include "graphics/NDrawerClipGuard.h"
#include "graphics/NTextLayout.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/styles/NStyleTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

using Item = NFrequencyAreas::Item;

/// How far an outline's value moves away from the fill's.
constexpr int32_t kOutlineValueShift = 180;

/// How the rows of one paint lie: a painted row r spans origin - r x step to origin - (r + height) x step.
struct RowLayout {
    double origin = 0.0;
    double step = 0.0;
    /// Subtracted from every area's row after the mirroring.
    int32_t shift = 0;
    /// With inverted rows, a row r becomes mirror - r - height.
    std::optional<int64_t> mirror;
};

/// The rows the shown areas occupy: the lowest first row and the highest row past an area's end. None
/// when no area is shown.
struct OccupiedRows {
    int64_t lowest = 0;
    int64_t end = 0;
};

std::optional<OccupiedRows> FindOccupiedRows(const NFrequencyAreas::Items& items) {
    int64_t lowest = std::numeric_limits<int32_t>::max();
    int64_t end = 0;
    bool any = false;
    for (int32_t i = 0; i < items.GetCount(); ++i) {
        const Item& area = *items[i];
        if (!area.IsShown())
            continue;
        any = true;
        lowest = std::min<int64_t>(lowest, area.row);
        end = std::max<int64_t>(end, int64_t{area.row} + area.height);
    }
    if (!any)
        return std::nullopt;
    return OccupiedRows{lowest, end};
}

/// The row layout of this paint; none when nothing is to be painted (no area shown while the rows are
/// inverted or maximised, or maximised rows that span no height).
std::optional<RowLayout> ComputeRowLayout(const NFrequencyAreas& areas, const NRect& plot, double rowHeight) {
    RowLayout layout;
    double height = rowHeight;
    if (areas.invertRows || areas.maximizeRows) {
        const std::optional<OccupiedRows> rows = FindOccupiedRows(areas.GetItems());
        if (!rows)
            return std::nullopt;
        if (areas.invertRows)
            layout.mirror = rows->end + rows->lowest;
        if (areas.maximizeRows) {
            const int64_t span = rows->end - rows->lowest;
            // Heights below 1 can come only from outside data; stretching them would divide by nothing.
            if (span <= 0)
                return std::nullopt;
            layout.shift = static_cast<int32_t>(rows->lowest);
            height = static_cast<double>(plot.bottom - plot.top) / static_cast<double>(span);
        }
    }
    layout.origin = areas.fromTop ? plot.top : plot.bottom;
    layout.step = areas.fromTop ? -height : height;
    return layout;
}

int64_t PaintedRow(const Item& area, const RowLayout& layout) noexcept {
    int64_t row = area.row;
    if (layout.mirror)
        row = *layout.mirror - row - area.height;
    return row - layout.shift;
}

/// The area's rectangle in the editor's coordinates, its edges ordered; none when a bound does not map to
/// a pixel (a view that is not finite).
std::optional<NRect> AreaRectangle(const Item& area, const RowLayout& layout, const NRect& plot,
                                   double viewStart, double viewEnd) {
    const double width = plot.right - plot.left;
    const double view = viewEnd - viewStart;
    const std::optional<int32_t> x1 =
        NGraphPixel(plot.left + width * (area.minimum.GetNormalized() - viewStart) / view);
    const std::optional<int32_t> x2 =
        NGraphPixel(plot.left + width * (area.maximum.GetNormalized() - viewStart) / view);
    const int64_t row = PaintedRow(area, layout);
    const std::optional<int32_t> y1 = NGraphPixelRounded(static_cast<double>(row) * layout.step);
    const std::optional<int32_t> y2 =
        NGraphPixelRounded(static_cast<double>(row + area.height) * layout.step);
    if (!x1 || !x2 || !y1 || !y2)
        return std::nullopt;
    // Both rounded offsets lie within the pixel limit, so the differences stay far inside 32 bits.
    const int32_t origin = static_cast<int32_t>(layout.origin);
    const int32_t top1 = origin - *y1;
    const int32_t top2 = origin - *y2;
    return NRect{std::min(*x1, *x2), std::min(top1, top2), std::max(*x1, *x2), std::max(top1, top2)};
}

/// The graph's opacity as a byte: 0 to 1 times 255, truncated; a value from outside the range is held to
/// it, NaN counts as 0.
uint8_t OpacityByte(double alpha) noexcept {
    if (!(alpha > 0.0))
        return 0;
    return static_cast<uint8_t>(std::min(alpha, 1.0) * 255.0);
}

} // namespace

NAreasGraph::~NAreasGraph() = default;

NColor NAreasGraph::OutlineColor(NColor fill, uint8_t alpha) noexcept {
    NColorHSV hsv = NColorToHSV(fill);
    if (hsv.value >= 128)
        hsv.value = static_cast<uint8_t>(std::max(hsv.value - kOutlineValueShift, 0));
    else
        hsv.value = static_cast<uint8_t>(std::min(hsv.value + kOutlineValueShift, 255));
    NColor outline = fill;
    NColorFromHSV(outline, hsv);
    outline.alpha = alpha;
    return outline;
}

void NAreasGraph::Paint(NGraphEditor& editor, NDrawer& drawer) {
    NSynchronizerLocker locker(areas_.GetLock());
    const NFrequencyAreas::Items& items = areas_.GetItems();
    const NRect plot = editor.GetPlotRectangle();
    if (items.GetCount() == 0 || plot.right < plot.left || plot.bottom < plot.top)
        return;
    NDrawerClipGuard clip(drawer, plot, NClipMode::Intersect);

    NFont* font = drawer.GetStdFont(static_cast<int32_t>(NStdFont::Small));
    const uint8_t graphAlpha = OpacityByte(areas_.alpha);
    const std::optional<RowLayout> layout =
        ComputeRowLayout(areas_, plot, static_cast<double>(drawer.ScaleY(areas_.rowHeight)));
    if (!layout)
        return;
    const double viewStart = editor.GetViewXStart();
    const double viewEnd = editor.GetViewXEnd();

    for (int32_t i = 0; i < items.GetCount(); ++i) {
        const Item& area = *items[i];
        if (!area.IsShown())
            continue;
        const std::optional<NRect> r = AreaRectangle(area, *layout, plot, viewStart, viewEnd);
        if (!r)
            continue;
        NColor fill = area.color;
        fill.alpha = static_cast<uint8_t>((graphAlpha * (area.color.alpha + 1)) >> 8);
        drawer.FillRectangle(r->left, r->top, r->right, r->bottom, fill, NColorOp::Alphablend);
        const NColor outline = OutlineColor(fill, graphAlpha);
        drawer.Rectangle(r->left, r->top, r->right, r->bottom, outline, NColorOp::Alphablend);
        drawer.AlignedTextOut(font, r->left + 1, r->top + 1, r->right - 1, r->bottom - 1, area.name,
                              NTextAlign::kBottom | NTextAlign::kSingleLine, outline, NColorOp::Alphablend);
    }
}
