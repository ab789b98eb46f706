/*
 * Measures and paints the content of a control: a custom image object, rich text, or text and
 * image alone or together. The measures and `Paint` test these kinds in that same order, and must
 * keep to it, or a content would be measured as one kind and drawn as another. They gather font,
 * text, borders and image size in `ContentParts`, leave plain text to `TextMeasure` and account
 * for the borders around the result. Contents live in reference-counted blocks held by
 * `NContentRef`; the builders fill fresh blocks, and `MakePrivate` copies a shared one before it
 * is changed.
 */
#include "gui/controls/NContentData.h"

#include "data/xml/NXMLItem.h"
#include "graphics/NAlphaMask.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawer.h"
#include "graphics/NDrawerClipGuard.h"
#include "graphics/NFont.h"
#include "graphics/NTextLayout.h"
#include "graphics/raster/NPaintToBitmap.h"
#include "gui/controls/NGeometry.h"
#include "gui/richtext/NSTML.h"
#include "values/NEnumParsers.h"

#include <algorithm>
#include <type_traits>

namespace {

// Content flags; a custom image object and rich text are present when their holders are.
constexpr uint16_t kHasText = 1;
constexpr uint16_t kHasImage = 2;
// Set by `SetBorders` and the one flag that `Reset` keeps, so own borders outlast a change of
// content. Without it the style's borders apply.
constexpr uint16_t kOwnBorders = 0x20;

// The rectangle in which text is measured without a limit: right and bottom of an unbounded layout, and the
// bottom of one bounded only in width.
constexpr int32_t kUnboundedEdge = 2147483645;
constexpr int32_t kUnboundedBottom = 2147483646;

bool IsBesideText(NContentLayout layout) noexcept {
    return layout == NContentLayout::ImageRight || layout == NContentLayout::ImageLeft;
}

/// (a + 1) x b >> 8: an opacity scaled by another.
uint8_t ScaleAlpha(int32_t alpha, int32_t by) noexcept {
    // The + 1 makes 255 neutral: (255 + 1) * 200 >> 8 = 200. With `by` at 0 the result is 1 * 200
    // >> 8 = 0.
    return static_cast<uint8_t>((std::clamp(by, 0, 255) + 1) * std::clamp(alpha, 0, 255) >> 8);
}

/// The widest line and the total height of a text laid out in (0, 0, right, bottom).
NSize LayOut(NFont& font, const NString& text, uint32_t flags, int32_t right, int32_t bottom) {
    NTextCursor cursor(text, font);
    NTextLayout layout(0, 0, right, bottom, cursor, flags);
    return {layout.GetWidestLine(), layout.GetTotalHeight()};
}

/// The text measures of one text in one font. An empty text is as wide as nothing and one line high.
class TextMeasure {
public:
    TextMeasure(NFont* font, const NString& text, uint8_t format) noexcept
        : font_(font), text_(text), format_(format) {}

    /// The widest run of characters above 32: what a wrapped text cannot go below.
    int32_t WidestWord() const {
        if (font_ == nullptr)
            return 0;
        int32_t widest = 0;
        int32_t run = 0;
        // Each character adds its advance and the character spacing, the last of a run too: three
        // glyphs of 6 with a spacing of 1 make 21.
        for (int32_t i = 0; i < text_.GetLength(); ++i) {
            const char16_t c = text_[i];
            if (c > 32) {
                run += font_->GetGlyph(c).advanceX + font_->GetCharacterSpacing();
                widest = std::max(widest, run);
            } else {
                run = 0;
            }
        }
        return widest;
    }

    /// Only the text's own line breaks start lines.
    NSize Extent() const { return Unwrapped(0); }

    /// The height at width `width`, and the widest line that goes with it.
    NSize ForWidth(int32_t width) const {
        if (IsBlank())
            return Blank();
        // The right edge is inclusive, so a width of 100 is laid out in 0..99. A width of 0 or
        // less counts as 1, which keeps the edge from going negative.
        return LayOut(*font_, text_, format_, std::max(width, 1) - 1, kUnboundedBottom);
    }

    /// The narrowest width at which the text is at most `height` high.
    int32_t WidthForHeight(int32_t height) const {
        if (IsBlank())
            return 0;
        // A single line cannot be wrapped to save width, so the height asked for does not matter.
        if ((format_ & NContentData::kSingleLineFormat) != 0)
            return Unwrapped(0).width;
        // Bisects between the widest word and the widest line of the unwrapped text. A middle that
        // fits lowers `upper` to the width its layout really used: between 40 and 200 the middle
        // is 120, and if that fits with a widest line of 112, the next middle is 76. When no width
        // tried is low enough, the unwrapped width is returned.
        int64_t lower = WidestWord();
        int64_t upper = LayOut(*font_, text_, 0, kUnboundedEdge, kUnboundedBottom).width;
        while (upper - lower > 1) {
            const int64_t middle = (upper + lower) / 2;
            const NSize size = LayOut(*font_, text_, 0, static_cast<int32_t>(middle) - 1, kUnboundedBottom);
            if (size.height <= height)
                upper = size.width;
            else
                lower = middle;
        }
        return static_cast<int32_t>(upper);
    }

    // A single-line text needs its whole width, while a wrapped one can be narrowed down to its
    // widest word.
    int32_t NeededWidth() const {
        if ((format_ & NContentData::kSingleLineFormat) != 0)
            return Unwrapped(format_).width;
        return WidestWord();
    }

    // Counts the lines of the unwrapped text. At a narrower width the text may be higher, which
    // `ForWidth` tells.
    int32_t NeededHeight() const { return Extent().height; }

private:
    bool IsBlank() const noexcept { return font_ == nullptr || text_.IsEmpty(); }
    // Without a font there is no line height either, so the measure is 0 x 0.
    NSize Blank() const noexcept { return {0, font_ != nullptr ? font_->GetLineHeight() : 0}; }
    NSize Unwrapped(uint32_t flags) const {
        if (IsBlank())
            return Blank();
        return LayOut(*font_, text_, flags, kUnboundedEdge, kUnboundedEdge);
    }

    NFont* font_;
    // A reference, not a copy: the text must outlive the measure. The callers pass the text held
    // by their `ContentParts`.
    const NString& text_;
    uint8_t format_;
};

/// Narrows `rectangle` to a box of `box` pixels by `NAlignment` bits: a left (top) bit keeps the extent
/// across (down), a right (bottom) bit puts the box against that edge, neither centres it.
NRect AlignRectangle(uint8_t alignment, NRect rectangle, NSize box) noexcept {
    auto align = [](int32_t& low, int32_t& high, int32_t extent, bool toLow, bool toHigh) {
        // Tested first, so the left (top) bit wins when both bits of an axis are set.
        if (toLow)
            return;
        if (toHigh) {
            // A box of 30 in 0..99 gets 99 - 30 + 1 = 70 as its low edge and so covers 70..99.
            low = high - extent + 1;
            return;
        }
        // A box of 30 in 0..99 starts at (99 - 30 - 0 + 1) / 2 = 35 and ends at 64. An odd spare
        // pixel goes to the far side: a box of 31 covers 34..64, with 34 pixels before it and 35
        // after.
        low += (high - extent - low + 1) / 2;
        high = low + extent - 1;
    };
    align(rectangle.left, rectangle.right, box.width, (alignment & kAlignLeft) != 0,
          (alignment & kAlignRight) != 0);
    align(rectangle.top, rectangle.bottom, box.height, (alignment & kAlignTop) != 0,
          (alignment & kAlignBottom) != 0);
    return rectangle;
}

int16_t ToInt16(const NString& text) noexcept {
    return static_cast<int16_t>(text.ToInteger(10));
}

/// An extent with a border on both sides. Own borders may be negative; a size never is.
int32_t Bordered(int32_t extent, int32_t border) noexcept {
    // An extent of 10 with a border of -6 would come to -2 and is raised to 0.
    return std::max(0, extent + 2 * border);
}

} // namespace

// ---- NContentData

NContentData::NContentData() {
    // New and cleared contents take their defaults from the same place.
    Reset();
}

NContentData::NContentData(const NContentData& other)
    : NObject(other), flags_(other.flags_), text_(other.text_), textFormat_(other.textFormat_),
      textAlpha_(other.textAlpha_), colorId_(other.colorId_), explicitColor_(other.explicitColor_),
      textProvider_(other.textProvider_), fontId_(other.fontId_), imageAlignment_(other.imageAlignment_),
      imageAlpha_(other.imageAlpha_), maskColor_(other.maskColor_), image_(other.image_),
      layout_(other.layout_), spacing_(other.spacing_), customPaint_(other.customPaint_),
      borderX_(other.borderX_), borderY_(other.borderY_), alignment_(other.alignment_) {
    // An owned custom image is cloned, so that each content deletes its own. A borrowed one is
    // shared by both and must outlive them.
    if (other.customImage_.IsOwned())
        customImage_.Own(other.customImage_->Clone());
    else
        customImage_.Borrow(other.customImage_.Get());
    if (other.richText_)
        richText_ = std::make_unique<NSTML>(*other.richText_);
    // The copy only borrows the extra object, even where the other content owns it, so it must not
    // be used through the copy once its owner has let it go.
    extraObject_.Borrow(other.extraObject_.Get());
}

NContentData::~NContentData() = default;

void NContentData::Reset() {
    // Clears the text and image flags only. The border values and `alignment_` are left as they
    // are too, so a caller who wants them at their defaults has to set them.
    flags_ &= kOwnBorders;
    text_.Clear();
    textFormat_ = kDefaultTextFormat;
    textAlpha_ = 255;
    colorId_ = 0;
    textProvider_ = nullptr;
    fontId_ = kControlFont;
    imageAlignment_ = 0;
    imageAlpha_ = 255;
    maskColor_ = NStdColor::Shape;
    image_ = std::monostate{};
    layout_ = NContentLayout::ImageLeft;
    spacing_ = 0;
    customPaint_ = nullptr;
    customImage_.Reset();
    richText_.reset();
    extraObject_.Reset();
}

// Drops the provider, which `GetText` would otherwise prefer. An image stays, so that the two
// combine. Rich text stays as well and goes on being shown in place of the text, until it is reset
// as `LoadFromXml` does.
void NContentData::SetText(const NString& text) {
    text_ = text;
    textProvider_ = nullptr;
    flags_ |= kHasText;
}

// `text_` is kept: an empty provider makes `GetText` fall back to it.
void NContentData::SetTextProvider(NContentTextProvider provider) {
    textProvider_ = std::move(provider);
    flags_ |= kHasText;
}

// `image_` holds one source at a time, so each image setter replaces what another one set. Only
// the pointer is kept: the bitmap must outlive this content and its copies.
void NContentData::SetBitmap(NBitmap* bitmap) {
    image_ = bitmap;
    flags_ |= kHasImage;
}

// The mask is not owned either. Its colour is looked up in the style only when it is drawn, so a
// change of style shows at the next painting.
void NContentData::SetMask(const NAlphaMask* mask, NStdColor maskColor) {
    image_ = mask;
    maskColor_ = maskColor;
    flags_ |= kHasImage;
}

void NContentData::SetStdIcon(NStdIcon icon) {
    image_ = icon;
    flags_ |= kHasImage;
}

void NContentData::SetStdBitmap(NStdBitmap bitmap) {
    image_ = bitmap;
    flags_ |= kHasImage;
}

void NContentData::SetImageProvider(NContentImageProvider provider) {
    image_ = std::move(provider);
    flags_ |= kHasImage;
}

// The paint function takes effect only together with an object, because `Paint` looks for the
// object first. While it is set, the object is neither measured nor painted, and the measures
// count the inside as 0 x 0.
void NContentData::SetCustomImage(NOwnedPointer<NContentImageObject> object, NContentPaintFunction paint) {
    customImage_ = std::move(object);
    customPaint_ = std::move(paint);
}

void NContentData::SetBorders(int16_t x, int16_t y) {
    borderX_ = x;
    borderY_ = y;
    flags_ |= kOwnBorders;
}

// The reset also drops the font, the colour, the text and the image, so whatever is to apply to
// the rich text must be set after this call.
void NContentData::SetRichText(std::unique_ptr<NSTML> document) {
    Reset();
    richText_ = std::move(document);
}

void NContentData::SetSTML(const NString& markup) {
    // Parsed before anything is reset, so that malformed markup leaves the content as it was.
    auto document = std::make_unique<NSTML>();
    // Read before `SetRichText`, whose reset puts `textFormat_` back to its default.
    document->SetSingleLineDefault((textFormat_ & kSingleLineFormat) != 0);
    document->SetText(markup);
    SetRichText(std::move(document));
}

void NContentData::SetExtraObject(NOwnedPointer<NObject> object) {
    extraObject_ = std::move(object);
}

// True once a text or provider has been set, even for an empty text, which is still measured one
// line high. `IsEmpty` looks at the characters as well.
bool NContentData::HasText() const noexcept {
    return (flags_ & kHasText) != 0;
}

// A null bitmap or mask pointer still counts as an image: it is measured as 0 x 0 and draws
// nothing, but the spacing to a text remains.
bool NContentData::HasImage() const noexcept {
    return (flags_ & kHasImage) != 0 && !std::holds_alternative<std::monostate>(image_);
}

NString NContentData::GetText() const {
    return textProvider_ ? textProvider_(*this) : text_;
}

// Gives null for a mask as well as for no image, since a mask becomes a bitmap only in
// `DrawImage`. Callers therefore look for a mask first.
NBitmap* NContentData::GetImage(NDrawer& drawer) const {
    return std::visit(
        [&](const auto& source) -> NBitmap* {
            using Source = std::decay_t<decltype(source)>;
            if constexpr (std::is_same_v<Source, NBitmap*>)
                return source;
            else if constexpr (std::is_same_v<Source, NStdIcon>)
                return drawer.GetStdIconElement(static_cast<int32_t>(source));
            else if constexpr (std::is_same_v<Source, NStdBitmap>)
                return drawer.GetStdBitmapElement(static_cast<int32_t>(source));
            else if constexpr (std::is_same_v<Source, NContentImageProvider>)
                return source ? source(*this) : nullptr;
            else
                return nullptr;
        },
        image_);
}

bool NContentData::IsEmpty() const {
    // The text comes last, so a text provider runs only when nothing else has settled the answer.
    return !HasImage() && customImage_.Get() == nullptr && !richText_ && (!HasText() || GetText().IsEmpty());
}

bool NContentData::IsMultiLine() const {
    if (customImage_.Get() != nullptr)
        return !customPaint_ && customImage_->IsMultiLine();
    if (richText_)
        return !richText_->GetSingleLineDefault();
    if (HasText())
        return (textFormat_ & kSingleLineFormat) == 0;
    return false;
}

int32_t NContentData::GetSpacing(NDrawer& drawer) const {
    const NStdMetric metric =
        IsBesideText(layout_) ? NStdMetric::XSpaceInContent : NStdMetric::YSpaceInContent;
    // The style's metric is the least spacing and `spacing_` can only widen it: with a metric of
    // 4, a spacing of 2 gives 4 and one of 10 gives 10.
    return std::max(drawer.GetStyleMetric(static_cast<int32_t>(metric)), spacing_);
}

namespace {

/// What the measures and the painting of one content share: its borders, font, text and image size.
struct ContentParts {
    // The text is fetched once and kept, so a text provider runs once for each `ContentParts` and
    // all measures taken from it see the same text.
    ContentParts(const NContentData& content, NDrawer& drawer, bool ownBorders, NSize borders, int32_t fontId)
        : font(drawer.GetStdFont(fontId)), text(content.HasText() ? content.GetText() : NString()) {
        if (ownBorders) {
            borderX = borders.width;
            borderY = borders.height;
        } else {
            borderX = drawer.GetStyleMetric(static_cast<int32_t>(NStdMetric::XBorderInContent));
            borderY = drawer.GetStyleMetric(static_cast<int32_t>(NStdMetric::YBorderInContent));
        }
        if (content.HasImage()) {
            // A mask is asked for its size directly, because `GetImage` returns null for it.
            const NContentImage& source = content.GetImageSource();
            if (const auto* mask = std::get_if<const NAlphaMask*>(&source);
                mask != nullptr && *mask != nullptr)
                image = {(*mask)->Width(), (*mask)->Height()};
            else if (const NBitmap* bitmap = content.GetImage(drawer); bitmap != nullptr)
                image = {bitmap->Width(), bitmap->Height()};
            // Spacing lies between text and image, so it stays 0 unless both are set.
            spacing = content.HasText() ? content.GetSpacing(drawer) : 0;
        }
    }

    NFont* font;
    NString text;
    int32_t borderX = 0;
    int32_t borderY = 0;
    NSize image;
    int32_t spacing = 0;
};

} // namespace

void NContentData::GetSize(NDrawer& drawer, int32_t& width, int32_t& height) const {
    const ContentParts parts(*this, drawer, (flags_ & kOwnBorders) != 0, {borderX_, borderY_}, fontId_);
    NSize size;
    if (customImage_.Get() != nullptr) {
        if (!customPaint_)
            size = {customImage_->GetWidth(drawer), customImage_->GetHeight(drawer)};
    } else if (richText_) {
        // The order matters: the width is the one that goes with the least height found just
        // before.
        size.height = richText_->GetMinimalHeight(drawer, fontId_);
        size.width = richText_->GetWidthForHeight(drawer, size.height, fontId_);
    } else if (HasText()) {
        const NSize text = TextMeasure(parts.font, parts.text, textFormat_).Extent();
        size = text;
        if (HasImage()) {
            // With an image of 16 x 16, a spacing of 4 and a text of 50 x 12, side by side gives
            // 70 x 16 and stacked gives 50 x 32.
            if (IsBesideText(layout_))
                size = {parts.image.width + parts.spacing + text.width,
                        std::max(parts.image.height, text.height)};
            else
                size = {std::max(parts.image.width, text.width),
                        parts.image.height + parts.spacing + text.height};
        }
    } else if (HasImage()) {
        size = parts.image;
    }
    // Content without width gets no side borders and stays 0 wide. The height keeps its borders,
    // so an empty text still takes up a bordered line.
    width = size.width > 0 ? Bordered(size.width, parts.borderX) : 0;
    height = Bordered(size.height, parts.borderY);
}

// The least width the content can be squeezed to, where a wrapped text counts with its widest word
// only. Unlike `GetSize`, this adds the borders even to a width of 0.
int32_t NContentData::GetNeededWidth(NDrawer& drawer) const {
    const ContentParts parts(*this, drawer, (flags_ & kOwnBorders) != 0, {borderX_, borderY_}, fontId_);
    int32_t width = 0;
    if (customImage_.Get() != nullptr) {
        width = customPaint_ ? 0 : customImage_->GetWidth(drawer);
    } else if (richText_) {
        width = richText_->GetMinimalWidth(drawer, fontId_);
    } else if (HasText()) {
        width = TextMeasure(parts.font, parts.text, textFormat_).NeededWidth();
        if (HasImage())
            width = IsBesideText(layout_) ? parts.image.width + parts.spacing + width
                                          : std::max(parts.image.width, width);
    } else if (HasImage()) {
        width = parts.image.width;
    }
    return Bordered(width, parts.borderX);
}

int32_t NContentData::GetNeededHeight(NDrawer& drawer) const {
    const ContentParts parts(*this, drawer, (flags_ & kOwnBorders) != 0, {borderX_, borderY_}, fontId_);
    int32_t height = 0;
    if (customImage_.Get() != nullptr) {
        height = customPaint_ ? 0 : customImage_->GetHeight(drawer);
    } else if (richText_) {
        height = richText_->GetMinimalHeight(drawer, fontId_);
    } else if (HasText()) {
        // This is the height without wrapping. For the height at a given width, which may be
        // larger, use `GetSizeForWidth`.
        height = TextMeasure(parts.font, parts.text, textFormat_).NeededHeight();
        if (HasImage())
            height = IsBesideText(layout_) ? std::max(parts.image.height, height)
                                           : parts.image.height + parts.spacing + height;
    } else if (HasImage()) {
        height = parts.image.height;
    }
    return Bordered(height, parts.borderY);
}

int32_t NContentData::GetWidthForHeight(NDrawer& drawer, int32_t height) const {
    const ContentParts parts(*this, drawer, (flags_ & kOwnBorders) != 0, {borderX_, borderY_}, fontId_);
    // From here on `height` is the inner height; the borders of the other axis are added to the
    // width at the end.
    height -= 2 * parts.borderY;
    int32_t width = 0;
    if (customImage_.Get() != nullptr) {
        width = customPaint_ ? 0 : customImage_->GetWidthForHeight(drawer, height);
    } else if (richText_) {
        width = richText_->GetWidthForHeight(drawer, height, fontId_);
    } else if (HasText()) {
        const TextMeasure text(parts.font, parts.text, textFormat_);
        // Beside the text, the image leaves it the full height. Stacked, the text gets what image
        // and spacing leave over: an inner height of 60 with an image of 16 and a spacing of 4
        // leaves 40.
        if (!HasImage())
            width = text.WidthForHeight(height);
        else if (IsBesideText(layout_))
            width = parts.image.width + parts.spacing + text.WidthForHeight(height);
        else
            width =
                std::max(parts.image.width, text.WidthForHeight(height - parts.image.height - parts.spacing));
    } else if (HasImage()) {
        // An image alone is not scaled to the height and keeps its own width.
        width = parts.image.width;
    }
    return Bordered(width, parts.borderX);
}

// Returns the height at `width`, both with borders, and stores the width really used in
// `usedWidth`, which may be null.
int32_t NContentData::GetSizeForWidth(NDrawer& drawer, int32_t width, int32_t* usedWidth) const {
    const ContentParts parts(*this, drawer, (flags_ & kOwnBorders) != 0, {borderX_, borderY_}, fontId_);
    width -= 2 * parts.borderX;
    NSize size;
    if (customImage_.Get() != nullptr) {
        // A custom image keeps its own width here; only its height follows the width offered.
        if (!customPaint_)
            size = {customImage_->GetWidth(drawer), customImage_->GetHeightForWidth(drawer, width)};
    } else if (richText_) {
        size.height = richText_->GetHeightForWidth(drawer, width, &size.width, fontId_);
    } else if (HasText()) {
        const TextMeasure text(parts.font, parts.text, textFormat_);
        if (!HasImage()) {
            size = text.ForWidth(width);
        } else if (IsBesideText(layout_)) {
            // The text gets the width beside the image: of 100 inner pixels, an image of 16 and a
            // spacing of 4 leave 80. When nothing is left, `ForWidth` lays the text out at a width
            // of 1.
            const NSize laid = text.ForWidth(width - parts.image.width - parts.spacing);
            size = {parts.image.width + parts.spacing + laid.width,
                    std::max(parts.image.height, laid.height)};
        } else {
            const NSize laid = text.ForWidth(width);
            size = {std::max(parts.image.width, laid.width),
                    parts.image.height + parts.spacing + laid.height};
        }
    } else if (HasImage()) {
        size = parts.image;
    }
    if (usedWidth != nullptr)
        *usedWidth = Bordered(size.width, parts.borderX);
    return Bordered(size.height, parts.borderY);
}

void NContentData::Paint(NDrawer& drawer, const NRect& rectangle) const {
    const ContentParts parts(*this, drawer, (flags_ & kOwnBorders) != 0, {borderX_, borderY_}, fontId_);
    NRect area = rectangle;
    if (alignment_ != kNoAlignment) {
        const int32_t width = area.right - area.left + 1;
        const int32_t height = area.bottom - area.top + 1;
        // The height has to come first: wrapping at the full width decides it, and the box is then
        // made as narrow as that height allows. Both measures include the borders, which is why
        // these are taken off only after the alignment. The box is limited to the rectangle, so
        // content that is too large is cut, not moved outside.
        const int32_t boxHeight = GetSizeForWidth(drawer, width);
        const int32_t boxWidth = GetWidthForHeight(drawer, boxHeight);
        area = AlignRectangle(alignment_, area, {std::min(boxWidth, width), std::min(boxHeight, height)});
    }
    area = {area.left + parts.borderX, area.top + parts.borderY, area.right - parts.borderX,
            area.bottom - parts.borderY};
    // Set before any kind of content is painted, so that custom painters and rich text are
    // confined to the inner area too.
    const NDrawerClipGuard clip(drawer, area, NClipMode::Intersect);

    NColor color = colorId_ == kExplicitColor ? explicitColor_ : drawer.GetStyleColor(colorId_);
    color.alpha = ScaleAlpha(textAlpha_, color.alpha);
    // The drawer's state alpha scales images only; the text's opacity comes from its colour and
    // `textAlpha_`.
    const uint8_t opacity = ScaleAlpha(imageAlpha_, drawer.GetStateAlpha());

    if (customImage_.Get() != nullptr) {
        if (customPaint_)
            customPaint_(*this, drawer, area);
        else
            customImage_->Paint(drawer, area);
        return;
    }
    if (richText_) {
        // Runs without a colour of their own take the style's text colour unless an explicit one is set.
        richText_->Paint(drawer, area, false, fontId_, colorId_ == kExplicitColor ? color : NColor{});
        return;
    }
    auto drawText = [&](const NRect& r) {
        // Without a font the text is left out, while an image beside it is still drawn.
        if (parts.font != nullptr)
            drawer.AlignedTextOut(parts.font, r.left, r.top, r.right, r.bottom, parts.text, textFormat_,
                                  color, NColorOp::Alphablend);
    };
    if (HasText() && HasImage()) {
        const int32_t s = parts.spacing;
        const NSize image = parts.image;
        NRect textArea = area;
        NRect imageArea = area;
        switch (layout_) {
        case NContentLayout::ImageRight:
            // Edges are inclusive. In 0..99 with an image of 16 and a spacing of 4, the text ends
            // at 99 - 4 - 16 = 79 and the image starts at 84, which leaves 80..83 free.
            textArea.right = area.right - s - image.width;
            imageArea.left = area.right - image.width + 1;
            break;
        case NContentLayout::ImageLeft:
            // The mirror image of the case above: in 0..99 the image takes 0..15 and the text
            // starts at 20.
            textArea.left = area.left + s + image.width;
            imageArea.right = area.left + image.width - 1;
            break;
        case NContentLayout::ImageBelow:
            // The same sums as for `ImageRight`, taken downwards; both parts keep the full width
            // of the area.
            textArea.bottom = area.bottom - s - image.height;
            imageArea.top = area.bottom - image.height + 1;
            break;
        case NContentLayout::ImageAbove:
            textArea.top = area.top + s + image.height;
            imageArea.bottom = area.top + image.height - 1;
            break;
        }
        drawText(textArea);
        DrawImage(drawer, imageArea, opacity, NColorOp::Alphablend);
    } else if (HasText()) {
        drawText(area);
    } else if (HasImage()) {
        DrawImage(drawer, area, opacity, NColorOp::Alphablend);
    }
}

void NContentData::DrawImage(NDrawer& drawer, const NRect& rectangle, uint8_t alpha, NColorOp op) const {
    if (const auto* mask = std::get_if<const NAlphaMask*>(&image_)) {
        if (*mask == nullptr || (*mask)->Width() <= 0 || (*mask)->Height() <= 0)
            return;
        NColor color = drawer.GetStyleColor(static_cast<int32_t>(maskColor_));
        // The opacity goes into the colour that the mask is painted with. The fitted drawing below
        // therefore gets 255, as passing `alpha` again would apply it twice.
        color.alpha = ScaleAlpha(alpha, color.alpha);
        NBitmap coloured;
        NRaster::PaintToBitmap(**mask, coloured, color);
        drawer.DrawBitmapFitted(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom, &coloured,
                                0, 0, coloured.Width() - 1, coloured.Height() - 1, imageAlignment_, 255, op);
        return;
    }
    if (NBitmap* bitmap = GetImage(drawer); bitmap != nullptr)
        drawer.DrawBitmapFitted(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom, bitmap, 0,
                                0, bitmap->Width() - 1, bitmap->Height() - 1, imageAlignment_, alpha, op);
}

void NContentData::LoadFromXml(const NXMLItem& element) {
    // Markup wins over the plain attributes: with "stml" present, "text", "icon" and "bitmap" are
    // ignored. It is read before the attributes below because `SetSTML` resets the font and the
    // spacing.
    if (const NAttribute* stml = element.FindAttribute("stml")) {
        SetSTML(stml->value);
    } else {
        if (const NAttribute* text = element.FindAttribute("text")) {
            // Rich text would take precedence over the new text, so it has to go first.
            richText_.reset();
            SetText(text->value);
        }
        // An icon wins when both attributes are present, as the content holds one image only.
        if (const NAttribute* icon = element.FindAttribute("icon"))
            SetStdIcon(static_cast<NStdIcon>(NParseStdIcon(icon->value)));
        else if (const NAttribute* bitmap = element.FindAttribute("bitmap"))
            SetStdBitmap(static_cast<NStdBitmap>(NParseStdBitmap(bitmap->value)));
    }
    if (const NAttribute* font = element.FindAttribute("font"))
        SetFontId(NParseStdFont(font->value));
    if (const NAttribute* alignment = element.FindAttribute("alignment"))
        SetAlignment(NParseAlignment(alignment->value));
    // Each border attribute passes on the other border's current value. Either one switches both
    // to own borders, so with "borderx" alone the vertical border is `borderY_` and no longer the
    // style's.
    if (const NAttribute* x = element.FindAttribute("borderx"))
        SetBorders(ToInt16(x->value), borderY_);
    if (const NAttribute* y = element.FindAttribute("bordery"))
        SetBorders(borderX_, ToInt16(y->value));
    // Clamped in 64 bits before the cast, so a huge number becomes `kMaxSpacing` instead of
    // wrapping, and a negative one becomes 0.
    if (const NAttribute* spacing = element.FindAttribute("spacebetweentextandbitmap"))
        SetSpacing(static_cast<int32_t>(std::clamp<int64_t>(spacing->value.ToInteger(10), 0, kMaxSpacing)));
}

// ---- NContentRef

NContentRef::NContentRef(const NContentRef& other) noexcept : block_(other.block_) {
    // Relaxed order is enough: `other` already holds a reference, so the block cannot be deleted
    // meanwhile.
    if (block_ != nullptr)
        block_->references_.fetch_add(1, std::memory_order_relaxed);
}

NContentRef::~NContentRef() {
    Reset();
}

void NContentRef::Reset() noexcept {
    // The pointer is cleared first, so a second `Reset`, such as the destructor's, does nothing.
    NSharedContent* block = std::exchange(block_, nullptr);
    // fetch_sub returns the count before the subtraction, so 1 means that this was the last
    // reference. The acquire-release order makes the other holders' changes visible before the
    // block is deleted.
    if (block != nullptr && block->references_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete block;
}

// Gives a content that can be changed without other references seeing it. The result belongs to
// the block held now: copying this reference afterwards shares the block again, so call this anew
// before each round of changes.
NContentData& NContentRef::MakePrivate() {
    if (block_ == nullptr) {
        block_ = new NSharedContent();
    } else if (block_->GetReferenceCount() > 1) {
        // Copied before the old block is let go, so that a failed allocation leaves this reference
        // as it was.
        auto copy = std::make_unique<NSharedContent>(block_->GetContent());
        Reset();
        block_ = copy.release();
    }
    return block_->GetContent();
}

// ---- Builders

namespace {

// The block stays with the unique_ptr while `fill` runs, so an exception there frees it; only a
// finished content gets into a reference.
template <class Fill> NContentRef MakeContent(Fill&& fill) {
    auto block = std::make_unique<NSharedContent>();
    fill(block->GetContent());
    return NContentRef(std::move(block));
}

} // namespace

// Each call makes a block of its own, so filling one empty content does not change another.
NContentRef NMakeEmptyContent() {
    return NContentRef(std::make_unique<NSharedContent>());
}

NContentRef NMakeTextContent(const NString& text, uint8_t textFormat) {
    return MakeContent([&](NContentData& content) {
        content.SetText(text);
        content.SetTextFormat(textFormat);
    });
}

NContentRef NMakeBitmapContent(NBitmap* bitmap, uint8_t imageAlignment) {
    return MakeContent([&](NContentData& content) {
        content.SetBitmap(bitmap);
        content.SetImageAlignment(imageAlignment);
    });
}

NContentRef NMakeMaskContent(const NAlphaMask* mask, NStdColor maskColor, uint8_t imageAlignment) {
    return MakeContent([&](NContentData& content) {
        content.SetMask(mask, maskColor);
        content.SetImageAlignment(imageAlignment);
    });
}

NContentRef NMakeStdIconContent(NStdIcon icon, uint8_t imageAlignment) {
    return MakeContent([&](NContentData& content) {
        content.SetStdIcon(icon);
        content.SetImageAlignment(imageAlignment);
    });
}

NContentRef NMakeStdBitmapContent(NStdBitmap bitmap, uint8_t imageAlignment) {
    return MakeContent([&](NContentData& content) {
        content.SetStdBitmap(bitmap);
        content.SetImageAlignment(imageAlignment);
    });
}

NContentRef NMakeTextMaskContent(const NString& text, const NAlphaMask* mask, NStdColor maskColor,
                                 NContentLayout layout) {
    // The text and image setters leave each other's data alone, so the two add up to one content.
    return MakeContent([&](NContentData& content) {
        content.SetText(text);
        content.SetMask(mask, maskColor);
        content.SetLayout(layout);
    });
}

NContentRef NMakeTextBitmapContent(const NString& text, NBitmap* bitmap, NContentLayout layout) {
    return MakeContent([&](NContentData& content) {
        content.SetText(text);
        content.SetBitmap(bitmap);
        content.SetLayout(layout);
    });
}

NContentRef NMakeTextIconContent(const NString& text, NStdIcon icon, NContentLayout layout) {
    return MakeContent([&](NContentData& content) {
        content.SetText(text);
        content.SetStdIcon(icon);
        content.SetLayout(layout);
    });
}

NContentRef NMakeTextStdBitmapContent(const NString& text, NStdBitmap bitmap, NContentLayout layout) {
    return MakeContent([&](NContentData& content) {
        content.SetText(text);
        content.SetStdBitmap(bitmap);
        content.SetLayout(layout);
    });
}

NContentRef NMakeContentFromSTML(std::unique_ptr<NSTML> document) {
    // `document` is captured by reference and moved from inside the lambda, which works because
    // `MakeContent` calls it before returning.
    return MakeContent([&](NContentData& content) { content.SetRichText(std::move(document)); });
}

// Works on a private block, so that other references to the same content keep what they show. A
// null reference gets a new block first.
void NLoadContentFromXml(NContentRef& content, const NXMLItem& element) {
    content.MakePrivate().LoadFromXml(element);
}
