/*
 * Tests NContentData, the text, image or rich text a control shows, and NContentRef, which shares
 * such content between holders. Expected sizes are sums of the test style's metrics, so they
 * follow the style when its numbers change. Painting is mostly checked by drawing the expected
 * result with direct drawer calls into a second ContentDrawer and comparing the bitmaps pixel by
 * pixel. RecordingImage captures the rectangle a content hands to its image, and Tracked shows
 * when an owned object is deleted. The remaining tests cover copying, copy-on-write and loading
 * from XML attributes.
 */
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "graphics/NAlphaMask.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/controls/NContentData.h"
#include "gui/richtext/NSTML.h"
#include "gui/styles/NDrawerUsingStyle.h"
#include "support/NTestStyle.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t kChar = NTestStyle::kCharWidth;
constexpr int32_t kLine = NTestStyle::kLineHeight;
constexpr int32_t kIcon = NTestStyle::kIconSize;
const int32_t kBorderX = NTestStyle::StdMetric(NStdMetric::XBorderInContent);
const int32_t kBorderY = NTestStyle::StdMetric(NStdMetric::YBorderInContent);
const int32_t kSpaceX = NTestStyle::StdMetric(NStdMetric::XSpaceInContent);
const int32_t kSpaceY = NTestStyle::StdMetric(NStdMetric::YSpaceInContent);

/// A drawer bound to the test style, without a control, painting into a bitmap of its own.
class ContentDrawer {
public:
    // The bitmap is filled with the background by plain copying, so that two drawers of the same
    // size start out identical and alpha blending has a known colour beneath it. The default size
    // matches the rectangle (0, 0, 63, 39) that many tests paint into, edges included.
    explicit ContentDrawer(int32_t width = 64, int32_t height = 40)
        : bitmap_(width, height), drawer_(nullptr, style_) {
        drawer_.SetTarget(&bitmap_);
        drawer_.SetDrawState(kDrawEnabled);
        drawer_.FillRectangle(0, 0, width - 1, height - 1, kBackground, NColorOp::Copy);
    }

    NDrawer& operator*() noexcept { return drawer_; }
    NBitmap& Bitmap() noexcept { return bitmap_; }
    NFont& Font() { return *style_.GetStdFont(NStdFont::Normal, nullptr, 0); }
    // Counts exact matches only, alpha included as far as GetPixel reports it; a pixel blended to
    // a neighbouring shade does not count.
    int32_t CountPixels(NColor color) {
        int32_t count = 0;
        for (int32_t y = 0; y < bitmap_.Height(); ++y)
            for (int32_t x = 0; x < bitmap_.Width(); ++x)
                count += drawer_.GetPixel(x, y) == color ? 1 : 0;
        return count;
    }
    // Walks this drawer's own size, so the other one must be at least as large. The tests compare
    // drawers of the default size only.
    bool SamePixels(ContentDrawer& other) {
        for (int32_t y = 0; y < bitmap_.Height(); ++y)
            for (int32_t x = 0; x < bitmap_.Width(); ++x)
                if (drawer_.GetPixel(x, y) != (*other).GetPixel(x, y))
                    return false;
        return true;
    }

    static constexpr NColor kBackground = NColorFromValue(0xFFFFFFFF);

private:
    // The order of the members matters: the drawer is constructed with the style and paints into
    // the bitmap, so both must be declared before it, which also makes them outlive it.
    NTestStyle style_;
    NBitmap bitmap_;
    NDrawerUsingStyle<NDrawerToNBitmap> drawer_;
};

/// A custom image of fixed size that records where it was painted and how many copies of it live.
class RecordingImage : public NContentImageObject {
public:
    // Keeps a reference to the caller's list, so the list must live as long as the image may still
    // be painted.
    explicit RecordingImage(std::vector<NRect>& painted) : painted_(painted) {}
    // The clone reports into the same list as its original, so a paint is recorded whichever of
    // the two a content ends up holding.
    std::unique_ptr<NContentImageObject> Clone() const override {
        return std::make_unique<RecordingImage>(painted_);
    }
    void Paint(NDrawer&, const NRect& rectangle) override { painted_.push_back(rectangle); }
    int32_t GetWidth(NDrawer&) override { return kWidth; }
    int32_t GetHeight(NDrawer&) override { return kHeight; }
    // Ignoring the offered height, as GetHeightForWidth ignores the width, keeps the size at 10 x
    // 6 in each measuring path, so expected values depend on borders and alignment alone.
    int32_t GetWidthForHeight(NDrawer&, int32_t) override { return kWidth; }
    int32_t GetHeightForWidth(NDrawer&, int32_t) override { return kHeight; }
    bool IsMultiLine() const override { return false; }

    static constexpr int32_t kWidth = 10;
    static constexpr int32_t kHeight = 6;

private:
    std::vector<NRect>& painted_;
};

/// Counts its destructions, to tell who deletes an attached object.
class Tracked : public NObject {
public:
    // The counter is changed in the destructor and must therefore outlive the object, which is why
    // the test declares it outside the scope that holds the contents.
    explicit Tracked(int& deletions) : deletions_(deletions) {}
    ~Tracked() override { ++deletions_; }

private:
    int& deletions_;
};

// Gathers the two output values of GetSize into one NSize, so that a case compares both in a
// single expectation.
NSize SizeOf(const NContentData& content, NDrawer& drawer) {
    NSize size;
    content.GetSize(drawer, size.width, size.height);
    return size;
}

} // namespace

TEST(ContentData, NaturalSizeCombinesTextImageSpacingAndBorders) {
    ContentDrawer drawer;
    struct Case {
        const char* name;
        NContentRef content;
        NSize expected;
    };
    NContentRef ownBorders = NMakeTextContent("ab");
    // With a side border of 3 and a top and bottom border of 1, the expected size is the text plus
    // 6 and plus 2; the style's own borders no longer enter the sum.
    ownBorders.MakePrivate().SetBorders(3, 1);
    NContentRef wideSpacing = NMakeTextIconContent("abcd", NStdIcon::Ok, NContentLayout::ImageRight);
    // Chosen relative to the style's spacing, so that it stays larger than the style's whatever
    // that metric is, and the 5 extra pixels show up in the expected width.
    wideSpacing.MakePrivate().SetSpacing(kSpaceX + 5);
    std::vector<NRect> painted;
    // The text stays set but must not influence the size: the custom object replaces it in
    // measuring.
    NContentRef object = NMakeTextContent("ignored");
    object.MakePrivate().SetCustomImage(
        NOwnedPointer<NContentImageObject>(std::make_unique<RecordingImage>(painted)));
    // A paint function takes the object's place, and with it its size.
    NContentRef paintedPlace = NMakeEmptyContent();
    paintedPlace.MakePrivate().SetCustomImage(
        NOwnedPointer<NContentImageObject>(std::make_unique<RecordingImage>(painted)),
        [](const NContentData&, NDrawer&, const NRect&) {});
    // Beside each other, image and text add up in width along with the horizontal spacing, and the
    // taller one gives the height. Above each other the roles swap: heights and vertical spacing
    // add up, and the wider part gives the width. Borders are added once on each side around the
    // whole, not around each part.
    const Case cases[] = {
        {"text", NMakeTextContent("Hello"), {5 * kChar + 2 * kBorderX, kLine + 2 * kBorderY}},
        // An empty text is one line high; a content of no width gets no side borders.
        {"empty text", NMakeTextContent(""), {0, kLine + 2 * kBorderY}},
        {"nothing", NMakeEmptyContent(), {0, 2 * kBorderY}},
        {"line breaks",
         NMakeTextContent("ab\ncdef", NContentData::kDefaultTextFormat),
         {4 * kChar + 2 * kBorderX, 2 * kLine + 2 * kBorderY}},
        {"icon", NMakeStdIconContent(NStdIcon::Ok), {kIcon + 2 * kBorderX, kIcon + 2 * kBorderY}},
        {"icon left of text",
         NMakeTextIconContent("abcd", NStdIcon::Ok, NContentLayout::ImageLeft),
         {kIcon + kSpaceX + 4 * kChar + 2 * kBorderX, std::max(kIcon, kLine) + 2 * kBorderY}},
        {"icon above text",
         NMakeTextIconContent("abcd", NStdIcon::Ok, NContentLayout::ImageAbove),
         {4 * kChar + 2 * kBorderX, kIcon + kSpaceY + kLine + 2 * kBorderY}},
        {"icon above a narrow text",
         NMakeTextIconContent("a", NStdIcon::Ok, NContentLayout::ImageAbove),
         {std::max(kIcon, kChar) + 2 * kBorderX, kIcon + kSpaceY + kLine + 2 * kBorderY}},
        {"own spacing above the style's",
         wideSpacing,
         {kIcon + kSpaceX + 5 + 4 * kChar + 2 * kBorderX, kLine + 2 * kBorderY}},
        {"own borders", ownBorders, {2 * kChar + 6, kLine + 2}},
        {"custom object over text",
         object,
         {RecordingImage::kWidth + 2 * kBorderX, RecordingImage::kHeight + 2 * kBorderY}},
        {"custom object with a paint function", paintedPlace, {0, 2 * kBorderY}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SizeOf(*c.content, *drawer), c.expected) << c.name;
}

TEST(ContentData, WrappedTextMeasuresAgreeWithItsLines) {
    ContentDrawer drawer;
    NFont& font = drawer.Font();
    // The explicit format makes this text wrap. The same text made without that argument, further
    // down, stays on a single line.
    const NContentRef content = NMakeTextContent("aaa bb cccc", NContentData::kDefaultTextFormat);
    // The widest word is what a wrapped text cannot go below.
    EXPECT_EQ(content->GetNeededWidth(*drawer), 4 * kChar + 2 * kBorderX);
    // The needed height is that of one line, because with enough width the whole text fits on it.
    // Needed width and needed height are thus separate minimums and not a size that holds the
    // text.
    EXPECT_EQ(content->GetNeededHeight(*drawer), kLine + 2 * kBorderY);
    EXPECT_TRUE(content->IsMultiLine());

    // Two lines fit "aaa bb" over "cccc"; three lines only need the widest word.
    const int32_t twoLines = std::max(font.GetTextWidth("aaa bb"), font.GetTextWidth("cccc"));
    EXPECT_EQ(content->GetWidthForHeight(*drawer, 2 * kLine + 2 * kBorderY), twoLines + 2 * kBorderX);
    EXPECT_EQ(content->GetWidthForHeight(*drawer, 3 * kLine + 2 * kBorderY), 4 * kChar + 2 * kBorderX);

    int32_t used = 0;
    // Returns the height for the offered width and stores the width really taken. At exactly the
    // two-line width both words of the first line still fit, so nothing is lost to rounding or to
    // an edge counted twice.
    EXPECT_EQ(content->GetSizeForWidth(*drawer, twoLines + 2 * kBorderX, &used), 2 * kLine + 2 * kBorderY);
    EXPECT_EQ(used, twoLines + 2 * kBorderX);
    // One pixel less pushes "bb" to a line of its own. The width taken then falls to the widest
    // word, "cccc", and does not stay at the width offered.
    EXPECT_EQ(content->GetSizeForWidth(*drawer, twoLines - 1 + 2 * kBorderX, &used),
              3 * kLine + 2 * kBorderY);
    EXPECT_EQ(used, 4 * kChar + 2 * kBorderX);

    // A single-line text keeps its one line whatever the height.
    const NContentRef single = NMakeTextContent("aaa bb cccc");
    EXPECT_FALSE(single->IsMultiLine());
    // The height given leaves out the borders and is smaller than the content needs, yet the width
    // stays that of the full line.
    EXPECT_EQ(single->GetWidthForHeight(*drawer, kLine), font.GetTextWidth("aaa bb cccc") + 2 * kBorderX);
    EXPECT_EQ(single->GetNeededWidth(*drawer), font.GetTextWidth("aaa bb cccc") + 2 * kBorderX);
}

// The custom image has a fixed size, so the rectangle it is painted in reveals the box the
// alignment chose. An edge on its own pulls the box to that side, centring splits the free room,
// and left or top keeps the full extent of the rectangle in the direction it is combined for.
TEST(ContentData, AlignmentPlacesTheMeasuredBoxInThePaintRectangle) {
    constexpr NRect kArea{0, 0, 59, 39};
    const int32_t boxWidth = RecordingImage::kWidth + 2 * kBorderX;
    const int32_t boxHeight = RecordingImage::kHeight + 2 * kBorderY;
    // The area spans 0 to 59 and 0 to 39 inclusive, hence 60 and 40 here. The division drops an
    // odd pixel, so the larger half of the free room lies right of or below the box.
    const int32_t centredLeft = (60 - boxWidth) / 2;
    const int32_t centredTop = (40 - boxHeight) / 2;
    struct Case {
        uint8_t alignment;
        NRect box;
    };
    const Case cases[] = {
        // Left and top: no alignment step, the content fills the rectangle.
        {kAlignLeft | kAlignTop, kArea},
        {kAlignCenter, {centredLeft, centredTop, centredLeft + boxWidth - 1, centredTop + boxHeight - 1}},
        // Right and top: against the right edge, with the full height.
        {kAlignRight | kAlignTop, {60 - boxWidth, 0, 59, 39}},
        {kAlignRight | kAlignBottom, {60 - boxWidth, 40 - boxHeight, 59, 39}},
        // Left alone keeps the full width and centres down.
        {kAlignLeft, {0, centredTop, 59, centredTop + boxHeight - 1}},
    };
    // Drawer, list and content are new for each case, so exactly one recorded rectangle proves
    // that a single Paint call paints the image once.
    for (const Case& c : cases) {
        ContentDrawer drawer;
        std::vector<NRect> painted;
        NContentData content;
        content.SetCustomImage(NOwnedPointer<NContentImageObject>(std::make_unique<RecordingImage>(painted)));
        content.SetAlignment(c.alignment);
        content.Paint(*drawer, kArea);
        ASSERT_EQ(painted.size(), 1U);
        // The borders belong to the aligned box and come off its edges afterwards. When the box
        // fills the area, the image is handed the whole inside and not its natural 10 x 6.
        const NRect inside{c.box.left + kBorderX, c.box.top + kBorderY, c.box.right - kBorderX,
                           c.box.bottom - kBorderY};
        EXPECT_EQ(painted[0], inside) << int(c.alignment);
        // The clip is the content's rectangle while it paints, and the drawer's own again afterwards.
        EXPECT_EQ((*drawer).GetClipRect(), (NRect{0, 0, 63, 39}));
    }

    // A box larger than the rectangle is cut to it: the content then fills the rectangle.
    ContentDrawer drawer;
    std::vector<NRect> painted;
    NContentData content;
    content.SetCustomImage(NOwnedPointer<NContentImageObject>(std::make_unique<RecordingImage>(painted)));
    content.SetAlignment(kAlignCenter);
    // This rectangle is 8 x 6 pixels, narrower than the image alone. Centring a larger box without
    // cutting it would give a left edge before 20 and paint outside the rectangle.
    content.Paint(*drawer, {20, 10, 27, 15});
    ASSERT_EQ(painted.size(), 1U);
    EXPECT_EQ(painted[0], (NRect{20 + kBorderX, 10 + kBorderY, 27 - kBorderX, 15 - kBorderY}));
}

TEST(ContentData, TextAndImageSplitTheRectangleByLayout) {
    constexpr int32_t kImageWidth = 6;
    constexpr int32_t kImageHeight = 4;
    NBitmap image(kImageWidth, kImageHeight);
    image.Fill(NColorFromValue(0xFF00C000));
    // Inside the style's borders of the rectangle (0, 0, 63, 39).
    const int32_t x1 = kBorderX;
    const int32_t y1 = kBorderY;
    const int32_t x2 = 63 - kBorderX;
    const int32_t y2 = 39 - kBorderY;
    struct Case {
        NContentLayout layout;
        NRect text;
        NPoint image;
    };
    // The gap lies between the two parts: with the image on the right, the text ends at x2 -
    // kSpaceX - 6 and the image starts at x2 - 5, which leaves exactly kSpaceX columns free. The
    // image takes its own size off the split direction, and the text gets the rest.
    const Case cases[] = {
        {NContentLayout::ImageRight, {x1, y1, x2 - kSpaceX - kImageWidth, y2}, {x2 - kImageWidth + 1, y1}},
        {NContentLayout::ImageLeft, {x1 + kSpaceX + kImageWidth, y1, x2, y2}, {x1, y1}},
        {NContentLayout::ImageBelow, {x1, y1, x2, y2 - kSpaceY - kImageHeight}, {x1, y2 - kImageHeight + 1}},
        {NContentLayout::ImageAbove, {x1, y1 + kSpaceY + kImageHeight, x2, y2}, {x1, y1}},
    };
    // Text centred both ways, so that every edge of its rectangle shows; the image at its rectangle's
    // top left corner.
    constexpr uint8_t kCentred = 9;
    // The shift binds last, so this is (255 * (alpha + 1)) >> 8. A style value of 255 keeps 255,
    // and 128 gives 32895 >> 8 = 128. The image is drawn at this opacity, while the text colour is
    // used unscaled.
    const uint8_t opacity =
        static_cast<uint8_t>(255 * (NTestStyle::StdMetric(NStdMetric::AlphaEnabled) + 1) >> 8);
    const NColor textColor = NTestStyle::StdColor(NStdColor::Text);
    // The reference draws the text in this colour as it stands, so the comparison counts on the
    // style's text colour being opaque.
    ASSERT_EQ(textColor.alpha, 255);
    for (const Case& c : cases) {
        NContentRef content = NMakeTextBitmapContent("ab", &image, c.layout);
        content.MakePrivate().SetTextFormat(kCentred);
        // Pins the image to the top left corner of its part. The expected points in the cases are
        // such corners, and another alignment would shift the image within the leftover room.
        content.MakePrivate().SetImageAlignment(kFitLeft | kFitTop);
        ContentDrawer painted;
        content->Paint(*painted, {0, 0, 63, 39});

        // Draws text and image separately at the expected places. Comparing whole bitmaps also
        // catches stray pixels outside both rectangles, which checking single points would miss.
        ContentDrawer reference;
        (*reference)
            .AlignedTextOut(&reference.Font(), c.text.left, c.text.top, c.text.right, c.text.bottom, "ab",
                            kCentred, textColor, NColorOp::Alphablend);
        (*reference)
            .DrawBitmapFitted(c.image.x, c.image.y, c.image.x + kImageWidth - 1, c.image.y + kImageHeight - 1,
                              &image, 0, 0, kImageWidth - 1, kImageHeight - 1, 0, opacity,
                              NColorOp::Alphablend);
        EXPECT_TRUE(painted.SamePixels(reference)) << static_cast<int>(c.layout);
    }
}

TEST(ContentData, CopiesShareTextCloneOwnedObjectsAndOnlyReferToTheExtraObject) {
    int deletions = 0;
    std::vector<NRect> painted;
    {
        NContentData original;
        original.SetText("shared");
        original.SetExtraObject(NOwnedPointer<NObject>(std::make_unique<Tracked>(deletions)));
        original.SetCustomImage(
            NOwnedPointer<NContentImageObject>(std::make_unique<RecordingImage>(painted)));
        auto document = std::make_unique<NSTML>();
        document->SetText("<b>bold</b>");
        // Taken before the move, since the pointer in document is null afterwards. It is only
        // compared with the copy's document and tells a clone from a shared one.
        NSTML* documentAddress = document.get();
        NContentData withRichText;
        withRichText.SetRichText(std::move(document));
        {
            // The extra object must be the same address in both contents, but the copy does not
            // own it. If it did, leaving this inner scope would already raise the counter.
            const NContentData copy(original);
            EXPECT_EQ(copy.GetExtraObject(), original.GetExtraObject());
            EXPECT_EQ(copy.GetText(), "shared");
            const NContentData richCopy(withRichText);
            ASSERT_NE(richCopy.GetRichText(), nullptr);
            EXPECT_NE(richCopy.GetRichText(), documentAddress);
        }
        // The copy is gone and the object with it only once its owner goes.
        EXPECT_EQ(deletions, 0);
    }
    // Exactly one deletion: the original deletes the object when it goes, and the copy did not
    // delete it as well.
    EXPECT_EQ(deletions, 1);
}

// Follows one block through its life: shared by assignment, split by MakePrivate, then changed in
// place. A holder must call MakePrivate before each change, and the content reached through the
// other holder stays as it was.
TEST(ContentData, SharedBlocksCopyOnWrite) {
    NContentRef first = NMakeTextContent("one");
    NContentRef second = first;
    EXPECT_EQ(first.GetBlock(), second.GetBlock());
    EXPECT_EQ(first.GetBlock()->GetReferenceCount(), 2);

    // The block has two holders, so MakePrivate moves second to a copy before the text is set.
    // This gives up its hold on the old block, whose count falls from 2 to 1.
    second.MakePrivate().SetText("two");
    EXPECT_NE(first.GetBlock(), second.GetBlock());
    EXPECT_EQ(first->GetText(), "one");
    EXPECT_EQ(second->GetText(), "two");
    EXPECT_EQ(first.GetBlock()->GetReferenceCount(), 1);

    // A block held once is changed in place.
    NSharedContent* block = second.GetBlock();
    // The same address as before shows that no copy is made without a second holder.
    second.MakePrivate().SetText("three");
    EXPECT_EQ(second.GetBlock(), block);

    NContentRef empty;
    EXPECT_FALSE(empty);
    // A reference without a block is allowed here: MakePrivate gives it a fresh content to write
    // to.
    empty.MakePrivate().SetText("new");
    EXPECT_EQ(empty->GetText(), "new");
}

TEST(ContentData, TextPaintsInTheExplicitColourOrTheStyleColour) {
    constexpr NColor kOrange = NColorFromValue(0xFFFF8000);
    constexpr NRect kArea{0, 0, 63, 39};
    const NRect inside{kBorderX, kBorderY, 63 - kBorderX, 39 - kBorderY};
    struct Case {
        int32_t colorId;
        uint8_t textAlpha;
        NColor expected;
    };
    NColor halfOrange = kOrange;
    // The text's alpha scales the colour's own: 128 * 256 >> 8 = 128 for an opaque colour.
    halfOrange.alpha = 128 * (255 + 1) >> 8;
    const Case cases[] = {
        {NContentData::kExplicitColor, 255, kOrange},
        {static_cast<int32_t>(NStdColor::Red), 255, NTestStyle::StdColor(NStdColor::Red)},
        {NContentData::kExplicitColor, 128, halfOrange},
    };
    for (const Case& c : cases) {
        NContentData content;
        content.SetText("#a#");
        content.SetExplicitColor(kOrange);
        // The explicit colour is set in each case, but it counts only when the id is
        // kExplicitColor. With the id of a style colour it must be ignored, which the red case
        // proves.
        content.SetColorId(c.colorId);
        content.SetTextAlpha(c.textAlpha);
        ContentDrawer painted;
        content.Paint(*painted, kArea);
        // The reference: the same text drawn straight in the expected colour inside the borders.
        ContentDrawer reference;
        (*reference)
            .AlignedTextOut(&reference.Font(), inside.left, inside.top, inside.right, inside.bottom, "#a#",
                            NContentData::kDefaultTextFormat, c.expected, NColorOp::Alphablend);
        // Guards the comparison below: had the reference drawn nothing, all 2560 pixels would be
        // background and two blank bitmaps would pass as equal.
        EXPECT_LT(reference.CountPixels(ContentDrawer::kBackground), 64 * 40);
        EXPECT_TRUE(painted.SamePixels(reference)) << c.colorId;
    }
}

// Unlike plain text, a rich text does not take a style colour chosen by id. The red case therefore
// expects the same picture as a document painted without a colour of its own.
TEST(ContentData, RichTextTakesTheExplicitColourOnly) {
    constexpr NColor kOrange = NColorFromValue(0xFFFF8000);
    const NRect inside{kBorderX, kBorderY, 63 - kBorderX, 39 - kBorderY};
    struct Case {
        int32_t colorId;
        NColor handedOn;
    };
    // Without an explicit colour the document gets one of alpha 0: it then takes the style's text colour.
    const Case cases[] = {{NContentData::kExplicitColor, kOrange},
                          {static_cast<int32_t>(NStdColor::Red), {}}};
    for (const Case& c : cases) {
        // Rich text resets the colour choice, so it comes first.
        NContentData content;
        content.SetSTML("ab <b>cd</b>");
        content.SetExplicitColor(kOrange);
        content.SetColorId(c.colorId);
        ContentDrawer painted;
        content.Paint(*painted, {0, 0, 63, 39});
        // A second document with the same markup is painted directly into the area inside the
        // borders, so any difference comes from what the content passes on: rectangle, font or
        // colour.
        NSTML document;
        document.SetText("ab <b>cd</b>");
        ContentDrawer reference;
        document.Paint(*reference, inside, false, NContentData::kControlFont, c.handedOn);
        EXPECT_LT(reference.CountPixels(ContentDrawer::kBackground), 64 * 40);
        EXPECT_TRUE(painted.SamePixels(reference)) << c.colorId;
    }
}

TEST(ContentData, AlphaMaskPaintsInTheMaskColourWithTheImageAlpha) {
    NAlphaMask mask;
    mask.Create(6, 6);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 6; ++x)
            mask.SetValue(x, y, 255);
    // The mask supplies only coverage, here full in each of its 6 x 6 pixels, and the colour comes
    // from the style entry named with it.
    NContentRef content = NMakeMaskContent(&mask, NStdColor::Blue);
    content.MakePrivate().SetImageAlpha(128);

    ContentDrawer drawer;
    content->Paint(*drawer, {0, 0, 63, 39});
    // The reference: the mask colour at the image alpha scaled by the enabled opacity, filled plainly.
    NColor expected = NTestStyle::StdColor(NStdColor::Blue);
    // Two scalings follow each other, each as value * (alpha + 1) >> 8. With an enabled opacity of
    // 255 and an opaque colour, 128 stays 128 through both. The order of rounding must match the
    // painting code, or the blended pixel could differ by one step.
    const int32_t opacity = 128 * (NTestStyle::StdMetric(NStdMetric::AlphaEnabled) + 1) >> 8;
    expected.alpha = static_cast<uint8_t>(opacity * (expected.alpha + 1) >> 8);
    ContentDrawer reference;
    (*reference).FillRectangle(0, 0, 63, 39, expected, NColorOp::Alphablend);
    // The middle of the 64 x 40 bitmap must lie within the mask, so the small mask is expected
    // around the centre and not in a corner.
    const NColor painted = (*drawer).GetPixel(32, 20);
    EXPECT_EQ(painted, (*reference).GetPixel(32, 20));
    EXPECT_NE(painted, ContentDrawer::kBackground);
    // The mask covers 6 x 6 pixels and nothing else.
    EXPECT_EQ(drawer.CountPixels(painted), 36);
}

TEST(ContentData, LoadsContentAttributes) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> attributes;
        bool richText;
        NString text;
        bool icon;
        bool stdBitmap;
    };
    // The attributes are ranked, not combined: markup leaves text and image unset, and an icon
    // displaces a bitmap. In the first and third attribute sets nothing else is given that could
    // fill the remaining fields.
    const Case cases[] = {
        {"text", {{"text", "Hi"}}, false, "Hi", false, false},
        {"stml wins over text, icon and bitmap",
         {{"stml", "<b>x</b>"}, {"text", "Hi"}, {"icon", "ok"}},
         true,
         "",
         false,
         false},
        {"icon wins over bitmap", {{"icon", "ok"}, {"bitmap", "question"}}, false, "", true, false},
        {"bitmap", {{"bitmap", "question"}}, false, "", false, true},
    };
    for (const Case& c : cases) {
        NXMLItem element("static");
        for (const auto& [name, value] : c.attributes)
            element.SetAttribute(name, value);
        NContentData content;
        content.LoadFromXml(element);
        EXPECT_EQ(content.HasRichText(), c.richText) << c.name;
        EXPECT_EQ(content.GetText(), c.text) << c.name;
        EXPECT_EQ(std::holds_alternative<NStdIcon>(content.GetImageSource()), c.icon) << c.name;
        EXPECT_EQ(std::holds_alternative<NStdBitmap>(content.GetImageSource()), c.stdBitmap) << c.name;
    }

    NXMLItem element("static");
    element.SetAttribute("icon", "Save");
    element.SetAttribute("font", "Bold");
    element.SetAttribute("alignment", "right,top");
    element.SetAttribute("borderx", "3");
    // Reading stops at the first character that is not a digit, so this counts as 7 and the
    // expected height below is the icon plus 14.
    element.SetAttribute("bordery", "7x");
    element.SetAttribute("spacebetweentextandbitmap", "9");
    NContentData content;
    content.LoadFromXml(element);
    EXPECT_EQ(std::get<NStdIcon>(content.GetImageSource()), NStdIcon::Save);
    EXPECT_EQ(content.GetFontId(), static_cast<int32_t>(NStdFont::Bold));
    EXPECT_EQ(content.GetAlignment(), kAlignRight | kAlignTop);
    ContentDrawer drawer;
    // The spacing of 9 does not appear in the size, because without a text there is nothing to
    // separate the icon from.
    EXPECT_EQ(SizeOf(content, *drawer), (NSize{kIcon + 6, kIcon + 14}));

    // Attributes read before a bad alignment stay; a text replaces rich text read earlier.
    NXMLItem bad("static");
    bad.SetAttribute("text", "kept");
    // The accepted value above names the horizontal side first; this reversed order is rejected
    // with an exception. The text has been taken over by then, so a failed load may leave the
    // content partly changed.
    bad.SetAttribute("alignment", "top,left");
    NContentData failed;
    failed.SetSTML("<b>old</b>");
    EXPECT_THROW(failed.LoadFromXml(bad), NException);
    EXPECT_FALSE(failed.HasRichText());
    EXPECT_EQ(failed.GetText(), "kept");

    // Malformed markup fails before the content is touched: no half document replaces what it showed.
    NXMLItem malformed("static");
    // An unclosed tag makes the markup fail to parse. In contrast to the bad alignment, this
    // failure must leave the content entirely as it was.
    malformed.SetAttribute("stml", "<b");
    NContentData kept;
    kept.SetText("kept");
    EXPECT_THROW(kept.LoadFromXml(malformed), NException);
    EXPECT_FALSE(kept.HasRichText());
    EXPECT_EQ(kept.GetText(), "kept");
}

TEST(ContentData, OutlandishNumbersFromADescriptionGiveSaneSizes) {
    ContentDrawer drawer;
    // A spacing beyond any screen is cut to the largest own spacing instead of overflowing the sums.
    for (const char* spacing : {"2147483647", "99999999999"}) {
        NXMLItem element("static");
        element.SetAttribute("text", "ab");
        element.SetAttribute("icon", "ok");
        element.SetAttribute("spacebetweentextandbitmap", spacing);
        NContentData content;
        // The layout is set in code because the element does not name one. Side by side, the
        // spacing enters the width and would overflow there if it were not cut.
        content.SetLayout(NContentLayout::ImageRight);
        content.LoadFromXml(element);
        const int32_t wide = kIcon + NContentData::kMaxSpacing + 2 * kChar + 2 * kBorderX;
        EXPECT_EQ(SizeOf(content, *drawer), (NSize{wide, std::max(kIcon, kLine) + 2 * kBorderY})) << spacing;
        EXPECT_EQ(content.GetNeededWidth(*drawer), wide) << spacing;
        // No result is compared: with a spacing far wider than the 64 pixels, painting has to cope
        // with parts that have no room left.
        content.Paint(*drawer, {0, 0, 63, 39});
    }
    // Borders that eat more than the content leave nothing, never less.
    NXMLItem element("static");
    element.SetAttribute("text", "ab");
    // Twice this border is -65536, far more than the text's size, so each measure would turn
    // negative unless it is held at 0.
    element.SetAttribute("borderx", "-32768");
    element.SetAttribute("bordery", "-32768");
    NContentData content;
    content.LoadFromXml(element);
    EXPECT_EQ(SizeOf(content, *drawer), (NSize{0, 0}));
    EXPECT_EQ(content.GetNeededWidth(*drawer), 0);
    EXPECT_EQ(content.GetNeededHeight(*drawer), 0);
    EXPECT_EQ(content.GetWidthForHeight(*drawer, 20), 0);
    // Starts at -1 so that the 0 expected afterwards proves the value was written.
    int32_t used = -1;
    EXPECT_EQ(content.GetSizeForWidth(*drawer, 20, &used), 0);
    EXPECT_EQ(used, 0);
    content.SetAlignment(kAlignCenter);
    // Centring a box of size 0 must also get through; here too the call itself is the test.
    content.Paint(*drawer, {0, 0, 63, 39});
}

TEST(ContentData, LoadingIntoASharedBlockLeavesTheOtherHolderAlone) {
    NContentRef shown = NMakeTextContent("before");
    NContentRef other = shown;
    NXMLItem element("static");
    element.SetAttribute("text", "after");
    // Takes the reference itself, so it can give shown a block of its own before loading. Writing
    // straight into the shared block would change the text for other as well.
    NLoadContentFromXml(shown, element);
    EXPECT_EQ(shown->GetText(), "after");
    EXPECT_EQ(other->GetText(), "before");
}
