#pragma once

#include "foundation/containers/NList.h"
#include "foundation/events/NEvent.h"
#include "foundation/text/NString.h"
#include "graphics/NBitmap.h"
#include "graphics/NColor.h"
#include "gui/controls/NControl.h"
#include "gui/graphs/NGraph.h"
#include "gui/system/NControlInvalidator.h"
#include "plugin/special/NSpecialParameterLinks.h"

#include <array>
#include <cstdint>
#include <optional>

class NAxisRenderer;
struct NAxisMarks;
class NDrawer;
class NFont;
class NSynchronizer;
class NXMLItem;
class NZoomer;

/// A point in the editor's values (or in normalised view coordinates, as the drag anchor is).
struct NGraphPoint {
    double x = 0.0;
    double y = 0.0;
};

/// Shows one or more graphs (`NGraph`) over one plot area with a grid, label bands and two zoomers, and
/// lets the user zoom and pan before the graphs see the input.
///
/// The user zooms with the mouse wheel about the pointer, with the digit keys ('1' the whole axis, '2'
/// 75 %, ... '0' 0.75^9 of it, about the middle), with Alt and a right (left) double click in (out) about
/// the pointer, and into a rectangle dragged with Alt and the left button; Alt+Ctrl with the left button
/// drags the view; the arrow keys page the view; the zoomers "ZoomerX" (below) and "ZoomerY" (right) show
/// and set the visible part. Rectangle, pan and double clicks need both zoom directions; an axis without
/// its option neither zooms nor shows its zoomer. Every other event goes to the enabled, visible graphs in
/// the order they were added until one takes it.
///
/// Values: the x, y and second-y ranges are the values at the ends of the whole (unzoomed) axes; the view
/// is the visible part of each axis as fractions 0 .. 1 of the whole, y counted upwards. The label texts
/// come from value-to-text functions; axis renderers, where set, supply labels and grid lines instead
/// (an override renderer takes the base one's place). The grid positions the last paint drew are what
/// `SnapX` and `SnapY` snap to.
///
/// Graphs are not owned and must outlive their membership (`RemoveGraph`); an `Overlay` graph gets a
/// painter control the editor owns. The editor keeps only its view in window states: the zoomers' "mmin",
/// "mmax", "pos" and "pagesize", and one sub-item "graph" + index for each graph that stores something.
/// Window states are outside data: whatever they hold, the view stays valid.
///
/// GUI thread only. Changes of the graph list, geometry, zoom and state take the window lock exclusively;
/// input, cursor and help take it shared; painting holds `GetDataLock` (a graph may lend one). Other
/// threads ask for a repaint through `Invalidate` (the editor's invalidator).
class NGraphEditor : public NControl, public NSpecialParameterEditor {
public:
    /// The editor's own options (`GetOption`), kept apart from the control's class flags.
    enum Option : uint16_t {
        /// X zooming, and the x zoomer shown.
        ZoomX = 1 << 0,
        ZoomY = 1 << 1,
        /// The bottom label band (17 pixels, else 5) and its x labels.
        BottomLabels = 1 << 2,
        /// The left label band (41 pixels, else 5) and its y labels.
        LeftLabels = 1 << 3,
        /// Lines along the plot's bottom and left edges.
        AxisLines = 1 << 4,
        /// The values under the pointer shown beside it.
        HoverValue = 1 << 5,
        /// An Alt-drag zoom rectangle is in progress.
        ZoomRectangleDrag = 1 << 6,
        /// An Alt+Ctrl-drag pan is in progress.
        PanDrag = 1 << 7,
        /// The right label band (41 pixels, else 5) with second-y labels.
        RightLabels = 1 << 8,
        /// What lies under the graphs (the background below the editor, axis lines, grid and labels) is
        /// painted once into a cache and copied from it at later paints, until the size, the place in
        /// the window, the plot, the view, a range, an option, a renderer (or its marks), the style or
        /// `InvalidateStaticLayers` changes it. For editors whose graphs repaint often (analysers).
        CacheStaticLayers = 1 << 9,
    };
    static constexpr uint16_t kDefaultOptions = ZoomX | ZoomY | BottomLabels | LeftLabels | AxisLines;

    /// The three label bands and their renderers.
    enum class Axis : int32_t { X = 0, Y, Y2 };

    /// A label text for a value of an axis.
    using ValueToText = NString (*)(NGraphEditor& editor, double value);
    /// The hover text of a point of values.
    using PointToText = NString (*)(NGraphEditor& editor, const NGraphPoint& point);

    /// The default label spacings (at the style's size 1) and grid subdivisions.
    static constexpr int32_t kDefaultXLabelSpacing = 60;
    static constexpr int32_t kDefaultYLabelSpacing = 30;
    static constexpr int32_t kDefaultSubdivisions = 4;
    static constexpr int32_t kMaxSubdivisions = 256;
    /// The zoomers' smallest visible part of an axis.
    static constexpr double kMinimalZoomSize = 1e-8;

    /// Both zoom directions, bottom and left labels and axis lines; unzoomed; ranges 0 .. 1.
    NGraphEditor(NControl* owner, NString id);
    /// Forgets the graphs (clearing their painter pointers) without deleting them.
    ~NGraphEditor() override;

    // ---- Graphs.

    /// Appends a graph; with `takeRanges` the first graph gives the editor its x and y ranges. An
    /// `Overlay` graph gets its painter. Attaches the graph and invalidates. (write)
    void AddGraph(NGraph& graph, bool takeRanges = false);
    /// Takes a graph out, with its painter; nothing when it is not shown here. A graph that is destroyed
    /// takes itself out. (write)
    void RemoveGraph(NGraph& graph);
    const NList<NGraph*>& GetGraphs() const noexcept { return graphs_; }

    // ---- Options, spacing and ranges. Setters store; call `OnPlacementChanged` or repaint as needed.

    bool GetOption(Option option) const noexcept { return (options_ & option) != 0; }
    uint16_t GetOptions() const noexcept { return options_; }
    /// Label band and zoom options take effect at the next placement; the zoomers follow then.
    void SetOption(Option option, bool on) noexcept;

    int32_t GetXLabelSpacing() const noexcept { return xLabelSpacing_; }
    int32_t GetYLabelSpacing() const noexcept { return yLabelSpacing_; }
    int32_t GetXSubdivisions() const noexcept { return xSubdivisions_; }
    int32_t GetYSubdivisions() const noexcept { return ySubdivisions_; }
    /// Pixels at the style's size 1; values below 1 are taken as 1.
    void SetLabelSpacing(int32_t x, int32_t y) noexcept;
    /// Grid lines per label interval, held within 1 .. `kMaxSubdivisions`.
    void SetSubdivisions(int32_t x, int32_t y) noexcept;

    double GetMinX() const noexcept { return minX_; }
    double GetMaxX() const noexcept { return maxX_; }
    double GetMinY() const noexcept { return minY_; }
    double GetMaxY() const noexcept { return maxY_; }
    double GetMinY2() const noexcept { return minY2_; }
    double GetMaxY2() const noexcept { return maxY2_; }
    /// The values at the ends of each whole axis; re-attaches the graphs and invalidates. (write)
    void SetXRange(double minimum, double maximum);
    void SetYRange(double minimum, double maximum);
    void SetY2Range(double minimum, double maximum);

    // ---- Geometry, in own coordinates.

    /// Where graphs draw; empty until placed.
    const NRect& GetPlotRectangle() const noexcept { return plot_; }
    /// The plot grown by one pixel.
    const NRect& GetFrameRectangle() const noexcept { return frame_; }
    /// The overlay painters' area: (plot left - 2, top, right, plot bottom + 2).
    const NRect& GetOverlayRectangle() const noexcept { return overlay_; }
    /// Left, top, right and bottom band widths by the label options, in pixels of the editor's style
    /// (41, 5 and 17 pixels at the style's size 1).
    NRect GetLabelMargins() const;
    /// True when the plot is at least 2 pixels wide and high: only then are zoom rectangle, pan, hover
    /// values and graph input possible.
    bool HasInputPlot() const noexcept;

    // ---- View (fractions 0 .. 1 of the whole axes, y upwards).

    double GetViewXStart() const noexcept { return viewX_[0]; }
    double GetViewXEnd() const noexcept { return viewX_[1]; }
    double GetViewYStart() const noexcept { return viewY_[0]; }
    double GetViewYEnd() const noexcept { return viewY_[1]; }
    NZoomer& GetZoomerX() const noexcept { return *zoomerX_; }
    NZoomer& GetZoomerY() const noexcept { return *zoomerY_; }

    /// A pixel of own coordinates as a view fraction; none for a plot narrower (lower) than 2 pixels.
    std::optional<double> PixelToViewX(double px) const noexcept;
    std::optional<double> PixelToViewY(double py) const noexcept;
    /// A view fraction as a pixel (double, not limited); none when the visible part is empty.
    std::optional<double> ViewToPixelX(double p) const noexcept;
    std::optional<double> ViewToPixelY(double p) const noexcept;
    /// The value of the whole axis at a view fraction: min + (max - min) * p.
    double ViewToValueX(double p) const noexcept { return minX_ + (maxX_ - minX_) * p; }
    double ViewToValueY(double p) const noexcept { return minY_ + (maxY_ - minY_) * p; }
    double ViewToValueY2(double p) const noexcept { return minY2_ + (maxY2_ - minY2_) * p; }

    // ---- Zoom.

    /// Derives view y from the y zoomer, repaints and attaches every graph again, once; run after every
    /// zoom change, by the zoomers' change events and directly after programmatic zooms. (write)
    void ApplyZoomChange();
    /// The zoomers' change handler: `ApplyZoomChange` unless the zoomers show the view already applied.
    void OnZoomChanged(NOnNotifyParams& params);
    /// Zooms the enabled axes in (out) about a point of own coordinates.
    void ZoomInAt(NPoint point);
    void ZoomOutAt(NPoint point);
    /// Shows `ratio` of every enabled axis about its middle, as the digit keys do (with notification).
    void SetZoomRatio(double ratio);

    // ---- Grid.

    /// Normalised positions of the grid lines that the last paint drew from axis renderers.
    const NList<double>& GetXGrid() const noexcept { return xGrid_; }
    const NList<double>& GetYGrid() const noexcept { return yGrid_; }
    /// The nearest grid position of the last paint (0 and 1 included); the value itself without a grid.
    double SnapX(double value);
    double SnapY(double value);

    // ---- Drags (normalised view coordinates).

    const NGraphPoint& GetDragAnchor() const noexcept { return dragAnchor_; }
    const NGraphPoint& GetDragPoint() const noexcept { return dragPoint_; }

    // ---- Labels.

    /// Null restores `DefaultValueToText` (`DefaultPointToText`).
    void SetXValueToText(ValueToText function) noexcept;
    void SetYValueToText(ValueToText function) noexcept;
    void SetY2ValueToText(ValueToText function) noexcept;
    void SetPointToText(PointToText function) noexcept;
    NString FormatX(double value);
    NString FormatY(double value);
    NString FormatY2(double value);
    NString FormatPoint(const NGraphPoint& point);
    /// The value as a percentage (`NPercentsToText`).
    static NString DefaultValueToText(NGraphEditor& editor, double value);
    /// The x text, a line feed and the y text, through the editor's x and y functions.
    static NString DefaultPointToText(NGraphEditor& editor, const NGraphPoint& point);

    /// The renderer of a band: the override when set, else the base; null for the default labels.
    NAxisRenderer* GetAxisRenderer(Axis axis) const noexcept;
    NAxisRenderer* GetBaseAxisRenderer(Axis axis) const noexcept { return baseRenderers_[Index(axis)]; }
    NAxisRenderer* GetOverrideAxisRenderer(Axis axis) const noexcept {
        return overrideRenderers_[Index(axis)];
    }
    /// Not owned; they must outlive the editor or be unset first. Invalidate.
    void SetAxisRenderer(Axis axis, NAxisRenderer* renderer);
    void SetOverrideAxisRenderer(Axis axis, NAxisRenderer* renderer);

    // ---- Painting helpers (NGraphEditorPaint.cpp).

    /// A text a graph sets while it paints, shown beside the pointer after the graphs; emptied before
    /// they paint.
    const NString& GetHoverText() const noexcept { return hoverText_; }
    void SetHoverText(const NString& text) { hoverText_ = text; }
    /// The hover text's colour; alpha 0 selects the inverted style colour "shape".
    NColor GetHoverColor() const noexcept { return hoverColor_; }
    void SetHoverColor(NColor color) noexcept { hoverColor_ = color; }
    /// A label box of `size` beside `point`, inside the plot's frame: 20 pixels right of the point,
    /// vertically centred on it, flipped to the left where the right has no room, and on either side moved
    /// in from an edge it would cross (its top left corner inside when it is larger than the plot).
    NRect GetLabelBox(NPoint point, NSize size) const noexcept;
    /// Whether the line of a shown `Foreground` graph passes through `box` (`NGraph::Crosses`): a graph
    /// behind them asks while it paints, to place its labels where the line in front leaves them whole.
    bool ForegroundCrosses(const NRect& box);
    /// Counts the paints of the graphs: a graph that works out for `NGraph::Crosses` what it will draw
    /// does so once for each.
    uint64_t GetPaintSerial() const noexcept { return paintSerial_; }
    /// An outlined, translucently filled box with `text` at its top left; a text colour with alpha 0
    /// becomes the inverted style colour "shape".
    void DrawLabelBox(NDrawer& drawer, const NString& text, NColor textColor, NColor boxColor, NFont* font,
                      const NRect& box);
    /// `text` in `color` on an opaque box beside the pointer, white behind dark text and near black behind
    /// light text.
    void DrawHoverLabel(NDrawer& drawer, const NString& text, NColor color);
    /// The pointer in own coordinates. (read)
    NPoint GetCursorPositionInControl() const;

    // ---- Lock and repaints.

    /// Held while painting; null locks nothing. Not owned.
    NSynchronizer* GetDataLock() const noexcept { return dataLock_; }
    void SetDataLock(NSynchronizer* lock) noexcept { dataLock_ = lock; }
    NControlInvalidator& GetInvalidator() noexcept { return invalidator_; }
    /// With `CacheStaticLayers`: the next paint draws the static layers anew (what they show changed in a
    /// way the editor cannot see). GUI thread.
    void InvalidateStaticLayers() noexcept { ++staticGeneration_; }
    /// What lies under the graphs at a point of own coordinates (the background, grid and labels) while
    /// the static layers' cache holds it; none otherwise. For graphs that draw something opaque that must
    /// look as though it lay over the bare plot. GUI thread, while painting.
    std::optional<NColor> GetStaticLayerPixel(NPoint point) const noexcept;
    /// Paints that drew the static layers anew, for tests and benchmarks.
    int64_t GetStaticLayerPaints() const noexcept { return staticLayerPaints_; }
    /// Frees the static layers' cache and every graph's own images (`NGraph::ReleaseImages`): a hidden
    /// editor keeps no image it can paint again; the next paint draws them anew. GUI thread.
    void ReleaseImages() noexcept;

    // ---- NControl.

    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    void GetPreferredContentSize(int32_t& width, int32_t& height) override;
    void OnPlacementChanged() override;
    void Paint(NDrawer& drawer) override;
    /// True while the static layers' cache, which holds the background, is valid for what the next paint
    /// shows and `MayCoverBackground` agrees. The answer holds for the paint that follows: it starts by
    /// copying the whole cache, whatever changed meanwhile (a change that invalidates paints again).
    bool PaintCoversBackground(const NRect& rectangle) final;
    /// Repaints; also the special parameters' re-read.
    void Actualise() override;
    void GetHelpText(NXMLItem& item) override;
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;
    NStdCursor GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) override;
    bool SaveState(NXMLItem& item) override;
    void LoadState(const NXMLItem& item) override;

    // ---- NSpecialParameterEditor.

    /// Marks the whole editor for repainting through its invalidator; any thread.
    void Invalidate() override;
    /// Nothing: a graph editor has no child views.
    void RepaintView(NSpecialEditorView view) override;
    NEvent<NOnSpecialEditorChangeParams>& GetChangeEvent() override { return specialChangeEvent_; }

protected:
    /// Whether a paint may take its whole picture from the static layers' cache; true in the base. A class
    /// that changes what they show at the start of its paint answers false while such a change waits.
    virtual bool MayCoverBackground() { return true; }
    /// True during the paint that follows a `PaintCoversBackground` that answered true.
    bool IsCoveringPaint() const noexcept { return coveringPaint_; }

private:
    friend class NGraph;

    static constexpr size_t Index(Axis axis) noexcept { return static_cast<size_t>(axis); }
    /// `RemoveGraph` without repainting, for a graph being destroyed.
    void ForgetGraph(NGraph& graph);
    /// A length given at the style's size 1 in the editor's style (band widths, label spacings), so that
    /// the labels of a larger style keep their room.
    int32_t ScaledX(int32_t length) const;
    int32_t ScaledY(int32_t length) const;

    // Input steps (NGraphEditor.cpp).
    std::optional<bool> ProcessZoomInput(const NSystemEvent& event, NPoint position);
    bool EndZoomRectangle();
    bool ProcessPan(NPoint position);
    std::optional<bool> OfferToGraphs(const NSystemEvent& event);
    bool ProcessOwnInput(const NSystemEvent& event, NPoint position);
    void AttachGraphs();
    /// The x zoomer's start and end and the y zoomer's, as the zoomers last wrote them.
    std::array<double, 4> ZoomerView() const noexcept;
    void PlaceOverlayPainters();
    double Snap(NList<double>& grid, bool& sorted, double value);

    // Painting steps (NGraphEditorPaint.cpp).
    struct PaintColors;
    void PaintAxisLines(NDrawer& drawer, const PaintColors& colors);
    void PaintBottomAxis(NDrawer& drawer, const PaintColors& colors);
    void PaintLeftAxis(NDrawer& drawer, const PaintColors& colors);
    void PaintRightAxis(NDrawer& drawer, const PaintColors& colors);
    /// Whether the band beside the plot on the side of `axis` (Y left, Y2 right) shows labels: a
    /// renderer's, which a side band always draws, or the default ones with the band's option.
    bool HasSideLabels(Axis axis);
    /// Lays a side band's labels out, its end labels free to reach out to the control's edges.
    void LayoutSideLabels(NDrawer& drawer, NAxisRenderer& renderer, const NRect& band, NAxisMarks& marks);
    /// The grid of the x or y axis at its renderer's marks: a major line at each inner label, then a minor
    /// line at each minor mark or, for a renderer without them, at the subdivisions of each label interval;
    /// the position of each line goes into the axis's grid.
    void PaintMarkGrid(NDrawer& drawer, const PaintColors& colors, const NAxisMarks& marks, Axis axis);
    void PaintGraphs(NDrawer& drawer);
    void PaintHover(NDrawer& drawer);
    void PaintZoomRectangle(NDrawer& drawer);

    uint64_t paintSerial_ = 0;
    NList<NGraph*> graphs_;
    NRect plot_ = kEmptyRect;
    NRect frame_ = kEmptyRect;
    NRect overlay_ = kEmptyRect;
    int32_t xLabelSpacing_ = kDefaultXLabelSpacing;
    int32_t yLabelSpacing_ = kDefaultYLabelSpacing;
    int32_t xSubdivisions_ = kDefaultSubdivisions;
    int32_t ySubdivisions_ = kDefaultSubdivisions;
    double minX_ = 0.0;
    double maxX_ = 1.0;
    double minY_ = 0.0;
    double maxY_ = 1.0;
    double minY2_ = 0.0;
    double maxY2_ = 1.0;
    std::array<double, 2> viewX_{0.0, 1.0};
    std::array<double, 2> viewY_{0.0, 1.0};
    /// The y zoomer's start and end as it writes them (counted from the top).
    std::array<double, 2> zoomerYRange_{0.0, 1.0};
    /// `ZoomerView` when the view was last applied to the graphs.
    std::array<double, 4> appliedView_{0.0, 1.0, 0.0, 1.0};
    ValueToText xToText_ = &DefaultValueToText;
    ValueToText yToText_ = &DefaultValueToText;
    ValueToText y2ToText_ = &DefaultValueToText;
    PointToText pointToText_ = &DefaultPointToText;
    NZoomer* zoomerX_ = nullptr;
    NZoomer* zoomerY_ = nullptr;
    std::array<NAxisRenderer*, 3> baseRenderers_{};
    std::array<NAxisRenderer*, 3> overrideRenderers_{};
    NList<double> xGrid_;
    NList<double> yGrid_;
    bool xGridSorted_ = false;
    bool yGridSorted_ = false;
    NGraphPoint dragAnchor_;
    NGraphPoint dragPoint_;
    NControlInvalidator invalidator_;
    NSynchronizer* dataLock_ = nullptr;
    NString hoverText_;
    NColor hoverColor_{};
    uint16_t options_ = kDefaultOptions;
    NEvent<NOnSpecialEditorChangeParams> specialChangeEvent_;

    /// What the static layers' cache was drawn for (`CacheStaticLayers`).
    struct StaticKey {
        int32_t width = 0;
        int32_t height = 0;
        NRect plot = kEmptyRect;
        std::array<double, 4> view{};
        std::array<double, 6> ranges{};
        std::array<const NAxisRenderer*, 3> renderers{};
        std::array<uint64_t, 3> rendererGenerations{};
        /// The editor's origin in its window: the cache holds what lies under the editor there.
        NPoint origin{};
        const void* style = nullptr;
        std::array<uint8_t, 4> shape{};
        uint16_t options = 0;
        uint64_t generation = 0;
        bool operator==(const StaticKey&) const = default;
    };
    StaticKey CurrentStaticKey(NColor shape) const noexcept;
    /// Paints the axis lines, the axes' grid and labels; refills the snap grids.
    void PaintStaticLayers(NDrawer& drawer, const PaintColors& colors);
    /// Whether the cache holds what a paint with the current state shows. (read, data lock)
    bool StaticCacheIsCurrent();
    /// Copies the static layers from the cache (always after a covering answer, which the renderer
    /// acted on), or paints them and takes them into it.
    void PaintCachedStaticLayers(NDrawer& drawer, const PaintColors& colors, NColor shape, bool covering);
    NBitmap staticCache_;
    StaticKey staticKey_;
    bool staticCacheValid_ = false;
    /// Set by `PaintCoversBackground` for the paint that follows; GUI thread.
    bool coveringPaint_ = false;
    uint64_t staticGeneration_ = 0;
    int64_t staticLayerPaints_ = 0;
};

/// "{+0.2} dB" of the value: a label function for level axes.
NString NDBValueToText(NGraphEditor& editor, double value);
/// The frequency whose decimal logarithm the value is (`NLog10FrequencyToText`).
NString NLog10FrequencyValueToText(NGraphEditor& editor, double value);
