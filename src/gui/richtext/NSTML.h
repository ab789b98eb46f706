#pragma once

#include "data/xml/NXMLItem.h"
#include "foundation/NRect.h"
#include "foundation/text/NString.h"
#include "graphics/NColor.h"
#include "gui/richtext/NSTMLItem.h"
#include "gui/styles/NStyleTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class NBitmap;
class NDrawer;
class NSTMLParagraph;
class NSTMLObject;
class NSTMLTableRow;

/// Where an image of rich text comes from: an entry of the document's image table, a standard icon or a
/// standard bitmap of the drawer's style.
enum class NSTMLImageKind : int32_t { TableEntry = 0, StdIcon = 1, StdBitmap = 2, None = 3 };

/// A rich-text document: the markup of captions, list and menu items, messages and help pages, parsed into
/// paragraphs of styled runs, placed objects (lines, rectangles, indicators, images) and table rows with
/// cells, which it measures for a width or a height and paints into a drawer.
///
/// Markup never fails for what it means: unknown tags and attributes are ignored and unknown names or
/// numbers read as 0. Only malformed tag syntax throws, from the markup parser ("Invalid file contents.
/// ..."); the items built up to that point stay. `SetText` appends to what the document holds.
///
/// A document is used by one thread at a time; measuring and painting lay it out again on every call.
class NSTML final : public NSTMLContainer {
public:
    /// The most entries the image table holds.
    static constexpr int32_t kImageSlots = 64;

    NSTML();
    /// Copies the items, the image table and the single-line default, for measuring and painting; the
    /// parse state starts empty (the next `SetText` sets it up).
    NSTML(const NSTML& other);
    NSTML& operator=(const NSTML&) = delete;
    ~NSTML() override;

    std::unique_ptr<NSTMLItem> Clone() const override;

    /// Paragraphs created while parsing start single-line (unless their own "singleline" says otherwise).
    void SetSingleLineDefault(bool singleLine) noexcept { singleLineDefault_ = singleLine; }
    bool GetSingleLineDefault() const noexcept { return singleLineDefault_; }

    /// Resets the parse state (style stacks, alignment justify, tag sets) and appends what `markup` holds.
    /// Throws the markup parser's `NException` for malformed tag syntax.
    void SetText(const NString& markup);

    /// Enters an image under `key`, borrowed: it must outlive the document and its copies. Entries go to
    /// the first free slot from the key's hash slot on; a full table ignores further entries, and a key
    /// entered twice keeps its first entry.
    void SetImage(uint32_t key, NBitmap* image);
    void SetImage(uint32_t key, NStdIcon icon);
    void SetImage(uint32_t key, NStdBitmap bitmap);
    /// The image entered under `key`, resolving standard images through the drawer; null for a key that is
    /// not entered.
    NBitmap* FindImage(uint32_t key, NDrawer& drawer) const;

    // Measuring and painting. `font` is the `NStdFont` number of runs without a font of their own (-1 is
    // taken as 0); runs without a colour of their own use the style's "text" colour.

    /// Lays the document out in the inclusive rectangle and paints it, inverted when asked. Runs without a
    /// colour take `color`, or the style's text colour when its alpha is 0.
    void Paint(NDrawer& drawer, const NRect& rectangle, bool inverted, int32_t font, NColor color);
    /// The height at `width`; `naturalWidth`, when given, receives the width the text actually uses.
    int32_t GetHeightForWidth(NDrawer& drawer, int32_t width, int32_t* naturalWidth, int32_t font);
    /// The widest word or unbreakable object.
    int32_t GetMinimalWidth(NDrawer& drawer, int32_t font);
    /// One line of the tallest font used.
    int32_t GetMinimalHeight(NDrawer& drawer, int32_t font);
    /// The narrowest width at which the height does not exceed `height`; the natural width when even that
    /// does not fit.
    int32_t GetWidthForHeight(NDrawer& drawer, int32_t height, int32_t font);

private:
    class Reader;
    struct TagSetElement {
        NString name;
        std::vector<NAttribute> attributes;
        bool closing = false;
    };
    struct TagSet {
        NString name;
        std::vector<TagSetElement> elements;
        /// Set while the set replays, so that a set that names itself is skipped instead of recursing.
        bool replaying = false;
    };
    struct ImageEntry {
        /// Free slots match no key, also not the one with every bit set.
        bool used = false;
        uint32_t key = 0;
        NSTMLImageKind kind = NSTMLImageKind::None;
        NBitmap* image = nullptr;
        /// The `NStdIcon` or `NStdBitmap` number.
        int32_t number = 0;
    };

    NSTMLContext MakeContext(NDrawer& drawer, int32_t font) const;
    void StoreImage(const ImageEntry& entry);

    void ResetParser();
    void OnElement(const NString& name, const std::vector<NAttribute>& attributes, bool closing);
    void OnText(const NString& text);
    /// The style, paragraph, object and row tags; false for a name that is none of them.
    bool HandleKnownTag(const NString& name, const std::vector<NAttribute>& attributes, bool closing);
    void ReplayTagSets(const NString& name, bool closing);

    void BeginParagraph();
    void BeginParagraphWithAttributes(const std::vector<NAttribute>& attributes);
    void EndParagraph() noexcept { paragraph_ = nullptr; }
    void BeginRun();
    void ApplyRunStyle();
    void AddInlineObject(std::unique_ptr<NSTMLObject> object);
    void AddBlockObject(std::unique_ptr<NSTMLObject> object, bool endsParagraph);
    void RowTag(const std::vector<NAttribute>& attributes, bool closing);
    void CellTag(const std::vector<NAttribute>& attributes, bool closing);
    void ListItemTag(const std::vector<NAttribute>& attributes, bool closing);
    /// Pops the innermost open row and returns to the cell that holds it, or to the document.
    void CloseRow();

    std::array<ImageEntry, kImageSlots> images_{};
    bool singleLineDefault_ = false;

    // Parse state.
    std::vector<int32_t> fonts_;
    std::vector<int32_t> colors_;
    std::vector<uint8_t> alphas_;
    int32_t inverseDepth_ = 0;
    /// Where text and blocks go; null inside a row outside its cells, where they are dropped.
    NSTMLContainer* container_ = nullptr;
    NSTMLParagraph* paragraph_ = nullptr;
    /// Rows still open, innermost last; the rows belong to their containers. A row tag met inside a row
    /// but outside its cells has no container to go to: it stands here as null, so that its content is
    /// dropped and its end tag closes it and nothing else.
    std::vector<NSTMLTableRow*> openRows_;
    uint8_t alignment_ = 0;
    std::vector<std::unique_ptr<TagSet>> tagSets_;
    TagSet* definingSet_ = nullptr;
    /// Tag sets replaying inside one another, and how many more tags this parse may replay.
    int32_t replayDepth_ = 0;
    int32_t replayBudget_ = 0;
};
