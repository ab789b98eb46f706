/*
 * Supplies the defaults of a graph that paints nothing and takes no input, the child control that
 * paints an overlay graph, and the arithmetic that turns ranges, plot and view into a
 * value-to-pixel mapping. A graph destroyed while shown takes itself out of each editor that its
 * watch list still finds alive. An overlay painter calls the graph's ordinary paint through a
 * shifted drawer. A mapping is computed without checks, so it has to pass the usability test
 * before a graph relies on it.
 */
#include "gui/graphs/NGraph.h"

#include "foundation/NException.h"
#include "graphics/NDrawer.h"
#include "gui/graphs/NGraphEditor.h"

#include <algorithm>
#include <cmath>

namespace {

/// `alpha` times `opacity`, clamped to 0 .. 255 and truncated; never 0, so that a graph always shows.
uint8_t ScaledAlpha(uint8_t alpha, float opacity) noexcept {
    // Alpha 200 at opacity 0.5 gives 100, and at opacity 2 it gives 400, which is cut to 255.
    // Alpha 1 at opacity 0.7 truncates to 0 and is raised to 1.
    const double scaled = static_cast<double>(alpha) * static_cast<double>(opacity);
    // NaN fails both comparisons and ends at the lowest visible alpha.
    const double clamped = scaled >= 255.0 ? 255.0 : (scaled > 0.0 ? scaled : 0.0);
    return static_cast<uint8_t>(std::max(1.0, std::trunc(clamped)));
}

} // namespace

// The derived part of the graph is already gone here, so `ForgetGraph` may use only base members
// and must not count on any override.
NGraph::~NGraph() {
    NCatchAll("NGraph::~NGraph", [&] {
        // Copied: leaving an editor edits the list.
        const std::vector<NControlWatch> editors = editors_;
        // A graph added twice to one editor has two watches of it; the first call removes both
        // list entries, and the second finds nothing and returns.
        for (const NControlWatch& watch : editors)
            if (NControl* editor = watch.Get())
                static_cast<NGraphEditor*>(editor)->ForgetGraph(*this);
    });
}

NColor NGraph::GetColor(NGraphEditor& editor, NDrawer& drawer) {
    static_cast<void>(editor);
    NColor color = ownColor_.alpha != 0 ? ownColor_ : drawer.GetStyleColor(colorIndex_);
    color.alpha = ScaledAlpha(color.alpha, opacity_);
    return color;
}

void NGraph::GetRanges(double& minX, double& maxX, double& minY, double& maxY) {
    minX = 0.0;
    maxX = 1.0;
    minY = 0.0;
    maxY = 1.0;
}

void NGraph::Paint(NGraphEditor& editor, NDrawer& drawer) {
    static_cast<void>(editor);
    static_cast<void>(drawer);
}

void NGraph::PaintLabels(NGraphEditor& editor, NDrawer& drawer) {
    static_cast<void>(editor);
    static_cast<void>(drawer);
}

bool NGraph::Crosses(NGraphEditor& editor, const NRect& box) {
    static_cast<void>(editor);
    static_cast<void>(box);
    return false;
}

bool NGraph::ProcessEvent(NGraphEditor& editor, const NSystemEvent& event) {
    static_cast<void>(editor);
    static_cast<void>(event);
    return false;
}

// `cursor` stays untouched, and the empty result sends the editor's search on to the next graph.
std::optional<NStdCursor> NGraph::GetCursorAt(NGraphEditor& editor, int32_t x, int32_t y, NCursor*& cursor) {
    static_cast<void>(editor);
    static_cast<void>(x);
    static_cast<void>(y);
    static_cast<void>(cursor);
    return std::nullopt;
}

void NGraph::AppendHelp(NXMLItem& help) {
    static_cast<void>(help);
}

void NGraph::Attach(NGraphEditor& editor) {
    static_cast<void>(editor);
}

// After false, `NGraphEditor::SaveState` deletes the item it made for this graph if that is still
// empty.
bool NGraph::Store(NXMLItem& item) {
    static_cast<void>(item);
    return false;
}

void NGraph::Load(const NXMLItem& item) {
    static_cast<void>(item);
}

void NGraph::ReleaseImages() noexcept {}

NGraph::NOverlayPainter::NOverlayPainter(NGraphEditor& editor, NString id, NGraph& graph)
    : NControl(&editor, std::move(id)), editor_(editor), graph_(graph), invalidator_(this) {
    NControlState& state = EditState();
    state.tabStop = false;
    // The graph's own state is stored by the editor, through `Store`.
    state.enableSaveState = false;
    // Placed over the editor in its own coordinates, and transparent to input: the editor and its graphs
    // take the pointer.
    state.overlay = true;
    state.focusable = false;
    SetControlType(NControlType::NoBackground);
}

// The graph's pointer is cleared only while it still names this painter; `ForgetGraph` has already
// reset it before it deletes one.
NGraph::NOverlayPainter::~NOverlayPainter() {
    NCatchAll("NGraph::NOverlayPainter::~NOverlayPainter", [&] {
        if (graph_.GetOverlayPainter() == this)
            graph_.SetOverlayPainter(nullptr);
    });
}

void NGraph::NOverlayPainter::Paint(NDrawer& drawer) {
    NCatchAll("NGraph::NOverlayPainter::Paint", [&] {
        // With the area's left edge at 40, a graph point at editor x 50 lands at x 10 of this
        // control.
        const NRect& area = editor_.GetOverlayRectangle();
        // The graph draws in the editor's coordinates; this control starts at the area's corner.
        NDrawer moved(&drawer, -area.left, -area.top);
        graph_.Paint(editor_, moved);
    });
}

// Example for x: range 0..100, view 0.25..0.5 and a plot from 10 to 210 give a span of 25, an
// offset of -25 and a scale of 8. Value 25 then falls on pixel 10 and value 50 on pixel 210.
NGraphMapping NComputeGraphMapping(const NGraphEditor& editor, double minX, double maxX, double minY,
                                   double maxY) noexcept {
    const NRect& plot = editor.GetPlotRectangle();
    const double spanX = (maxX - minX) * (editor.GetViewXEnd() - editor.GetViewXStart());
    const double spanY = (maxY - minY) * (editor.GetViewYEnd() - editor.GetViewYStart());
    // Widened before subtracting, so that extreme edges cannot overflow an `int`.
    const double width = static_cast<double>(plot.right) - plot.left;
    const double height = static_cast<double>(plot.bottom) - plot.top;
    NGraphMapping mapping;
    mapping.offsetX = -(minX + (maxX - minX) * editor.GetViewXStart());
    mapping.scaleX = width / spanX;
    mapping.invScaleX = spanX / width;
    mapping.originX = plot.left;
    mapping.offsetY = -(minY + (maxY - minY) * editor.GetViewYStart());
    // Negative because pixels grow downwards while values grow upwards from the plot's bottom
    // edge.
    mapping.scaleY = -height / spanY;
    mapping.invScaleY = -(spanY / height);
    mapping.originY = plot.bottom;
    // Taken from the whole range, not the visible part, so zooming leaves the inverse ranges
    // alone.
    mapping.invRangeX = 1.0 / (maxX - minX);
    mapping.invRangeY = 1.0 / (maxY - minY);
    mapping.minX = minX;
    mapping.maxX = maxX;
    mapping.minY = minY;
    mapping.maxY = maxY;
    return mapping;
}

// Signs are not tested: a range whose maximum lies below its minimum still counts as usable.
bool NGraphMappingIsUsable(const NGraphMapping& m) noexcept {
    const double fields[] = {m.offsetX, m.scaleX,    m.invScaleX, m.originX, m.offsetY, m.scaleY, m.invScaleY,
                             m.originY, m.invRangeX, m.invRangeY, m.minX,    m.maxX,    m.minY,   m.maxY};
    // An empty plot shows up here as an infinite inverse scale, a zero span as an infinite scale,
    // and both together as NaN.
    const bool finite =
        std::all_of(std::begin(fields), std::end(fields), [](double v) { return std::isfinite(v); });
    return finite && m.scaleX != 0.0 && m.scaleY != 0.0 && m.invScaleX != 0.0 && m.invScaleY != 0.0 &&
           m.maxX != m.minX && m.maxY != m.minY;
}
