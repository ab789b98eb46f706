/*
 * Reads the records of a textured style from XML and answers which images, alpha and size go with
 * a draw state. Settings pass down from element to state to image: each level reads its own
 * attributes over those of the level above and hands the result on. Bitmaps come through the
 * style, then are adjusted and tinted in memory, so the style's main colours, size factors and
 * renderer must be in place before a `Load` begins. The composite records at the end read their
 * named children through `NTexturedElement::Load` and add a few values of their own. The choosing
 * methods change nothing and rely on "normal" having been loaded.
 */
#include "gui/styles/NTexturedElements.h"

#include "data/xml/NXMLItem.h"
#include "graphics/NColorAdjustments.h"
#include "gui/styles/NBaseStyle.h"
#include "gui/styles/NRenderer.h"
#include "gui/styles/NStyleDefinitionValues.h"
#include "values/NEnumParsers.h"

#include <algorithm>
#include <cmath>

using namespace NStyleValues;

namespace {

// Builds the name of an indexed attribute: "changecolortomain" with 2 gives "changecolortomain2".
NString Numbered(const char* name, int index) {
    return NString(name) + NString::Format("%d", index);
}

// An attribute that is present but empty counts as absent and yields the inherited layout.
NBitmapLayout ReadFill(const NXMLItem& item, const char* name, NBitmapLayout fallback) {
    const NAttribute* attribute = item.FindAttribute(name);
    if (attribute == nullptr || attribute->value.IsEmpty())
        return fallback;
    // Stretch, HPattern (columns repeated across), VPattern (rows repeated down), Pattern: the layouts'
    // own numbering.
    return static_cast<NBitmapLayout>(NParseBitmapFill(attribute->value));
}

/// The tint weight `weight` of a main colour: its alpha scaled by the weight.
uint8_t TintAlpha(uint8_t weight, NColor mainColor) noexcept {
    // Adding 1 to the alpha lets an opaque main colour pass the weight on unchanged: 128 * 256 >>
    // 8 is 128. Alpha 127 halves it, 200 * 128 >> 8 being 100, and alpha 0 gives 0 for every
    // weight. The largest result is 255, so the cast loses nothing.
    return static_cast<uint8_t>((weight * (mainColor.alpha + 1)) >> 8);
}

/// Mixes blue, green and red of `color` toward each weighted main colour in turn; alpha stays.
void TintTowardMainColors(NColor& color, const NTexturedImageGeometry& geometry,
                          const NBaseStyle& style) noexcept {
    // Each pass starts from the colour the previous one left, so the order of the main colours
    // affects the result when several have a weight.
    for (int i = 0; i < 4; ++i) {
        const uint8_t weight = geometry.mainColorWeights[static_cast<size_t>(i)];
        if (weight == 0)
            continue;
        const NColor main = style.GetMainColor(i);
        const int a = TintAlpha(weight, main);
        if (a == 0)
            continue; // no weight: the mix below would still take 1/256 off each channel
        const NColorHSV mainHsv = NColorToHSV(main);
        // Both branches below keep the colour's own value, so a tint changes hue, and saturation
        // if asked, while light colours stay light and dark ones dark.
        const NColorHSV ownHsv = NColorToHSV(color);
        NColor target = color;
        if (geometry.colorizeWithSaturation)
            NColorFromHSV(target, NColorHSV{mainHsv.hue, mainHsv.saturation, ownHsv.value});
        else
            NColorFromHSV(target, NColorHSV{mainHsv.hue, ownHsv.saturation, ownHsv.value});
        // The two weights add up to 255 while the shift divides by 256, so a mix lands slightly
        // low: at full weight a target of 200 gives 200 * 255 >> 8, which is 199.
        const auto mix = [a](uint8_t toward, uint8_t own) {
            return static_cast<uint8_t>((toward * a + own * (255 - a)) >> 8);
        };
        color.blue = mix(target.blue, color.blue);
        color.green = mix(target.green, color.green);
        color.red = mix(target.red, color.red);
    }
}

// In effect a test for exactly zero. Floats next to 1 lie about 6e-8 or more away from it, so a
// factor less 1 passes only when the factor is 1 itself.
bool NearlyZero(float value) noexcept {
    return std::fabs(value) < 1e-20F;
}

// `NTexturedElement::Load` is not virtual, so a caption passed here would have only its element
// part read. `NTexturedFrameElement::Load` therefore calls each caption's own `Load`.
void LoadRequired(NTexturedElement& element, const NXMLItem& parent, const char* name, NBaseStyle& style) {
    element.Load(*parent.GetRequiredSubItem(name), style);
}

} // namespace

void NTexturedImageGeometry::Load(const NXMLItem& item, const NTexturedImageGeometry& defaults) {
    // Callers pass the same object as target and as defaults. The copy keeps every fallback at its
    // value from before the read, whatever order the fields are assigned in.
    const NTexturedImageGeometry held = defaults;
    minWidth = ReadSize(item, "minw", held.minWidth);
    minHeight = ReadSize(item, "minh", held.minHeight);
    hCorner = ReadSize(item, "hcorner", held.hCorner);
    vCorner = ReadSize(item, "vcorner", held.vCorner);
    vFill = ReadFill(item, "vfill", held.vFill);
    hFill = ReadFill(item, "hfill", held.hFill);
    fill = ReadFill(item, "fill", held.fill);
    for (int i = 0; i < 4; ++i) {
        const auto index = static_cast<size_t>(i);
        // An image or state can switch off an inherited tint by writing the weight as 0.
        mainColorWeights[index] =
            ReadByte(item, Numbered("changecolortomain", i), held.mainColorWeights[index]);
    }
    colorizeWithSaturation = ReadFlag(item, "colorizewithsaturation", held.colorizeWithSaturation);
}

void NTexturedDrawParameters::Load(const NXMLItem& item, const NTexturedDrawParameters& defaults) {
    const NTexturedDrawParameters held = defaults;
    width = ReadSize(item, "width", held.width);
    height = ReadSize(item, "height", held.height);
    minimalSizeByCorners = ReadFlag(item, "minimalsizebycorners", held.minimalSizeByCorners);
    cornerSize = ReadSize(item, "cornersize", held.cornerSize);
    op = ReadColorOp(item, "op", held.op);
    alpha = ReadByte(item, "alpha", held.alpha);
    color = ReadInheritedColor(item, "color", held.color);
    rectangleColor = ReadInheritedColor(item, "rectanglecolor", held.rectangleColor);
    rectangleBorderX = ReadSize(item, "rectangleborderx", held.rectangleBorderX);
    rectangleBorderY = ReadSize(item, "rectanglebordery", held.rectangleBorderY);
    // A value written on the element does not reach its states: with 40 on the element and nothing
    // on the state, the state gets 16.
    gradient = ReadInteger(item, "Gradient", 16);
}

void NTexturedImage::Load(const NXMLItem& item, const NTexturedElementDefaults& defaults, NBaseStyle& style) {
    geometry.Load(item, defaults.geometry);
    // Leaves at least one column between the two corner columns: corners of 8 with a minimal width
    // of 10 raise it to 17. The rows below follow the same rule.
    if (2 * geometry.hCorner >= geometry.minWidth)
        geometry.minWidth = 2 * geometry.hCorner + 1;
    if (2 * geometry.vCorner >= geometry.minHeight)
        geometry.minHeight = 2 * geometry.vCorner + 1;
    style.LoadBitmap(bitmap, item.GetRequiredAttribute("id"), false);

    bool changed = false;
    const float contrast = ReadFloat(item, "changecontrast", 1.0F);
    const float brightness = ReadFloat(item, "changebrightness", 0.0F);
    if (!NearlyZero(contrast - 1.0F) || !NearlyZero(brightness)) {
        // Both amounts become whole numbers on a scale where 255 stands for 1.0, with the fraction
        // cut off: a contrast of 1.5 is passed as 382 and a brightness of 0.1 as 25.
        NChangeContrastBrightness(bitmap, TruncateToInt32(contrast * 255.0),
                                  TruncateToInt32(brightness * 255.0));
        changed = true;
    }
    const float addedSaturation = ReadFloat(item, "changesaturation", 0.0F);
    const float saturationFactor = ReadFloat(item, "multiplysaturation", 1.0F);
    if (!NearlyZero(addedSaturation) || !NearlyZero(saturationFactor - 1.0F)) {
        // The added saturation is not scaled by 255 as brightness is. It is cut to a whole number,
        // so 0.5 adds nothing.
        NChangeSaturation(bitmap, TruncateToInt32(addedSaturation), saturationFactor);
        changed = true;
    }
    // Tints come after contrast and saturation, so they colour the adjusted pixels. The weights
    // are the image's own, with those of its state as defaults.
    for (int i = 0; i < 4; ++i) {
        const uint8_t weight = geometry.mainColorWeights[static_cast<size_t>(i)];
        if (weight == 0)
            continue;
        NColor tint = style.GetMainColor(i);
        tint.alpha = TintAlpha(weight, tint);
        changed = true;
        if (tint.alpha == 0)
            continue; // a main colour without alpha tints nothing (the blend would still round)
        if (geometry.colorizeWithSaturation)
            NColorize(bitmap, tint);
        else
            NColorizeHue(bitmap, tint);
    }
    // The renderer is told once, after the last change to the pixels. A style without a renderer
    // still gets the adjusted bitmap.
    if (changed && style.GetRenderer() != nullptr)
        style.GetRenderer()->UpdateBitmap(bitmap);
}

// The images are held by unique pointers, which cannot be copied, so each one is duplicated and
// the two records share no bitmap.
NTexturedStateImages::NTexturedStateImages(const NTexturedStateImages& other)
    : parameters(other.parameters), present(other.present) {
    images.reserve(other.images.size());
    for (const auto& image : other.images)
        images.push_back(std::make_unique<NTexturedImage>(*image));
}

NTexturedStateImages& NTexturedStateImages::operator=(const NTexturedStateImages& other) {
    if (&other != this) {
        // The copy is finished before anything here changes. If duplicating an image throws, this
        // record keeps its old contents, as the move that follows cannot throw.
        NTexturedStateImages copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// `defaults` arrives by value and is overwritten with this state's geometry, which then serves as
// the default of its images. Their `Load` uses only the geometry half.
void NTexturedStateImages::Load(const NXMLItem& item, NTexturedElementDefaults defaults, NBaseStyle& style) {
    parameters.Load(item, defaults.parameters);
    defaults.geometry.Load(item, defaults.geometry);
    images.clear();
    for (int32_t i = 0; i < item.GetSubItemCount(); ++i) {
        const NXMLItem& child = *item.GetSubItemAt(i);
        if (NCompareNoCase(child.Name(), "image") != 0)
            continue;
        images.push_back(std::make_unique<NTexturedImage>());
        images.back()->Load(child, defaults, style);
    }
    // A width or height written on the state therefore counts only when it has no images.
    if (!images.empty()) {
        parameters.width = images.front()->bitmap.Width();
        parameters.height = images.front()->bitmap.Height();
    }
    // Set only after every image has loaded. A state without images is present too, and can still
    // be painted by its rectangle.
    present = true;
    // The rectangle's colours follow the state's weights, not those of its images. Only the
    // state's own copy is tinted, so a colour inherited from the element is tinted once in each
    // state rather than again and again.
    TintTowardMainColors(parameters.color, defaults.geometry, style);
    TintTowardMainColors(parameters.rectangleColor, defaults.geometry, style);
}

void NTexturedStateImages::Clear() noexcept {
    images.clear();
    present = false;
}

void NTexturedElement::Load(const NXMLItem& item, NBaseStyle& style) {
    // Both name tables are indexed by the number of `NElementState` and must keep its order.
    static constexpr const char* kStateNames[kElementStateCount] = {
        "normal", "focused", "hl", "focusedhl", "clicked", "clickedhl", "disabled"};
    static constexpr const char* kAlphaNames[kElementStateCount] = {
        "normalalpha",  "Focusedalpha",   "HLalpha",      "FocusedHLalpha",
        "Clickedalpha", "ClickedHLalpha", "Disabledalpha"};
    NTexturedElementDefaults defaults;
    // The element's own attributes are read first, as the defaults every state starts from.
    defaults.geometry.Load(item, defaults.geometry);
    defaults.parameters.Load(item, defaults.parameters);
    for (int i = 0; i < kElementStateCount; ++i) {
        NTexturedStateImages& state = states[static_cast<size_t>(i)];
        const NXMLItem* child =
            i == 0 ? item.GetRequiredSubItem(kStateNames[i]) : item.FindSubItem(kStateNames[i]);
        if (child != nullptr)
            state.Load(*child, defaults, style);
        else
            state.Clear();
        // Alphas are attributes of the element, not of the state's child, and are read even for a
        // state that is absent, because `ChooseAlpha` may still ask for them.
        alphas[static_cast<size_t>(i)] = ReadByte(item, kAlphaNames[i], 255);
    }
    borderX = ReadSize(item, "borderx", 0);
    borderY = ReadSize(item, "bordery", 0);
    contentOffsetX = ReadInteger(item, "contentoffsetx", 0);
    contentOffsetY = ReadInteger(item, "contentoffsety", 0);
}

// A missing state falls through to the next test instead of going straight to normal. With only
// "normal" and "hl" defined, a control that is enabled, focused, hovered and pressed (15) passes
// the pressed and focused tests and gets "hl". A disabled control ignores the other bits. The
// reference points into this element and lasts until it is reloaded or destroyed.
const NTexturedStateImages& NTexturedElement::ChooseState(uint8_t drawState) const noexcept {
    const auto state = [this](NElementState which) -> const NTexturedStateImages& {
        return states[static_cast<size_t>(which)];
    };
    const bool highlighted = (drawState & kDrawHovered) != 0;
    if ((drawState & kDrawEnabled) == 0)
        return state(NElementState::Disabled).present ? state(NElementState::Disabled)
                                                      : state(NElementState::Normal);
    if ((drawState & kDrawPressed) != 0) {
        if (highlighted && state(NElementState::ClickedHighlighted).present)
            return state(NElementState::ClickedHighlighted);
        if (state(NElementState::Clicked).present)
            return state(NElementState::Clicked);
    }
    if ((drawState & kDrawFocused) != 0) {
        if (highlighted && state(NElementState::FocusedHighlighted).present)
            return state(NElementState::FocusedHighlighted);
        if (state(NElementState::Focused).present)
            return state(NElementState::Focused);
    }
    if (highlighted && state(NElementState::Highlighted).present)
        return state(NElementState::Highlighted);
    return state(NElementState::Normal);
}

// The alpha can belong to another state than the images: for an enabled, pressed control (9)
// without a "clicked" state, `ChooseState` gives the normal images and this gives "Clickedalpha".
uint8_t NTexturedElement::ChooseAlpha(uint8_t drawState) const noexcept {
    const auto alpha = [this](NElementState which) { return alphas[static_cast<size_t>(which)]; };
    const bool highlighted = (drawState & kDrawHovered) != 0;
    if ((drawState & kDrawEnabled) == 0)
        return alpha(NElementState::Disabled);
    if ((drawState & kDrawPressed) != 0)
        return alpha(highlighted ? NElementState::ClickedHighlighted : NElementState::Clicked);
    if ((drawState & kDrawFocused) != 0)
        return alpha(highlighted ? NElementState::FocusedHighlighted : NElementState::Focused);
    return alpha(highlighted ? NElementState::Highlighted : NElementState::Normal);
}

NSize NTexturedElement::NaturalSize() const noexcept {
    const NTexturedStateImages& normal = states[static_cast<size_t>(NElementState::Normal)];
    if (normal.images.empty())
        return {normal.parameters.width, normal.parameters.height};
    if (!normal.parameters.minimalSizeByCorners)
        return {normal.images.back()->bitmap.Width(), normal.images.back()->bitmap.Height()};
    NSize size;
    // Width and height are maximised separately, so the result need not match any one image:
    // minimal sizes of 17 by 9 and 5 by 21 give 17 by 21.
    for (const auto& image : normal.images) {
        size.width = std::max(size.width, image->geometry.minWidth);
        size.height = std::max(size.height, image->geometry.minHeight);
    }
    return size;
}

// The bitmap stays owned by this element, so the pointer must not be kept across a reload.
const NBitmap* NTexturedElement::FirstNormalBitmap() const noexcept {
    const NTexturedStateImages& normal = states[static_cast<size_t>(NElementState::Normal)];
    return normal.images.empty() ? nullptr : &normal.images.front()->bitmap;
}

void NTexturedCaptionElement::Load(const NXMLItem& item, NBaseStyle& style) {
    NTexturedElement::Load(item, style);
    captionTextColor = ReadColor(item, "captiontextcolor", NColorFromValue(0xFFFFFFFF));
    captionTextOp = ReadColorOp(item, "captiontextop", NColorOp::Alphablend);
    // A font name the table does not know gives a negative index and falls back to the normal font
    // without an error.
    const int font = NEnumNamesOf(NEnumKind::StdFont).Find(item.GetAttributeOr("captionfont", NString()));
    captionFont = font < 0 ? NStdFont::Normal : static_cast<NStdFont>(font);
    const int32_t writtenHeight = ReadRequiredSize(item, "captionheight");
    // The unscaled height is kept apart because it is also the default of the image height, which
    // is scaled in its turn. At a factor of 1.5 a height of 20 becomes 30 for both; the scaled
    // height as default would give 45.
    captionHeight = ScaleSize(writtenHeight, style.GetResizeY());
    topBorder = ReadSize(item, "topborder", 0);
    captionImageHeight = ScaleSize(ReadSize(item, "captionimageheight", writtenHeight), style.GetResizeY());
    contentTopBorder = ReadSize(item, "contenttopborder", 0);
    contentBottomBorder = ReadSize(item, "contentbottomborder", 0);
    contentLeftBorder = ReadSize(item, "contentleftborder", 0);
    contentRightBorder = ReadSize(item, "contentrightborder", 0);
    captionTextOffset = ReadInteger(item, "captiontextoffset", 0);
    backgroundUnderCaption = ReadFlag(item, "backgroundundercaption", false);
    centerText = ReadFlag(item, "centertext", true);
}

void NTexturedFrameElement::Load(const NXMLItem& item, NBaseStyle& style) {
    LoadRequired(image, item, "image", style);
    // The order must match the caption types after `None`, since painting finds a caption by its
    // type less one.
    static constexpr const char* kCaptionNames[] = {"smallcaption", "normalcaption", "largecaption"};
    for (size_t i = 0; i < captions.size(); ++i)
        captions[i].Load(*item.GetRequiredSubItem(kCaptionNames[i]), style);
}

void NTexturedButtonElement::Load(const NXMLItem& item, NBaseStyle& style) {
    LoadRequired(image, item, "image", style);
    // Read as plain integers rather than sizes, so the content may also move left or up by a
    // negative amount.
    contentMoveX = ReadInteger(item, "contentmovex", 0);
    contentMoveY = ReadInteger(item, "contentmovey", 0);
}

void NTexturedCheckElement::Load(const NXMLItem& item, NBaseStyle& style) {
    LoadRequired(image, item, "image", style);
    LoadRequired(on, item, "on", style);
    LoadRequired(off, item, "off", style);
    LoadRequired(grayed, item, "grayed", style);
}

void NTexturedTrackerElement::Load(const NXMLItem& item, NBaseStyle& style) {
    LoadRequired(image, item, "image", style);
    LoadRequired(selector, item, "selector", style);
    selectorOverlay = ReadFlag(item, "selectoroverlay", false);
    borderSize = ReadSize(item, "bordersize", 0);
    enableValueButton = ReadFlag(item, "enablevaluebutton", false);
    // Without the flag the value button's child is not read and `valueButton` keeps what it held,
    // so `enableValueButton` has to be checked before it is used.
    if (!enableValueButton)
        return;
    LoadRequired(valueButton, item, "valuebutton", style);
    auto& images = valueButton.states[static_cast<size_t>(NElementState::Normal)].images;
    // Only the first normal image has its minimal width scaled; its height and the other images
    // keep the numbers of the definition. The scaling must follow the load, which sets the width.
    if (!images.empty())
        images.front()->geometry.minWidth = ScaleSize(images.front()->geometry.minWidth, style.GetResizeX());
}

void NTexturedRotaryElement::Load(const NXMLItem& item, NBaseStyle& style) {
    // All three parts are optional here. A missing child leaves its element as it was, which in a
    // new record means no state present and a size of zero.
    if (const NXMLItem* child = item.FindSubItem("image"))
        image.Load(*child, style);
    if (const NXMLItem* child = item.FindSubItem("selector"))
        selector.Load(*child, style);
    if (const NXMLItem* child = item.FindSubItem("valuebutton"))
        valueButton.Load(*child, style);
    baseAngle = ReadReal(item, "baseangle", 0.785398);
    selectorRatio = ReadReal(item, "selectorratio", 0.5);
}

void NTexturedScrollBarElement::Load(const NXMLItem& item, NBaseStyle& style) {
    LoadRequired(image, item, "image", style);
    LoadRequired(locator, item, "locator", style);
    arrowSize = ReadRequiredSize(item, "arrowsize");
    // Must come after the locator is loaded. The height is that of its first normal image, or the
    // written "height" when it has no images.
    minimalThumbLength = locator.states[static_cast<size_t>(NElementState::Normal)].parameters.height;
}

// The parameter is called `source` because the record has a member named `item`, which a parameter
// of that name would hide.
void NTexturedItemBarElement::Load(const NXMLItem& source, NBaseStyle& style) {
    LoadRequired(image, source, "image", style);
    LoadRequired(item, source, "item", style);
    LoadRequired(selectedItem, source, "selecteditem", style);
}
