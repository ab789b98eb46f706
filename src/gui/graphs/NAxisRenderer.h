#pragma once

#include "foundation/NRect.h"
#include "gui/controls/NContentData.h"

#include <cstdint>
#include <vector>

class NDrawer;

/// One labelled mark of an axis: a position on the whole axis (0..1) with a ready-made label that the
/// renderer shares with every layout it hands out. The layout writes the pixel fields.
struct NAxisMark {
    /// The label text, a single-line content block shared by reference.
    NContentRef label;
    /// Pixel position of the mark, written by the layout (band coordinates, y measured downwards).
    double pixelPosition = 0.0;
    /// Fraction 0..1 of the whole axis.
    double position = 0.0;
    /// (position - view start) / (view end - view start), written by the layout.
    double viewPosition = 0.0;
    /// The label's width on a horizontal axis, its height on a vertical one, written by the layout.
    int32_t labelExtent = 0;
    /// Inclusive label rectangle, written by the layout; empty (0, 0, -1, -1) until then.
    NRect labelRect{0, 0, -1, -1};
    /// Fractions 0..1 of the fine grid lines between this mark and the next one.
    std::vector<double> minorPositions;
};

/// A grid line without a label.
struct NAxisMinorMark {
    double pixelPosition = 0.0;
    double position = 0.0;
};

/// What one layout produced, owned by the caller. The label pointers point into the renderer and stay
/// valid until the renderer is rebuilt or destroyed.
struct NAxisMarks {
    /// Marks that keep their label, in increasing position (left to right, bottom to top).
    std::vector<NAxisMark*> labels;
    std::vector<NAxisMinorMark> minorMarks;
    /// Copied from the renderer: the minor marks are meaningful.
    bool hasMinor = false;

    /// Forgets the output and frees both lists.
    void Free() noexcept;
};

/// Which band an axis labels.
enum class NAxisDirection : int32_t {
    /// The x band below the plot: positions grow to the right.
    Horizontal = 1,
    /// A y band beside the plot: positions grow upwards from the band's bottom.
    Vertical = 2,
};

/// Layout settings a graph editor hands every renderer.
struct NAxisLayoutParameters {
    /// The least gap between two labels, in pixels.
    int32_t gap = 10;
    /// How far the labels at the axis's ends may reach past the band's start and end (left and right; bottom
    /// and top on a vertical band), in pixels. An end label stands centred on its mark as far as this room
    /// allows and is moved inwards where it does not, at most until it begins or ends at its mark.
    int32_t startRoom = 0;
    int32_t endRoom = 0;
};

/// Supplies the labels and grid marks of one label band of a graph editor. GUI thread only.
class NAxisRenderer {
public:
    virtual ~NAxisRenderer() = default;

    /// Lays the marks out for the visible part `viewStart` .. `viewEnd` (fractions of the whole axis) of
    /// an axis drawn along `band`, measuring the labels with `drawer`, and appends the labels that do not
    /// collide and the minor grid marks to `marks`. The labels at both ends of the axis are always kept.
    /// Allocates nothing but the two output lists.
    virtual void Layout(NDrawer& drawer, const NRect& band, NAxisDirection direction, NAxisMarks& marks,
                        const NAxisLayoutParameters& parameters, double viewStart, double viewEnd) = 0;
    /// Changes whenever the marks may have changed, so that an editor that caches what it drew from them
    /// knows to draw again.
    uint64_t GetGeneration() const noexcept { return generation_; }

protected:
    void MarksChanged() noexcept { ++generation_; }

private:
    uint64_t generation_ = 0;
};

/// An axis renderer over a list of marks in increasing position; the concrete renderers below only fill
/// the list.
class NAxisRendererList : public NAxisRenderer {
public:
    /// Text format of every label: single line, vertically centred.
    static constexpr uint8_t kLabelTextFormat = 24;
    /// No builder makes more marks than this; a larger request makes none.
    static constexpr int32_t kMaxMarks = 4096;

    void Layout(NDrawer& drawer, const NRect& band, NAxisDirection direction, NAxisMarks& marks,
                const NAxisLayoutParameters& parameters, double viewStart, double viewEnd) override;

    /// Appends a mark at `position` (0..1, above the last one) with a shared label; returns it.
    NAxisMark& AddMark(double position, NContentRef label);
    /// Removes every mark.
    void ClearMarks() noexcept;

    const std::vector<NAxisMark>& GetMarks() const noexcept { return marks_; }
    /// Whether the renderer supplies minor marks.
    bool HasMinor() const noexcept { return hasMinor_; }

protected:
    std::vector<NAxisMark> marks_;
    bool hasMinor_ = false;
};

/// Decibel labels ("-24 dB" ... "24 dB", or the bare numbers) at every `step` dB from the bottom of the
/// range rounded to a whole dB, on multiples of the step when the range contains 0, each at its own level;
/// levels the rounding took outside the range get no label.
class NAxisRendererVolumedBValues : public NAxisRendererList {
public:
    NAxisRendererVolumedBValues(double minDb, double maxDb, int32_t step, bool withUnit);
    /// Builds the marks again for a new range. An empty, reversed or non-finite range or a step of 0
    /// or less makes no marks.
    void Build(double minDb, double maxDb, int32_t step, bool withUnit);
};

/// Frequency labels "20" ... "20k" on a logarithmic axis from 10^`log10Min` to 10^`log10Max` Hz, with a
/// fine grid at the linear steps between them (30, 40, 60 ... 90 Hz and so on). Where labels collide,
/// the grid shows the dropped labels instead.
class NAxisRendererFrequencyLog : public NAxisRendererList {
public:
    NAxisRendererFrequencyLog(double log10Min, double log10Max);

private:
    void Build(double log10Min, double log10Max);
};

/// Percent labels "0%" ... "100%" from `min` to `max` in steps of `step`.
class NAxisRendererPercents : public NAxisRendererList {
public:
    NAxisRendererPercents(int32_t min, int32_t max, int32_t step);
    /// `max` <= `min` or `step` <= 0 makes no marks.
    void Build(int32_t min, int32_t max, int32_t step);
};

/// Integer labels from `min` to `max` in steps of `step` (a unit grid).
class NAxisRendererIntegers : public NAxisRendererList {
public:
    NAxisRendererIntegers(int32_t min, int32_t max, int32_t step);
    /// `max` <= `min` or `step` <= 0 makes no marks.
    void Build(int32_t min, int32_t max, int32_t step);
};
