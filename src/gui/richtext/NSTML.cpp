/*
 * Turns markup into a tree of paragraphs, objects, rows and cells, then measures and paints it.
 * `SetText` resets the parse state and runs the parser, whose reports come back through `Reader`
 * to `OnElement` and `OnText`. These build the tree at a cursor: `container_` takes new content
 * and is null where nothing can take it, `paragraph_` receives text, and `openRows_` leads back
 * out of nested rows. Style stacks stand beside the cursor and are copied into the current run.
 * Tags without a built-in meaning replay tags recorded in tag sets.
 */
#include "gui/richtext/NSTML.h"

#include "data/xml/NMLParser.h"
#include "data/xml/NMLTokenizer.h"
#include "foundation/containers/NListStorage.h"
#include "graphics/NDrawer.h"
#include "gui/richtext/NSTMLObject.h"
#include "gui/richtext/NSTMLPaint.h"
#include "gui/richtext/NSTMLParagraph.h"
#include "gui/richtext/NSTMLTable.h"
#include "values/NEnumParsers.h"

#include <algorithm>
#include <limits>

namespace {

using Attributes = std::vector<NAttribute>;

/// Deepest nesting of open rows; a row opened deeper is dropped with its content. Measuring and painting
/// recurse through rows and cells, and a row measures a cell of natural width once to share its width
/// and once more for its height, so the work doubles with every level of such cells.
constexpr size_t kMaxOpenRows = 8;
/// Deepest nesting of tag sets replayed through one another.
constexpr int32_t kMaxReplayDepth = 16;
/// Tags that one `SetText` replays from tag sets at most, so that sets naming each other several times
/// cannot make the work grow exponentially with the markup.
constexpr int32_t kMaxReplayedTags = 1 << 16;

// Only A-Z move, by 32 ('A' 65 becomes 'a' 97). Every other character, an accented letter
// included, has to match exactly, whatever the locale.
char16_t FoldCase(char16_t c) noexcept {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

/// Equal names, A-Z and a-z taken as equal.
bool SameName(const NString& a, const NString& b) noexcept {
    if (a.GetLength() != b.GetLength())
        return false;
    for (int32_t i = 0; i < a.GetLength(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    return true;
}

/// The same with a literal, which `NString` wraps without a copy.
bool SameName(const NString& name, const char* literal) noexcept {
    return SameName(name, NString(literal));
}

/// The value of the last attribute of that name (a later one overrides an earlier one), or null.
const NString* FindLast(const Attributes& attributes, const char* name) noexcept {
    // The result points into `attributes`, so it is valid only while that vector stays unchanged.
    for (auto it = attributes.rbegin(); it != attributes.rend(); ++it) {
        if (SameName(it->name, name))
            return &it->value;
    }
    return nullptr;
}

int32_t ReadDecimal(const NString& text) noexcept {
    return static_cast<int32_t>(text.ToInteger(10));
}

/// Hexadecimal digits up to the first other character; no sign.
uint32_t ReadHex(const NString& text) noexcept {
    if (!text.IsEmpty() && text[0] == u'-')
        return 0;
    return static_cast<uint32_t>(text.ToInteger(16));
}

/// RRGGBBAA for a text of exactly eight characters, else RRGGBB, opaque.
NColor ReadHexColor(const NString& text) noexcept {
    const uint32_t bits = ReadHex(text);
    // With eight digits the alpha stands last and moves to the top byte: "11223380" gives
    // 0x80112233. Any other length takes the low 24 bits and full alpha: "FF8000" gives
    // 0xFFFF8000.
    if (text.GetLength() == 8)
        return NColorFromValue(bits >> 8 | bits << 24);
    return NColorFromValue((bits & 0xFFFFFFu) | 0xFF000000u);
}

// A missing attribute leaves `field` untouched, so the default the item was constructed with
// stands. The other `Read...Into` helpers keep to the same rule.
template <class Field> void ReadDecimalInto(const Attributes& attributes, const char* name, Field& field) {
    if (const NString* value = FindLast(attributes, name))
        field = static_cast<Field>(ReadDecimal(*value));
}

void ReadFlagInto(const Attributes& attributes, const char* name, bool& field) {
    if (const NString* value = FindLast(attributes, name))
        field = ReadDecimal(*value) != 0;
}

// Keeps the low byte: "80" gives 128 and "1FF" gives 255. These attributes are hexadecimal, while
// the "alpha" of a line is read as decimal.
void ReadHexByteInto(const Attributes& attributes, const char* name, uint8_t& field) {
    if (const NString* value = FindLast(attributes, name))
        field = static_cast<uint8_t>(ReadHex(*value));
}

void ReadColorInto(const Attributes& attributes, const char* name, NColor& field) {
    if (const NString* value = FindLast(attributes, name))
        field = ReadHexColor(*value);
}

void ReadSizeInto(const Attributes& attributes, const char* name, NSTMLSize& field) {
    if (const NString* value = FindLast(attributes, name))
        field = NSTMLSize::Parse(*value);
}

void ReadRealInto(const Attributes& attributes, const char* name, double& field) {
    if (const NString* value = FindLast(attributes, name))
        field = value->ToDouble();
}

/// "invert", "fillalpha" and "fill" of paragraphs and cells.
void ReadFill(const Attributes& attributes, NSTMLItem& item) {
    ReadFlagInto(attributes, "invert", item.invert);
    ReadHexByteInto(attributes, "fillalpha", item.fillAlpha);
    ReadColorInto(attributes, "fill", item.fill);
}

// The parsers' results are cast straight to the enumerators, so `HAlign` and `VAlign` have to
// agree in numbering with the layouts in NEnumParsers.h; reordering one side alone would misplace
// objects without any error.
void ReadObjectPlacement(const Attributes& attributes, NSTMLObject& object) {
    ReadSizeInto(attributes, "width", object.width);
    ReadSizeInto(attributes, "height", object.height);
    if (const NString* value = FindLast(attributes, "align"))
        object.align = static_cast<NSTMLObject::HAlign>(NParseHorizontalObjectLayout(*value));
    if (const NString* value = FindLast(attributes, "valign"))
        object.valign = static_cast<NSTMLObject::VAlign>(NParseVerticalObjectLayout(*value));
}

/// The first up to four characters of an image id, the first in the lowest byte, each cut to 8 bits.
uint32_t PackImageId(const NString& id) noexcept {
    uint32_t key = 0;
    // "ab" gives 0x61 | 0x62 << 8 = 0x6261. Ids that share their first four characters give the
    // same key.
    for (int32_t i = 0; i < std::min(id.GetLength(), 4); ++i)
        key |= static_cast<uint32_t>(id[i] & 0xFF) << (8 * i);
    return key;
}

std::unique_ptr<NSTMLObject> MakeImage(const Attributes& attributes) {
    auto image = std::make_unique<NSTMLImage>();
    ReadObjectPlacement(attributes, *image);
    // The last source attribute decides; without one the image shows nothing.
    for (const NAttribute& attribute : attributes) {
        if (SameName(attribute.name, "id")) {
            image->kind = NSTMLImageKind::TableEntry;
            image->value = static_cast<int32_t>(PackImageId(attribute.value));
        } else if (SameName(attribute.name, "number")) {
            // Both "id" and "number" name a key of the image table: id="ab" and number="25185"
            // (0x6261) mean the same entry.
            image->kind = NSTMLImageKind::TableEntry;
            image->value = ReadDecimal(attribute.value);
        } else if (SameName(attribute.name, "icon")) {
            image->kind = NSTMLImageKind::StdIcon;
            image->value = NParseStdIcon(attribute.value);
        } else if (SameName(attribute.name, "bitmap")) {
            image->kind = NSTMLImageKind::StdBitmap;
            image->value = NParseStdBitmap(attribute.value);
        }
    }
    return image;
}

std::unique_ptr<NSTMLObject> MakeLine(const Attributes& attributes) {
    auto line = std::make_unique<NSTMLLine>();
    ReadObjectPlacement(attributes, *line);
    ReadDecimalInto(attributes, "size", line->size);
    if (const NString* value = FindLast(attributes, "color"))
        line->color = NParseStdColor(*value);
    ReadDecimalInto(attributes, "alpha", line->alpha);
    ReadDecimalInto(attributes, "hspace", line->hspace);
    ReadDecimalInto(attributes, "vspace", line->vspace);
    return line;
}

// Returned as the base type, like the indicator, so that `HandleKnownTag` can choose between the
// two in one conditional expression.
std::unique_ptr<NSTMLObject> MakeRectangle(const Attributes& attributes) {
    auto rectangle = std::make_unique<NSTMLRectangle>();
    ReadObjectPlacement(attributes, *rectangle);
    ReadColorInto(attributes, "color", rectangle->color);
    ReadColorInto(attributes, "bordercolor", rectangle->borderColor);
    return rectangle;
}

std::unique_ptr<NSTMLObject> MakeIndicator(const Attributes& attributes) {
    auto indicator = std::make_unique<NSTMLIndicator>();
    ReadObjectPlacement(attributes, *indicator);
    ReadColorInto(attributes, "color", indicator->color);
    ReadColorInto(attributes, "bordercolor", indicator->borderColor);
    ReadRealInto(attributes, "value", indicator->value);
    ReadRealInto(attributes, "min", indicator->min);
    ReadRealInto(attributes, "max", indicator->max);
    ReadRealInto(attributes, "middle", indicator->middle);
    return indicator;
}

std::unique_ptr<NSTMLTableRow> MakeRow(const Attributes& attributes) {
    auto row = std::make_unique<NSTMLTableRow>();
    ReadSizeInto(attributes, "height", row->height);
    ReadDecimalInto(attributes, "padding", row->padding);
    ReadDecimalInto(attributes, "cellspaces", row->cellSpacing);
    ReadDecimalInto(attributes, "border", row->border);
    ReadHexByteInto(attributes, "borderalpha", row->borderAlpha);
    return row;
}

std::unique_ptr<NSTMLTableCell> MakeCell(const Attributes& attributes) {
    auto cell = std::make_unique<NSTMLTableCell>();
    ReadSizeInto(attributes, "width", cell->width);
    if (const NString* value = FindLast(attributes, "valign"))
        cell->valign = static_cast<NSTMLTableCell::VAlign>(NParseVerticalObjectLayout(*value));
    ReadDecimalInto(attributes, "padding", cell->padding);
    ReadFlagInto(attributes, "autosize", cell->autosize);
    ReadSizeInto(attributes, "maxwidth", cell->maxWidth);
    ReadDecimalInto(attributes, "border", cell->border);
    ReadHexByteInto(attributes, "borderalpha", cell->borderAlpha);
    ReadFill(attributes, *cell);
    return cell;
}

/// The tags the document interprets; every other name replays tag sets.
enum class TagKind {
    Font,
    Color,
    Alpha,
    Inverse,
    Paragraph,
    Alignment,
    Image,
    Line,
    Rectangle,
    Indicator,
    Row,
    Cell,
    ListItem
};

// One built-in tag: its name, how `HandleKnownTag` treats it and, for tags that differ only in
// what they select, the selection.
struct TagEntry {
    const char* name;
    TagKind kind;
    /// The font, colour or alignment the tag selects.
    int32_t value;
};

// The values go unchanged into `fonts_`, `colors_` and `alignment_`; kinds that select nothing
// carry 0. "normal" is a font choice like the others: inside "b" it pushes 0 on top, and its end
// tag brings font 1 back.
constexpr TagEntry kTags[] = {
    {"normal", TagKind::Font, 0},
    {"b", TagKind::Font, 1},
    {"i", TagKind::Font, 2},
    {"s", TagKind::Font, 3},
    {"l1", TagKind::Font, 4},
    {"l2", TagKind::Font, 5},
    {"l3", TagKind::Font, 6},
    {"l4", TagKind::Font, 7},
    {"cd", TagKind::Color, 0},
    {"clight", TagKind::Color, 3},
    {"cdark", TagKind::Color, 4},
    {"cred", TagKind::Color, 5},
    {"cgreen", TagKind::Color, 6},
    {"cblue", TagKind::Color, 7},
    {"alpha", TagKind::Alpha, 0},
    {"ci", TagKind::Inverse, 0},
    {"p", TagKind::Paragraph, 0},
    {"left", TagKind::Alignment, 0},
    {"center", TagKind::Alignment, 1},
    {"right", TagKind::Alignment, 2},
    {"justify", TagKind::Alignment, 3},
    {"img", TagKind::Image, 0},
    {"hline", TagKind::Line, 0},
    {"rectangle", TagKind::Rectangle, 0},
    {"indicator", TagKind::Indicator, 0},
    {"tr", TagKind::Row, 0},
    {"td", TagKind::Cell, 0},
    {"li", TagKind::ListItem, 0},
};

const TagEntry* FindTag(const NString& name) noexcept {
    for (const TagEntry& entry : kTags) {
        if (SameName(name, entry.name))
            return &entry;
    }
    return nullptr;
}

/// Removes the top of a style stack, never its first entry.
template <class T> void Pop(std::vector<T>& stack) {
    // `ApplyRunStyle` reads `back()` without a check, so the base entry has to survive surplus end
    // tags.
    if (stack.size() > 1)
        stack.pop_back();
}

/// The hash slot of an image key.
int32_t ImageSlot(uint32_t key) noexcept {
    // XORs the four bytes of the key and keeps six bits, 0 to 63: 0x6261 gives 0x61 ^ 0x62 = 3.
    return static_cast<int32_t>((key ^ key >> 8 ^ key >> 16 ^ key >> 24) & 63u);
}

} // namespace

/// Hands the markup parser's reports to the document.
class NSTML::Reader final : public NMLParser<NAttribute, NXMLItem::Attributes> {
public:
    explicit Reader(NSTML& document) noexcept : document_(document) {}

    bool OnElement(const NString& name, NXMLItem::Attributes& attributes, bool closing) override {
        // The parser's list holds pointers to attributes. The document works on values, which a
        // tag set can keep after this call has returned.
        Attributes copy;
        copy.reserve(static_cast<size_t>(attributes.GetCount()));
        for (int32_t i = 0; i < attributes.GetCount(); ++i)
            copy.push_back(*attributes[i]);
        document_.OnElement(name, copy, closing);
        return false;
    }

    bool OnText(const NString& text) override {
        document_.OnText(text);
        return false;
    }

private:
    NSTML& document_;
};

NSTML::NSTML() = default;

// The parse state is left out on purpose of the list: `container_`, `paragraph_` and `openRows_`
// are plain pointers into the other document's tree and would be wrong in the copy. `Clone` goes
// through here too.
NSTML::NSTML(const NSTML& other)
    : NSTMLContainer(other), images_(other.images_), singleLineDefault_(other.singleLineDefault_) {}

NSTML::~NSTML() = default;

std::unique_ptr<NSTMLItem> NSTML::Clone() const {
    return std::make_unique<NSTML>(*this);
}

void NSTML::SetText(const NString& markup) {
    // Has to come before parsing: the callbacks count on a base entry in each style stack and on
    // `container_` being the document, while an earlier text may have ended inside a cell or an
    // unfinished tag set.
    ResetParser();
    NMLTokenizer tokenizer(markup, NMLTokenizer::Mode::Keep);
    Reader reader(*this);
    reader.Parse(tokenizer);
}

void NSTML::SetImage(uint32_t key, NBitmap* image) {
    // The overloads differ in what the entry holds: here the bitmap itself, in the other two the
    // number of a standard picture, which `FindImage` resolves with the drawer of the moment.
    StoreImage(ImageEntry{true, key, NSTMLImageKind::TableEntry, image, 0});
}

void NSTML::SetImage(uint32_t key, NStdIcon icon) {
    StoreImage(ImageEntry{true, key, NSTMLImageKind::StdIcon, nullptr, static_cast<int32_t>(icon)});
}

void NSTML::SetImage(uint32_t key, NStdBitmap bitmap) {
    StoreImage(ImageEntry{true, key, NSTMLImageKind::StdBitmap, nullptr, static_cast<int32_t>(bitmap)});
}

void NSTML::StoreImage(const ImageEntry& entry) {
    const int32_t first = ImageSlot(entry.key);
    // Linear probing from the key's hash slot, wrapping through the mask, which needs
    // `kImageSlots` to be a power of two. An entry goes into the first unused slot; when none is
    // left, it is not stored.
    for (int32_t probe = 0; probe < kImageSlots; ++probe) {
        ImageEntry& slot = images_[static_cast<size_t>((first + probe) & (kImageSlots - 1))];
        if (!slot.used) {
            slot = entry;
            return;
        }
    }
}

NBitmap* NSTML::FindImage(uint32_t key, NDrawer& drawer) const {
    const int32_t first = ImageSlot(key);
    for (int32_t probe = 0; probe < kImageSlots; ++probe) {
        const ImageEntry& slot = images_[static_cast<size_t>((first + probe) & (kImageSlots - 1))];
        // An unused slot does not end the search, so an unknown key costs a look at every slot. If
        // a key was stored twice, the entry nearer its hash slot answers.
        if (!slot.used || slot.key != key)
            continue;
        switch (slot.kind) {
        case NSTMLImageKind::TableEntry:
            return slot.image;
        case NSTMLImageKind::StdIcon:
            return drawer.GetStdIconElement(slot.number);
        case NSTMLImageKind::StdBitmap:
            return drawer.GetStdBitmapElement(slot.number);
        case NSTMLImageKind::None:
            break;
        }
        return nullptr;
    }
    return nullptr;
}

NSTMLContext NSTML::MakeContext(NDrawer& drawer, int32_t font) const {
    // A `font` of -1 means no choice by the caller and becomes 0, the font that "normal" selects.
    return NSTMLContext{*this, drawer, font == -1 ? 0 : font,
                        drawer.GetStyleColor(static_cast<int32_t>(NStdColor::Text))};
}

void NSTML::Paint(NDrawer& drawer, const NRect& rectangle, bool inverted, int32_t font, NColor color) {
    NSTMLContext context = MakeContext(drawer, font);
    // A colour with alpha 0 counts as not given, and the style's text colour stays.
    if (color.alpha != 0)
        context.color = color;
    // Lays out for this very rectangle before painting into it. Its right and bottom edges are
    // inclusive: left 10 and right 109 make a width of 100. The difference is taken in 64 bits
    // because edges far apart would overflow 32.
    LayoutHeight(context, NSTMLClamp(int64_t{rectangle.right} - rectangle.left + 1),
                 NSTMLClamp(int64_t{rectangle.bottom} - rectangle.top + 1));
    PaintItem(context, rectangle, inverted);
}

int32_t NSTML::GetHeightForWidth(NDrawer& drawer, int32_t width, int32_t* naturalWidth, int32_t font) {
    int32_t natural = 0;
    const int32_t height = MeasureHeightForWidth(MakeContext(drawer, font), width, natural);
    if (naturalWidth)
        *naturalWidth = natural;
    return height;
}

int32_t NSTML::GetMinimalWidth(NDrawer& drawer, int32_t font) {
    return MeasureMinimalWidth(MakeContext(drawer, font));
}

int32_t NSTML::GetMinimalHeight(NDrawer& drawer, int32_t font) {
    return MeasureMinimalHeight(MakeContext(drawer, font));
}

int32_t NSTML::GetWidthForHeight(NDrawer& drawer, int32_t height, int32_t font) {
    const NSTMLContext context = MakeContext(drawer, font);
    // The search runs between the minimal width and the natural width, which the measurement
    // without a width limit returns in `high`. It relies on a wider layout not being higher.
    int32_t low = MeasureMinimalWidth(context);
    int32_t high = 0;
    MeasureHeightForWidth(context, std::numeric_limits<int32_t>::max(), high);
    // Narrows [low, high] down to the first width whose height fits.
    while (int64_t{high} - low > 1) {
        // With 100 to 200 and a text that fits from 130 on, the middles are 150, 125, 137, 131,
        // 128, 129 and 130, and `high` ends at 130. If no middle fits, only `low` moves and the
        // natural width comes back. The sum is taken in 64 bits so that it cannot overflow.
        const int32_t middle = static_cast<int32_t>((int64_t{low} + high) / 2);
        int32_t natural = 0;
        if (MeasureHeightForWidth(context, middle, natural) > height)
            low = middle;
        else
            high = middle;
    }
    return high;
}

void NSTML::ResetParser() {
    // Each stack starts with the style of text outside all style tags: -1 for a font or colour
    // that no tag has chosen, and full opacity.
    fonts_.assign(1, -1);
    colors_.assign(1, -1);
    alphas_.assign(1, 255);
    inverseDepth_ = 0;
    container_ = this;
    paragraph_ = nullptr;
    alignment_ = static_cast<uint8_t>(NSTMLAlignment::Justify);
    // Points into `tagSets_`, so it has to be cleared together with the sets.
    definingSet_ = nullptr;
    tagSets_.clear();
    // Also needed after a failure: an exception thrown during a replay, as `ListItemTag` can
    // raise, skips the decrement in `ReplayTagSets`.
    replayDepth_ = 0;
    replayBudget_ = kMaxReplayedTags;
}

void NSTML::OnElement(const NString& name, const std::vector<NAttribute>& attributes, bool closing) {
    // Tested before anything is recorded, so a "tagset" tag never becomes part of a set. A start
    // tag inside an unfinished definition ends that one and begins the next.
    if (SameName(name, "tagset")) {
        if (closing) {
            definingSet_ = nullptr;
            return;
        }
        auto set = std::make_unique<TagSet>();
        if (const NString* setName = FindLast(attributes, "name"))
            set->name = *setName;
        // The sets are held by `unique_ptr`, so this pointer stays good when `tagSets_` grows.
        definingSet_ = set.get();
        tagSets_.push_back(std::move(set));
        return;
    }
    // While a set is being defined its tags are only recorded, with their attributes; they take
    // effect when the set's name is used as a tag.
    if (definingSet_) {
        definingSet_->elements.push_back(TagSetElement{name, attributes, closing});
        return;
    }
    // Built-in tags come first: a set named "b" is never replayed, because "b" is always handled
    // here.
    if (!HandleKnownTag(name, attributes, closing))
        ReplayTagSets(name, closing);
}

void NSTML::OnText(const NString& text) {
    // Between the start of a row and its first cell, or between two cells, there is no container,
    // so the blanks and line breaks of indented markup vanish here.
    if (!container_)
        return;
    if (!paragraph_)
        BeginParagraph();
    NSTMLRun& run = paragraph_->GetLastRun();
    if (paragraph_->GetRunCount() == 1 && run.text.IsEmpty() && !run.object) {
        // The first text of a fresh paragraph starts at its first visible character.
        int32_t start = 0;
        // Everything up to code 32 is skipped, tabs and line breaks included: "  Hello" has
        // `start` 2 and adds "Hello". A text of blanks alone adds nothing, so the next text is
        // still treated as the first.
        while (start < text.GetLength() && text[start] <= 32)
            ++start;
        if (start < text.GetLength())
            run.text += start == 0 ? text : text.Mid(start, text.GetLength() - start);
        return;
    }
    run.text += text;
}

// Returns true when the tag is dealt with, even if it had no effect for lack of a container; false
// passes the name on to the tag sets.
bool NSTML::HandleKnownTag(const NString& name, const std::vector<NAttribute>& attributes, bool closing) {
    const TagEntry* tag = FindTag(name);
    if (!tag)
        return false;
    switch (tag->kind) {
    case TagKind::Font:
        // End tags are not matched by name: any font's end tag takes back the latest font tag.
        // Colours work the same way on their own stack.
        closing ? Pop(fonts_) : fonts_.push_back(tag->value);
        break;
    case TagKind::Color:
        closing ? Pop(colors_) : colors_.push_back(tag->value);
        break;
    case TagKind::Alpha:
        if (closing) {
            Pop(alphas_);
        } else {
            // The first "value" counts here, not the last.
            const auto first = std::find_if(attributes.begin(), attributes.end(),
                                            [](const NAttribute& a) { return SameName(a.name, "value"); });
            // The number is cut to 8 bits, so 300 gives 44.
            alphas_.push_back(first == attributes.end() ? 255
                                                        : static_cast<uint8_t>(ReadDecimal(first->value)));
        }
        break;
    case TagKind::Inverse:
        inverseDepth_ += closing ? -1 : 1;
        break;
    case TagKind::Alignment:
    case TagKind::Paragraph:
        if (closing) {
            EndParagraph();
        } else {
            // Set even without a container, so an alignment tag between two cells counts for
            // paragraphs begun later. A "p" start tag keeps the alignment in force.
            if (tag->kind == TagKind::Alignment)
                alignment_ = static_cast<uint8_t>(tag->value);
            if (container_)
                BeginParagraphWithAttributes(attributes);
        }
        return true;
    case TagKind::Image:
    case TagKind::Line:
    case TagKind::Rectangle:
    case TagKind::Indicator:
        // These objects have no content to close. The end tag is left to the tag sets, the one way
        // a set with such a name gets replayed.
        if (closing)
            return false;
        if (container_) {
            if (tag->kind == TagKind::Image)
                AddInlineObject(MakeImage(attributes));
            else if (tag->kind == TagKind::Line)
                AddBlockObject(MakeLine(attributes), true);
            else
                AddBlockObject(tag->kind == TagKind::Rectangle ? MakeRectangle(attributes)
                                                               : MakeIndicator(attributes),
                               false);
        }
        return true;
    case TagKind::Row:
        RowTag(attributes, closing);
        return true;
    case TagKind::Cell:
        CellTag(attributes, closing);
        return true;
    case TagKind::ListItem:
        ListItemTag(attributes, closing);
        return true;
    }
    // A style tag: the text that follows takes the new style.
    if (container_)
        BeginRun();
    return true;
}

void NSTML::ReplayTagSets(const NString& name, bool closing) {
    // Replays nest through `OnElement`, which calls back here for a tag that names another set.
    if (replayDepth_ >= kMaxReplayDepth)
        return;
    ++replayDepth_;
    // By index: a replayed tag may define a further set.
    for (size_t i = 0; i < tagSets_.size(); ++i) {
        TagSet& set = *tagSets_[i];
        // A set already running is passed over, so one that names itself, directly or through
        // others, cannot recurse. Several sets of the same name are all replayed, in the order of
        // their definition.
        if (set.replaying || !SameName(set.name, name))
            continue;
        set.replaying = true;
        const int32_t count = static_cast<int32_t>(set.elements.size());
        for (int32_t k = 0; k < count && replayBudget_ > 0; ++k) {
            // For a set of "b" and "cred", the start tag replays indices 0 and 1. The end tag
            // replays 1 and 0, ending the colour before the font.
            const TagSetElement& element = set.elements[static_cast<size_t>(closing ? count - 1 - k : k)];
            // An end tag undoes the start tags, last first; the set's own end tags have nothing to undo.
            if (closing && element.closing)
                continue;
            // The budget is shared by nested replays and by the whole text; once it is used up,
            // further tags from sets are ignored without an error.
            --replayBudget_;
            OnElement(element.name, element.attributes, closing || element.closing);
        }
        set.replaying = false;
    }
    --replayDepth_;
}

// Needs a container; every path here checks `container_` first. The new paragraph takes the
// alignment in force, and its first run takes the current style.
void NSTML::BeginParagraph() {
    auto paragraph =
        std::make_unique<NSTMLParagraph>(static_cast<NSTMLAlignment>(alignment_), singleLineDefault_);
    paragraph_ = paragraph.get();
    container_->Append(std::move(paragraph));
    ApplyRunStyle();
}

void NSTML::BeginParagraphWithAttributes(const std::vector<NAttribute>& attributes) {
    BeginParagraph();
    // Without "singleline" the paragraph keeps the document's `singleLineDefault_`.
    if (const NString* singleLine = FindLast(attributes, "singleline"))
        paragraph_->SetSingleLine(ReadDecimal(*singleLine) != 0);
    ReadFill(attributes, *paragraph_);
}

void NSTML::BeginRun() {
    if (!paragraph_)
        BeginParagraph();
    const NSTMLRun& last = paragraph_->GetLastRun();
    // An empty run is restyled instead of followed by another, so "b" directly before "i" leaves
    // one run. This also keeps the run count at 1 until there is content, which `OnText` needs to
    // recognise a fresh paragraph.
    if (last.object || !last.text.IsEmpty())
        paragraph_->AddRun();
    ApplyRunStyle();
}

void NSTML::ApplyRunStyle() {
    NSTMLRun& run = paragraph_->GetLastRun();
    run.font = fonts_.back();
    run.color = colors_.back();
    run.alpha = alphas_.back();
    // A counter rather than a stack: with nested "ci" tags the text stays inverse until the
    // outermost one ends.
    run.inverse = inverseDepth_ > 0;
}

void NSTML::AddInlineObject(std::unique_ptr<NSTMLObject> object) {
    // Gives the object a run of its own. The call at the end opens the run for the text that
    // follows, which would otherwise be added to the object's run. Because of that second run,
    // blanks after an image at the start of a paragraph are kept.
    BeginRun();
    NSTMLRun& run = paragraph_->GetLastRun();
    run.object = std::move(object);
    run.text = NString(" ");
    BeginRun();
}

void NSTML::AddBlockObject(std::unique_ptr<NSTMLObject> object, bool endsParagraph) {
    container_->Append(std::move(object));
    // Otherwise `paragraph_` stays set, and later text goes on in the paragraph begun before the
    // object.
    if (endsParagraph)
        EndParagraph();
}

void NSTML::RowTag(const std::vector<NAttribute>& attributes, bool closing) {
    if (closing) {
        if (!openRows_.empty())
            CloseRow();
        return;
    }
    // The null entry stands for a row that was not built: `CellTag` ignores cells while it is on
    // top, and the row's end tag removes it instead of closing an outer row. With eight entries
    // open, the ninth becomes null.
    if (!container_ || openRows_.size() >= kMaxOpenRows) {
        // Inside a row but outside its cells there is nowhere to put it.
        openRows_.push_back(nullptr);
        return;
    }
    std::unique_ptr<NSTMLTableRow> row = MakeRow(attributes);
    // The container owns the row; `openRows_` keeps a plain pointer, taken before the row is moved
    // away. With `container_` null, nothing can be added until a cell opens.
    openRows_.push_back(row.get());
    container_->Append(std::move(row));
    container_ = nullptr;
    paragraph_ = nullptr;
}

void NSTML::CellTag(const std::vector<NAttribute>& attributes, bool closing) {
    // The innermost open row may also be a list item's: a "td" there adds a further cell after the
    // item's text.
    NSTMLTableRow* row = openRows_.empty() ? nullptr : openRows_.back();
    if (!row)
        return;
    if (closing) {
        if (row->GetCellCount() > 0) {
            container_ = nullptr;
            paragraph_ = nullptr;
        }
        return;
    }
    // A new cell simply takes over as the container, so the end tag of the cell before may be
    // missing.
    container_ = &row->AddCell(MakeCell(attributes));
    paragraph_ = nullptr;
}

void NSTML::ListItemTag(const std::vector<NAttribute>& attributes, bool closing) {
    if (closing) {
        // `CloseRow` must not pop an empty vector. Unlike a surplus "tr" end tag, which is
        // ignored, a surplus "li" end tag raises an error. Rows and list items share `openRows_`,
        // so either end tag closes the innermost of both.
        if (openRows_.empty())
            NThrowIndexOutOfRange();
        CloseRow();
        return;
    }
    if (!container_ || openRows_.size() >= kMaxOpenRows) {
        openRows_.push_back(nullptr);
        return;
    }
    int32_t size = 2;
    ReadDecimalInto(attributes, "size", size);
    // Without "size" it is 2. Every value but 1 and 2, so also 0 or a negative one, gives the
    // third bullet.
    const NStdIcon bullet = size == 1 ? NStdIcon::Bullet1 : size == 2 ? NStdIcon::Bullet2 : NStdIcon::Bullet3;

    auto row = std::make_unique<NSTMLTableRow>();
    auto bulletCell = std::make_unique<NSTMLTableCell>();
    bulletCell->autosize = true;
    // The bullet stands at the item's first line, however many lines its text wraps to.
    bulletCell->valign = NSTMLTableCell::VAlign::Top;
    bulletCell->Append(std::make_unique<NSTMLImage>(NSTMLImageKind::StdIcon, static_cast<int32_t>(bullet)));
    row->AddCell(std::move(bulletCell));
    // The text cell has to be the last one: when a row nested in the item closes, `CloseRow` goes
    // back to the outer row's last cell. The reference stays in use after the row has moved into
    // its container.
    NSTMLTableCell& content = row->AddCell(std::make_unique<NSTMLTableCell>());
    openRows_.push_back(row.get());
    container_->Append(std::move(row));
    container_ = &content;
    paragraph_ = nullptr;
}

void NSTML::CloseRow() {
    // Callers make sure that a row is open. It has to be popped first, so that what remains
    // describes the place outside it.
    openRows_.pop_back();
    paragraph_ = nullptr;
    if (openRows_.empty()) {
        container_ = this;
        return;
    }
    NSTMLTableRow* outer = openRows_.back();
    // Content goes on in the cell that held the closed row. Below an entry for a row that was not
    // built there is no cell to return to.
    container_ = outer ? outer->GetLastCell() : nullptr;
}
