#pragma once

#include "gui/layout/NLayoutSide.h"

#include <array>

/// Four corner controls and four rows between them around the rectangle (a scroller's bars and its
/// corner box); returns the rectangle inside them. Controls enter only through their "target" attribute;
/// `AddControl` does nothing.
///
/// The gap, which the owner sets (a scroller its style's scroller spacing), separates every strip that
/// holds something from the rectangle inside and a row from a corner control beside it; it takes the
/// place of the layout spacing. Measuring counts the gaps as arranging leaves them. A hidden control, in a
/// corner as in a row, takes no room.
class NLayoutCorner : public NLayout {
public:
    /// The places a control can take, as "target" names them: "corner0" to "corner3", "left", "top",
    /// "right", "bottom".
    enum class Target : int32_t {
        TopLeft = 0,
        TopRight,
        BottomLeft,
        BottomRight,
        Left,
        Top,
        Right,
        Bottom,
    };

    NLayoutCorner();
    ~NLayoutCorner() override;

    /// Reads the required "target": a corner replaces its former control; a row takes the control and
    /// reads its placement. Throws `NException` "Could not find required attribute (target)." or "Invalid
    /// target for corner layout.".
    void LoadControlPlacement(NControl& control, const NXMLItem& element) override;
    /// Clears the control's corner slot too, so that a deleted corner control is not placed again.
    void Extract(NControl& control) override;
    void AddControl(NControl& control) override;
    NRect Arrange(NControl& owner, const NRect& rectangle) override;
    void ComputeSize(NControl& owner, NLayoutSizes& sizes, const SizeComputer& computer) override;
    /// The OR of the four rows.
    uint8_t GetPlasticDirections() override;

    /// Puts `control` (or nothing for null) at a place, as "target" does.
    void Place(Target target, NControl* control);
    NControl* GetCorner(Target corner) const noexcept;
    /// Pixels, 0 at first; a negative gap counts as 0.
    void SetGap(int32_t gap) noexcept { gap_ = gap > 0 ? gap : 0; }
    int32_t GetGap() const noexcept { return gap_; }

private:
    struct StripSizes;
    NLayout& GetRow(Target target) noexcept;
    StripSizes ComputeStripSizes(NControl& owner);

    NLayoutVertical leftColumn_;
    NLayoutVertical rightColumn_;
    NLayoutHorizontal topRow_;
    NLayoutHorizontal bottomRow_;
    std::array<NControl*, 4> corners_{};
    int32_t gap_ = 0;
};
