#pragma once

#include "foundation/NObject.h"
#include "foundation/NRect.h"
#include "foundation/containers/NOwnedPointer.h"
#include "foundation/text/NString.h"
#include "graphics/NColor.h"
#include "graphics/NColorOp.h"
#include "gui/styles/NStyleTypes.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

class NAlphaMask;
class NBitmap;
class NDrawer;
class NSTML;
class NXMLItem;

/// Where a content's image stands beside its text.
enum class NContentLayout : int32_t { ImageRight = 0, ImageLeft = 1, ImageBelow = 2, ImageAbove = 3 };

/// An image a content draws itself instead of a bitmap: a graph's preview, a colour swatch.
class NContentImageObject : public NObject {
public:
    /// A copy for a copied content that owned the original.
    virtual std::unique_ptr<NContentImageObject> Clone() const = 0;
    /// Paints into the inclusive rectangle.
    virtual void Paint(NDrawer& drawer, const NRect& rectangle) = 0;
    virtual int32_t GetWidth(NDrawer& drawer) = 0;
    virtual int32_t GetHeight(NDrawer& drawer) = 0;
    /// The width for a given height and the height for a given width, for objects that reflow.
    virtual int32_t GetWidthForHeight(NDrawer& drawer, int32_t height) = 0;
    virtual int32_t GetHeightForWidth(NDrawer& drawer, int32_t width) = 0;
    virtual bool IsMultiLine() const = 0;
};

class NContentData;

/// Produces a content's text when it is asked (a value's current display text).
using NContentTextProvider = std::function<NString(const NContentData&)>;
/// Produces a content's image when it is painted.
using NContentImageProvider = std::function<NBitmap*(const NContentData&)>;
/// Paints the place of a custom image object instead of the object itself.
using NContentPaintFunction = std::function<void(const NContentData&, NDrawer&, const NRect&)>;

/// What a content shows as its image: nothing, a borrowed bitmap or alpha mask (which must outlive every
/// block that shows it), a standard icon or bitmap of the style, or a provider's image.
using NContentImage =
    std::variant<std::monostate, NBitmap*, const NAlphaMask*, NStdIcon, NStdBitmap, NContentImageProvider>;

/// One thing a control, list item, menu item, tree item or tab shows: a text, an image, both side by side
/// or stacked, rich text, or a custom image object, with its font, colours, borders and alignment. It
/// measures itself and paints into a drawer bound to a control's style, which gives its fonts, colours,
/// metrics and standard images.
///
/// Sizes include the borders: the content's own ("borderx", "bordery") once set, else the style's
/// `XBorderInContent` and `YBorderInContent`. Measuring and painting run on the GUI thread.
class NContentData : public NObject {
public:
    /// Aligned-text-output flags of a new or reset content; builders of text contents pass
    /// `kBuilderTextFormat`.
    static constexpr uint8_t kDefaultTextFormat = 8;
    static constexpr uint8_t kBuilderTextFormat = 24;
    /// The text-format bit of a single-line text.
    static constexpr uint8_t kSingleLineFormat = 0x10;
    /// `alignment` meaning "fill the rectangle": no alignment step.
    static constexpr uint8_t kNoAlignment = kAlignLeft | kAlignTop;
    /// `colorId` meaning "use `explicitColor`".
    static constexpr int32_t kExplicitColor = -1;
    /// `fontId` meaning "the control's own font".
    static constexpr int32_t kControlFont = -1;
    /// The largest own spacing, in pixels: sums of text, spacing and image stay far from overflowing.
    static constexpr int32_t kMaxSpacing = 32767;

    NContentData();
    /// Copies every field and shares the text. An owned custom image object is cloned, a borrowed one
    /// shared; rich text is copied deeply. The extra object is referred to, never owned, by the copy, so
    /// that exactly one content deletes it.
    NContentData(const NContentData& other);
    NContentData& operator=(const NContentData&) = delete;
    ~NContentData() override;

    /// Clears what the content shows and returns the fields to their defaults (text format 8, alpha 255,
    /// colour id 0, control font, image alignment 0, image alpha 255, mask colour 1, layout image left,
    /// spacing 0); deletes owned objects and the rich text. Explicit colour, borders and alignment stay.
    void Reset();

    /// Shows `text`; drops a text provider.
    void SetText(const NString& text);
    void SetTextProvider(NContentTextProvider provider);
    void SetBitmap(NBitmap* bitmap);
    /// An alpha mask painted in the style colour `maskColor`.
    void SetMask(const NAlphaMask* mask, NStdColor maskColor);
    void SetStdIcon(NStdIcon icon);
    void SetStdBitmap(NStdBitmap bitmap);
    void SetImageProvider(NContentImageProvider provider);
    void SetCustomImage(NOwnedPointer<NContentImageObject> object, NContentPaintFunction paint = {});
    /// Own borders in pixels, used from now on instead of the style's.
    void SetBorders(int16_t x, int16_t y);
    /// `Reset`, then shows the document.
    void SetRichText(std::unique_ptr<NSTML> document);
    /// `Reset`, then shows `markup` parsed as rich text, single-line when the text format had the
    /// single-line bit.
    void SetSTML(const NString& markup);
    /// Attaches an object that travels with the content (deleted with it when owned). Copies of the content
    /// (private blocks made from a shared one) only refer to it: they must not reach it once the content
    /// that owns it is gone.
    void SetExtraObject(NOwnedPointer<NObject> object);

    void SetTextFormat(uint8_t format) noexcept { textFormat_ = format; }
    void SetTextAlpha(uint8_t alpha) noexcept { textAlpha_ = alpha; }
    /// An `NStdColor` id, or `kExplicitColor` with the colour.
    void SetColorId(int32_t id) noexcept { colorId_ = id; }
    void SetExplicitColor(NColor color) noexcept { explicitColor_ = color; }
    /// An `NStdFont` id, or `kControlFont`.
    void SetFontId(int32_t id) noexcept { fontId_ = id; }
    void SetImageAlignment(uint8_t flags) noexcept { imageAlignment_ = flags; }
    void SetImageAlpha(uint8_t alpha) noexcept { imageAlpha_ = alpha; }
    void SetLayout(NContentLayout layout) noexcept { layout_ = layout; }
    /// Space between text and image when wider than the style's; pixels, at most `kMaxSpacing`.
    void SetSpacing(int32_t spacing) noexcept { spacing_ = std::min(spacing, kMaxSpacing); }
    /// `NAlignment` bits of the measured content inside the paint rectangle.
    void SetAlignment(uint8_t alignment) noexcept { alignment_ = alignment; }

    bool HasText() const noexcept;
    bool HasImage() const noexcept;
    bool HasRichText() const noexcept { return richText_ != nullptr; }
    /// The provider's text when there is one, else the stored text.
    NString GetText() const;
    uint8_t GetTextFormat() const noexcept { return textFormat_; }
    int32_t GetFontId() const noexcept { return fontId_; }
    uint8_t GetAlignment() const noexcept { return alignment_; }
    NContentLayout GetLayout() const noexcept { return layout_; }
    const NContentImage& GetImageSource() const noexcept { return image_; }
    NSTML* GetRichText() const noexcept { return richText_.get(); }
    NObject* GetExtraObject() const noexcept { return extraObject_.Get(); }
    /// The bitmap to paint for the image source, asking the drawer's style for standard images; null when
    /// the content has no bitmap image (an alpha mask is drawn by `DrawImage`).
    NBitmap* GetImage(NDrawer& drawer) const;

    /// No image, custom object or rich text, and no text or an empty one.
    bool IsEmpty() const;
    /// Whether the content reflows: rich text, a multi-line object, a text without the single-line bit.
    bool IsMultiLine() const;
    /// The larger of the style's text-image spacing for the layout and the own spacing.
    int32_t GetSpacing(NDrawer& drawer) const;

    /// Natural size with borders.
    void GetSize(NDrawer& drawer, int32_t& width, int32_t& height) const;
    /// The least width a wrapped content needs (its widest word), with borders.
    int32_t GetNeededWidth(NDrawer& drawer) const;
    /// The height of the content laid out without wrapping, with borders.
    int32_t GetNeededHeight(NDrawer& drawer) const;
    /// The narrowest width at which the content fits `height`, with borders.
    int32_t GetWidthForHeight(NDrawer& drawer, int32_t height) const;
    /// The height at `width`, with borders; `usedWidth`, when given, receives the width actually used.
    int32_t GetSizeForWidth(NDrawer& drawer, int32_t width, int32_t* usedWidth = nullptr) const;

    /// Paints into the inclusive rectangle: aligned unless `kNoAlignment`, inside the borders, clipped.
    void Paint(NDrawer& drawer, const NRect& rectangle) const;
    /// Draws `image` fitted into the rectangle; an alpha mask in the mask colour.
    void DrawImage(NDrawer& drawer, const NRect& rectangle, uint8_t alpha, NColorOp op) const;

    /// Reads "stml", "text", "icon", "bitmap", "font", "alignment", "borderx", "bordery" and
    /// "spacebetweentextandbitmap"; absent attributes leave the content as it is. Throws `NException`
    /// "Invalid NAlignment identifier to parse ({0})." for an unknown alignment.
    void LoadFromXml(const NXMLItem& element);

private:
    uint16_t flags_ = 0;
    NString text_;
    uint8_t textFormat_ = kDefaultTextFormat;
    uint8_t textAlpha_ = 255;
    int32_t colorId_ = 0;
    NColor explicitColor_{};
    NContentTextProvider textProvider_;
    int32_t fontId_ = kControlFont;
    uint8_t imageAlignment_ = 0;
    uint8_t imageAlpha_ = 255;
    NStdColor maskColor_ = NStdColor::Shape;
    NContentImage image_;
    NContentLayout layout_ = NContentLayout::ImageLeft;
    int32_t spacing_ = 0;
    NContentPaintFunction customPaint_;
    NOwnedPointer<NContentImageObject> customImage_;
    std::unique_ptr<NSTML> richText_;
    int16_t borderX_ = 0;
    int16_t borderY_ = 0;
    uint8_t alignment_ = kNoAlignment;
    NOwnedPointer<NObject> extraObject_;
};

/// A reference-counted block holding one content, shared by every holder that shows it. The count changes
/// atomically, so references may be taken and dropped on any thread; the content itself is changed only
/// through a private block (`NContentRef::MakePrivate`).
class NSharedContent {
public:
    NSharedContent() = default;
    explicit NSharedContent(const NContentData& content) : content_(content) {}

    NContentData& GetContent() noexcept { return content_; }
    const NContentData& GetContent() const noexcept { return content_; }
    int32_t GetReferenceCount() const noexcept { return references_.load(std::memory_order_acquire); }

private:
    friend class NContentRef;
    std::atomic<int32_t> references_{1};
    NContentData content_;
};

/// A counted reference to a shared content block; empty or holding one reference. Copying takes another
/// reference; the last reference to go deletes the block.
class NContentRef {
public:
    NContentRef() noexcept = default;
    /// Adopts the one reference of a new block.
    explicit NContentRef(std::unique_ptr<NSharedContent> block) noexcept : block_(block.release()) {}
    NContentRef(const NContentRef& other) noexcept;
    NContentRef(NContentRef&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    NContentRef& operator=(NContentRef other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~NContentRef();

    explicit operator bool() const noexcept { return block_ != nullptr; }
    NSharedContent* GetBlock() const noexcept { return block_; }
    const NContentData& operator*() const noexcept { return block_->GetContent(); }
    const NContentData* operator->() const noexcept { return &block_->GetContent(); }
    /// Copy on write: when other holders share the block, this holder moves to a copy of its own. The
    /// content to change. An empty reference first gets a new empty block.
    NContentData& MakePrivate();
    void Reset() noexcept;

private:
    NSharedContent* block_ = nullptr;
};

/// Builders of new blocks (one reference each). Text builders pass the text format given, usually
/// `NContentData::kBuilderTextFormat`.
NContentRef NMakeEmptyContent();
NContentRef NMakeTextContent(const NString& text, uint8_t textFormat = NContentData::kBuilderTextFormat);
NContentRef NMakeBitmapContent(NBitmap* bitmap, uint8_t imageAlignment = 0);
NContentRef NMakeMaskContent(const NAlphaMask* mask, NStdColor maskColor, uint8_t imageAlignment = 0);
NContentRef NMakeStdIconContent(NStdIcon icon, uint8_t imageAlignment = 0);
/// A standard bitmap of the style (the message boxes' "notice", "question", ...).
NContentRef NMakeStdBitmapContent(NStdBitmap bitmap, uint8_t imageAlignment = 0);
NContentRef NMakeTextMaskContent(const NString& text, const NAlphaMask* mask, NStdColor maskColor,
                                 NContentLayout layout);
NContentRef NMakeTextBitmapContent(const NString& text, NBitmap* bitmap, NContentLayout layout);
NContentRef NMakeTextIconContent(const NString& text, NStdIcon icon, NContentLayout layout);
NContentRef NMakeTextStdBitmapContent(const NString& text, NStdBitmap bitmap, NContentLayout layout);
NContentRef NMakeContentFromSTML(std::unique_ptr<NSTML> document);
/// Makes the holder's content private (other holders keep theirs), then reads the content attributes of
/// `element` into it.
void NLoadContentFromXml(NContentRef& content, const NXMLItem& element);
