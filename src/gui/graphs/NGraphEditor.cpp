/*
 * Runs a view of one or more graphs: it cuts a plot out of the client area, turns pointer and key
 * input into zoom and pan, and saves and loads the state. Two zoomers work on an axis of 0..1 and
 * are bound to arrays of the editor. The vertical one counts from the top, so the y view is its
 * mirror image and must be derived again after a change. `ApplyZoomChange` does that and attaches
 * the graphs anew. Events go to the zoom gestures first, then to the graphs in list order, then to
 * the editor's own keys and wheel. Graphs are borrowed, so either side drops the other when
 * destroyed.
 */
#include "gui/graphs/NGraphEditor.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"
#include "gui/controls/NControlGuards.h"
#include "gui/layout/NLayoutCorner.h"
#include "gui/styles/NStyle.h"
#include "gui/widgets/NScrollBar.h"
#include "gui/widgets/NZoomer.h"
#include "values/NUnitTexts.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

/// Band widths: with labels, and without (a small border).
constexpr int32_t kLabelBandSide = 41;
constexpr int32_t kLabelBandBottom = 17;
// Leaves room for the frame, one pixel outside the plot, and for the overlay, which starts two
// pixels outside it.
constexpr int32_t kNoLabelBand = 5;
constexpr int32_t kTopBand = 5;
/// Extra height of the minimal content and extra size of the preferred one.
constexpr int32_t kMinimalPlotHeight = 30;
constexpr int32_t kPreferredGrowth = 96;
/// The least extent of a zoom rectangle, as a fraction of the whole axis.
constexpr double kMinimalRectangleExtent = 1e-50;
/// The least plot extent, in pixels, that maps pointer positions to view fractions.
constexpr int32_t kMinimalInputExtent = 2;
/// The digit keys zoom to powers of this.
constexpr double kDigitZoomBase = 0.75;

constexpr const char* kHelpName = "Graph editor";
constexpr const char* kHelpControl = "Graph editor will show and edit one or more graphs.";
constexpr const char* kHelpZoomers =
    "<control>Zoomers</control> below and on the right control zoom and position of the view.";
// Added to the help only when both axes can zoom, because the Alt gestures named here need both
// options.
constexpr const char* kHelpBothAxes[] = {
    "<control>Mouse wheel</control> zooms in or out. Alternatively you can zoom in using <control>Alt + "
    "right "
    "button double click</control> and out using <control>Alt + left button double click</control>. You can "
    "also use keyboard <control>numbers 0 to 9</control> to quickly set zoom level.",
    "<control>Drag a rectangle using the left mouse button while holding Alt</control> zooms into the "
    "selected "
    "rectangle if possible.",
    "<control>Drag using the left mouse button while holding Alt and Ctrl</control> to scroll the view. This "
    "is not possible when zoomed all the way out.",
};

/// A finite range or the current one: window states and owners may hand anything.
void StoreRange(double& low, double& high, double minimum, double maximum) noexcept {
    // Both ends change together or not at all: (NaN, 5) leaves the old pair whole. An empty or
    // reversed range is stored as given, and the mapping test of the graphs deals with an empty
    // one.
    if (std::isfinite(minimum) && std::isfinite(maximum)) {
        low = minimum;
        high = maximum;
    }
}

/// Brings a zoomer that a window state may have given another range back to the whole axis 0 .. 1,
/// keeping its part of it where that is valid.
void RestoreUnitRange(NZoomer& zoomer) {
    // Exact comparison is enough, since 0 and 1 are exact as doubles; a zoomer already on the unit
    // range keeps its state without a call.
    if (zoomer.GetMinimum() != 0.0 || zoomer.GetMaximum() != 1.0)
        zoomer.SetRange(0.0, 1.0, zoomer.GetStart(), zoomer.GetSize(), false);
    if (zoomer.GetMinimalSize() != NGraphEditor::kMinimalZoomSize)
        zoomer.SetMinimalSize(NGraphEditor::kMinimalZoomSize, false);
}

/// The window lock of a control held shared for a scope that may outlive the window: a modal step inside
/// may close it. The hold is given back only while the window lives; a destroyed window took its lock
/// with it.
class NWindowReadHold {
public:
    // The control must belong to a window. The watch is taken before the lock, so that the
    // destructor can tell whether the lock still exists; a null lock means there is nothing to
    // hold.
    explicit NWindowReadHold(const NControl& control)
        : window_(control.GetWindow()->Watch()), lock_(control.GetLock()) {
        if (lock_ != nullptr)
            lock_->Acquire(NERWLock::kRead, NSynchronizer::kWaitForever);
    }
    ~NWindowReadHold() {
        if (lock_ != nullptr && window_.IsAlive())
            lock_->Release(NERWLock::kRead);
    }
    // A copy would release the same hold twice.
    NWindowReadHold(const NWindowReadHold&) = delete;
    NWindowReadHold& operator=(const NWindowReadHold&) = delete;

private:
    NControlWatch window_;
    NERWLock* lock_;
};

} // namespace

// From here on `zoomerX_` and `zoomerY_` are set; placement, zoom and state code use them without
// a null test.
NGraphEditor::NGraphEditor(NControl* owner, NString id) : NControl(owner, std::move(id)), invalidator_(this) {
    SetControlType(NControlType::Control);
    auto& corner = MakeLayout<NLayoutCorner>();
    if (NStyle* style = GetStyle())
        corner.SetGap(style->GetMetric(NStdMetric::ScrollerLayoutSpace));
    // Both zoomers report to the same handler, which is why `OnZoomChanged` compares the whole
    // view instead of one axis. The editor owns them as children; the returned pointers are
    // borrowed.
    const auto makeZoomer = [&](const char* name, NScrollBar::Direction direction,
                                NLayoutCorner::Target side) {
        auto& zoomer =
            AddChild<NZoomer>(name, direction, 0.0, 1.0, NZoomer::kAllZoomButtons, kMinimalZoomSize);
        zoomer.changeEvent.AddHandler(this, &NGraphEditor::OnZoomChanged);
        corner.Place(side, &zoomer);
        return &zoomer;
    };
    zoomerX_ = makeZoomer("ZoomerX", NScrollBar::Direction::Horizontal, NLayoutCorner::Target::Bottom);
    zoomerY_ = makeZoomer("ZoomerY", NScrollBar::Direction::Vertical, NLayoutCorner::Target::Right);
    // The horizontal zoomer is bound straight to the x view. The vertical one gets an array of its
    // own, because its values run from the top down.
    zoomerX_->SetBoundValues(&viewX_[0], &viewX_[1]);
    zoomerY_->SetBoundValues(&zoomerYRange_[0], &zoomerYRange_[1]);
    zoomerX_->Update(false);
    zoomerY_->Update(false);
    // A vertical zoomer range of 0.1..0.4 becomes a y view of 0.6..0.9. Derived from the bound
    // array, so it has to follow the binding and the updates above.
    viewY_ = {1.0 - zoomerYRange_[1], 1.0 - zoomerYRange_[0]};
    appliedView_ = ZoomerView();
}

// The bound arrays are members and end before the base class does, so zoomers that are still
// children must be unbound here or they would keep pointers to dead memory.
NGraphEditor::~NGraphEditor() {
    NCatchAll("NGraphEditor::~NGraphEditor", [&] {
        // The painters go with the children; the graphs only forget them and this editor.
        for (NGraph* graph : graphs_) {
            // A graph shown by several editors has one painter at most; one that belongs to
            // another editor is left in place.
            if (NGraph::NOverlayPainter* painter = graph->GetOverlayPainter();
                painter && &painter->GetEditor() == this)
                graph->SetOverlayPainter(nullptr);
            std::erase_if(graph->editors_,
                          [this](const NControlWatch& watch) { return watch.Get() == this; });
        }
        graphs_.Clear();
        // Deleted through `DeleteChildren`, the editor has lost its zoomers before it is destroyed.
        for (NZoomer* zoomer : {zoomerX_, zoomerY_})
            for (NControl* child : GetChildren())
                if (child == zoomer)
                    zoomer->SetBoundValues(nullptr, nullptr);
    });
}

// ---- Graphs.

void NGraphEditor::AddGraph(NGraph& graph, bool takeRanges) {
    NControlWriteLock lock(*this);
    // The graph has to be in the list before the count is tested below, since only the first graph
    // may set the editor's ranges. Adding a graph twice makes two entries, and `ForgetGraph`
    // removes both.
    graphs_.Add(&graph);
    graph.editors_.push_back(Watch());
    if (takeRanges && graphs_.GetCount() == 1) {
        // The locals start at the current ranges, so a `GetRanges` that writes only some of them
        // leaves the others as they were.
        double minX = minX_;
        double maxX = maxX_;
        double minY = minY_;
        double maxY = maxY_;
        graph.GetRanges(minX, maxX, minY, maxY);
        StoreRange(minX_, maxX_, minX, maxX);
        StoreRange(minY_, maxY_, minY, maxY);
        // Graphs added before share these ranges.
    }
    // A graph has room for one painter: if another editor has already made it, none is made here.
    if (graph.GetFlag(NGraph::Overlay) && graph.GetOverlayPainter() == nullptr) {
        // A child of the editor, which deletes it with itself.
        auto& painter = *new NGraph::NOverlayPainter(*this, NString(), graph);
        graph.SetOverlayPainter(&painter);
        const NRect& area = overlay_;
        painter.StorePosition(area.left, area.top);
        // `PlaceOverlayPainters` runs only on a placement change, so a new painter gets its place
        // and size at once.
        painter.SetSize(std::max(0, area.right - area.left + 1), std::max(0, area.bottom - area.top + 1));
    }
    // Until its first `Attach`, a graph with ranges holds a mapping of zeros, which fails the
    // usability test, and it would paint nothing.
    graph.Attach(*this);
    InvalidateInWindow();
}

void NGraphEditor::RemoveGraph(NGraph& graph) {
    NControlWriteLock lock(*this);
    // Looked up before `ForgetGraph` empties the list, so that removing a graph this editor does
    // not show causes no repaint.
    const bool shown = std::find(graphs_.begin(), graphs_.end(), &graph) != graphs_.end();
    ForgetGraph(graph);
    if (shown)
        InvalidateInWindow();
}

// Reached from `RemoveGraph`, which already holds the write lock, and from the graph's destructor,
// so the lock must allow nested holds and no virtual method of the graph may be called. A repaint
// is left to the caller.
void NGraphEditor::ForgetGraph(NGraph& graph) {
    NControlWriteLock lock(*this);
    std::erase_if(graph.editors_, [this](const NControlWatch& watch) { return watch.Get() == this; });
    bool found = false;
    // Runs from the end, because `RemoveAt` moves later entries down; going forwards would skip
    // the neighbour of a removed one.
    for (int32_t i = graphs_.GetCount() - 1; i >= 0; --i) {
        if (graphs_[i] == &graph) {
            graphs_.RemoveAt(i);
            found = true;
        }
    }
    if (!found)
        return;
    NGraph::NOverlayPainter* painter = graph.GetOverlayPainter();
    if (painter != nullptr && &painter->GetEditor() == this) {
        // Cleared before the delete, so that the painter's destructor finds nothing left to undo.
        graph.SetOverlayPainter(nullptr);
        delete painter;
    }
}

// ---- Options, spacing and ranges.

void NGraphEditor::SetOption(Option option, bool on) noexcept {
    // The bit operators work in `int`, hence the casts back to 16 bits; other options keep their
    // bits.
    options_ = on ? static_cast<uint16_t>(options_ | option) : static_cast<uint16_t>(options_ & ~option);
}

void NGraphEditor::SetLabelSpacing(int32_t x, int32_t y) noexcept {
    // Zero and negative spacings become 1: (0, -5) is stored as 1 and 1.
    xLabelSpacing_ = std::max(1, x);
    yLabelSpacing_ = std::max(1, y);
}

void NGraphEditor::SetSubdivisions(int32_t x, int32_t y) noexcept {
    xSubdivisions_ = std::clamp(x, 1, kMaxSubdivisions);
    ySubdivisions_ = std::clamp(y, 1, kMaxSubdivisions);
}

// A range that `StoreRange` refuses still attaches the graphs and repaints, with the old values.
void NGraphEditor::SetXRange(double minimum, double maximum) {
    NControlWriteLock lock(*this);
    StoreRange(minX_, maxX_, minimum, maximum);
    AttachGraphs();
    InvalidateInWindow();
}

void NGraphEditor::SetYRange(double minimum, double maximum) {
    NControlWriteLock lock(*this);
    StoreRange(minY_, maxY_, minimum, maximum);
    AttachGraphs();
    InvalidateInWindow();
}

// Unlike the x and y ranges, a new second y range does not attach the graphs again; it only asks
// for a repaint.
void NGraphEditor::SetY2Range(double minimum, double maximum) {
    NControlWriteLock lock(*this);
    StoreRange(minY2_, maxY2_, minimum, maximum);
    InvalidateInWindow();
}

// ---- Geometry and view.

int32_t NGraphEditor::ScaledX(int32_t length) const {
    return GetStyle() != nullptr ? NStyleConvertSizeX(this, length) : length;
}

int32_t NGraphEditor::ScaledY(int32_t length) const {
    return GetStyle() != nullptr ? NStyleConvertSizeY(this, length) : length;
}

NRect NGraphEditor::GetLabelMargins() const {
    // The rectangle serves as four margins here, in the order left, top, right, bottom, not as an
    // area.
    return {ScaledX(GetOption(LeftLabels) ? kLabelBandSide : kNoLabelBand), ScaledY(kTopBand),
            ScaledX(GetOption(RightLabels) ? kLabelBandSide : kNoLabelBand),
            ScaledY(GetOption(BottomLabels) ? kLabelBandBottom : kNoLabelBand)};
}

bool NGraphEditor::HasInputPlot() const noexcept {
    // Inclusive edges: a plot of 2 pixels has right = left + 1.
    return plot_.right - plot_.left + 1 >= kMinimalInputExtent &&
           plot_.bottom - plot_.top + 1 >= kMinimalInputExtent;
}

std::optional<double> NGraphEditor::PixelToViewX(double px) const noexcept {
    // This also guards the division below: a plot that passes has right - left of at least 1.
    if (!HasInputPlot())
        return std::nullopt;
    // With a view of 0.2..0.6 and a plot from 100 to 300, pixel 150 gives 0.2 + 0.4 × 50 / 200 =
    // 0.3. Nothing is clamped, so a pointer outside the plot gives a position outside the view.
    return viewX_[0] + (viewX_[1] - viewX_[0]) * (px - plot_.left) / (plot_.right - plot_.left);
}

std::optional<double> NGraphEditor::PixelToViewY(double py) const noexcept {
    if (!HasInputPlot())
        return std::nullopt;
    // Measured from the bottom edge: with the full view and a plot from 0 to 100, pixel 25 gives
    // 0.75.
    return viewY_[0] + (viewY_[1] - viewY_[0]) * (plot_.bottom - py) / (plot_.bottom - plot_.top);
}

std::optional<double> NGraphEditor::ViewToPixelX(double p) const noexcept {
    const double span = viewX_[1] - viewX_[0];
    // Written as a negated comparison so that a NaN span is refused along with zero and negative
    // ones.
    if (!(span > 0.0))
        return std::nullopt;
    return plot_.left + (p - viewX_[0]) * (plot_.right - plot_.left) / span;
}

std::optional<double> NGraphEditor::ViewToPixelY(double p) const noexcept {
    const double span = viewY_[1] - viewY_[0];
    if (!(span > 0.0))
        return std::nullopt;
    // The inverse of `PixelToViewY`: the start of the view lies on the bottom edge, its end on the
    // top edge.
    return plot_.bottom - (p - viewY_[0]) * (plot_.bottom - plot_.top) / span;
}

void NGraphEditor::GetMinimalContentSize(int32_t& width, int32_t& height) {
    const NRect margins = GetLabelMargins();
    // Room for one label spacing between the side bands; the zoomers are not counted.
    width = ScaledX(xLabelSpacing_) + margins.left + margins.right;
    height = margins.top + margins.bottom + ScaledY(kMinimalPlotHeight);
}

void NGraphEditor::GetPreferredContentSize(int32_t& width, int32_t& height) {
    GetMinimalContentSize(width, height);
    // Added in plain pixels to sizes that are already scaled.
    width += kPreferredGrowth;
    height += kPreferredGrowth;
}

void NGraphEditor::OnPlacementChanged() {
    NCatchAll("NGraphEditor::OnPlacementChanged", [&] {
        NControlWriteLock lock(*this);
        // The order matters: the visibility of the zoomers is set before the base class handles
        // the placement, and the client rectangle is read after it, so the plot is cut from the
        // area as the base class leaves it.
        zoomerX_->SetVisible(GetOption(ZoomX));
        zoomerY_->SetVisible(GetOption(ZoomY));
        NControl::OnPlacementChanged();
        const NRect area = GetClientRectangle();
        const NRect margins = GetLabelMargins();
        // Edges are inclusive: an area from 0 to 399 with margins of 41 and 5 gives a plot from 41
        // to 394.
        plot_ = {area.left + margins.left, area.top + margins.top, area.right - margins.right,
                 area.bottom - margins.bottom};
        frame_ = {plot_.left - 1, plot_.top - 1, plot_.right + 1, plot_.bottom + 1};
        // Reaches over the top band and the right band up to the client edge, but only two pixels
        // past the plot on the left and at the bottom.
        overlay_ = {plot_.left - 2, area.top, area.right, plot_.bottom + 2};
        // Comes after the plot is set, because the graphs compute their mappings from it; the
        // painters need the new overlay rectangle in the same way.
        AttachGraphs();
        PlaceOverlayPainters();
    });
}

void NGraphEditor::AttachGraphs() {
    // Goes by index and reads the count each round, so no iterator into the list is held while a
    // graph's `Attach` runs.
    for (int32_t i = 0; i < graphs_.GetCount(); ++i)
        graphs_[i]->Attach(*this);
}

void NGraphEditor::PlaceOverlayPainters() {
    // Inclusive edges again: 39 to 399 is 361 pixels wide. In a very small editor the right edge
    // may lie left of the left one, and the width is then 0.
    const int32_t width = std::max(0, overlay_.right - overlay_.left + 1);
    const int32_t height = std::max(0, overlay_.bottom - overlay_.top + 1);
    for (NGraph* graph : graphs_) {
        NGraph::NOverlayPainter* painter = graph->GetOverlayPainter();
        if (painter == nullptr)
            continue;
        // Position and size are both stored before the layouts are arranged and the painter is
        // told, so it sees the finished geometry.
        painter->StorePosition(overlay_.left, overlay_.top);
        painter->StoreSize(width, height);
        painter->ArrangeLayouts();
        painter->OnPlacementChanged();
    }
}

// ---- Zoom.

void NGraphEditor::ApplyZoomChange() {
    // Expects the bound arrays to hold the new zoom already. The y view must be derived before the
    // graphs are attached, since their mappings read it; the recorded view lets `OnZoomChanged`
    // recognise notices that come later.
    NControlWriteLock lock(*this);
    viewY_ = {1.0 - zoomerYRange_[1], 1.0 - zoomerYRange_[0]};
    appliedView_ = ZoomerView();
    // Only the view changed: a repaint without placing the children again, which would attach every
    // graph once more (an audio image renders its picture on each attach).
    InvalidateInWindow();
    AttachGraphs();
}

// The raw bound values, uncomputed, so that an unchanged view compares exactly equal to the
// recorded one.
std::array<double, 4> NGraphEditor::ZoomerView() const noexcept {
    return {viewX_[0], viewX_[1], zoomerYRange_[0], zoomerYRange_[1]};
}

void NGraphEditor::OnZoomChanged(NOnNotifyParams& params) {
    static_cast<void>(params);
    NCatchAll("NGraphEditor::OnZoomChanged", [&] {
        // The notices of a zoom the editor applied itself (digit keys) arrive after it: nothing is left
        // to do for them.
        if (ZoomerView() != appliedView_)
            ApplyZoomChange();
    });
}

void NGraphEditor::ZoomInAt(NPoint point) {
    NControlWriteLock lock(*this);
    // Both positions belong to the view still shown; the point under the pointer is what the
    // zoomers get as their fixed argument.
    const std::optional<double> x = PixelToViewX(point.x);
    const std::optional<double> y = PixelToViewY(point.y);
    // Without a plot that maps the pointer, the view zooms about its middle.
    if (GetOption(ZoomX))
        x ? zoomerX_->ZoomInAt(*x, false) : zoomerX_->ZoomIn(false);
    // Turned over for the zoomer that counts from the top: a y position of 0.8 is 0.2 there.
    if (GetOption(ZoomY))
        y ? zoomerY_->ZoomInAt(1.0 - *y, false) : zoomerY_->ZoomIn(false);
    ApplyZoomChange();
}

void NGraphEditor::ZoomOutAt(NPoint point) {
    NControlWriteLock lock(*this);
    const std::optional<double> x = PixelToViewX(point.x);
    const std::optional<double> y = PixelToViewY(point.y);
    if (GetOption(ZoomX))
        x ? zoomerX_->ZoomOutAt(*x, false) : zoomerX_->ZoomOut(false);
    if (GetOption(ZoomY))
        y ? zoomerY_->ZoomOutAt(1.0 - *y, false) : zoomerY_->ZoomOut(false);
    // Runs even when neither axis may zoom; the view is then the same, and the graphs are merely
    // attached again.
    ApplyZoomChange();
}

void NGraphEditor::SetZoomRatio(double ratio) {
    NControlWriteLock lock(*this);
    if (GetOption(ZoomX))
        zoomerX_->SetZoomRatio(ratio, true);
    if (GetOption(ZoomY))
        zoomerY_->SetZoomRatio(ratio, true);
    // Must run here, before the zoomers' notices arrive: they then find the view already recorded
    // and do nothing.
    ApplyZoomChange();
}

// ---- Grid.

double NGraphEditor::Snap(NList<double>& grid, bool& sorted, double value) {
    // Without grid lines there is nothing to snap to, and the ends 0 and 1 do not count as lines
    // on their own.
    if (grid.IsEmpty())
        return value;
    // Sorted on first use only. Whoever adds lines must reset the flag, or the binary search below
    // would run over unsorted data. Repeated ends after a second sort do not change the result.
    if (!sorted) {
        grid.Add(0.0);
        grid.Add(1.0);
        std::sort(grid.Data(), grid.Data() + grid.GetCount());
        sorted = true;
    }
    const double* first = grid.begin();
    const double* last = grid.end();
    // The first line not below the value. Values past either end take the outermost line.
    const double* above = std::lower_bound(first, last, value);
    if (above == last)
        return *(last - 1);
    if (above == first)
        return *first;
    const double* below = above - 1;
    // A tie goes to the lower line: between 0.25 and 0.5, the value 0.375 snaps to 0.25.
    return (value - *below) <= (*above - value) ? *below : *above;
}

double NGraphEditor::SnapX(double value) {
    return Snap(xGrid_, xGridSorted_, value);
}

double NGraphEditor::SnapY(double value) {
    return Snap(yGrid_, yGridSorted_, value);
}

// ---- Labels and renderers.

void NGraphEditor::SetXValueToText(ValueToText function) noexcept {
    // Null selects the default, so `FormatX` can call the pointer without a test. The other
    // setters work the same way.
    xToText_ = function != nullptr ? function : &DefaultValueToText;
}

void NGraphEditor::SetYValueToText(ValueToText function) noexcept {
    yToText_ = function != nullptr ? function : &DefaultValueToText;
}

void NGraphEditor::SetY2ValueToText(ValueToText function) noexcept {
    y2ToText_ = function != nullptr ? function : &DefaultValueToText;
}

void NGraphEditor::SetPointToText(PointToText function) noexcept {
    pointToText_ = function != nullptr ? function : &DefaultPointToText;
}

NString NGraphEditor::FormatX(double value) {
    return xToText_(*this, value);
}

NString NGraphEditor::FormatY(double value) {
    return yToText_(*this, value);
}

NString NGraphEditor::FormatY2(double value) {
    return y2ToText_(*this, value);
}

NString NGraphEditor::FormatPoint(const NGraphPoint& point) {
    return pointToText_(*this, point);
}

NString NGraphEditor::DefaultValueToText(NGraphEditor& editor, double value) {
    static_cast<void>(editor);
    return NPercentsToText(value);
}

NString NGraphEditor::DefaultPointToText(NGraphEditor& editor, const NGraphPoint& point) {
    // Goes through the editor's current x and y functions, so replacing one of those changes the
    // point text too.
    return editor.FormatX(point.x) + NString("\n") + editor.FormatY(point.y);
}

NString NDBValueToText(NGraphEditor& editor, double value) {
    static_cast<void>(editor);
    // The value is formatted as it stands, without conversion, so it must already be in decibels.
    return NFormatter("{+0.2} dB").Arg(value).GetText();
}

NString NLog10FrequencyValueToText(NGraphEditor& editor, double value) {
    static_cast<void>(editor);
    return NLog10FrequencyToText(value);
}

NAxisRenderer* NGraphEditor::GetAxisRenderer(Axis axis) const noexcept {
    NAxisRenderer* replacement = overrideRenderers_[Index(axis)];
    // An override wins while it is set, and the base renderer stays stored beneath it, so setting
    // the override to null brings it back. The result is null when neither is set.
    return replacement != nullptr ? replacement : baseRenderers_[Index(axis)];
}

void NGraphEditor::SetAxisRenderer(Axis axis, NAxisRenderer* renderer) {
    NControlWriteLock lock(*this);
    // Only the pointer is stored, and the previous renderer is not deleted here.
    baseRenderers_[Index(axis)] = renderer;
    InvalidateInWindow();
}

void NGraphEditor::SetOverrideAxisRenderer(Axis axis, NAxisRenderer* renderer) {
    NControlWriteLock lock(*this);
    overrideRenderers_[Index(axis)] = renderer;
    InvalidateInWindow();
}

NPoint NGraphEditor::GetCursorPositionInControl() const {
    NControlReadLock lock(*this);
    const NPoint window = GetCursorPosition();
    return {window.x - GetWindowX(), window.y - GetWindowY()};
}

// ---- Repaints.

void NGraphEditor::Actualise() {
    NCatchAll("NGraphEditor::Actualise", [&] { Repaint(); });
}

void NGraphEditor::Invalidate() {
    invalidator_.InvalidateAll();
}

void NGraphEditor::RepaintView(NSpecialEditorView view) {
    static_cast<void>(view);
}

// ---- Input.

bool NGraphEditor::ProcessKeyboardEvent(const NSystemEvent& event) {
    // Pointer events arrive here as well as keys. Each step below returns none for "not mine" or a
    // final answer; an exception ends as false.
    return NCatchAllResult("NGraphEditor::ProcessKeyboardEvent", false, [&] {
        // For the editor's own tests only: the graphs receive the event itself, still in window
        // coordinates.
        const NPoint position{event.x - GetWindowX(), event.y - GetWindowY()};
        // The hover value follows the pointer, and goes when it leaves.
        const bool pointerMoved =
            event.type == NSystemEventType::MouseMove || event.type == NSystemEventType::MouseLeave;
        // Done before the steps below, because a gesture or a graph may take the move and return
        // early.
        if (pointerMoved && GetOption(HoverValue))
            InvalidateInWindow();
        if (const std::optional<bool> zoom = ProcessZoomInput(event, position))
            return *zoom;
        if (const std::optional<bool> graph = OfferToGraphs(event))
            return *graph;
        return ProcessOwnInput(event, position);
    });
}

std::optional<bool> NGraphEditor::ProcessZoomInput(const NSystemEvent& event, NPoint position) {
    // All the drag and double-click gestures change both axes, so one that cannot zoom switches
    // them all off.
    if (!GetOption(ZoomX) || !GetOption(ZoomY))
        return std::nullopt;
    const bool alt = (event.modifiers & kModAlt) != 0;
    // Includes the plot size test, which is what lets the button-down case dereference both
    // positions.
    const bool inPlot = HasInputPlot() && NRectContainsPoint(plot_, position);
    switch (event.type) {
    case NSystemEventType::LeftButtonDown:
        if (!alt || !inPlot)
            return std::nullopt;
        {
            NControlWriteLock lock(*this);
            dragAnchor_ = {*PixelToViewX(position.x), *PixelToViewY(position.y)};
            // Starts at the anchor, so that a click without a move leaves an empty rectangle,
            // which `EndZoomRectangle` refuses.
            dragPoint_ = dragAnchor_;
            // Ctrl decides once, at the press, between panning and drawing a rectangle; releasing
            // it during the drag changes nothing.
            SetOption((event.modifiers & kModCtrl) != 0 ? PanDrag : ZoomRectangleDrag, true);
        }
        InvalidateInWindow();
        return true;
    case NSystemEventType::LeftButtonUp:
        // The release that ends a pan is not consumed and goes on to the graphs; only one that
        // ends a rectangle is.
        SetOption(PanDrag, false);
        if (!GetOption(ZoomRectangleDrag))
            return std::nullopt;
        SetOption(ZoomRectangleDrag, false);
        return EndZoomRectangle();
    case NSystemEventType::LeftDoubleClick:
        if (alt && inPlot)
            ZoomOutAt(position);
        // Returns none even after zooming, so the graphs see the double click too.
        return std::nullopt;
    case NSystemEventType::RightDoubleClick:
        if (alt && inPlot)
            ZoomInAt(position);
        return std::nullopt;
    case NSystemEventType::MouseMove:
        if (GetOption(PanDrag))
            return ProcessPan(position);
        if (GetOption(ZoomRectangleDrag)) {
            // If the plot has become too small to map the pointer, the last corner stays.
            const std::optional<double> x = PixelToViewX(position.x);
            const std::optional<double> y = PixelToViewY(position.y);
            if (x && y)
                dragPoint_ = {*x, *y};
            InvalidateInWindow();
            return true;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

bool NGraphEditor::EndZoomRectangle() {
    NControlWriteLock lock(*this);
    // The corners are put in order, so the rectangle may be dragged in any direction.
    const double x0 = std::min(dragAnchor_.x, dragPoint_.x);
    const double x1 = std::max(dragAnchor_.x, dragPoint_.x);
    const double y0 = std::min(dragAnchor_.y, dragPoint_.y);
    const double y1 = std::max(dragAnchor_.y, dragPoint_.y);
    if (x1 - x0 >= kMinimalRectangleExtent && y1 - y0 >= kMinimalRectangleExtent) {
        // The size goes in before the start, because the start has to fit the new size: on an axis
        // of 0..1, a start of 0.3 fits a size of 0.2 but not the full size of 1.
        zoomerX_->SetSize(x1 - x0, false);
        zoomerX_->SetStart(x0, false);
        zoomerY_->SetSize(y1 - y0, false);
        // The top of the rectangle is the zoomer's start: y from 0.6 to 0.9 gives start 0.1 and
        // size 0.3.
        zoomerY_->SetStart(1.0 - y1, false);
        ApplyZoomChange();
    } else {
        // The view stays, but the drawn rectangle has to disappear.
        InvalidateInWindow();
    }
    return true;
}

bool NGraphEditor::ProcessPan(NPoint position) {
    NControlWriteLock lock(*this);
    const std::optional<double> x = PixelToViewX(position.x);
    const std::optional<double> y = PixelToViewY(position.y);
    if (!x || !y) {
        // The plot shrank under the drag: nothing maps any more.
        SetOption(PanDrag, false);
        return true;
    }
    // Moves the view so that the anchor comes back under the pointer: anchor 0.5 and pointer 0.4
    // raise the x start by 0.1. The y term has the opposite sign, because that zoomer runs from
    // the top.
    zoomerX_->SetStart(zoomerX_->GetStart() + dragAnchor_.x - *x, false);
    zoomerY_->SetStart(zoomerY_->GetStart() + *y - dragAnchor_.y, false);
    ApplyZoomChange();
    // Read again in the new view. Where the start could not move any further, the anchor thus
    // follows the pointer, and dragging back moves the view at once.
    dragAnchor_ = {*PixelToViewX(position.x), *PixelToViewY(position.y)};
    return true;
}

std::optional<bool> NGraphEditor::OfferToGraphs(const NSystemEvent& event) {
    // Taken before any graph runs, since afterwards the editor itself may be gone.
    const NControlWatch self = Watch();
    bool handled = false;
    {
        NWindowReadHold hold(*this);
        if (!HasInputPlot())
            return std::nullopt;
        // A graph may change the list while it handles an event: the count is read each round. One may run
        // a modal step (a menu) in which a host closes the editor: then nothing of it is touched again.
        for (int32_t i = 0; i < graphs_.GetCount() && !handled; ++i) {
            NGraph* graph = graphs_[i];
            if (graph->GetFlag(NGraph::Enabled | NGraph::Visible))
                handled = graph->ProcessEvent(*this, event);
            // Tested before the loop condition reads the list again. The event then counts as
            // handled, and the hold's destructor needs only its own members, not the editor.
            if (!self.IsAlive())
                return true;
        }
    }
    if (!handled)
        return std::nullopt;
    // The base class also sees pointer events that a graph handled, after the shared hold has
    // ended, and its answer is dropped. Handled keys stop here.
    if (!event.IsKeyboard())
        NControl::ProcessKeyboardEvent(event);
    return true;
}

bool NGraphEditor::ProcessOwnInput(const NSystemEvent& event, NPoint position) {
    switch (event.type) {
    // The wheel counts as handled even when neither axis may zoom.
    case NSystemEventType::MouseWheel:
        if (event.GetWheelSteps() < 0)
            ZoomOutAt(position);
        else
            ZoomInAt(position);
        return true;
    case NSystemEventType::KeyDown: {
        const bool horizontal = event.key == kKeyLeft || event.key == kKeyRight;
        const bool vertical = event.key == kKeyUp || event.key == kKeyDown;
        // An arrow key scrolls only an axis whose zoom option is on; otherwise, or without a
        // scroll bar, the key goes to the base class.
        NZoomer* zoomer =
            horizontal && GetOption(ZoomX) ? zoomerX_ : (vertical && GetOption(ZoomY) ? zoomerY_ : nullptr);
        NScrollBar* bar = zoomer != nullptr ? zoomer->GetScrollBar() : nullptr;
        if (bar == nullptr)
            return NControl::ProcessKeyboardEvent(event);
        if (event.key == kKeyLeft || event.key == kKeyUp)
            bar->PageUp(true);
        else
            bar->PageDown(true);
        return true;
    }
    case NSystemEventType::KeyUp:
        // The release of an arrow key is consumed whatever the zoom options say.
        if (event.key == kKeyLeft || event.key == kKeyRight || event.key == kKeyUp || event.key == kKeyDown)
            return true;
        return NControl::ProcessKeyboardEvent(event);
    case NSystemEventType::Character:
        if (event.character < u'0' || event.character > u'9' || (!GetOption(ZoomX) && !GetOption(ZoomY)))
            return false;
        // Key 1 gives 0.75 to the power 0, the whole axis; key 3 gives 0.5625, and 0 comes after 9
        // with the power 9, about 0.075.
        SetZoomRatio(std::pow(kDigitZoomBase, event.character == u'0' ? 9 : event.character - u'1'));
        return true;
    default:
        return NControl::ProcessKeyboardEvent(event);
    }
}

// ---- Cursor and help.

NStdCursor NGraphEditor::GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) {
    return NCatchAllResult("NGraphEditor::GetCursorAt", NStdCursor::Arrow, [&] {
        NControlReadLock lock(*this);
        // A drag under way decides the cursor before any graph is asked, so it does not flicker as
        // the pointer crosses them.
        if (GetOption(PanDrag))
            return NStdCursor::Move;
        if (GetOption(ZoomRectangleDrag))
            return NStdCursor::Cross;
        for (int32_t i = 0; i < graphs_.GetCount(); ++i) {
            NGraph* graph = graphs_[i];
            if (!graph->GetFlag(NGraph::Enabled | NGraph::Visible))
                continue;
            // The first graph in list order that names a cursor wins.
            if (const std::optional<NStdCursor> kind = graph->GetCursorAt(*this, x, y, cursor))
                return *kind;
        }
        // There is no event at hand to carry the modifiers, so the current key state is asked for.
        const uint8_t modifiers = NGetMouseKeyState();
        if ((modifiers & kModAlt) != 0 && (GetOption(ZoomX) || GetOption(ZoomY)))
            return (modifiers & kModCtrl) != 0 ? NStdCursor::Move : NStdCursor::Cross;
        return NControl::GetCursorAt(x, y, cursor);
    });
}

void NGraphEditor::GetHelpText(NXMLItem& item) {
    NCatchAll("NGraphEditor::GetHelpText", [&] {
        NControlReadLock lock(*this);
        NControl::GetHelpText(item);
        // Set after the base class has filled the item, so that these texts are the ones that
        // stand.
        item.SetAttribute("controlname", NTranslate(kHelpName));
        item.SetAttribute("control", NTranslate(kHelpControl));
        if (GetOption(ZoomX) || GetOption(ZoomY))
            item.AddSubItem("controlitem", NTranslate(kHelpZoomers));
        if (GetOption(ZoomX) && GetOption(ZoomY))
            for (const char* line : kHelpBothAxes)
                item.AddSubItem("controlitem", NTranslate(line));
        for (int32_t i = 0; i < graphs_.GetCount(); ++i)
            graphs_[i]->AppendHelp(item);
    });
}

// ---- State.

bool NGraphEditor::SaveState(NXMLItem& item) {
    return NCatchAllResult("NGraphEditor::SaveState", false, [&] {
        NControlWriteLock lock(*this);
        bool recorded = NControl::SaveState(item);
        for (int32_t i = 0; i < graphs_.GetCount(); ++i) {
            // The name comes from the position in the list, so a state finds its graphs again only
            // if they are added in the same order.
            const NString name = NString("graph") + NIntToString(i);
            // Asked before the item is created: one that was there already is kept even when
            // empty, while one made here for a graph with nothing to store is deleted.
            const bool existed = item.FindSubItem(name) != nullptr;
            NXMLItem* sub = item.GetOrCreateSubItem(name);
            if (graphs_[i]->Store(*sub))
                recorded = true;
            else if (!existed && sub->GetSubItemCount() == 0 && sub->GetAttributes().GetCount() == 0)
                sub->Delete();
        }
        return recorded;
    });
}

void NGraphEditor::LoadState(const NXMLItem& item) {
    NCatchAll("NGraphEditor::LoadState", [&] {
        NControlWriteLock lock(*this);
        NControl::LoadState(item);
        // The zoomers measure the whole axis as 0 .. 1, whatever the state said.
        RestoreUnitRange(*zoomerX_);
        RestoreUnitRange(*zoomerY_);
        // A graph without an item in the state keeps what it has.
        for (int32_t i = 0; i < graphs_.GetCount(); ++i)
            if (const NXMLItem* sub = item.FindSubItem(NString("graph") + NIntToString(i)))
                graphs_[i]->Load(*sub);
        // Comes last, so that the y view follows the loaded zoomers and the graphs are attached
        // with their loaded state.
        ApplyZoomChange();
    });
}
