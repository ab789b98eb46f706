#pragma once

#include "gui/layout/NLayout.h"

/// What the side and client layouts share: measuring and stacking their visible controls in a column (top
/// to bottom) or a row (left to right). Free room goes to the controls by their weights (layout ratios), the
/// last weighted control taking what the integer shares leave.
class NLayoutSideBase : public NLayout {
public:
    /// Reads "space": the control's extra space after it.
    void LoadControlPlacement(NControl& control, const NXMLItem& element) override;

protected:
    /// The result of measuring a column or row.
    struct Measure {
        int32_t weightSum = 0;
        /// Fixed lengths, spacing and extra spaces.
        int32_t fixed = 0;
        int32_t weightedPlastic = 0;
        int32_t unweightedPlastic = 0;
    };
    /// The largest width (column) or height (row) of the visible controls; `visibleCount` receives their
    /// number.
    int32_t GetThickness(bool column, const SizeComputer& computer, int32_t& visibleCount) const;
    /// The thickness a strip is placed at and measured with: the larger of what `computer` gives and what
    /// its controls need now (`NeedComputer`), never what the strip gave them when it last placed them.
    int32_t GetStripThickness(bool column, const SizeComputer& computer, int32_t& visibleCount) const;
    /// Sizes the plastic controls of a column of `thickness` (a row) and sums the rest.
    Measure MeasureStack(bool column, int32_t thickness, const SizeComputer& computer);
    /// The length a column (row) needs for base length `base`, so that each weighted control gets its size.
    int32_t GetStackLength(bool column, int32_t base, const Measure& measure,
                           const SizeComputer& computer) const;
    void Stack(bool column, const NRect& rectangle, int32_t fixed, int32_t weightSum);
};

/// The side a side layout takes its strip from.
enum class NLayoutDirection : int32_t { Left = 0, Top = 1, Right = 2, Bottom = 3 };

/// Takes a strip along one side of its rectangle and stacks its controls along it; returns the rectangle
/// without the strip and its spacing. A strip made first spans the whole side.
class NLayoutSide : public NLayoutSideBase {
public:
    explicit NLayoutSide(NLayoutDirection direction) noexcept : direction_(direction) {}

    NRect Arrange(NControl& owner, const NRect& rectangle) override;
    void ComputeSize(NControl& owner, NLayoutSizes& sizes, const SizeComputer& computer) override;
    /// A single plastic control first takes its minimal extent from the owner's minimal client size.
    void ComputeMinimalSize(NControl& owner, NLayoutSizes& sizes) override;
    uint8_t GetPlasticDirections() override;

    NLayoutDirection GetDirection() const noexcept { return direction_; }

private:
    NLayoutDirection direction_;
};

class NLayoutLeft : public NLayoutSide {
public:
    NLayoutLeft() noexcept : NLayoutSide(NLayoutDirection::Left) {}
};
class NLayoutTop : public NLayoutSide {
public:
    NLayoutTop() noexcept : NLayoutSide(NLayoutDirection::Top) {}
};
class NLayoutRight : public NLayoutSide {
public:
    NLayoutRight() noexcept : NLayoutSide(NLayoutDirection::Right) {}
};
class NLayoutBottom : public NLayoutSide {
public:
    NLayoutBottom() noexcept : NLayoutSide(NLayoutDirection::Bottom) {}
};

/// Stacks its controls over the whole rectangle and leaves nothing: later layouts get an empty rectangle.
class NLayoutClient : public NLayoutSideBase {
public:
    NRect Arrange(NControl& owner, const NRect& rectangle) override;
    void ComputeSize(NControl& owner, NLayoutSizes& sizes, const SizeComputer& computer) override;
    uint8_t GetPlasticDirections() override;

    bool IsVertical() const noexcept { return vertical_; }

protected:
    explicit NLayoutClient(bool vertical) noexcept : vertical_(vertical) {}

private:
    bool vertical_;
};

/// Controls stacked top to bottom.
class NLayoutVertical : public NLayoutClient {
public:
    NLayoutVertical() noexcept : NLayoutClient(true) {}
};
/// Controls stacked left to right.
class NLayoutHorizontal : public NLayoutClient {
public:
    NLayoutHorizontal() noexcept : NLayoutClient(false) {}
};
