#pragma once

#include "gui/layout/NLayout.h"

/// Keeps fixed margins free around the rest of the rectangle and places nothing.
class NLayoutOccupyBorder : public NLayout {
public:
    /// Margins in pixels.
    NLayoutOccupyBorder(int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept
        : left_(left), top_(top), right_(right), bottom_(bottom) {}

    /// The base attributes, then "x1", "y1", "x2" and "y2" into the left, top, right and bottom margins,
    /// each kept when absent.
    void LoadFromXml(const NXMLItem& element) override;
    /// Refuses: throws `NException` "Service "add control to occupy-space layout" is not implemented.".
    void AddControl(NControl& control) override;
    NRect Arrange(NControl& owner, const NRect& rectangle) override;
    void ComputeSize(NControl& owner, NLayoutSizes& sizes, const SizeComputer& computer) override;

private:
    int32_t left_;
    int32_t top_;
    int32_t right_;
    int32_t bottom_;
};
