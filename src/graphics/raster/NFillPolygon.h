#pragma once

#include "foundation/NRect.h"
#include "graphics/NBitmap.h"
#include "graphics/NColor.h"
#include "graphics/NColorOp.h"
#include "graphics/raster/NPolygonEdge.h"

#include <span>

// Scan-line filling of closed polygons with integer corners.
//
// Every side that is not horizontal becomes an edge, active on every row from its top row to its bottom row,
// both included; on each row its column is top x + (bottom x - top x) (row - top row) / (bottom row - top
// row), truncated toward zero. The active edges, kept in order of their columns, bound the spans of a row;
// which stretches between them are filled follows the edges' directions:
// - a span opens at an edge and carries on over the following edges of the same direction, and over a pair of
//   neighbouring edges that meet at one column with opposite directions together with the edge after them;
// - where it reaches an edge of the other direction that does not start at the previous edge's column, it
//   carries on over the run of such edges up to the last of them, and closes there.
// A span begins at its opening edge's column or just after the previous span, whichever is further right; one
// that would close before it begins holds nothing (the edge left over where one side ends and the next begins
// on one column at the right of the polygon).
// Both boundary columns and both boundary rows belong to the polygon, so the rectangle (0, 0), (10, 0),
// (10, 5), (0, 5) fills 11 x 6 pixels; horizontal sides add nothing of their own. Spans are cut to the clip
// rectangle, and no pixel of a row is blended twice. Each pixel is blended with `NPixelBlendColor<Op>` at
// coverage 255.
//
// Rows above the clip rectangle are stepped through without drawing, so the visible rows come out as if the
// polygon were not clipped; the walk ends at the last visible row. Where stepping through the rows above
// would take long (coordinates far outside the bitmap), the filler instead starts at the clip rectangle's top
// row with each edge's column computed there. An indexed or empty target draws nothing.
//
// The edge lists are allocated per call: a refused block throws `NException` "Out of memory.", and rows
// already filled stay.

namespace NRaster {

/// Fills the polygon through `points` in order, closed from the last point back to the first. Fewer than two
/// points, or all on one row, draw nothing; two points fill the one-pixel-wide line of the two edges between
/// them.
template <NColorOp Op> void FillPolygonT(NBitmap& target, std::span<const NPoint> points, NColor color);

/// The filler over a list of non-horizontal edges (bottom row greater than top row, current column and row
/// those of the top end), which it sorts in place by their top ends (`SortByStart`); the active edges are
/// copies. Filling starts on the first edge's top row and ends at the first row on which no edge is active.
template <NColorOp Op> void FillPolygonEdgesT(NBitmap& target, NPolygonEdgeList& edges, NColor color);

} // namespace NRaster
