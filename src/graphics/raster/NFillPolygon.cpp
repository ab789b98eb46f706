#include "graphics/raster/NFillPolygon.h"

#include "graphics/NPixelBlend.h"
#include "graphics/raster/NMulDiv.h"

#include <algorithm>
#include <limits>

namespace {

/// Rows above the clip rectangle are stepped through one by one (each row costing a step of every active
/// edge) up to this many edge steps; beyond it the filler starts at the clip rectangle's top row.
constexpr int64_t kMaxSkippedEdgeSteps = int64_t{1} << 22;

/// The edge's column on row y, top row <= y <= bottom row. It lies between the two ends' columns. A record
/// of no height (which the filler is not meant to get) stays on its top column.
int32_t ColumnOnRow(const NPolygonEdge& edge, int32_t y) {
    if (edge.bottomY <= edge.topY)
        return edge.topX;
    return static_cast<int32_t>(edge.topX + NRaster::NMulDivTowardZero(int64_t{edge.bottomX} - edge.topX,
                                                                       int64_t{y} - edge.topY,
                                                                       int64_t{edge.bottomY} - edge.topY));
}

/// Blends the spans of one row between the active edges, which are sorted by column.
template <class Blend>
void FillRowSpans(NColor* row, const NRect& clip, const NPolygonEdgeList& active, const Blend& blend) {
    const int32_t n = active.Count();
    const auto column = [&](int32_t k) { return active[k].currentX; };
    const auto direction = [&](int32_t k) { return active[k].direction; };
    int32_t from = clip.left;
    int32_t i = 0;
    while (i < n) {
        const int32_t opening = direction(i);
        from = std::max(from, column(i));
        // Carry on over edges of the opening direction, and over a pair that meets at one column with
        // opposite directions together with the edge after it.
        int32_t j = i + 1;
        while (j < n - 1) {
            if (j < n - 2 && column(j) == column(j + 1) && direction(j) != direction(j + 1))
                j += 3;
            else if (direction(j) != opening)
                break;
            else
                ++j;
        }
        // Then over a run of edges of the other direction, up to its last one.
        if (j < n && column(j) != column(j - 1)) {
            while (j < n - 2 && direction(j + 1) != opening)
                ++j;
        }
        // A span that closes left of where the last one ended (the edge left over at a vertex on the right,
        // where one side ends and the next begins on the same column) holds no pixel of its own.
        const int32_t to = std::min(column(std::min(j, n - 1)), clip.right);
        i = j + 1;
        if (from > to)
            continue;
        for (int32_t x = from; x <= to; ++x)
            blend.Apply(row[x], 255);
        from = to + 1;
    }
}

/// Where the rows above the clip rectangle would take too long to step through: makes `active` (empty) the
/// edges that the walk would hold on row `startRow`, with their columns there, and gives the index of the
/// first sorted edge still to come, or -1 when the walk would have ended above `startRow` (on a row that no
/// edge covers). Edges that meet at one column are ordered by their columns one row higher, older edges
/// before those that begin on `startRow`, then as sorted.
int32_t ActivateAtRow(const NPolygonEdgeList& sorted, int32_t startRow, NPolygonEdgeList& active) {
    int32_t coveredTo = sorted[0].topY;
    int32_t next = 0;
    for (; next < sorted.Count() && sorted[next].topY <= startRow; ++next) {
        const NPolygonEdge& edge = sorted[next];
        if (int64_t{edge.topY} > int64_t{coveredTo} + 1)
            return -1;
        coveredTo = std::max({coveredTo, edge.topY, edge.bottomY});
        if (edge.bottomY >= startRow) {
            NPolygonEdge moved = edge;
            moved.currentY = startRow;
            moved.currentX = ColumnOnRow(edge, startRow);
            active.Append(moved);
        }
    }
    if (coveredTo < startRow)
        return -1;
    const auto columnAbove = [startRow](const NPolygonEdge& edge) {
        return edge.topY < startRow ? int64_t{ColumnOnRow(edge, startRow - 1)}
                                    : std::numeric_limits<int64_t>::max();
    };
    if (active.Count() > 1) {
        // The sort merges in place when it gets no buffer: it throws nothing.
        NPolygonEdge* const first = &active[0];
        std::stable_sort(first, first + active.Count(), [&](const NPolygonEdge& a, const NPolygonEdge& b) {
            if (a.currentX != b.currentX)
                return a.currentX < b.currentX;
            return columnAbove(a) < columnAbove(b);
        });
    }
    return next;
}

} // namespace

namespace NRaster {

template <NColorOp Op> void FillPolygonEdgesT(NBitmap& target, NPolygonEdgeList& edges, NColor color) {
    if (!target.HasPixels() || edges.IsEmpty())
        return;
    const NRect clip = target.ClipRect();
    const NPixelBlendColor<Op> blend{color};
    edges.SortByStart(0, edges.Count() - 1);
    const int32_t count = edges.Count();

    NPolygonEdgeList active;
    int32_t y = edges[0].topY;
    int32_t next = 0;
    if ((int64_t{clip.top} - y) * count > kMaxSkippedEdgeSteps) {
        y = clip.top;
        next = ActivateAtRow(edges, y, active);
        if (next < 0)
            return;
    } else {
        for (; next < count && edges[next].topY == y; ++next)
            active.Append(edges[next]);
    }

    while (!active.IsEmpty() && y <= clip.bottom) {
        if (y >= clip.top)
            FillRowSpans(target.Row(y), clip, active, blend);
        for (int32_t k = 0; k < active.Count();) {
            NPolygonEdge& edge = active[k];
            // The next row, whatever row the record came with.
            edge.currentY = y + 1;
            if (edge.currentY > edge.bottomY) {
                active.RemoveAt(k);
                continue;
            }
            edge.currentX = ColumnOnRow(edge, edge.currentY);
            ++k;
        }
        ++y;
        for (; next < count && edges[next].topY == y; ++next)
            active.Append(edges[next]);
        active.Sort();
    }
}

template <NColorOp Op> void FillPolygonT(NBitmap& target, std::span<const NPoint> points, NColor color) {
    if (!target.HasPixels() || points.empty())
        return;
    NPolygonEdgeList edges;
    NPoint previous = points.back();
    for (const NPoint& point : points) {
        if (previous.y != point.y) {
            const bool upwards = previous.y > point.y;
            const NPoint& top = upwards ? point : previous;
            const NPoint& bottom = upwards ? previous : point;
            edges.Append(NPolygonEdge{top.x, top.y, top.x, top.y, bottom.x, bottom.y, upwards ? -1 : 1});
        }
        previous = point;
    }
    FillPolygonEdgesT<Op>(target, edges, color);
}

#define NT_INSTANTIATE_POLYGON_FILL(op)                                                                      \
    template void FillPolygonEdgesT<op>(NBitmap&, NPolygonEdgeList&, NColor);                                \
    template void FillPolygonT<op>(NBitmap&, std::span<const NPoint>, NColor);
NT_FOR_EACH_COLOR_OP(NT_INSTANTIATE_POLYGON_FILL)
#undef NT_INSTANTIATE_POLYGON_FILL

} // namespace NRaster
