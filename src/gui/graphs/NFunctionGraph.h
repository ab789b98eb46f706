#pragma once

#include "graphics/NColor.h"
#include "graphics/NDrawer.h"
#include "graphics/NDrawerClipGuard.h"
#include "gui/graphs/NGraph.h"
#include "gui/graphs/NGraphEditor.h"

#include <concepts>
#include <cstdint>
#include <span>
#include <utility>

/// What a function graph shows: `CurveAt(x)` gives the curve's height (0..1 is the unzoomed plot; other
/// values are limited to it) at a normalised position x (0..1 across the unzoomed plot). A source may also
/// have `PaintBeforeCurve(editor, drawer)`, which paints first, inside the plot's clip rectangle.
template <class Source>
concept NCurveSource = requires(const Source& source, double x) {
    { source.CurveAt(x) } -> std::convertible_to<double>;
};

/// How a function graph draws its curve.
struct NFunctionCurveLook {
    /// Curve height (0..1) from which the fill grows.
    double baseline = 0.0;
    /// The line along the curve.
    bool drawCurve = true;
    /// The fill between the baseline and the curve.
    bool drawFill = true;
    /// Alpha factor of the fill, 0..255 (only the low byte counts): the fill is the curve's colour with
    /// alpha (fillAlpha × (alpha + 1)) >> 8.
    int32_t fillAlpha = 100;
    /// The line drawn two pixels thick.
    bool thickCurve = false;
};

/// The curve of a function graph over the columns of `clip`, both ends included, through `mapping`: for
/// each column a one-pixel fill column from the baseline to the curve and a line from the previous
/// column's curve point, in `color` ("Alphablend"). `curve(source, x)` gives the height at x. The line is
/// followed into the columns just beyond `clip` and cut off at its edges, so that a paint of some columns
/// leaves in them the pixels of a paint of all; nothing is drawn outside `clip`.
void NPaintFunctionCurve(NDrawer& drawer, const NGraphMapping& mapping, const NRect& clip,
                         const NFunctionCurveLook& look, NColor color,
                         double (*curve)(const void* source, double x), const void* source);

/// A graph of a function of the normalised x position, drawn as a filled area between a baseline and
/// the curve and a line along it; the curve and what it shows come from `Source` (`NCurveSource`), which
/// the graph holds. It takes no input.
///
/// The mapping always uses the ranges 0..1 on both axes, whatever the editor shows: the curve fills the
/// unzoomed plot and follows the editor's zoom. Every paint reads the curve anew, one value per pixel
/// column, inside the plot (the drawer's clip rectangle is narrowed to it and restored on every path).
/// Colour: `NGraph::GetColor`. GUI thread only; guarding what the source reads is the source's business.
template <NCurveSource Source> class NFunctionGraph : public NGraphWithRanges<NGraphUnitRanges> {
public:
    /// The source is made from `args`.
    template <class... Args> explicit NFunctionGraph(Args&&... args) : source_(std::forward<Args>(args)...) {}

    Source& GetSource() noexcept { return source_; }
    const Source& GetSource() const noexcept { return source_; }

    const NFunctionCurveLook& GetLook() const noexcept { return look_; }
    NFunctionCurveLook& EditLook() noexcept { return look_; }

    void Paint(NGraphEditor& editor, NDrawer& drawer) override {
        if (!HasUsableMapping())
            return;
        const NDrawerClipGuard clip(drawer, editor.GetPlotRectangle(), NClipMode::Intersect);
        if constexpr (requires { source_.PaintBeforeCurve(editor, drawer); })
            source_.PaintBeforeCurve(editor, drawer);
        NPaintFunctionCurve(drawer, GetMapping(), drawer.GetClipRect(), look_, GetColor(editor, drawer),
                            &CurveOf, &source_);
    }

private:
    static double CurveOf(const void* source, double x) {
        return static_cast<const Source*>(source)->CurveAt(x);
    }

    Source source_;
    NFunctionCurveLook look_;
};

/// A curve source over 1024 constant values that the owner lends (the first at x = 0, the last at x = 1),
/// linearly interpolated; no values give a flat curve at 0.
class NConstantCurveSource {
public:
    static constexpr int32_t kValueCount = 1024;

    explicit NConstantCurveSource(const float* values = nullptr) noexcept : values_(values) {}

    /// Borrowed: `kValueCount` floats that must outlive their use here; null for none.
    void SetValues(const float* values) noexcept { values_ = values; }
    const float* GetValues() const noexcept { return values_; }

    /// The values interpolated at x, x limited to 0..1; 0 without values or for an x that is not a number.
    double CurveAt(double x) const noexcept;
    /// Copies the values into `destination` (zeros without values).
    void FillData(std::span<float, kValueCount> destination) const noexcept;

private:
    const float* values_;
};
