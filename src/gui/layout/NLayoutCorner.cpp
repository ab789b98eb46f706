/*
 * Lays a frame of four corner controls and four rows around a rectangle and hands the inside on.
 * Arranging and measuring both start from `ComputeStripSizes`, which finds the thickness of the
 * left, right, top and bottom strips, so the two agree on the room the frame takes. Corner
 * controls are held by this layout and also noted in `corners_`, while the controls of a row
 * belong to that row's own layout. `Place` is the way in for both kinds, and the two records of a
 * corner control must change together.
 */
#include "gui/layout/NLayoutCorner.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NBaseLetter.h"
#include "gui/controls/NControl.h"

#include <algorithm>
#include <iterator>

namespace {

/// The "target" names, in the order of `NLayoutCorner::Target`.
constexpr const char* kTargetNames[] = {"corner0", "corner1", "corner2", "corner3",
                                        "left",    "top",     "right",   "bottom"};

// The corner targets as plain numbers, which serve as indexes into `corners_`.
constexpr int32_t kTopLeft = static_cast<int32_t>(NLayoutCorner::Target::TopLeft);
constexpr int32_t kTopRight = static_cast<int32_t>(NLayoutCorner::Target::TopRight);
constexpr int32_t kBottomLeft = static_cast<int32_t>(NLayoutCorner::Target::BottomLeft);
constexpr int32_t kBottomRight = static_cast<int32_t>(NLayoutCorner::Target::BottomRight);

/// How thick a row is as it is arranged: its thickest visible control. A row measured alone also counts
/// the spacing it would keep from a neighbour, which the corner's gap replaces.
int32_t ThicknessOf(const NLayout& row, bool column) {
    // Measures with the minimal size, whichever computer the caller of `ComputeSize` passed. An
    // empty row, or one with only hidden controls, gives 0, and its strip then takes neither room
    // nor gap.
    const NLayout::MinimalSizeComputer computer;
    int32_t thickness = 0;
    for (const NControl* control : row.GetControls())
        if (control->GetState().visible)
            thickness =
                std::max(thickness, column ? computer.GetWidth(*control) : computer.GetHeight(*control));
    return thickness;
}

/// A corner control that takes room: present and not hidden, as rows count only their visible controls.
bool TakesRoom(const NControl* control) noexcept {
    return control != nullptr && control->GetState().visible;
}

// Relies on the four corners being the first enumerators, without a gap. A target that passes may
// index `corners_`.
bool IsCorner(NLayoutCorner::Target target) noexcept {
    return target >= NLayoutCorner::Target::TopLeft && target <= NLayoutCorner::Target::BottomRight;
}

} // namespace

/// The room the four strips take: the rows' thicknesses, raised to the corner controls' minimal sizes, and
/// the lengths the rows need between the corners.
struct NLayoutCorner::StripSizes {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    // The longer of the two opposite rows, and likewise for the columns. Only measuring uses these
    // lengths; `Arrange` gives a row whatever lies between its corners.
    int32_t rowLength = 0;
    int32_t columnLength = 0;
};

NLayoutCorner::NLayoutCorner() = default;

NLayoutCorner::~NLayoutCorner() = default;

void NLayoutCorner::LoadControlPlacement(NControl& control, const NXMLItem& element) {
    const NString name = element.GetRequiredAttribute("target");
    const auto found =
        std::find_if(std::begin(kTargetNames), std::end(kTargetNames),
                     [&name](const char* target) { return NCompareNoCase(name, target) == 0; });
    if (found == std::end(kTargetNames))
        throw NException(NTranslate("Invalid target for corner layout."));
    // The position in `kTargetNames` becomes the enumerator, so a name added there needs its
    // `Target` at the same position.
    const auto target = static_cast<Target>(found - std::begin(kTargetNames));
    // The row must hold the control before its attributes are read, since adding a control resets
    // its layout data.
    Place(target, &control);
    if (!IsCorner(target))
        GetRow(target).LoadControlPlacement(control, element);
}

void NLayoutCorner::Extract(NControl& control) {
    // The base call comes first because it throws for a control this layout does not hold, and the
    // slots are then still unchanged.
    NLayout::Extract(control);
    const auto slot = std::find(corners_.begin(), corners_.end(), &control);
    if (slot != corners_.end())
        *slot = nullptr;
}

void NLayoutCorner::AddControl(NControl&) {}

void NLayoutCorner::Place(Target target, NControl* control) {
    if (!IsCorner(target)) {
        if (control)
            GetRow(target).AddControl(*control);
        return;
    }
    NControl*& slot = corners_[static_cast<size_t>(target)];
    // Extracting also sets `slot` to null, as it refers into `corners_`. This holds even when
    // `control` already stands here: it is released and then inserted again.
    if (slot)
        Extract(*slot);
    // Null empties a corner, whereas for a row it changes nothing.
    if (!control)
        return;
    // A control moved to another corner leaves its former one, so that it is held once.
    if (std::find(corners_.begin(), corners_.end(), control) != corners_.end())
        Extract(*control);
    Insert(*control);
    control->SetLayoutPlacement(0);
    slot = control;
}

NControl* NLayoutCorner::GetCorner(Target corner) const noexcept {
    return IsCorner(corner) ? corners_[static_cast<size_t>(corner)] : nullptr;
}

// Meant for row targets only: a corner target would fall through to the bottom row, so callers
// test `IsCorner` first.
NLayout& NLayoutCorner::GetRow(Target target) noexcept {
    switch (target) {
    case Target::Left:
        return leftColumn_;
    case Target::Top:
        return topRow_;
    case Target::Right:
        return rightColumn_;
    default:
        return bottomRow_;
    }
}

NLayoutCorner::StripSizes NLayoutCorner::ComputeStripSizes(NControl& owner) {
    const auto measure = [&owner](NLayout& row) {
        NLayoutSizes sizes;
        row.ComputeMinimalSize(owner, sizes);
        return sizes;
    };
    const NLayoutSizes left = measure(leftColumn_);
    const NLayoutSizes right = measure(rightColumn_);
    const NLayoutSizes top = measure(topRow_);
    const NLayoutSizes bottom = measure(bottomRow_);
    StripSizes strips;
    strips.left = ThicknessOf(leftColumn_, true);
    strips.right = ThicknessOf(rightColumn_, true);
    strips.top = ThicknessOf(topRow_, false);
    strips.bottom = ThicknessOf(bottomRow_, false);
    strips.rowLength = std::max(top.extentWidth, bottom.extentWidth);
    strips.columnLength = std::max(left.extentHeight, right.extentHeight);
    // A corner control counts in both strips it touches. A top left one of 20 by 12 beside a left
    // column 16 wide and an empty top row makes the left strip 20 and the top strip 12.
    const auto raise = [this](int32_t corner, int32_t& across, int32_t& down) {
        if (const NControl* control = corners_[static_cast<size_t>(corner)]; TakesRoom(control)) {
            across = std::max(across, control->GetMinimalSize().width);
            down = std::max(down, control->GetMinimalSize().height);
        }
    };
    raise(kTopLeft, strips.left, strips.top);
    raise(kTopRight, strips.right, strips.top);
    raise(kBottomLeft, strips.left, strips.bottom);
    raise(kBottomRight, strips.right, strips.bottom);
    return strips;
}

// Rectangles include their right and bottom edges, hence the `- 1` and `+ 1`. With {0, 0, 99, 99},
// a gap of 2 and right and bottom strips of 16, the bottom right corner gets {84, 84, 99, 99} and
// the result is {0, 0, 81, 81}.
NRect NLayoutCorner::Arrange(NControl& owner, const NRect& rectangle) {
    const int32_t s = gap_;
    const StripSizes strips = ComputeStripSizes(owner);
    const int32_t l = rectangle.left;
    const int32_t t = rectangle.top;
    const int32_t r = rectangle.right;
    const int32_t b = rectangle.bottom;
    const int32_t L = strips.left;
    const int32_t R = strips.right;
    const int32_t T = strips.top;
    const int32_t B = strips.bottom;
    // The ends of a row keep the gap only from a corner control that takes room; beside an empty
    // corner the row starts right after the crossing strip.
    const auto spaceAt = [this, s](int32_t corner) {
        return TakesRoom(corners_[static_cast<size_t>(corner)]) ? s : 0;
    };
    const auto placeCorner = [this](int32_t corner, const NRect& slot) {
        if (NControl* control = corners_[static_cast<size_t>(corner)])
            control->PlaceInRectangle(slot);
    };
    placeCorner(kTopLeft, {l, t, l + L - 1, t + T - 1});
    placeCorner(kTopRight, {r - R + 1, t, r, t + T - 1});
    placeCorner(kBottomLeft, {l, b - B + 1, l + L - 1, b});
    placeCorner(kBottomRight, {r - R + 1, b - B + 1, r, b});
    leftColumn_.Arrange(owner, {l, t + T + spaceAt(kTopLeft), l + L - 1, b - B - spaceAt(kBottomLeft)});
    topRow_.Arrange(owner, {l + L + spaceAt(kTopLeft), t, r - R - spaceAt(kTopRight), t + T - 1});
    rightColumn_.Arrange(owner, {r - R + 1, t + T + spaceAt(kTopRight), r, b - B - spaceAt(kBottomRight)});
    bottomRow_.Arrange(owner, {l + L + spaceAt(kBottomLeft), b - B + 1, r - R - spaceAt(kBottomRight), b});
    return {l + L + (L > 0 ? s : 0), t + T + (T > 0 ? s : 0), r - R - (R > 0 ? s : 0),
            b - B - (B > 0 ? s : 0)};
}

// The computer is ignored because `Arrange` gives the strips their minimal thickness in any case.
void NLayoutCorner::ComputeSize(NControl& owner, NLayoutSizes& sizes, const SizeComputer&) {
    const StripSizes strips = ComputeStripSizes(owner);
    // As `Arrange` leaves them: a strip and its gap for every strip that holds something.
    const auto strip = [this](int32_t thickness) { return thickness > 0 ? thickness + gap_ : 0; };
    const int32_t width = strip(strips.left) + strip(strips.right);
    const int32_t height = strip(strips.top) + strip(strips.bottom);
    sizes.needWidth += width;
    sizes.needHeight += height;
    // The strips cover part of the extent required so far, and the inside must still be as long as
    // the rows. An extent of 100 with strips of 18 leaves 82, or 90 if a row needs 90.
    sizes.extentWidth = std::max(std::max(0, sizes.extentWidth - width), strips.rowLength);
    sizes.extentHeight = std::max(std::max(0, sizes.extentHeight - height), strips.columnLength);
    // The gaps are already part of the strips' room, so none is reported as spacing that may be
    // dropped.
    sizes.gapLeft = 0;
    sizes.gapTop = 0;
    sizes.gapRight = 0;
    sizes.gapBottom = 0;
}

// Corner controls add no direction of their own, since they count with their minimal size only.
uint8_t NLayoutCorner::GetPlasticDirections() {
    return leftColumn_.GetPlasticDirections() | rightColumn_.GetPlasticDirections() |
           topRow_.GetPlasticDirections() | bottomRow_.GetPlasticDirections();
}
