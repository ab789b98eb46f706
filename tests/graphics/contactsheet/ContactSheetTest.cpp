// The contact sheet: one picture of everything the drawing layer draws, to be looked at by a person. Every
// shape, scaled copy and text style under every colour operation, on a ground of colours, greys and
// transparency, laid on a checkerboard so that transparency shows. `ninja contact-sheet` writes it into the
// build folder; the test writes it where NTESSELLA_CONTACT_SHEET says, else into a temporary folder, and
// checks that every tile drew something and that the file reads back unchanged.

#include "DataTestSupport.h"
#include "graphics/NAlphaMask.h"
#include "graphics/NBitmap.h"
#include "graphics/NColorOp.h"
#include "graphics/NDrawerToNBitmap.h"
#include "graphics/NEmbeddedFonts.h"
#include "graphics/NFont.h"
#include "graphics/NPNGFile.h"
#include "graphics/NTextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sizes in pixels. A tile and its gap make a grid step of 64.
constexpr int32_t kTile = 60;
constexpr int32_t kGap = 4;
constexpr int32_t kLabelWidth = 124;
constexpr int32_t kMargin = 8;
// Written in the field order of NColor, blue first; Rgba below takes red first.
constexpr NColor kInk{30, 30, 30, 255};
/// Orange, translucent; no channel at 255, so that Darken darkens.
constexpr NColor kPen{0, 110, 230, 200};
constexpr NColor kBluePen{220, 60, 20, 255};

// Each value must lie in 0 to 255: the casts keep only the low byte, so 256 would turn into 0
// without a warning.
NColor Rgba(int red, int green, int blue, int alpha) {
    return NColor{static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red),
                  static_cast<uint8_t>(alpha)};
}

/// A rectangle of the sheet, inclusive.
struct Box {
    int32_t left, top, right, bottom;
    int32_t Width() const { return right - left + 1; }
    int32_t Height() const { return bottom - top + 1; }
    // The halves are cut to whole pixels. In a tile from 132 to 191 the centre is 161, with 29
    // pixels to its left and 30 to its right.
    int32_t CentreX() const { return (left + right) / 2; }
    int32_t CentreY() const { return (top + bottom) / 2; }
};

/// The faces of the embedded family, loaded at one size.
class Fonts {
public:
    // Each call loads another font, even for a face and size asked for before, so a style set on
    // one does not reach the others. The reference stays good while more are loaded: the vector
    // may move its pointers, but the fonts themselves stay where they are.
    NFont& Face(size_t index, double size) {
        auto& font = fonts_.emplace_back(std::make_unique<NFont>());
        const auto files = NEmbeddedFontFiles();
        // An index past the last face wraps round to the first ones. The family must have at least
        // one file, or the remainder would divide by zero.
        const auto& file = files[index % files.size()];
        font->LoadFromMemory(file.data(), static_cast<int32_t>(file.size()));
        font->SetSize(size, 0);
        return *font;
    }
    /// The regular face with styles made up where the family has them not.
    NFont& Synthetic(bool bold, bool italic, double size) {
        NFont& font = Face(0, size);
        font.SetSyntheticStyle(bold, italic);
        return font;
    }
    size_t FaceCount() const { return NEmbeddedFontFiles().size(); }

private:
    // Owns the fonts, so this object must outlive the references and pointers handed out, among
    // them the one in Resources.
    std::vector<std::unique_ptr<NFont>> fonts_;
};

/// A small colourful picture with an alpha ramp: the source of the copies.
NBitmap Picture(int32_t width, int32_t height) {
    NBitmap bitmap(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // Squares of 3 x 3 pixels switch green between 230 and 40, which gives scaled copies
            // hard edges to show.
            const bool check = ((x / 3) + (y / 3)) % 2 == 0;
            // Red rises from left to right and blue from top to bottom, both reaching 255 on the
            // last pixel. Alpha falls from 255 but not to 0: in a picture 20 wide the last column
            // has 255 - 160 * 19 / 20 = 103. The max calls keep a side of one pixel from dividing
            // by zero.
            bitmap.PixelAt(x, y) =
                Rgba(x * 255 / std::max(1, width - 1), check ? 230 : 40, y * 255 / std::max(1, height - 1),
                     255 - 160 * x / std::max(1, width));
        }
    return bitmap;
}

/// A soft disc as coverage.
NAlphaMask Disc(int32_t side) {
    NAlphaMask mask;
    mask.Create(side, side);
    // The side must be at least 2, because this centre is also the divisor that scales the
    // distance. For 40 it is 19.5, between the two middle pixels.
    const double centre = (side - 1) / 2.0;
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const double d = std::hypot(x - centre, y - centre) / centre;
            // Coverage falls in a straight line from the centre to the rim. Pixel (19, 19) of a 40
            // disc lies 0.71 from the centre and gets 245. The corners lie beyond the rim, where 1
            // - d is negative, so the clamp has to come before the cast to a byte.
            mask.SetValue(x, y, static_cast<uint8_t>(std::clamp(1.0 - d, 0.0, 1.0) * 255.0));
        }
    return mask;
}

/// What every operation tile draws on: a colour ramp over the top half, a grey ramp below, and a
/// transparent strip on the right, so that operations that read or write the destination alpha show it.
void DrawGround(NDrawerToNBitmap& drawer, const Box& box) {
    // In a 60 pixel tile each ramp gets 30 rows: CentreY belongs to the upper one and the lower
    // one starts a row below.
    drawer.FillRectangleGradient(box.left, box.top, box.right, box.CentreY(), Rgba(230, 40, 40, 255),
                                 Rgba(40, 80, 230, 255), NGradientDirection::Horizontal, NColorOp::Copy);
    drawer.FillRectangleGradient(box.left, box.CentreY() + 1, box.right, box.bottom, Rgba(0, 0, 0, 255),
                                 Rgba(255, 255, 255, 255), NGradientDirection::Horizontal, NColorOp::Copy);
    // Comes last because it cuts its ten columns out of both ramps. Copy is needed here: blending
    // a colour of alpha 0 would leave the ramps as they were.
    drawer.FillRectangle(box.right - 9, box.top, box.right, box.bottom, Rgba(0, 0, 0, 0), NColorOp::Copy);
}

// Sources shared by the tiles; the scaled copies further down use the picture again. The font is
// borrowed from Fonts and must be set before the Text tile draws.
struct Resources {
    NBitmap picture = Picture(20, 14);
    NBitmap pattern = Picture(7, 5);
    NAlphaMask disc = Disc(40);
    NFont* font = nullptr;
};

using TileDraw = std::function<void(NDrawerToNBitmap&, const Box&, NColorOp, Resources&)>;

// The name serves as column heading and in the failure message.
struct Primitive {
    const char* name;
    TileDraw draw;
};

/// One column of the operation grid each.
std::vector<Primitive> Primitives() {
    // The order here is the order of the columns. A new entry needs no change to the layout: up to
    // 14 columns fit the smallest sheet width of 1080, and beyond that the sheet grows.
    return {
        {"FillRect",
         [](NDrawerToNBitmap& d, const Box& b, NColorOp op, Resources&) {
             d.FillRectangle(b.left + 8, b.top + 8, b.right - 8, b.bottom - 8, kPen, op);
         }},
        {"FillCircle", [](NDrawerToNBitmap& d, const Box& b, NColorOp op,
                          Resources&) { d.FillCircle(b.CentreX(), b.CentreY(), 20, kPen, op); }},
        {"Circle",
         [](NDrawerToNBitmap& d, const Box& b, NColorOp op, Resources&) {
             d.Circle(b.CentreX(), b.CentreY(), 22, kBluePen, op);
             d.Circle(b.CentreX(), b.CentreY(), 12, kPen, op);
             d.Circle(b.CentreX(), b.CentreY(), 3, kBluePen, op);
         }},
        {"RoundRect",
         [](NDrawerToNBitmap& d, const Box& b, NColorOp op, Resources&) {
             d.RoundRectangle(b.left + 4, b.top + 4, b.right - 4, b.bottom - 4, 10, kBluePen, op);
             d.Rectangle(b.left + 14, b.top + 14, b.right - 14, b.bottom - 14, kPen, op);
         }},
        {"FillRound",
         [](NDrawerToNBitmap& d, const Box& b, NColorOp op, Resources&) {
             d.FillRoundRectangle(b.left + 5, b.top + 5, b.right - 5, b.bottom - 5, 12, kPen, op);
         }},
        {"Lines",
         [](NDrawerToNBitmap& d, const Box& b, NColorOp op, Resources&) {
             // Eight lines fan out from the lower left corner. MoveTo stands inside the loop so
             // that each starts there and not where the last one ended. The final one, at i = 7,
             // ends at left + 7 and is nearly upright.
             for (int i = 0; i < 8; ++i) {
                 d.MoveTo(b.left + 3, b.bottom - 3);
                 d.LineTo(b.right - 3 - i * 7, b.top + 3, kBluePen, op);
             }
             // The same with ends between pixels, at slopes from steep to nearly flat, for the
             // drawing of fractional positions.
             for (int i = 0; i < 5; ++i) {
                 d.MoveToF(b.left + 2.5, b.top + 30.25 + i * 0.2);
                 d.LineToF(b.right - 2.75, b.top + 3.5 + i * 5.6, kPen, op);
             }
         }},
        {"PolyLine",
         [](NDrawerToNBitmap& d, const Box& b, NColorOp op, Resources&) {
             std::vector<NPoint> points;
             // Seven points 8 pixels apart, from left + 4 to left + 52, alternately high and low.
             for (int i = 0; i <= 6; ++i)
                 points.push_back({b.left + 4 + i * 8, i % 2 == 0 ? b.top + 8 : b.bottom - 8});
             d.PolyLine(points, kBluePen, op);
         }},
        {"Polygon",
         [](NDrawerToNBitmap& d, const Box& b, NColorOp op, Resources&) {
             std::vector<NPoint> star;
             // Ten corners 36 degrees apart, on radius 25 and 10 in turn. The quarter turn taken
             // off puts the first at the top, as y grows downwards: i = 0 gives the centre moved
             // up by 25. Rounding, where a cast would cut towards zero, keeps the points from
             // being drawn in towards the centre.
             for (int i = 0; i < 10; ++i) {
                 const double angle = i * 3.14159265358979 / 5 - 3.14159265358979 / 2;
                 const double radius = i % 2 == 0 ? 25 : 10;
                 star.push_back({b.CentreX() + static_cast<int32_t>(std::lround(radius * std::cos(angle))),
                                 b.CentreY() + static_cast<int32_t>(std::lround(radius * std::sin(angle)))});
             }
             d.FillPolygon(star, kPen, op);
         }},
        {"BitBlt",
         [](NDrawerToNBitmap& d, const Box& b, NColorOp op, Resources& r) {
             // The target is 20 x 14 pixels, both ends counted, just the size of the picture, so
             // nothing is scaled.
             d.BitBlt(b.left + 6, b.top + 6, b.left + 25, b.top + 19, &r.picture, 0, 0, 255, op);
             d.BitBlt(b.left + 26, b.top + 30, b.left + 45, b.top + 43, &r.picture, 0, 0, 128, op);
         }},
        {"Stretch",
         [](NDrawerToNBitmap& d, const Box& b, NColorOp op, Resources& r) {
             // The whole picture, 0 to 19 by 0 to 13, goes onto 52 x 52 pixels: 2.6 times across
             // and about 3.7 times down.
             d.StretchBlt(b.left + 4, b.top + 4, b.right - 4, b.bottom - 4, &r.picture, 0, 0, 19, 13, 220,
                          op);
         }},
        {"MaskBlt",
         [](NDrawerToNBitmap& d, const Box& b, NColorOp op, Resources& r) {
             // 40 x 40 pixels, the size of the disc. Only coverage comes from the mask; the colour
             // is the pen's.
             d.MaskBlt(b.left + 8, b.top + 8, b.left + 47, b.top + 47, &r.disc, 0, 0, kBluePen, op);
         }},
        {"PatBlt",
         [](NDrawerToNBitmap& d, const Box& b, NColorOp op, Resources& r) {
             // The 50 x 50 area takes the 7 x 5 pattern seven times across with one column left
             // over, so a cut repeat shows at the right, and ten times down exactly.
             d.PatBlt(b.left + 5, b.top + 5, b.right - 5, b.bottom - 5, &r.pattern, 0, 0, 6, 4, 230, op);
         }},
        {"Text",
         [](NDrawerToNBitmap& d, const Box& b, NColorOp op, Resources& r) {
             d.AlignedTextOut(r.font, b.left, b.top, b.right, b.bottom, NString(u"Aa\u00E9g"),
                              NTextAlign::kCenter | NTextAlign::kVerticalCenter, kBluePen, op);
         }},
    };
}

// Couples the bitmap with the one drawer that the sections share, so clip and shadow settings
// carry over from one section to the next until they are set back.
class Sheet {
public:
    /// Opaque paper: text and blends keep the destination's alpha, so on transparent ground they would not
    /// show. Only the tiles' strips are transparent.
    Sheet(int32_t width, int32_t height) : bitmap_(width, height), drawer_(&bitmap_) {
        bitmap_.Fill(Rgba(246, 244, 238, 255));
    }
    NBitmap& Bitmap() { return bitmap_; }
    NDrawerToNBitmap& Drawer() { return drawer_; }

    void Label(NFont& font, const Box& box, const NString& text,
               uint32_t flags = NTextAlign::kVerticalCenter) {
        drawer_.AlignedTextOut(&font, box.left, box.top, box.right, box.bottom, text, flags, kInk,
                               NColorOp::Alphablend);
    }

    /// The pixels of a box, for the checks.
    std::vector<NColor> PixelsOf(const Box& box) const {
        // Returns a copy, row by row, which later drawing cannot alter; two copies of one box can
        // be compared index by index. The box must lie inside the bitmap, as nothing is clipped
        // here.
        std::vector<NColor> pixels;
        for (int32_t y = box.top; y <= box.bottom; ++y)
            for (int32_t x = box.left; x <= box.right; ++x)
                pixels.push_back(bitmap_.PixelAt(x, y));
        return pixels;
    }

private:
    // Stays above drawer_: members are built in the order they are declared, and the drawer is
    // given this bitmap's address. A copied Sheet would have a drawer that still points at the old
    // bitmap.
    NBitmap bitmap_;
    NDrawerToNBitmap drawer_;
};

/// Lays the sheet on a checkerboard, opaque everywhere, so that what is transparent shows.
NBitmap OnCheckerboard(NBitmap& sheet) {
    NBitmap flat(sheet.Width(), sheet.Height());
    for (int32_t y = 0; y < flat.Height(); ++y)
        for (int32_t x = 0; x < flat.Width(); ++x)
            flat.PixelAt(x, y) =
                ((x / 6) + (y / 6)) % 2 == 0 ? Rgba(250, 250, 250, 255) : Rgba(205, 205, 205, 255);
    NDrawerToNBitmap drawer(&flat);
    // Alphablend lets the board through where the sheet's alpha is below 255. Copy would put the
    // transparent strips over it.
    drawer.BitBlt(0, 0, flat.Width() - 1, flat.Height() - 1, &sheet, 0, 0, 255, NColorOp::Alphablend);
    return flat;
}

// Rows where the sections begin, in pixels, and the size of the sheet. Each top is worked out from
// the one before, so a taller section pushes the later ones down.
struct Layout {
    int32_t gridTop;
    int32_t shapesTop;
    int32_t scaledTop;
    int32_t textTop;
    int32_t width;
    int32_t height;
};

// Draws four sections on one sheet, the operation grid, shapes, scaled copies and text, then
// flattens it and sends it through a PNG file. Only the grid is checked tile by tile; the other
// sections are there for the eye, and a mistake in them does not fail the test.
TEST(ContactSheet, EveryTileDrawsAndTheSheetReadsBackUnchanged) {
    const std::vector<Primitive> primitives = Primitives();
    const int32_t columns = static_cast<int32_t>(primitives.size());
    const int32_t step = kTile + kGap;
    Layout layout{};
    // Thirteen columns need 16 + 124 + 13 * 64 = 972 pixels, so the minimum of 1080 decides. The
    // sections below the grid are laid out for that width.
    layout.width = std::max(kMargin * 2 + kLabelWidth + columns * step, 1080);
    layout.gridTop = kMargin + 40;
    // The 16 is the number of operations and must go with the loop over them below. The 30 pixels
    // leave room for the section's heading, which runs from 22 to 4 pixels above its top.
    layout.shapesTop = layout.gridTop + 16 * step + 30;
    layout.scaledTop = layout.shapesTop + 96 + 30;
    layout.textTop = layout.scaledTop + 96 + 30;
    layout.height = layout.textTop + 330;

    Sheet sheet(layout.width, layout.height);
    NDrawerToNBitmap& drawer = sheet.Drawer();
    Fonts fonts;
    NFont& title = fonts.Face(0, 20);
    NFont& small = fonts.Face(0, 11);
    Resources resources;
    resources.font = &fonts.Face(0, 18);
    drawer.FillRectangle(0, 0, layout.width - 1, kMargin + 34, Rgba(255, 255, 255, 235), NColorOp::Copy);
    sheet.Label(title, {kMargin, kMargin, layout.width - kMargin, kMargin + 30},
                "Drawing layer: shapes, copies and text under the sixteen colour operations");

    // The operation grid: a row for each operation, a column for each primitive.
    for (int32_t c = 0; c < columns; ++c) {
        const int32_t left = kMargin + kLabelWidth + c * step;
        sheet.Label(small, {left, layout.gridTop - 16, left + kTile, layout.gridTop - 2}, primitives[c].name,
                    NTextAlign::kCenter | NTextAlign::kBottom);
    }
    // The operations are reached by number, from 1 to 16, and cast to NColorOp.
    for (int op = 1; op <= 16; ++op) {
        const int32_t top = layout.gridTop + (op - 1) * step;
        sheet.Label(small, {kMargin, top, kMargin + kLabelWidth - 6, top + kTile - 1},
                    NString::FromNarrow(std::to_string(op).c_str()) + " " +
                        NColorOpName(static_cast<NColorOp>(op)));
        for (int32_t c = 0; c < columns; ++c) {
            const int32_t left = kMargin + kLabelWidth + c * step;
            const Box box{left, top, left + kTile - 1, top + kTile - 1};
            DrawGround(drawer, box);
            // Taken after the ground and before the primitive, so that a difference can only come
            // from the primitive.
            const std::vector<NColor> ground = sheet.PixelsOf(box);
            // Keeps a primitive from drawing over its neighbours, whose check would not notice it.
            drawer.SetClipRect({box.left, box.top, box.right, box.bottom});
            primitives[c].draw(drawer, box, static_cast<NColorOp>(op), resources);
            // Back to the whole sheet before anything else is drawn; the next tile's ground and
            // the labels lie outside this tile and would be clipped away.
            drawer.SetClipRect({0, 0, layout.width - 1, layout.height - 1});
            const std::vector<NColor> drawn = sheet.PixelsOf(box);
            size_t changed = 0;
            // Counts pixels that differ in at least one channel. A single one is enough to pass,
            // so this finds a primitive that does nothing, not one that draws wrongly.
            for (size_t i = 0; i < drawn.size(); ++i)
                changed += drawn[i] == ground[i] ? 0 : 1;
            // A failed expectation does not end the test, so the sheet is still finished and
            // written, and the picture can be looked at.
            EXPECT_GT(changed, 0u) << primitives[c].name << " under "
                                   << testsupport::Utf8(NColorOpName(static_cast<NColorOp>(op)))
                                   << " drew nothing";
        }
    }

    // Shapes at their edges: thin and degenerate forms, gradients both ways, opaque pens.
    {
        const int32_t top = layout.shapesTop;
        sheet.Label(
            small, {kMargin, top - 22, layout.width, top - 4},
            "Shapes: degenerate sizes, radii 0 to 40, gradients, opaque and translucent pens (Alphablend)");
        int32_t x = kMargin;
        drawer.FillRectangle(x, top, layout.width - kMargin, top + 95, Rgba(255, 255, 255, 255),
                             NColorOp::Copy);
        // Radius 0 is the smallest case. Centres 14 pixels apart keep even radii 5 and 6 from
        // touching.
        for (int r = 0; r <= 6; ++r)
            drawer.Circle(x + 8 + r * 14, top + 10, r, Rgba(0, 0, 0, 255), NColorOp::Alphablend);
        for (int r = 0; r <= 6; ++r)
            drawer.FillCircle(x + 8 + r * 14, top + 30, r, Rgba(0, 0, 0, 255), NColorOp::Alphablend);
        drawer.Circle(x + 140, top + 47, 40, Rgba(200, 0, 0, 255), NColorOp::Alphablend);
        drawer.FillCircle(x + 140, top + 47, 30, Rgba(0, 0, 200, 120), NColorOp::Alphablend);
        x += 190;
        // A rectangle of one pixel, then one of 2 x 2 that is all outline and has no inside.
        drawer.Rectangle(x, top + 2, x, top + 2, Rgba(0, 0, 0, 255), NColorOp::Alphablend);
        drawer.Rectangle(x + 4, top + 2, x + 5, top + 3, Rgba(0, 0, 0, 255), NColorOp::Alphablend);
        drawer.Rectangle(x + 9, top + 2, x + 40, top + 40, Rgba(0, 0, 0, 128), NColorOp::Alphablend);
        // The left edge is given to the right of the right edge, x + 50 against x + 20, to show
        // what swapped sides do.
        drawer.Rectangle(x + 50, top + 40, x + 20, top + 60, Rgba(0, 128, 0, 255), NColorOp::Alphablend);
        // Radii 0, 6, 12 and 18 on a width of 31 pixels: the last is more than half the width, so
        // two corners side by side do not fit at full size. The filled row below does the same
        // with 2, 8, 14 and 20.
        for (int i = 0; i < 4; ++i)
            drawer.RoundRectangle(x + 60 + i * 34, top + 2, x + 90 + i * 34, top + 44, i * 6,
                                  Rgba(0, 0, 0, 255), NColorOp::Alphablend);
        for (int i = 0; i < 4; ++i)
            drawer.FillRoundRectangle(x + 60 + i * 34, top + 50, x + 90 + i * 34, top + 92, i * 6 + 2,
                                      Rgba(0, 90, 200, 200), NColorOp::Alphablend);
        x += 200;
        drawer.FillRectangleGradient(x, top, x + 120, top + 44, Rgba(255, 0, 0, 255), Rgba(0, 0, 255, 255),
                                     NGradientDirection::Horizontal, NColorOp::Alphablend);
        // The lower colour has alpha 0, so this ramp runs in transparency as well as in colour.
        drawer.FillRectangleGradient(x, top + 50, x + 120, top + 95, Rgba(255, 255, 0, 255),
                                     Rgba(0, 160, 0, 0), NGradientDirection::Vertical, NColorOp::Alphablend);
        x += 130;
        // The two diagonals cross in the middle, at (x + 40, top + 45), so the fill has to deal
        // with an outline that cuts itself. The first point is repeated at the end to close the
        // outline for PolyLine.
        const std::array<NPoint, 5> bowtie{
            {{x, top}, {x + 80, top + 90}, {x + 80, top}, {x, top + 90}, {x, top}}};
        drawer.FillPolygon(bowtie, Rgba(120, 0, 160, 160), NColorOp::Alphablend);
        drawer.PolyLine(bowtie, Rgba(0, 0, 0, 255), NColorOp::Alphablend);
        x += 90;
        // Spokes 15 degrees apart, from 0 to 165. The black ones with fractional ends go into the
        // lower half, since y grows downwards. The red ones take the negative angle and whole
        // pixels and fill the upper half, so the two kinds of line can be compared side by side.
        for (int i = 0; i < 12; ++i) {
            const double angle = i * 3.14159265358979 / 12;
            drawer.MoveToF(x + 45, top + 47);
            drawer.LineToF(x + 45 + 44 * std::cos(angle), top + 47 + 44 * std::sin(angle) - 0.0,
                           Rgba(0, 0, 0, 255), NColorOp::Alphablend);
            drawer.MoveTo(x + 45, top + 47);
            drawer.LineTo(x + 45 + static_cast<int32_t>(44 * std::cos(-angle)),
                          top + 47 + static_cast<int32_t>(44 * std::sin(-angle)), Rgba(200, 0, 0, 255),
                          NColorOp::Alphablend);
        }
    }

    // Scaled copies of one picture of 20 x 14 pixels.
    {
        const int32_t top = layout.scaledTop;
        sheet.Label(small, {kMargin, top - 22, layout.width, top - 4},
                    "Scaled copies of a 20 x 14 picture: x1, x4, x0.5, stretched across and down, resampled, "
                    "fitted, tiled");
        int32_t x = kMargin;
        drawer.FillRectangle(x, top, layout.width - kMargin, top + 95, Rgba(255, 255, 255, 255),
                             NColorOp::Copy);
        drawer.BitBlt(x, top, x + 19, top + 13, &resources.picture, 0, 0, 255, NColorOp::Alphablend);
        x += 28;
        // 80 x 56 pixels, four times the picture both ways; the next copy is 10 x 7, half of it.
        drawer.StretchBlt(x, top, x + 79, top + 55, &resources.picture, 0, 0, 19, 13, 255,
                          NColorOp::Alphablend);
        x += 88;
        drawer.StretchBlt(x, top, x + 9, top + 6, &resources.picture, 0, 0, 19, 13, 255,
                          NColorOp::Alphablend);
        x += 18;
        // Here the two directions scale differently: five times across and about 4.3 times down.
        drawer.StretchBltH(x, top, x + 99, top + 59, &resources.picture, 0, 0, 19, 13, 255,
                           NColorOp::Alphablend);
        x += 108;
        drawer.StretchBltV(x, top, x + 59, top + 89, &resources.picture, 0, 0, 19, 13, 255,
                           NColorOp::Alphablend);
        x += 68;
        // Resampled into a bitmap of its own and copied unscaled. It has the same 60 x 90 pixels
        // as the StretchBltV copy to its left, so the two methods can be compared.
        NBitmap resampled;
        resampled.ResampleFrom(resources.picture, 60, 90);
        drawer.BitBlt(x, top, x + 59, top + 89, &resampled, 0, 0, 255, NColorOp::Alphablend);
        x += 68;
        // The frame marks the target box, so that one can see where in it the fitted picture ends
        // up.
        drawer.Rectangle(x, top, x + 99, top + 39, Rgba(0, 0, 0, 255), NColorOp::Copy);
        drawer.DrawBitmapFitted(x, top, x + 99, top + 39, &resources.picture, 0, 0, 19, 13, 0, 255,
                                NColorOp::Alphablend);
        drawer.Rectangle(x, top + 45, x + 99, top + 94, Rgba(0, 0, 0, 255), NColorOp::Copy);
        // At a width of 100 the 20 x 14 picture would be 70 high in its own proportions, more than
        // the 50 rows of this box.
        drawer.DrawBitmapFitted(x, top + 45, x + 99, top + 94, &resources.picture, 0, 0, 19, 13,
                                kFitFullWidth | kFitBottom, 255, NColorOp::Alphablend);
        x += 108;
        // Tiles with a part of the picture, the 10 x 8 pixels from (2, 2) to (11, 9), not with the
        // whole.
        drawer.PatBlt(x, top, x + 150, top + 95, &resources.picture, 2, 2, 11, 9, 255, NColorOp::Alphablend);
    }

    // Text: every face of the family, synthetic styles, sizes, alignments, wrapping and the shadow.
    {
        const int32_t top = layout.textTop;
        sheet.Label(small, {kMargin, top - 22, layout.width, top - 4},
                    "Text: the family's faces, synthetic bold and italic, sizes, alignment, wrapping, "
                    "justification, shadow");
        drawer.FillRectangle(kMargin, top, layout.width - kMargin, top + 320, Rgba(255, 255, 255, 255),
                             NColorOp::Copy);
        int32_t y = top + 2;
        // One line of 22 pixels for each face. With the three synthetic lines and the row of sizes
        // below, the white ground has room for nine faces.
        for (size_t face = 0; face < fonts.FaceCount(); ++face) {
            NFont& font = fonts.Face(face, 16);
            sheet.Label(font, {kMargin + 4, y, kMargin + 380, y + 21},
                        font.GetFaceName() + NString(u": Quick brown fox 0123 \u00E4\u00F6\u00FC \u00C5"),
                        NTextAlign::kSingleLine | NTextAlign::kVerticalCenter);
            y += 22;
        }
        const std::pair<const char*, std::pair<bool, bool>> styles[] = {
            {"synthetic bold", {true, false}},
            {"synthetic italic", {false, true}},
            {"synthetic bold italic", {true, true}}};
        for (const auto& [name, style] : styles) {
            NFont& font = fonts.Synthetic(style.first, style.second, 16);
            sheet.Label(font, {kMargin + 4, y, kMargin + 380, y + 21}, NString(name) + ": Quick brown fox");
            y += 22;
        }
        int32_t x = kMargin + 4;
        // All sizes stand on the bottom of one box height. The step grows with the size, 24 pixels
        // after 8px and 72 after 24px, to make room for the wider text.
        for (const double size : {8.0, 10.0, 12.0, 16.0, 24.0, 36.0}) {
            NFont& font = fonts.Face(0, size);
            sheet.Label(font, {x, y, x + 200, y + 44},
                        NString::FromNarrow((std::to_string(static_cast<int>(size)) + "px").c_str()),
                        NTextAlign::kBottom);
            x += static_cast<int32_t>(size * 3);
        }
        const char* const paragraph =
            "A free-form equalizer whose response the user draws as a curve, filtered by FFT, with spectrum "
            "analyser and sonogram.\nSecond paragraph.";
        NFont& body = fonts.Face(0, 12);
        const std::pair<const char*, uint32_t> alignments[] = {{"left", 0},
                                                               {"centre", NTextAlign::kCenter},
                                                               {"right", NTextAlign::kRight},
                                                               {"justified", NTextAlign::kJustify}};
        x = kMargin + 400;
        for (const auto& [name, flags] : alignments) {
            const Box box{x, top + 4, x + 150, top + 150};
            // The frame lies one pixel outside the box the text is given, so text that reaches the
            // edge does not touch it and text that runs over is seen.
            drawer.Rectangle(box.left - 1, box.top - 1, box.right + 1, box.bottom + 1,
                             Rgba(180, 180, 180, 255), NColorOp::Copy);
            sheet.Label(small, {box.left, box.bottom + 2, box.right, box.bottom + 16}, name,
                        NTextAlign::kCenter);
            drawer.AlignedTextOut(&body, box.left, box.top, box.right, box.bottom, NString(paragraph), flags,
                                  kInk, NColorOp::Alphablend);
            x += 160;
        }
        // The same three placements in lower boxes, each text naming the flags it is drawn with.
        const std::pair<const char*, uint32_t> placements[] = {
            {"top, one line", NTextAlign::kSingleLine},
            {"centred both ways", NTextAlign::kCenter | NTextAlign::kVerticalCenter},
            {"bottom right", NTextAlign::kRight | NTextAlign::kBottom}};
        x = kMargin + 400;
        for (const auto& [name, flags] : placements) {
            const Box box{x, top + 180, x + 150, top + 240};
            drawer.Rectangle(box.left - 1, box.top - 1, box.right + 1, box.bottom + 1,
                             Rgba(180, 180, 180, 255), NColorOp::Copy);
            drawer.AlignedTextOut(&body, box.left, box.top, box.right, box.bottom, NString(name), flags, kInk,
                                  NColorOp::Alphablend);
            x += 160;
        }
        // The shadow: light text on a dark band, one pixel right and down in the inverted colour.
        const Box band{kMargin + 400, top + 255, kMargin + 1030, top + 300};
        drawer.FillRectangle(band.left, band.top, band.right, band.bottom, Rgba(60, 70, 90, 255),
                             NColorOp::Copy);
        // The strength is a setting of the drawer, not of the call, so it is set before the text
        // and put back to 0 after it. Otherwise text added below would get a shadow too.
        drawer.SetTextShadowStrength(200);
        drawer.AlignedTextOut(&fonts.Face(0, 24), band.left + 8, band.top, band.right, band.bottom,
                              NString("Shadow strength 200"), NTextAlign::kVerticalCenter,
                              Rgba(240, 240, 200, 255), NColorOp::Alphablend);
        drawer.SetTextShadowStrength(0);
    }

    // The flattened picture is what gets saved and compared, not the sheet with its transparent
    // strips.
    NBitmap flat = OnCheckerboard(sheet.Bitmap());
    testsupport::TempFolder folder;
    const char* wanted = std::getenv("NTESSELLA_CONTACT_SHEET");
    // A variable that is unset or empty means the temporary folder. The null test has to come
    // first, since getenv returns null for an unset name.
    const NString path = wanted && *wanted ? NString::FromNarrow(wanted) : folder.Path("contact-sheet.png");
    NSavePNGFile(flat, path);
    NBitmap read;
    NLoadPNGFile(read, path);
    // Both sizes must agree before the bytes are compared: memcmp takes its length from flat and
    // would run past the end of a smaller picture. Hence ASSERT, which ends the test here.
    ASSERT_EQ(read.Width(), flat.Width());
    ASSERT_EQ(read.Height(), flat.Height());
    // Four bytes a pixel, alpha included. The factors are widened before they are multiplied, so
    // the product is not worked out in 32-bit signed numbers.
    EXPECT_EQ(0, std::memcmp(read.Pixels(), flat.Pixels(),
                             static_cast<size_t>(flat.Width()) * static_cast<size_t>(flat.Height()) * 4));
}

} // namespace
