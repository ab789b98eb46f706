#pragma once

#include "foundation/NRect.h"
#include "graphics/NBitmap.h"
#include "graphics/NColor.h"
#include "graphics/NColorOp.h"
#include "gui/controls/NGeometry.h"
#include "gui/styles/NDrawerSkin.h"
#include "gui/styles/NStyleTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The records of a textured style definition: a textured element is a group of images for each visual state
// of a control kind or part, cut in nine parts by corner sizes, tinted toward the user's main colours while
// it is read, and optionally covered by a plain or rounded rectangle. `NTexturedStyle` holds one record per
// kind or part and names them as its own (`NTexturedStyle::Element` and so on).
//
// Every record owns what it holds; copying one is deep (every bitmap is duplicated). Readers take the
// element's XML item and the style whose pack, main colours and size factors they use; they throw
// `NException` on the first failure, with the messages of the definition format. Integers of a definition are
// held to -32767 to 32767, and sizes, corners, borders, insets and caption heights to 0 or more; a real
// that is not finite reads as its default.

class NBaseStyle;
class NXMLItem;

/// How an image is cut and tinted: read from an element, a state or the image itself, each level the
/// default of the next.
struct NTexturedImageGeometry {
    /// The smallest area at which this image is used; at least twice the corner plus one.
    int32_t minWidth = 0;
    int32_t minHeight = 0;
    /// The corner columns' width and the corner rows' height, drawn unscaled.
    int32_t hCorner = 0;
    int32_t vCorner = 0;
    /// "hfill": the top and bottom edges; "vfill": the left and right edges; "fill": the centre.
    NBitmapLayout hFill = NBitmapLayout::Stretch;
    NBitmapLayout vFill = NBitmapLayout::Stretch;
    NBitmapLayout fill = NBitmapLayout::Stretch;
    /// Weights 0 to 255 toward main colours 0 to 3; 0 leaves the image alone.
    std::array<uint8_t, 4> mainColorWeights{};
    /// On: tinting takes hue and saturation of the main colour; off: its hue only.
    bool colorizeWithSaturation = true;

    void Load(const NXMLItem& item, const NTexturedImageGeometry& defaults);
};

/// How a state is drawn besides its images: its natural size and its rectangle.
struct NTexturedDrawParameters {
    /// The state's natural size; the first image's size when it has images.
    int32_t width = 0;
    int32_t height = 0;
    /// Off: the kind's smallest size is the last image's size; on: the largest minimal size of its images.
    bool minimalSizeByCorners = false;
    /// 0: a square rectangle; above: rounded with this corner size.
    int32_t cornerSize = 0;
    NColorOp op = NColorOp::Alphablend;
    /// Of the images, times the state's alpha.
    uint8_t alpha = 255;
    /// Fill and outline of the rectangle; alpha 0 draws none.
    NColor color{};
    NColor rectangleColor{};
    /// The rectangle lies this far inside the area, across and down.
    int32_t rectangleBorderX = 0;
    int32_t rectangleBorderY = 0;
    /// A square fill is a mirrored gradient toward the colour's value moved by this amount; 0 fills flat.
    int32_t gradient = 16;

    /// "Gradient" defaults to 16 on every level, not to `defaults`' value.
    void Load(const NXMLItem& item, const NTexturedDrawParameters& defaults);
};

/// The defaults an element hands to each of its states (by value, so that one state's changes never reach
/// the next).
struct NTexturedElementDefaults {
    NTexturedImageGeometry geometry;
    NTexturedDrawParameters parameters;
};

/// One bitmap variant of a state.
struct NTexturedImage {
    NTexturedImageGeometry geometry;
    NBitmap bitmap;

    /// Reads "id" (required) and the image's own geometry; applies contrast, brightness, saturation and the
    /// main-colour tints.
    void Load(const NXMLItem& item, const NTexturedElementDefaults& defaults, NBaseStyle& style);
};

/// One visual state of an element.
struct NTexturedStateImages {
    NTexturedDrawParameters parameters;
    /// Whether the definition has this state.
    bool present = false;
    /// In definition order; painting takes the first whose minimal size fits.
    std::vector<std::unique_ptr<NTexturedImage>> images;

    NTexturedStateImages() = default;
    NTexturedStateImages(const NTexturedStateImages& other);
    NTexturedStateImages& operator=(const NTexturedStateImages& other);
    NTexturedStateImages(NTexturedStateImages&&) noexcept = default;
    NTexturedStateImages& operator=(NTexturedStateImages&&) noexcept = default;

    void Load(const NXMLItem& item, NTexturedElementDefaults defaults, NBaseStyle& style);
    /// Deletes the images and marks the state absent; the parameters stay.
    void Clear() noexcept;
};

/// The seven states of an element, in the order their records and alphas are kept.
enum class NElementState : int32_t {
    Normal = 0,
    Focused,
    Highlighted,
    FocusedHighlighted,
    Clicked,
    ClickedHighlighted,
    Disabled,
};
inline constexpr int32_t kElementStateCount = 7;

/// A textured element: seven states with their alphas, a border and a content offset.
struct NTexturedElement {
    std::array<NTexturedStateImages, kElementStateCount> states;
    std::array<uint8_t, kElementStateCount> alphas{255, 255, 255, 255, 255, 255, 255};
    int32_t borderX = 0;
    int32_t borderY = 0;
    int32_t contentOffsetX = 0;
    int32_t contentOffsetY = 0;

    /// "normal" is required; an absent other state is emptied and marked absent.
    void Load(const NXMLItem& item, NBaseStyle& style);

    /// The state that paints a draw state (`NDrawStateBits`): disabled, then clicked, focused and
    /// highlighted, each only when defined, else normal.
    const NTexturedStateImages& ChooseState(uint8_t drawState) const noexcept;
    /// The alpha of a draw state, with no fallback to a defined state.
    uint8_t ChooseAlpha(uint8_t drawState) const noexcept;
    /// The normal state's size: its parameters' size without images, the largest minimal size of its
    /// images with `minimalSizeByCorners`, else the last image's bitmap size.
    NSize NaturalSize() const noexcept;
    /// The bitmap of the normal state's first image, or null.
    const NBitmap* FirstNormalBitmap() const noexcept;
};

/// A caption band of one size: an element (its states are its own children) and the caption's text and
/// layout.
struct NTexturedCaptionElement : NTexturedElement {
    NColor captionTextColor{255, 255, 255, 255};
    NColorOp captionTextOp = NColorOp::Alphablend;
    NStdFont captionFont = NStdFont::Normal;
    /// Scaled by ResizeY when read.
    int32_t captionHeight = 0;
    /// Above the band; part of the caption height unless asked without it.
    int32_t topBorder = 0;
    /// Scaled by ResizeY when read.
    int32_t captionImageHeight = 0;
    /// Where the caption panel lies inside the band.
    int32_t contentTopBorder = 0;
    int32_t contentBottomBorder = 0;
    int32_t contentLeftBorder = 0;
    int32_t contentRightBorder = 0;
    /// Added to the caption text's vertical position.
    int32_t captionTextOffset = 0;
    /// On: the caption image first, the frame below it; off: the frame over all, then the caption image.
    bool backgroundUnderCaption = false;
    bool centerText = true;

    void Load(const NXMLItem& item, NBaseStyle& style);
};

/// A frame and its small, normal and large captions.
struct NTexturedFrameElement {
    NTexturedElement image;
    /// Indexed by caption type less one (small, normal, large).
    std::array<NTexturedCaptionElement, 3> captions;

    void Load(const NXMLItem& item, NBaseStyle& style);
};

struct NTexturedButtonElement {
    NTexturedElement image;
    /// The client rectangle's shift while the button is pressed.
    int32_t contentMoveX = 0;
    int32_t contentMoveY = 0;

    void Load(const NXMLItem& item, NBaseStyle& style);
};

/// A check box's background and its marks for off, on and grayed.
struct NTexturedCheckElement {
    NTexturedElement image;
    NTexturedElement on;
    NTexturedElement off;
    NTexturedElement grayed;

    void Load(const NXMLItem& item, NBaseStyle& style);
};

/// A tracker's or progress bar's groove, its fill and the tracker's value box.
struct NTexturedTrackerElement {
    NTexturedElement image;
    NTexturedElement selector;
    NTexturedElement valueButton;
    /// On: the groove under the whole bar and the fill over it; off: the groove only outside the fill.
    bool selectorOverlay = false;
    int32_t borderSize = 0;
    bool enableValueButton = false;

    void Load(const NXMLItem& item, NBaseStyle& style);
};

/// A rotator's or knob's disc, its pointer and the knob's plate.
struct NTexturedRotaryElement {
    NTexturedElement image;
    NTexturedElement selector;
    NTexturedElement valueButton;
    /// Radians from straight down to the pointer's first position.
    double baseAngle = 0.785398;
    /// Where the pointer orbits, as a fraction of the disc's radius.
    double selectorRatio = 0.5;

    void Load(const NXMLItem& item, NBaseStyle& style);
};

struct NTexturedScrollBarElement {
    NTexturedElement image;
    /// The thumb.
    NTexturedElement locator;
    /// The arrow zones at both ends.
    int32_t arrowSize = 0;
    /// The locator's normal height.
    int32_t minimalThumbLength = 0;

    void Load(const NXMLItem& item, NBaseStyle& style);
};

/// A tab set's or menu bar's background, item and selected item.
struct NTexturedItemBarElement {
    NTexturedElement image;
    NTexturedElement item;
    NTexturedElement selectedItem;

    void Load(const NXMLItem& item, NBaseStyle& style);
};

/// One check icon of each state, drawn for one box size.
struct NTexturedCheckIconSet {
    NBitmap on;
    NBitmap off;
    NBitmap grayed;
};

/// The check icons of list and tree items: the icons for the smallest boxes, stretched to any box that
/// takes no larger set, and the sets drawn for larger boxes (the size factor's), largest first. A box
/// takes the first larger set whose icons fit inside it. A disabled row draws them at `disabledAlpha`
/// in place of the style's disabled factor when that is given (0 to 1), so that an empty box's thin
/// outline can stay plain where the fainter disabled text would do.
struct NTexturedCheckIcons {
    NBitmap on;
    NBitmap off;
    NBitmap grayed;
    std::vector<NTexturedCheckIconSet> larger;
    uint8_t alpha = 255;
    std::optional<float> disabledAlpha;
};

/// The backgrounds of the row under the selector and of a selected row.
struct NTexturedSelectionElement {
    NTexturedElement selector;
    NTexturedElement selectedItem;
};

struct NTexturedTreeLook {
    NColor lineColor{0, 0, 0, 0xA0};
    NColor fillColor{0xC0, 0xC0, 0xC0, 0xC0};
    /// The inset of the bars of a node's open and close cross.
    int32_t crossOffset = 3;
};

struct NTexturedSplitterElement {
    NTexturedElement vImage;
    NTexturedElement hImage;
};

/// A kind's frame and the shift of its content.
struct NKindBorders {
    int32_t borderX = 0;
    int32_t borderY = 0;
    int32_t contentOffsetX = 0;
    int32_t contentOffsetY = 0;
};
