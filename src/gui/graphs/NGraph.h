#pragma once

#include "foundation/NObject.h"
#include "foundation/containers/NFlagManager.h"
#include "graphics/NColor.h"
#include "gui/controls/NControl.h"
#include "gui/styles/NStyleTypes.h"
#include "gui/system/NControlInvalidator.h"
#include "gui/system/NSystemEvent.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

class NCursor;
class NDrawer;
class NGraphEditor;
class NXMLItem;

/// The largest pixel coordinate a graph hands to a drawer, either sign. Far enough outside every bitmap
/// that a clipped line or span keeps its slope; small enough that sums of two coordinates stay in `int`.
inline constexpr int32_t kGraphPixelLimit = 1 << 24;

/// A pixel coordinate from a double, truncated toward zero and saturated to `kGraphPixelLimit`; none for
/// NaN or infinity. Every double-to-pixel step of the graphs goes through this or `NGraphPixelRounded`:
/// views reach 1e-8 of a range and loaded ranges may be empty or huge.
inline std::optional<int32_t> NGraphPixel(double value) noexcept {
    if (!std::isfinite(value))
        return std::nullopt;
    if (value >= kGraphPixelLimit)
        return kGraphPixelLimit;
    if (value <= -kGraphPixelLimit)
        return -kGraphPixelLimit;
    return static_cast<int32_t>(value);
}

/// The same, rounded half up (floor, plus one from a fraction of 0.5 on).
inline std::optional<int32_t> NGraphPixelRounded(double value) noexcept {
    return NGraphPixel(std::floor(value + 0.5));
}

/// What an `NGraphEditor` shows: a line, bar, area, function, envelope or audio-image graph.
///
/// A graph is not a control. It keeps a flag word, a colour and an opacity, and the editor calls it to
/// paint, to take the input the editor does not use for zoom and pan, to name a cursor, to add its usage
/// help and to store its part of the editor's window state. It is created and owned by whoever shows it;
/// an editor keeps a pointer only. A graph destroyed while an editor still shows it leaves that editor
/// (as `NGraphEditor::RemoveGraph` does), so owners may destroy graphs and editor in either order.
///
/// Flags: `Enabled` and `Visible` together let the graph take events and name cursors; `Visible` alone
/// decides whether the editor paints it; an `Overlay` graph is painted by an overlay painter, a child
/// control of the editor made when the graph is added, whatever its other flags; a `Foreground` graph is
/// painted after every graph without that flag. Bits from `kFirstClassFlag` on are the derived class's.
///
/// System events reach `ProcessEvent` in window coordinates (subtract the editor's window origin);
/// `GetCursorAt` receives the editor's own coordinates. GUI thread only; the editor holds its window's lock
/// shared while it calls `Paint`, `ProcessEvent` and `GetCursorAt`.
class NGraph : public NObject, public NFlagManager<32> {
public:
    enum Flags : uint32_t {
        Enabled = 1,
        Visible = 2,
        Overlay = 4,
        Foreground = 8,
        /// The first of the bits a derived class gives its own meaning.
        kFirstClassFlag = 16,
    };

    class NOverlayPainter;

    /// Enabled and visible, style colour "shape", no own colour, opacity 1.
    NGraph() noexcept : NFlagManager<32>(Enabled | Visible) {}
    NGraph(const NGraph&) = delete;
    NGraph& operator=(const NGraph&) = delete;
    /// Leaves every editor that still shows it.
    ~NGraph() override;

    /// The colour the graph draws in: the own colour when its alpha is not 0, else the drawer's style colour
    /// `GetColorIndex`; its alpha times the opacity, clamped to 0 .. 255 and truncated, and never below 1.
    virtual NColor GetColor(NGraphEditor& editor, NDrawer& drawer);
    /// The whole ranges of the graph's values, which an editor takes when asked to (`AddGraph`). 0 .. 1 on
    /// both axes in the base.
    virtual void GetRanges(double& minX, double& maxX, double& minY, double& maxY);
    /// Paints in the editor's coordinates. Nothing in the base.
    virtual void Paint(NGraphEditor& editor, NDrawer& drawer);
    /// Paints what must stay readable over the other graphs of its pass (value labels): the editor calls
    /// it once all graphs of the graph's pass (the back ones, or the `Foreground` ones) have painted, in
    /// the same order, for each graph it painted; the foreground graphs paint over the back pass's labels.
    /// An `Overlay` graph, which its painter paints, gets no call. Nothing in the base.
    virtual void PaintLabels(NGraphEditor& editor, NDrawer& drawer);
    /// Whether the line the graph draws passes through `box` (editor coordinates, edges included), as it
    /// will be drawn in the paint under way: the graphs behind a `Foreground` one ask it, through
    /// `NGraphEditor::ForegroundCrosses`, so as to keep their labels clear of its line. False in the base.
    virtual bool Crosses(NGraphEditor& editor, const NRect& box);
    /// An event the editor did not consume for zoom or pan; true when handled. False in the base.
    virtual bool ProcessEvent(NGraphEditor& editor, const NSystemEvent& event);
    /// The cursor at a point of the editor's coordinates, or none to let others decide; `cursor` as in
    /// `NControl::GetCursorAt`. None in the base.
    virtual std::optional<NStdCursor> GetCursorAt(NGraphEditor& editor, int32_t x, int32_t y,
                                                  NCursor*& cursor);
    /// Appends "controlitem" usage entries to the editor's help item. Nothing in the base.
    virtual void AppendHelp(NXMLItem& help);
    /// Called when the graph is added and whenever the plot rectangle or the view changes; may run many
    /// times. Nothing in the base.
    virtual void Attach(NGraphEditor& editor);
    /// Writes the graph's part of the editor's window state; true when something was written. The base
    /// writes nothing.
    virtual bool Store(NXMLItem& item);
    /// Reads it back; window states are outside data. Nothing in the base.
    virtual void Load(const NXMLItem& item);
    /// Frees the images the graph keeps between paints (a hidden editor keeps none it can paint again);
    /// the next paint makes them anew. Nothing in the base.
    virtual void ReleaseImages() noexcept;

    /// An `NStdColor` index; used while the own colour has alpha 0.
    int32_t GetColorIndex() const noexcept { return colorIndex_; }
    void SetColorIndex(int32_t index) noexcept { colorIndex_ = index; }
    void SetColorIndex(NStdColor color) noexcept { colorIndex_ = static_cast<int32_t>(color); }
    /// Alpha 0 selects the style colour.
    NColor GetOwnColor() const noexcept { return ownColor_; }
    void SetOwnColor(NColor color) noexcept { ownColor_ = color; }
    /// A factor on the alpha of whichever colour is used.
    float GetOpacity() const noexcept { return opacity_; }
    void SetOpacity(float opacity) noexcept { opacity_ = opacity; }

    /// The painter of an `Overlay` graph while it belongs to an editor; null otherwise. Not owned: the
    /// editor makes and deletes it.
    NOverlayPainter* GetOverlayPainter() const noexcept { return overlayPainter_; }
    void SetOverlayPainter(NOverlayPainter* painter) noexcept { overlayPainter_ = painter; }

private:
    friend class NGraphEditor;

    /// The editors that show the graph; a destroyed editor's watch reads as none.
    std::vector<NControlWatch> editors_;
    NOverlayPainter* overlayPainter_ = nullptr;
    int32_t colorIndex_ = static_cast<int32_t>(NStdColor::Shape);
    NColor ownColor_{};
    float opacity_ = 1.0F;
};

/// The child control of an `NGraphEditor` that paints one `Overlay` graph above the editor's other
/// children (its zoomers). It covers the editor's overlay rectangle and paints the graph through a drawer
/// moved so that the graph draws in the editor's coordinates. It takes no input ("nobackground" control
/// type) and is made and deleted by the editor; other threads repaint it through its invalidator.
class NGraph::NOverlayPainter : public NControl {
public:
    NOverlayPainter(NGraphEditor& editor, NString id, NGraph& graph);
    ~NOverlayPainter() override;

    /// `NGraph::Paint` of the graph, whatever its flags.
    void Paint(NDrawer& drawer) override;

    NGraph& GetGraph() const noexcept { return graph_; }
    NGraphEditor& GetEditor() const noexcept { return editor_; }
    NControlInvalidator& GetInvalidator() noexcept { return invalidator_; }

private:
    NGraphEditor& editor_;
    NGraph& graph_;
    NControlInvalidator invalidator_;
};

/// The value-to-pixel mapping of a graph with ranges for the editor's plot rectangle and view:
/// pixel x = (x + offsetX) * scaleX + originX and x = (pixel x - originX) * invScaleX - offsetX, likewise
/// for y, whose scale is negative (values grow upwards).
struct NGraphMapping {
    /// Minus the value at the plot's left edge.
    double offsetX = 0.0;
    /// Pixels per x unit.
    double scaleX = 0.0;
    /// X units per pixel.
    double invScaleX = 0.0;
    /// The plot's left edge.
    double originX = 0.0;
    /// Minus the value at the plot's bottom edge.
    double offsetY = 0.0;
    /// Pixels per y unit, negative.
    double scaleY = 0.0;
    double invScaleY = 0.0;
    /// The plot's bottom edge.
    double originY = 0.0;
    double invRangeX = 0.0;
    double invRangeY = 0.0;
    double minX = 0.0;
    double maxX = 1.0;
    double minY = 0.0;
    double maxY = 1.0;
};

/// The mapping for the ranges given, the editor's plot rectangle and its view. Not clamped: an empty plot
/// or a zero span gives infinite scales, which `NGraphMappingIsUsable` rejects.
NGraphMapping NComputeGraphMapping(const NGraphEditor& editor, double minX, double maxX, double minY,
                                   double maxY) noexcept;

/// True when every field is finite and both ranges and both scales are non-zero: only then does a graph
/// with ranges paint and take input.
bool NGraphMappingIsUsable(const NGraphMapping& mapping) noexcept;

/// A graph whose drawing and hit tests go through the value-to-pixel mapping of its ranges. `Ranges`
/// derives from `NGraph` and supplies the four range values by overriding `NGraph::GetRanges`:
/// `NGraphWithRangesBase` for constant ranges, the envelope graph's base for its envelope's. The mapping is
/// refreshed by `UpdateMapping`, which is the default `Attach`.
template <class Ranges> class NGraphWithRanges : public Ranges {
public:
    using Ranges::Ranges;

    /// Reads the ranges, the editor's plot rectangle and view and recomputes the mapping.
    void UpdateMapping(NGraphEditor& editor) {
        double minX = 0.0;
        double maxX = 1.0;
        double minY = 0.0;
        double maxY = 1.0;
        this->GetRanges(minX, maxX, minY, maxY);
        mapping_ = NComputeGraphMapping(editor, minX, maxX, minY, maxY);
    }

    void Attach(NGraphEditor& editor) override { UpdateMapping(editor); }

    const NGraphMapping& GetMapping() const noexcept { return mapping_; }
    /// See `NGraphMappingIsUsable`; a graph paints nothing and takes no input without it.
    bool HasUsableMapping() const noexcept { return NGraphMappingIsUsable(mapping_); }

    /// Values to pixels and back, as doubles (not rounded, not limited).
    double ValueToPixelX(double x) const noexcept {
        return (x + mapping_.offsetX) * mapping_.scaleX + mapping_.originX;
    }
    double ValueToPixelY(double y) const noexcept {
        return (y + mapping_.offsetY) * mapping_.scaleY + mapping_.originY;
    }
    double PixelToValueX(double px) const noexcept {
        return (px - mapping_.originX) * mapping_.invScaleX - mapping_.offsetX;
    }
    double PixelToValueY(double py) const noexcept {
        return (py - mapping_.originY) * mapping_.invScaleY - mapping_.offsetY;
    }
    /// Truncated, saturated pixels (`NGraphPixel`); none for a non-finite result.
    std::optional<int32_t> ValueToPixelXInt(double x) const noexcept { return NGraphPixel(ValueToPixelX(x)); }
    std::optional<int32_t> ValueToPixelYInt(double y) const noexcept { return NGraphPixel(ValueToPixelY(y)); }

protected:
    NGraphMapping mapping_;
};

/// Constant whole ranges MinX .. MaxX and MinY .. MaxY, as the line graphs use them (0 .. 1 on both axes).
template <int MinX, int MaxX, int MinY, int MaxY> class NGraphWithRangesBase : public NGraph {
public:
    void GetRanges(double& minX, double& maxX, double& minY, double& maxY) override {
        minX = MinX;
        maxX = MaxX;
        minY = MinY;
        maxY = MaxY;
    }
};

/// The ranges 0 .. 1 on both axes.
using NGraphUnitRanges = NGraphWithRangesBase<0, 1, 0, 1>;
