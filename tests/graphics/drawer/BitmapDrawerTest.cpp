/*
 * Draws on small in-memory bitmaps through NDrawerToNBitmap and checks the result pixel by pixel,
 * either against values worked out by hand or against a second way of reaching the same picture. A
 * test fills its target with known colours, binds a drawer to the target's address, draws, and
 * then reads the bitmap directly. The clip rectangle and the pen can be read back from the bitmap
 * after being set through the drawer. Rectangles are given by inclusive corners, so 0 to 15 covers
 * 16 pixels. The tests build their own bitmaps; the list of error reports is the only changeable
 * state at namespace scope.
 */
#include "foundation/NException.h"
#include "foundation/text/NString.h"
#include "graphics/NAlphaMask.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// NColor is initialised in the order blue, green, red, alpha, so this helper lets the tests write
// colours in the usual order. The casts keep only the low eight bits of an argument: 256 would
// become 0.
NColor Rgba(int red, int green, int blue, int alpha) {
    return NColor{static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red),
                  static_cast<uint8_t>(alpha)};
}

NBitmap Filled(int32_t width, int32_t height, NColor color) {
    NBitmap bitmap(width, height);
    bitmap.Fill(color);
    return bitmap;
}

/// Every pixel different, alpha included, so that a blit that reads the wrong place shows.
NBitmap Numbered(int32_t width, int32_t height) {
    // The factors 7 and 13 are odd, so red repeats only after 256 columns and green only after 256
    // rows; larger bitmaps would hold equal pixels. Alpha stays within 128 to 255. Pixel (1, 0),
    // for example, is red 7, green 0, blue 1, alpha 131.
    NBitmap bitmap(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            bitmap.PixelAt(x, y) = Rgba(x * 7 % 256, y * 13 % 256, (x + y) % 256, 128 + (x * 3 + y) % 128);
    return bitmap;
}

// Copies the pixels row after row into a vector of its own, so a snapshot taken before drawing is
// unaffected by what is drawn later. It covers the whole bitmap, whatever the clip rectangle is.
std::vector<NColor> PixelsOf(const NBitmap& bitmap) {
    return std::vector<NColor>(bitmap.Pixels(), bitmap.Pixels() + bitmap.Width() * bitmap.Height());
}

/// mix(s, d, a) by the blending rule, for the expected values.
uint8_t Mix(int source, int target, int weight) {
    // The weights add up to 255 but the sum is divided by 256, so even a mix of equal values comes
    // out lower: Mix(200, 200, 0) is 51000 >> 8 = 199, and Mix(255, 0, 255) is 254. Rounding this
    // differently would put the expected values off by one.
    return static_cast<uint8_t>((source * weight + target * (255 - weight)) >> 8);
}

} // namespace

TEST(BitmapDrawer, TakesItsSizeAndClipFromTheTarget) {
    NBitmap target = Filled(100, 50, NColor{});
    NDrawerToNBitmap drawer(&target);
    EXPECT_EQ(drawer.GetWidth(), 100);
    EXPECT_EQ(drawer.GetHeight(), 50);
    // A clip rectangle larger than the target is cut to it. The corners are inclusive, so a width
    // of 100 ends at column 99 and a height of 50 at row 49.
    drawer.SetClipRect(NRect{-5, -5, 10000, 10000});
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments.
    EXPECT_EQ(drawer.GetClipRect(), (NRect{0, 0, 99, 49}));
    drawer.SetClipRect(NRect{10, 20, 30, 40});
    EXPECT_EQ(target.ClipRect(), (NRect{10, 20, 30, 40}));

    // A drawer without a target has size 0, and its clip rectangle is the empty one, whose
    // inclusive right and bottom lie one before left and top. The writes and pen moves below have
    // to pass without effect, and a read gives opaque black.
    NDrawerToNBitmap unbound;
    EXPECT_EQ(unbound.GetWidth(), 0);
    EXPECT_EQ(unbound.GetClipRect(), (NRect{0, 0, -1, -1}));
    unbound.SetPixel(0, 0, NColor{});
    unbound.MoveTo(1, 1);
    unbound.LineTo(5, 5, NColor{}, NColorOp::Copy);
    EXPECT_EQ(unbound.GetPixel(0, 0), Rgba(0, 0, 0, 255));
}

TEST(BitmapDrawer, ReadsAndWritesSinglePixelsOnlyInsideTheClip) {
    NBitmap target = Filled(10, 10, Rgba(1, 2, 3, 4));
    NDrawerToNBitmap drawer(&target);
    // The clip is two pixels in from the left and top, so (2, 7) is a corner that still belongs to
    // it, while (1, 5) is a valid pixel of the bitmap just outside.
    drawer.SetClipRect(NRect{2, 2, 7, 7});
    drawer.SetPixel(2, 7, Rgba(200, 100, 50, 128)); // stored as given, not blended
    drawer.SetPixel(1, 5, Rgba(9, 9, 9, 9));
    // The extreme coordinates show that the bounds test holds at both ends of the integer range,
    // where an offset computed before the test would overflow.
    drawer.SetPixel(kMax, kMin, Rgba(9, 9, 9, 9));
    EXPECT_EQ(target.PixelAt(2, 7), Rgba(200, 100, 50, 128));
    EXPECT_EQ(target.PixelAt(1, 5), Rgba(1, 2, 3, 4));
    EXPECT_EQ(drawer.GetPixel(2, 7), Rgba(200, 100, 50, 128));
    EXPECT_EQ(drawer.GetPixel(1, 5), Rgba(0, 0, 0, 255)); // inside the bitmap, outside the clip
    EXPECT_EQ(drawer.GetPixel(kMin, kMax), Rgba(0, 0, 0, 255));

    // An indexed target is read through its colour table and never written.
    NBitmap indexed;
    const NColor colors[] = {Rgba(10, 20, 30, 40)};
    indexed.CreateIndexed(4, 4, colors);
    // Sets the full stride of all four rows to index 0, so every pixel reads as the single table
    // colour and the result does not depend on what the index memory held before.
    std::fill(indexed.Indices(), indexed.Indices() + indexed.IndexStride() * 4, uint8_t{0});
    NDrawerToNBitmap indexedDrawer(&indexed);
    indexedDrawer.SetPixel(1, 1, Rgba(99, 99, 99, 99));
    EXPECT_EQ(indexedDrawer.GetPixel(1, 1), Rgba(10, 20, 30, 40));
}

TEST(BitmapDrawer, CopiesAnAreaAsGetPixelReadsEachOfItsPixels) {
    NBitmap target = Numbered(12, 9);
    NDrawerToNBitmap drawer(&target);
    drawer.SetClipRect(NRect{1, 2, 10, 7});
    // The view reads through the clipped drawer. Its expected pixels come from its own GetPixel,
    // so the comparison holds whatever mapping the view applies to coordinates.
    NDrawer view(&drawer, 3, 1);
    struct Case {
        NDrawer* reader;
        int32_t left;
        int32_t top;
        int32_t width;
        int32_t height;
    };
    // Inside the clip, across its edges, wholly outside it, at the integer range's edge; and through a view.
    const Case cases[] = {{&drawer, 2, 3, 5, 4},           {&drawer, -3, -2, 18, 14}, {&drawer, 20, 20, 3, 3},
                          {&drawer, kMax - 1, kMin, 4, 3}, {&view, -4, 0, 9, 8},      {&view, 0, 0, 1, 1}};
    for (const Case& c : cases) {
        NBitmap read(c.width, c.height);
        // This colour occurs neither in the numbered target, whose alpha is at least 128, nor as
        // the opaque black of outside pixels, so a pixel that CopyPixelsTo leaves out cannot pass.
        read.Fill(Rgba(1, 1, 1, 1));
        read.SetClipRect(NRect{0, 0, 0, 0}); // the reading takes no notice of the image's own clip
        c.reader->CopyPixelsTo(c.left, c.top, read);
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) {
                // The sum is taken in 64 bits because the fourth case starts at kMax - 1 and is 4
                // wide: its columns 2 and 3 lie beyond int32_t.
                const int64_t px = int64_t{c.left} + x;
                const int64_t py = int64_t{c.top} + y;
                // Positions beyond int32_t cannot be passed to GetPixel at all, so opaque black,
                // the value of any pixel outside the clip, is expected for them directly.
                const NColor expected = px > kMax || py > kMax ? Rgba(0, 0, 0, 255)
                                                               : c.reader->GetPixel(static_cast<int32_t>(px),
                                                                                    static_cast<int32_t>(py));
                ASSERT_EQ(read.PixelAt(x, y), expected) << c.left << "," << c.top << " + " << x << "," << y;
            }
        // The one-pixel clip set above neither limits the reading nor is changed by it.
        EXPECT_EQ(read.ClipRect(), (NRect{0, 0, 0, 0}));
    }

    // Without a target every pixel reads opaque black; an empty image takes nothing.
    NDrawerToNBitmap unbound;
    NBitmap read = Filled(3, 2, Rgba(5, 5, 5, 5));
    unbound.CopyPixelsTo(0, 0, read);
    EXPECT_EQ(PixelsOf(read), std::vector<NColor>(6, Rgba(0, 0, 0, 255)));
    NBitmap empty;
    drawer.CopyPixelsTo(0, 0, empty);
    EXPECT_TRUE(empty.IsEmpty());
}

// Runs each primitive with an operation below and two above the valid range and requires the
// target to stay identical, byte for byte.
TEST(BitmapDrawer, DrawsNothingForOperationsOutsideOneToSixteen) {
    NBitmap source = Numbered(8, 8);
    NAlphaMask mask;
    mask.Create(8, 8);
    // Gives the mask a value other than zero, so that an unchanged target cannot be put down to a
    // blank mask.
    mask.Sectors()[0].uniform = 200;
    const std::array<NPoint, 3> points{{{0, 0}, {15, 3}, {4, 15}}};
    using Primitive = std::function<void(NDrawerToNBitmap&, NColorOp)>;
    const NColor color = Rgba(255, 128, 0, 200);
    // The lambdas capture by reference, so source, mask, points and color must outlive this array.
    // The position of an entry is the number printed when a check fails, so a new entry in the
    // middle shifts the later ones.
    const Primitive primitives[] = {
        [&](NDrawerToNBitmap& d, NColorOp op) { d.BitBlt(0, 0, 15, 15, &source, 0, 0, 255, op); },
        [&](NDrawerToNBitmap& d, NColorOp op) { d.PatBlt(0, 0, 15, 15, &source, 0, 0, 7, 7, 255, op); },
        [&](NDrawerToNBitmap& d, NColorOp op) { d.StretchBlt(0, 0, 15, 15, &source, 0, 0, 7, 7, 255, op); },
        [&](NDrawerToNBitmap& d, NColorOp op) { d.StretchBltH(0, 0, 15, 15, &source, 0, 0, 7, 7, 255, op); },
        [&](NDrawerToNBitmap& d, NColorOp op) { d.StretchBltV(0, 0, 15, 15, &source, 0, 0, 7, 7, 255, op); },
        [&](NDrawerToNBitmap& d, NColorOp op) { d.MaskBlt(0, 0, 15, 15, &mask, 0, 0, color, op); },
        [&](NDrawerToNBitmap& d, NColorOp op) {
            // A line starts at the pen, so the pen is placed first; moving it draws nothing by
            // itself.
            d.MoveTo(0, 0);
            d.LineTo(15, 9, color, op);
        },
        [&](NDrawerToNBitmap& d, NColorOp op) {
            // The floating-point line starts from the position set by MoveToF, with ends that fall
            // between whole pixels.
            d.MoveToF(0.5, 0.5);
            d.LineToF(14.5, 3.25, color, op);
        },
        [&](NDrawerToNBitmap& d, NColorOp op) { d.Rectangle(1, 1, 14, 14, color, op); },
        [&](NDrawerToNBitmap& d, NColorOp op) { d.FillRectangle(1, 1, 14, 14, color, op); },
        [&](NDrawerToNBitmap& d, NColorOp op) {
            d.FillRectangleGradient(1, 1, 14, 14, color, Rgba(0, 0, 0, 255), NGradientDirection::Horizontal,
                                    op);
        },
        [&](NDrawerToNBitmap& d, NColorOp op) { d.RoundRectangle(1, 1, 14, 14, 4, color, op); },
        [&](NDrawerToNBitmap& d, NColorOp op) { d.FillRoundRectangle(1, 1, 14, 14, 4, color, op); },
        [&](NDrawerToNBitmap& d, NColorOp op) { d.Circle(8, 8, 6, color, op); },
        [&](NDrawerToNBitmap& d, NColorOp op) { d.FillCircle(8, 8, 6, color, op); },
        [&](NDrawerToNBitmap& d, NColorOp op) { d.PolyLine(points, color, op); },
        [&](NDrawerToNBitmap& d, NColorOp op) { d.FillPolygon(points, color, op); },
    };
    for (const NColorOp op : {NColorOp::None, NColorOp{17}, NColorOp{255}}) {
        for (size_t i = 0; i < std::size(primitives); ++i) {
            // Every pairing of operation and primitive gets a fresh target, so one that does draw
            // fails alone and does not spoil the checks after it.
            NBitmap target = Filled(16, 16, Rgba(40, 50, 60, 70));
            const std::vector<NColor> before = PixelsOf(target);
            NDrawerToNBitmap drawer(&target);
            primitives[i](drawer, op);
            EXPECT_EQ(PixelsOf(target), before) << "primitive " << i << ", op " << static_cast<int>(op);
        }
    }
}

TEST(BitmapDrawer, PreparesOnlyBitmapsThatHavePixels) {
    NBitmap empty;
    NBitmap one = Filled(1, 1, NColor{});
    // Both a null pointer and a bitmap without pixels are refused with false, and the refused
    // bitmap is not given a system bitmap on the way.
    EXPECT_FALSE(NDrawerToNBitmap::PrepareBitmap(nullptr));
    EXPECT_FALSE(NDrawerToNBitmap::PrepareBitmap(&empty));
    EXPECT_EQ(empty.AlphaSystemBitmap(), nullptr);
    EXPECT_TRUE(NDrawerToNBitmap::PrepareBitmap(&one));
    // UpdateBitmap follows a successful PrepareBitmap, as the second half of the pair. Neither
    // call leaves a system bitmap behind on this target.
    NDrawerToNBitmap::UpdateBitmap(one);
    EXPECT_EQ(one.AlphaSystemBitmap(), nullptr);

    NBitmap created;
    NDrawerToNBitmap::CreateBitmap(created, 30, 20);
    EXPECT_EQ(created.Width(), 30);
    EXPECT_EQ(created.Height(), 20);
    EXPECT_TRUE(created.HasPixels());
}

namespace {

// At namespace scope because the hook below is a lambda without captures and could not reach a
// local vector.
std::vector<NString> gReports;

} // namespace

TEST(BitmapDrawer, ReportsAFailedCreationAndLeavesTheBitmapEmpty) {
    // The list outlives the test, so it is emptied first; otherwise a repeated run in the same
    // process would count the earlier report too.
    gReports.clear();
    NSetErrorReportHook([](const NString& text) { gReports.push_back(text); });
    // Starting from a bitmap that has pixels shows that a failed creation also drops the old
    // contents rather than keeping them.
    NBitmap bitmap = Filled(3, 3, NColor{});
    // 2^31 pixels: refused by the bitmap, caught by the drawer.
    NDrawerToNBitmap::CreateBitmap(bitmap, 1 << 16, 1 << 15);
    // The hook is removed before the first check: a failing ASSERT returns from the test at once
    // and would leave the hook in place for the tests after it.
    NSetErrorReportHook(nullptr);
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_FALSE(bitmap.HasPixels());
    // ASSERT rather than EXPECT, because the next line reads element 0 and must not run on an
    // empty list.
    ASSERT_EQ(gReports.size(), 1u);
    EXPECT_EQ(gReports[0], NString("SYSTEM EXCEPTION! NDrawerToNBitmap::CreateBitmap"));
}

TEST(BitmapDrawer, BitBltCopyKeepsTheSourceWordsAndOtherOpsBlendAtTheOpacity) {
    // The expected values are read from this constant bitmap, while the drawer is handed a
    // separate copy.
    const NBitmap numbered = Numbered(6, 5);
    NBitmap source = numbered;
    NBitmap target = Filled(10, 10, Rgba(0, 0, 0, 255));
    NDrawerToNBitmap drawer(&target);
    // Copy ignores the opacity, alpha included; a start left of the source is cut to its column 0.
    drawer.BitBlt(2, 2, 20, 3, &source, -3, 1, 7, NColorOp::Copy);
    // With source column -3 at x = 2, column 0 lands at x = 2 + 3 = 5, so x = 4 keeps the ground.
    // At the other end the target stops at x = 9, which takes column 4; row 3 takes source row 1 +
    // 1 = 2.
    EXPECT_EQ(target.PixelAt(4, 2), Rgba(0, 0, 0, 255));
    EXPECT_EQ(target.PixelAt(5, 2), numbered.PixelAt(0, 1));
    EXPECT_EQ(target.PixelAt(9, 3), numbered.PixelAt(4, 2));

    NBitmap white = Filled(2, 2, Rgba(255, 255, 255, 255));
    drawer.BitBlt(0, 8, 1, 8, &white, 0, 0, 255, NColorOp::Alphablend);
    drawer.BitBlt(0, 9, 1, 9, &white, 0, 0, 128, NColorOp::Alphablend);
    // Opaque white lands as 254; at opacity 128 the weight is (128 x 256) >> 8 = 128.
    EXPECT_EQ(target.PixelAt(0, 8), Rgba(254, 254, 254, 255));
    // Each colour channel is (255 x 128 + 0 x 127) >> 8 = 127. The alpha remains the target's 255
    // and is not blended.
    EXPECT_EQ(target.PixelAt(1, 9), Rgba(Mix(255, 0, 128), Mix(255, 0, 128), Mix(255, 0, 128), 255));
}

TEST(BitmapDrawer, BlitsReadIndexedSourcesThroughTheirColoursAndNeverWriteIndexedTargets) {
    NBitmap indexed;
    const NColor colors[] = {Rgba(255, 0, 0, 255), Rgba(0, 0, 255, 255)};
    // Two colours in a checkerboard: the index is 0 where x + y is even and 1 where it is odd, so
    // a column or row read one place off shows the other colour.
    indexed.CreateIndexed(5, 3, colors);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            indexed.IndexRow(y)[x] = static_cast<uint8_t>((x + y) % 2);

    NBitmap target = Filled(8, 8, Rgba(0, 0, 0, 0));
    NDrawerToNBitmap drawer(&target);
    drawer.BitBlt(0, 0, 4, 2, &indexed, 0, 0, 255, NColorOp::Copy);
    // The pattern is 5 columns wide and 3 rows high and starts at (0, 3). At x = 6 its column is 6
    // mod 5 = 1 in row 0, which holds index 1.
    drawer.PatBlt(0, 3, 7, 7, &indexed, 0, 0, 4, 2, 255, NColorOp::Copy);
    EXPECT_EQ(target.PixelAt(0, 0), colors[0]);
    EXPECT_EQ(target.PixelAt(3, 2), colors[1]);
    EXPECT_EQ(target.PixelAt(6, 3), colors[1]); // pattern column 1 again at x = 6
    // An index beyond the file's colours shows the table's opaque black, not stray memory.
    indexed.IndexRow(0)[0] = 200;
    // The source pixel read here holds index 200, while the bitmap was created with only two
    // colours.
    drawer.BitBlt(7, 7, 7, 7, &indexed, 0, 0, 255, NColorOp::Copy);
    EXPECT_EQ(target.PixelAt(7, 7), Rgba(0, 0, 0, 255));

    // The raw index bytes are compared, whole strides included, so a stray write past the visible
    // width of a row would show as well.
    const std::vector<uint8_t> indices(indexed.Indices(), indexed.Indices() + indexed.IndexStride() * 3);
    NDrawerToNBitmap intoIndexed(&indexed);
    NBitmap source = Numbered(5, 3);
    // Storing, adding and stretched blending are each tried, since a target of colour indices has
    // no place for the colours any of them would produce.
    intoIndexed.BitBlt(0, 0, 4, 2, &source, 0, 0, 255, NColorOp::Copy);
    intoIndexed.BitBlt(0, 0, 4, 2, &source, 0, 0, 255, NColorOp::Add);
    intoIndexed.StretchBlt(0, 0, 4, 2, &source, 0, 0, 1, 1, 255, NColorOp::Alphablend);
    EXPECT_EQ(std::vector<uint8_t>(indexed.Indices(), indexed.Indices() + indexed.IndexStride() * 3),
              indices);
}

TEST(BitmapDrawer, PatBltKeepsThePhaseOfTheUnclippedCornerAndStaysInsideThePattern) {
    NBitmap pattern = Numbered(3, 3);
    NBitmap target = Filled(10, 10, Rgba(0, 0, 0, 0));
    NDrawerToNBitmap drawer(&target);
    // The clip cuts off the first four columns, more than one period of the 3-wide pattern. Tiling
    // that started at the clip edge would put pattern column 0 at x = 4 instead of column 1.
    drawer.SetClipRect(NRect{4, 0, 9, 9});
    drawer.PatBlt(0, 0, 9, 9, &pattern, 0, 0, 2, 2, 255, NColorOp::Copy);
    EXPECT_EQ(target.PixelAt(4, 0), pattern.PixelAt(1, 0)); // (4 - 0) mod 3
    // Counted from the corner (0, 0), 9 mod 3 = 0 and 5 mod 3 = 2.
    EXPECT_EQ(target.PixelAt(9, 5), pattern.PixelAt(0, 2));
    EXPECT_EQ(target.PixelAt(3, 0), Rgba(0, 0, 0, 0));

    // A pattern rectangle reaching past the pattern is cut to it; one wholly outside draws nothing.
    drawer.SetClipRect(NRect{0, 0, 9, 9});
    NBitmap before = target;
    // The pattern is 3 wide, so a left edge of 3 is the first column outside it and nothing
    // remains after cutting.
    drawer.PatBlt(0, 0, 9, 9, &pattern, 3, 0, 50, 2, 255, NColorOp::Copy);
    // Left 2 lies beyond right 1, so this pattern rectangle is empty although both columns exist.
    drawer.PatBlt(0, 0, 9, 9, &pattern, 2, 0, 1, 2, 255, NColorOp::Copy);
    EXPECT_EQ(PixelsOf(target), PixelsOf(before));
    // The rectangle is cut to columns and rows 1 to 2, so the period becomes 2, not 50. Target (2,
    // 3) gives 2 mod 2 = 0 and 3 mod 2 = 1, that is pattern pixel (1 + 0, 1 + 1).
    drawer.PatBlt(0, 0, 9, 9, &pattern, 1, 1, 50, 50, 255, NColorOp::Copy);
    EXPECT_EQ(target.PixelAt(0, 0), pattern.PixelAt(1, 1));
    EXPECT_EQ(target.PixelAt(2, 3), pattern.PixelAt(1, 2));
}

// Draws one tiling twice, directly and through an NDrawer view, and requires equal pictures. The
// operations blend with what is already there, so a tile drawn twice or a gap between tiles would
// show, which a plain copy could hide.
TEST(BitmapDrawer, PatBltGivesTheSamePixelsAsTheViewsGridOfCopies) {
    NBitmap pattern = Numbered(5, 4);
    for (const NColorOp op :
         {NColorOp::Alphablend, NColorOp::Overlay, NColorOp::Lighten, NColorOp::AddAndOverflow}) {
        NBitmap direct = Numbered(40, 30);
        NBitmap tiled = Numbered(40, 30);
        NDrawerToNBitmap directDrawer(&direct);
        NDrawerToNBitmap tiledDrawer(&tiled);
        directDrawer.SetClipRect(NRect{3, 2, 35, 27});
        tiledDrawer.SetClipRect(NRect{3, 2, 35, 27});
        NDrawer view(&tiledDrawer, 0, 0);
        // The start lies outside the clip on both axes and the used pattern part is 4 x 3. The
        // first visible pixel (3, 2) therefore takes column offset (3 + 7) mod 4 = 2 and row
        // offset (2 + 1) mod 3 = 0, which is pattern pixel (3, 0).
        directDrawer.PatBlt(-7, -1, 38, 25, &pattern, 1, 0, 4, 2, 180, op);
        view.PatBlt(-7, -1, 38, 25, &pattern, 1, 0, 4, 2, 180, op);
        EXPECT_EQ(PixelsOf(direct), PixelsOf(tiled)) << static_cast<int>(op);
    }
}

TEST(BitmapDrawer, OneAxisStretchesRepeatTheSourceFromTheUnclippedStart) {
    // Rows (columns) of one colour each, so that only the repetition is seen, not the sampling.
    NBitmap rows(20, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 20; ++x)
            rows.PixelAt(x, y) = Rgba(40 * y + 10, 0, 0, 255);
    NBitmap target = Filled(40, 10, Rgba(0, 0, 0, 255));
    NDrawerToNBitmap drawer(&target);
    // Clipping away the top row must not shift the repetition, which is counted from the
    // rectangle's own top at 0.
    drawer.SetClipRect(NRect{0, 1, 39, 9});
    // StretchBltH scales only across, from 20 to 40 columns; downwards the 4 source rows repeat to
    // fill 10.
    drawer.StretchBltH(0, 0, 39, 9, &rows, 0, 0, 19, 3, 255, NColorOp::Copy);
    EXPECT_EQ(target.PixelAt(17, 0), Rgba(0, 0, 0, 255));
    for (int32_t y = 5; y < 10; ++y)
        EXPECT_EQ(target.PixelAt(17, y), target.PixelAt(17, y - 4)) << y; // rows 0, 1, 2, 3, 0, 1, 2, 3, 0, 1
    // Without these two checks a target of one single colour would pass the comparison above.
    EXPECT_NE(target.PixelAt(17, 1), target.PixelAt(17, 2));
    EXPECT_NE(target.PixelAt(17, 3), target.PixelAt(17, 4));

    NBitmap columns(3, 5);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 3; ++x)
            columns.PixelAt(x, y) = Rgba(0, 60 * x + 20, 0, 255);
    // StretchBltV scales only downwards, from 5 to 9 rows, and repeats the 3 columns across.
    // Column x must therefore equal column x - 3, starting from x = 2 + 3 = 5.
    drawer.StretchBltV(2, 1, 11, 9, &columns, 0, 0, 2, 4, 255, NColorOp::Copy);
    for (int32_t x = 5; x <= 11; ++x)
        EXPECT_EQ(target.PixelAt(x, 4), target.PixelAt(x - 3, 4)) << x;
    EXPECT_NE(target.PixelAt(2, 4), target.PixelAt(3, 4));
    EXPECT_NE(target.PixelAt(3, 4), target.PixelAt(4, 4));
}

TEST(BitmapDrawer, ScaledCopiesFromOutsideTheSourceDrawNothing) {
    NBitmap source = Numbered(8, 8);
    NBitmap target = Filled(16, 16, Rgba(5, 6, 7, 8));
    const std::vector<NColor> before = PixelsOf(target);
    NDrawerToNBitmap drawer(&target);
    struct Source {
        int32_t left, top, right, bottom;
    };
    // Four rectangles lie just beyond the 8 x 8 source or at kMax, where adding 1 to an edge would
    // overflow. The last two have their edges in reverse order and so are empty.
    const Source outside[] = {{0, 8, 7, 12},      {8, 0, 12, 7}, {0, kMax, 7, kMax},
                              {kMax, 0, kMax, 7}, {0, 5, 7, 2},  {5, 0, 2, 7}};
    for (const Source& s : outside) {
        // Copy replaces pixels outright and the source's alpha is at least 128 against the
        // target's 8, so even one pixel drawn would change the comparison.
        drawer.StretchBltH(0, 0, 15, 15, &source, s.left, s.top, s.right, s.bottom, 255, NColorOp::Copy);
        drawer.StretchBltV(0, 0, 15, 15, &source, s.left, s.top, s.right, s.bottom, 255, NColorOp::Copy);
        drawer.StretchBlt(0, 0, 15, 15, &source, s.left, s.top, s.right, s.bottom, 255, NColorOp::Copy);
    }
    EXPECT_EQ(PixelsOf(target), before);
}

// Draws one mask first with its span list and then without. With the list, pixels of coverage 0
// are skipped; without it they are blended at weight 0, which still alters them through rounding.
TEST(BitmapDrawer, MaskBltDrawsOnlyTheSpansOfAMaskThatHasThem) {
    NAlphaMask mask;
    mask.Create(4, 1);
    mask.SetValue(1, 0, 255);
    mask.SetValue(2, 0, 128);
    NBitmap withSpans = Filled(4, 1, Rgba(200, 200, 200, 255));
    NBitmap without = withSpans;
    NDrawerToNBitmap spanDrawer(&withSpans);
    NDrawerToNBitmap plainDrawer(&without);

    // Built after the last SetValue, so that the spans describe the finished mask.
    mask.BuildSpanList();
    spanDrawer.MaskBlt(0, 0, 3, 0, &mask, 0, 0, Rgba(100, 0, 0, 255), NColorOp::AddAndOverflow);
    EXPECT_EQ(withSpans.PixelAt(0, 0), Rgba(200, 200, 200, 255));
    EXPECT_EQ(withSpans.PixelAt(1, 0), Rgba(44, 200, 200, 255)); // (200 + 100) mod 256
    EXPECT_EQ(withSpans.PixelAt(3, 0), Rgba(200, 200, 200, 255));

    mask.ClearSpanList();
    plainDrawer.MaskBlt(0, 0, 3, 0, &mask, 0, 0, Rgba(0, 0, 0, 255), NColorOp::Alphablend);
    EXPECT_EQ(without.PixelAt(0, 0), Rgba(199, 199, 199, 255)); // coverage 0 still lowers each byte by one
    // Full coverage leaves the target a weight of 0, so black comes out as exactly 0; the pixel at
    // coverage 0 above is (200 x 255) >> 8 = 199.
    EXPECT_EQ(without.PixelAt(1, 0), Rgba(0, 0, 0, 255));
}

TEST(BitmapDrawer, LinesMoveThePenOnlyWhenTheyDraw) {
    NBitmap target = Filled(10, 10, Rgba(0, 0, 0, 255));
    NDrawerToNBitmap drawer(&target);
    drawer.MoveTo(1, 1);
    drawer.LineTo(8, 1, Rgba(255, 255, 255, 255), NColorOp::Copy);
    EXPECT_EQ(target.CurrentPoint(), (NPoint{8, 1}));
    EXPECT_EQ(target.PixelAt(4, 1), Rgba(255, 255, 255, 255));
    // An operation outside the valid range neither draws nor moves the pen, so the next line would
    // still start at (8, 1).
    drawer.LineTo(8, 8, Rgba(255, 255, 255, 255), NColorOp{17});
    EXPECT_EQ(target.CurrentPoint(), (NPoint{8, 1}));
    EXPECT_EQ(target.PixelAt(8, 5), Rgba(0, 0, 0, 255));

    drawer.MoveToF(1.0, 5.0);
    drawer.LineToF(8.0, 5.0, Rgba(255, 0, 0, 255), NColorOp::Copy);
    // The floating-point line moves the precise pen, which is read separately from the
    // whole-number one.
    EXPECT_EQ(target.PreciseCurrentPoint(), (NPrecisePoint{8.0, 5.0}));
    EXPECT_EQ(target.PixelAt(4, 5), Rgba(255, 0, 0, 255));
    // A point that is not finite draws nothing, and nothing leaves the clip rectangle.
    drawer.LineToF(std::nan(""), 1e300, Rgba(0, 255, 0, 255), NColorOp::Copy);
    // Neither NaN nor 1e300 can be held in an int32_t, and C++ leaves such a conversion undefined.
    // Of the picture, only the corner pixel is checked here.
    EXPECT_EQ(target.PixelAt(9, 9), Rgba(0, 0, 0, 255));
}
