#pragma once

#include "equalizer/NFrequencyAreas.h"
#include "graphics/NColor.h"
#include "gui/graphs/NGraph.h"

class NDrawer;
class NGraphEditor;

/// Marks the named frequency bands of an `NFrequencyAreas` as translucent coloured rectangles over the
/// logarithmic frequency axis of a graph editor, each labelled with its name at its bottom left.
///
/// An area spans its two bounds horizontally (normalised over 20 Hz to 20 kHz and mapped through the
/// editor's x view, whatever the editor's x range) and `height` rows from its `row` vertically; rows stack
/// upwards from the plot's bottom edge, or downwards from its top edge with `fromTop`, each `rowHeight`
/// style units high. With `invertRows` the row order is mirrored within the rows the shown areas occupy;
/// with `maximizeRows` those rows are renumbered from 0 and stretched over the plot's height (both in this
/// order). Hidden areas (check state 0) are not painted.
///
/// Colours: an area fills with its own colour at alpha (opacity x 255 x (area alpha + 1)) >> 8 and is
/// outlined, and labelled, in the same hue and saturation with its value moved by 180 towards the other
/// end, at the graph's opacity alone.
///
/// The areas are borrowed and must outlive the graph; the graph reads them only under their lock, for the
/// whole paint, since a host thread may store or load them meanwhile. The graph takes no input, names no
/// cursor, adds no help and keeps nothing in window states: the areas are stored with the plug-in's state
/// (`NFrequencyAreas::Store`) and edited in the area settings window (`NAreasEditor`). GUI thread only.
class NAreasGraph : public NGraph {
public:
    explicit NAreasGraph(NFrequencyAreas& areas) noexcept : areas_(areas) {}
    ~NAreasGraph() override;

    NFrequencyAreas& GetAreas() const noexcept { return areas_; }

    /// Paints the shown areas inside the plot rectangle, under the areas' lock; leaves the drawer's clip as
    /// it was. Nothing for an empty plot, no areas or none shown.
    void Paint(NGraphEditor& editor, NDrawer& drawer) override;

    /// The outline and label colour of an area whose fill colour is `fill`: hue and saturation kept, a
    /// value of 128 or more lowered by 180 (to 0 at least), a smaller one raised by 180 (to 255 at most),
    /// with alpha `alpha`.
    static NColor OutlineColor(NColor fill, uint8_t alpha) noexcept;

private:
    NFrequencyAreas& areas_;
};
