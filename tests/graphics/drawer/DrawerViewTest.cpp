/*
 * Checks how a view, an NDrawer laid over another drawer, turns its own coordinates into calls on
 * the inner one. RecordingDrawer stands at the bottom and appends what reaches it to `calls`, so
 * the tests compare lists of calls and not pixels. SlicingDrawer adds the software gradient, whose
 * slices come back as recorded fills. Its `clip` is shared state: views and guards read and set
 * it, and the tiling and gradient routines use it to leave out tiles and slices. Because the list
 * only grows, a test that runs several steps on one recorder clears it in between.
 */
#include "foundation/text/NString.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawer.h"
#include "graphics/NDrawerClipGuard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// The ends of the coordinate range. A span from one to the other is 2^32 - 1, too large for 32
// bits, which is what the extreme cases below rely on.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

/// One call that reached the recording drawer: its name, up to eight integer arguments and the op.
struct Call {
    std::string name;
    // 64 bits wide so that signed coordinates and unsigned 32-bit colour values both fit without
    // changing their value.
    std::vector<int64_t> args;
    // Defaults to None so that a table of expected calls can leave the operation out and fill it
    // in later.
    NColorOp op = NColorOp::None;

    // Compares the name, the operation and the whole argument list including its length, so a
    // missing or extra argument counts as a difference.
    friend bool operator==(const Call&, const Call&) = default;
};

// GoogleTest picks this up to print a call when a comparison fails; the operation appears as its
// number.
std::ostream& operator<<(std::ostream& out, const Call& call) {
    out << call.name << "(";
    for (int64_t arg : call.args)
        out << arg << " ";
    return out << "op " << static_cast<int>(call.op) << ")";
}

/// The drawer at the bottom of a view: 200 x 100 with a clip rectangle of its own, writing down what it
/// is asked to draw.
class RecordingDrawer : public NDrawer {
public:
    std::vector<Call> calls;
    // Edges are inclusive: 0 to 199 is 200 columns, matching GetWidth(). An empty clip therefore
    // has right < left, while right == left is still one column.
    NRect clip{0, 0, 199, 99};

    int32_t GetWidth() override { return 200; }
    int32_t GetHeight() override { return 100; }
    NRect GetClipRect() override { return clip; }
    void SetClipRect(const NRect& rect) override { clip = rect; }
    uint8_t GetDrawState() override { return 7; }

    // The bitmap pointer is not recorded, so expectations cover the rectangle, source corner,
    // alpha and operation, but not which bitmap was passed.
    void BitBlt(int32_t l, int32_t t, int32_t r, int32_t b, NBitmap*, int32_t sx, int32_t sy, uint8_t alpha,
                NColorOp op) override {
        calls.push_back({"BitBlt", {l, t, r, b, sx, sy, alpha}, op});
    }
    void StretchBlt(int32_t l, int32_t t, int32_t r, int32_t b, NBitmap*, int32_t sl, int32_t st, int32_t sr,
                    int32_t sb, uint8_t alpha, NColorOp op) override {
        // Both rectangles are recorded and alpha is not, so a stretch expectation says nothing
        // about alpha.
        calls.push_back({"StretchBlt", {l, t, r, b, sl, st, sr, sb}, op});
        (void)alpha;
    }
    void AlignedTextOut(NFont*, int32_t l, int32_t t, int32_t r, int32_t b, const NString&, uint32_t flags,
                        NColor, NColorOp op) override {
        calls.push_back({"AlignedTextOut", {l, t, r, b, flags}, op});
    }
    void LineToF(double x, double y, NColor, NColorOp op) override {
        // Scaled by 4 so that quarter positions survive the conversion to integers: 10.25 is
        // recorded as 41. Finer fractions would be cut off.
        calls.push_back({"LineToF", {static_cast<int64_t>(x * 4), static_cast<int64_t>(y * 4)}, op});
    }
    void Circle(int32_t x, int32_t y, int32_t radius, NColor, NColorOp op) override {
        calls.push_back({"Circle", {x, y, radius}, op});
    }
    void FillRectangle(int32_t l, int32_t t, int32_t r, int32_t b, NColor color, NColorOp op) override {
        // The colour is kept here, unlike in the other shapes, because the gradient tests read
        // each slice's mixed colour from it.
        calls.push_back({"FillRectangle", {l, t, r, b, NColorValue(color)}, op});
    }
    void PolyLine(std::span<const NPoint> points, NColor, NColorOp op) override {
        // Points are flattened to x, y, x, y, so two points give four arguments.
        Call call{"PolyLine", {}, op};
        for (const NPoint& point : points) {
            call.args.push_back(point.x);
            call.args.push_back(point.y);
        }
        calls.push_back(call);
    }
    NColor GetPixel(int32_t x, int32_t y) override {
        calls.push_back({"GetPixel", {x, y}, NColorOp::None});
        // A fixed, recognisable value, so a test can see that the view returns the inner drawer's
        // answer unchanged.
        return NColorFromValue(0x11223344);
    }
};

/// A drawer whose own gradient is the software one, over the recording drawer's fills.
class SlicingDrawer : public RecordingDrawer {
public:
    // The slices are drawn through this same object's FillRectangle, so each one lands in `calls`
    // as an ordinary fill.
    void FillRectangleGradient(int32_t l, int32_t t, int32_t r, int32_t b, NColor c1, NColor c2,
                               NGradientDirection direction, NColorOp op) override {
        FillRectangleGradientSlices(l, t, r, b, c1, c2, direction, op);
    }
};

// The recorder never looks at pixels, so just the size matters to these tests; it limits pattern
// rectangles in PatBlt.
NBitmap Bitmap(int32_t width, int32_t height) {
    NBitmap bitmap(width, height);
    bitmap.Fill(NColor{});
    return bitmap;
}

} // namespace

TEST(DrawerView, ReportsTheInnerSizeAndClipMovedBackByItsOrigin) {
    RecordingDrawer inner;
    inner.clip = NRect{5, 6, 150, 90};
    // With no size given, the view takes what is left of the inner drawer beyond its origin: 200 -
    // 10 = 190 by 100 - 20 = 80. Its clip is the inner one minus the origin, so left is 5 - 10 =
    // -5 and bottom is 90 - 20 = 70.
    NDrawer view(&inner, 10, 20);
    EXPECT_EQ(view.GetWidth(), 190);
    EXPECT_EQ(view.GetHeight(), 80);
    EXPECT_EQ(view.GetClipRect(), (NRect{-5, -14, 140, 70}));
    EXPECT_EQ(view.GetDrawState(), 7);

    // Setting goes the other way and adds the origin: right 30 + 10 = 40, bottom 40 + 20 = 60.
    view.SetClipRect(NRect{0, 0, 30, 40});
    EXPECT_EQ(inner.clip, (NRect{10, 20, 40, 60}));

    // An explicit size replaces the remainder of the inner drawer.
    NDrawer sized(&inner, 10, 20, 33, 44);
    EXPECT_EQ(sized.GetWidth(), 33);
    EXPECT_EQ(sized.GetHeight(), 44);
}

TEST(DrawerView, MovesEveryCoordinateByItsOriginAndNothingElse) {
    RecordingDrawer inner;
    NDrawer view(&inner, 10, 20);
    NBitmap source = Bitmap(4, 4);
    const NPoint points[] = {{1, 2}, {3, 4}};

    // Source coordinates, alpha and, below, the radius must arrive unchanged; just destination
    // positions gain 10 and 20.
    view.BitBlt(1, 2, 3, 4, &source, 5, 6, 77, NColorOp::Add);
    view.StretchBlt(1, 2, 3, 4, &source, 5, 6, 7, 8, 77, NColorOp::Copy);
    view.Circle(1, 2, 9, NColor{}, NColorOp::Invert);
    // 0.25 + 10 = 10.25 and 0.5 + 20 = 20.5, recorded times 4 as 41 and 82.
    view.LineToF(0.25, 0.5, NColor{}, NColorOp::Alphablend);
    view.PolyLine(points, NColor{}, NColorOp::Modulate);
    EXPECT_EQ(NColorValue(view.GetPixel(1, 2)), 0x11223344u);

    const std::vector<Call> expected = {
        {"BitBlt", {11, 22, 13, 24, 5, 6, 77}, NColorOp::Add},
        {"StretchBlt", {11, 22, 13, 24, 5, 6, 7, 8}, NColorOp::Copy},
        {"Circle", {11, 22, 9}, NColorOp::Invert},
        {"LineToF", {41, 82}, NColorOp::Alphablend},
        {"PolyLine", {11, 22, 13, 24}, NColorOp::Modulate},
        {"GetPixel", {11, 22}, NColorOp::None},
    };
    // Comparing the whole list also proves the order and that no additional call was made.
    EXPECT_EQ(inner.calls, expected);
}

TEST(DrawerView, HandsTextOnAsAlphablendWhateverTheOperation) {
    RecordingDrawer inner;
    NDrawer view(&inner, 3, 4);
    // Copy goes in and Alphablend must come out. The rectangle moves by (3, 4) to 3, 4, 53, 14,
    // and the flags value 16 passes through.
    view.AlignedTextOut(nullptr, 0, 0, 50, 10, NString("text"), 16, NColor{}, NColorOp::Copy);
    ASSERT_EQ(inner.calls.size(), 1u);
    EXPECT_EQ(inner.calls[0], (Call{"AlignedTextOut", {3, 4, 53, 14, 16}, NColorOp::Alphablend}));
}

TEST(DrawerView, HoldsCoordinatesMovedPastTheIntegerRangeAtItsEdge) {
    RecordingDrawer inner;
    NDrawer farRight(&inner, kMax, kMin);
    // kMax + kMax stays at kMax and -1 + kMin stays at kMin; wrapping around would put the circle
    // at the opposite side. The radius is not moved.
    farRight.Circle(kMax, -1, 1, NColor{}, NColorOp::Copy);
    ASSERT_EQ(inner.calls.size(), 1u);
    EXPECT_EQ(inner.calls[0].args, (std::vector<int64_t>{kMax, kMin, 1}));

    // The clip is what the view's coordinates can name: here rows 0 to 99 lie beyond them, so it is
    // empty, and narrowing it through a guard cannot widen the inner clip.
    EXPECT_EQ(farRight.GetClipRect(), (NRect{0, 0, -1, -1}));
    {
        NDrawerClipGuard guard(farRight, NRect{kMin, kMin, kMax, kMax}, NClipMode::Intersect);
        EXPECT_LT(inner.clip.right, inner.clip.left);
    }

    // Moving back by 10 would take the left edge below kMin, so it stays there, while the right
    // edge fits and becomes kMax - 10.
    inner.clip = NRect{kMin, 0, kMax, 99};
    NDrawer shifted(&inner, 10, 0);
    EXPECT_EQ(shifted.GetClipRect(), (NRect{kMin, 0, kMax - 10, 99}));
}

TEST(DrawerView, WithoutAnInnerDrawerIsEmptyAndAnswersNeutrally) {
    NDrawer view;
    NBitmap pattern = Bitmap(2, 2);
    // The drawing calls have no result to check; they must simply return without reaching for an
    // inner drawer.
    view.PatBlt(0, 0, 10, 10, &pattern, 0, 0, 1, 1, 255, NColorOp::Copy);
    view.FillRectangle(0, 0, 10, 10, NColor{}, NColorOp::Copy);
    EXPECT_EQ(view.GetWidth(), 0);
    EXPECT_EQ(view.GetClipRect(), (NRect{0, 0, -1, -1}));
    EXPECT_EQ(view.GetStdFont(-1), nullptr);
    EXPECT_EQ(view.GetStyleMetric(3), 0);
    EXPECT_EQ(view.GetPixel(0, 0), (NColor{0, 0, 0, 255}));
}

TEST(DrawerView, PatBltTilesThePatternFromTheRectanglesCorner) {
    RecordingDrawer inner;
    NDrawer view(&inner, 0, 0);
    NBitmap pattern = Bitmap(16, 16);
    // A 40 x 20 area with 16 x 16 tiles gives three columns and two rows, drawn row by row. The
    // last column is cut to 8 pixels and the last row to 4, on the right and bottom, so the source
    // corner stays 0, 0.
    view.PatBlt(0, 0, 39, 19, &pattern, 0, 0, 15, 15, 200, NColorOp::Alphablend);
    const std::vector<Call> expected = {
        {"BitBlt", {0, 0, 15, 15, 0, 0, 200}, NColorOp::Alphablend},
        {"BitBlt", {16, 0, 31, 15, 0, 0, 200}, NColorOp::Alphablend},
        {"BitBlt", {32, 0, 39, 15, 0, 0, 200}, NColorOp::Alphablend},
        {"BitBlt", {0, 16, 15, 19, 0, 0, 200}, NColorOp::Alphablend},
        {"BitBlt", {16, 16, 31, 19, 0, 0, 200}, NColorOp::Alphablend},
        {"BitBlt", {32, 16, 39, 19, 0, 0, 200}, NColorOp::Alphablend},
    };
    EXPECT_EQ(inner.calls, expected);
}

TEST(DrawerView, PatBltLimitsThePatternRectangleToThePattern) {
    RecordingDrawer inner;
    NDrawer view(&inner, 0, 0);
    NBitmap pattern = Bitmap(16, 16);
    // The pattern ends at column and row 15, which leaves 10 to 15 by 12 to 15. Tiles of 6 x 4
    // need two columns and three rows to cover 10 x 10.
    view.PatBlt(0, 0, 9, 9, &pattern, 10, 12, 40, 40, 255, NColorOp::Add);
    ASSERT_EQ(inner.calls.size(), 2u * 3u); // tiles of 6 x 4
    EXPECT_EQ(inner.calls[0], (Call{"BitBlt", {0, 0, 5, 3, 10, 12, 255}, NColorOp::Add}));

    // Reversed, or wholly outside the pattern: nothing, and no endless walk.
    inner.calls.clear();
    // Columns 5 to 4 are 4 - 5 + 1 = 0 wide, a step that would never advance. The next call does
    // the same with rows, and the third starts one past the last column, 15.
    view.PatBlt(0, 0, 9, 9, &pattern, 5, 0, 4, 15, 255, NColorOp::Add);
    view.PatBlt(0, 0, 9, 9, &pattern, 0, 5, 15, 4, 255, NColorOp::Add);
    view.PatBlt(0, 0, 9, 9, &pattern, 16, 0, 20, 15, 255, NColorOp::Add);
    EXPECT_TRUE(inner.calls.empty());
}

TEST(DrawerView, PatBltVisitsOnlyTilesThatReachTheClipRectangle) {
    RecordingDrawer inner;
    inner.clip = NRect{4, 0, 9, 2};
    NDrawer view(&inner, 0, 0);
    NBitmap pattern = Bitmap(3, 3);
    // The tile at 0 covers 0 to 2 and misses the clip, which starts at 4. The tile at 3 is passed
    // whole, not trimmed to 4: skipping happens by tile, and cutting within one is left to the
    // inner drawer.
    view.PatBlt(0, 0, 9, 9, &pattern, 0, 0, 2, 2, 255, NColorOp::Copy);
    // Columns of tiles at 3, 6 and 9 keep the phase of the corner at 0: x = 4 shows pattern column 1.
    const std::vector<Call> expected = {
        {"BitBlt", {3, 0, 5, 2, 0, 0, 255}, NColorOp::Copy},
        {"BitBlt", {6, 0, 8, 2, 0, 0, 255}, NColorOp::Copy},
        {"BitBlt", {9, 0, 9, 2, 0, 0, 255}, NColorOp::Copy},
    };
    EXPECT_EQ(inner.calls, expected);

    // The whole integer plane with a one-pixel pattern costs the clip rectangle's pixels, no more.
    inner.calls.clear();
    NBitmap dot = Bitmap(1, 1);
    view.PatBlt(kMin, kMin, kMax, kMax, &dot, 0, 0, 0, 0, 255, NColorOp::Copy);
    // Columns 4 to 9 by rows 0 to 2 make 6 x 3 = 18 single-pixel tiles, starting at the clip's
    // corner.
    EXPECT_EQ(inner.calls.size(), 6u * 3u);
    EXPECT_EQ(inner.calls.front(), (Call{"BitBlt", {4, 0, 4, 0, 0, 0, 255}, NColorOp::Copy}));
}

TEST(DrawerView, OneAxisStretchesRepeatTheSourceInBands) {
    RecordingDrawer inner;
    NDrawer view(&inner, 0, 0);
    NBitmap source = Bitmap(20, 4);
    // Width is scaled from 20 to 40, height is not: the 4 source rows repeat over 10 as bands of
    // 4, 4 and 2. The last band shortens its source to rows 0 to 1 so that nothing is squeezed.
    view.StretchBltH(0, 0, 39, 9, &source, 0, 0, 19, 3, 255, NColorOp::Alphablend);
    std::vector<Call> expected = {
        {"StretchBlt", {0, 0, 39, 3, 0, 0, 19, 3}, NColorOp::Alphablend},
        {"StretchBlt", {0, 4, 39, 7, 0, 0, 19, 3}, NColorOp::Alphablend},
        {"StretchBlt", {0, 8, 39, 9, 0, 0, 19, 1}, NColorOp::Alphablend},
    };
    EXPECT_EQ(inner.calls, expected);

    inner.calls.clear();
    // Height is scaled and width repeats in bands of 20, the last 10 wide and reading columns 2 to
    // 11. Source column 21 lies past the 20-pixel bitmap yet is passed on as given, whereas PatBlt
    // limits its pattern rectangle.
    view.StretchBltV(0, 0, 49, 9, &source, 2, 0, 21, 3, 255, NColorOp::Copy);
    expected = {
        {"StretchBlt", {0, 0, 19, 9, 2, 0, 21, 3}, NColorOp::Copy},
        {"StretchBlt", {20, 0, 39, 9, 2, 0, 21, 3}, NColorOp::Copy},
        {"StretchBlt", {40, 0, 49, 9, 2, 0, 11, 3}, NColorOp::Copy},
    };
    EXPECT_EQ(inner.calls, expected);

    // A reversed source rectangle or an empty source: nothing, and no endless walk.
    inner.calls.clear();
    NBitmap empty;
    view.StretchBltH(0, 0, 39, 9, &source, 0, 3, 19, 0, 255, NColorOp::Copy);
    view.StretchBltV(0, 0, 39, 9, &source, 19, 0, 0, 3, 255, NColorOp::Copy);
    view.StretchBltH(0, 0, 39, 9, &empty, 0, 0, 19, 3, 255, NColorOp::Copy);
    view.StretchBltV(0, 0, 39, 9, nullptr, 0, 0, 19, 3, 255, NColorOp::Copy);
    // A reversed destination: nothing, where its negative height would otherwise be the band size.
    view.StretchBltV(0, 5, 39, 4, &source, 0, 0, 19, 3, 255, NColorOp::Copy);
    view.StretchBltH(5, 0, 4, 9, &source, 0, 0, 19, 3, 255, NColorOp::Copy);
    EXPECT_TRUE(inner.calls.empty());
}

TEST(DrawerView, DrawBitmapFittedKeepsTheAspectAndNeverEnlarges) {
    // Spans here are right minus left, without the extra 1 of the inclusive rectangles above: 0 to
    // 100 counts as 100, and 4 to 4 is empty.
    struct Case {
        NRect destination;
        NRect source;
        // With 0 the picture is centred both ways; a flag moves it to an edge on its own axis.
        uint32_t flags;
        Call expected; // an empty name: nothing drawn
    };
    // Odd remainders round down when centring: (50 - 25) / 2 = 12. In the last case both source
    // spans are 2^32 - 1, so the height of 9 limits the result to 9 x 9, and its left edge is kMin
    // + (2^32 - 1 - 9) / 2 = -5.
    const Case cases[] = {
        // 100 x 50 into 50 x 50: 50 x 25, centred down the rectangle.
        {{0, 0, 50, 50}, {0, 0, 100, 50}, 0, {"StretchBlt", {0, 12, 50, 37, 0, 0, 100, 50}}},
        {{0, 0, 50, 50}, {0, 0, 100, 50}, kFitBottom, {"StretchBlt", {0, 25, 50, 50, 0, 0, 100, 50}}},
        // Taller than wide: limited by the height.
        {{0, 0, 50, 20}, {5, 5, 45, 45}, kFitRight, {"StretchBlt", {30, 0, 50, 20, 5, 5, 45, 45}}},
        // Fits: copied where the flags place it.
        {{10, 10, 110, 60}, {2, 3, 22, 13}, 0, {"BitBlt", {50, 30, 70, 40, 2, 3, 9}}},
        {{10, 10, 110, 60}, {2, 3, 22, 13}, kFitLeft | kFitTop, {"BitBlt", {10, 10, 30, 20, 2, 3, 9}}},
        {{10, 10, 110, 60}, {2, 3, 22, 13}, kFitRight | kFitBottom, {"BitBlt", {90, 50, 110, 60, 2, 3, 9}}},
        // Stretched to the full width or height: scaled even though it fits.
        {{10, 10, 110, 60}, {2, 3, 22, 13}, kFitFullWidth, {"StretchBlt", {10, 30, 110, 40, 2, 3, 22, 13}}},
        {{10, 10, 110, 60},
         {2, 3, 22, 13},
         kFitFullHeight | kFitLeft,
         {"StretchBlt", {10, 10, 30, 60, 2, 3, 22, 13}}},
        // Spans of 0 or less: nothing.
        {{0, 0, 50, 50}, {4, 0, 4, 10}, 0, {}},
        {{0, 0, 0, 50}, {0, 0, 10, 10}, 0, {}},
        // Extreme rectangles keep their arithmetic inside 64 bits.
        {{kMin, kMin, kMax, kMax},
         {kMin, 0, kMax, 1},
         kFitTop,
         {"BitBlt", {kMin, kMin, kMax, kMin + 1, kMin, 0, 9}}},
        {{kMin, 0, kMax, 1}, {0, 0, kMax, kMax}, 0, {"StretchBlt", {-1, 0, 0, 1, 0, 0, kMax, kMax}}},
        {{kMin, 0, kMax, 9},
         {kMin, kMin, kMax, kMax},
         0,
         {"StretchBlt", {-5, 0, 4, 9, kMin, kMin, kMax, kMax}}},
    };
    for (const Case& test : cases) {
        // A fresh recorder for each case, so the first recorded call belongs to that case.
        RecordingDrawer inner;
        NDrawer view(&inner, 0, 0);
        // Smaller than many of the source rectangles: the fit is worked out from the rectangle
        // passed in, not from the bitmap's size.
        NBitmap bitmap = Bitmap(4, 4);
        const NRect& d = test.destination;
        const NRect& s = test.source;
        view.DrawBitmapFitted(d.left, d.top, d.right, d.bottom, &bitmap, s.left, s.top, s.right, s.bottom,
                              test.flags, 9, NColorOp::Lighten);
        if (test.expected.name.empty()) {
            EXPECT_TRUE(inner.calls.empty());
            continue;
        }
        Call expected = test.expected;
        // The operation is the same in each case, so the table omits it and it is set here before
        // comparing.
        expected.op = NColorOp::Lighten;
        ASSERT_EQ(inner.calls.size(), 1u);
        EXPECT_EQ(inner.calls[0], expected);
    }
}

TEST(DrawerGradient, WeighsEachColumnByItsIndexOverTheSpan) {
    SlicingDrawer drawer;
    // Wider than the recorder's usual clip, which ends at column 199 and would leave out the
    // slices from 200 to 255.
    drawer.clip = NRect{0, 0, 299, 99};
    const NColor black{0, 0, 0, 255};
    const NColor white{255, 255, 255, 255};
    drawer.FillRectangleGradient(0, 5, 255, 9, black, white, NGradientDirection::Horizontal, NColorOp::Copy);
    ASSERT_EQ(drawer.calls.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        // Weight i of 255 between 0 and 255: each byte (255 i) >> 8, so 0, 0, 1, 2 ... 254; alpha stays 254.
        const auto channel = static_cast<uint32_t>((255 * i) >> 8);
        // Alpha is the top byte, then red, green and blue. Both end colours have alpha 255, and
        // the mix gives (255 * 255) >> 8 = 254.
        const uint32_t expected = 254u << 24 | channel << 16 | channel << 8 | channel;
        ASSERT_EQ(drawer.calls[i], (Call{"FillRectangle", {i, 5, i, 9, expected}, NColorOp::Copy})) << i;
    }

    // One row: n = 1 and t = 0, the first colour only. Any other direction value runs over the rows.
    drawer.calls.clear();
    const NColor red{0, 0, 255, 255};
    drawer.FillRectangleGradient(3, 7, 20, 7, red, white, NGradientDirection{5}, NColorOp::Add);
    ASSERT_EQ(drawer.calls.size(), 1u);
    EXPECT_EQ(drawer.calls[0],
              (Call{"FillRectangle", {3, 7, 20, 7, (254u << 24) | (254u << 16)}, NColorOp::Add}));
}

TEST(DrawerGradient, VisitsOnlyTheSlicesInsideTheClipRectangle) {
    SlicingDrawer drawer;
    drawer.clip = NRect{0, 10, 199, 12};
    const NColor black{0, 0, 0, 0};
    const NColor white{255, 255, 255, 255};
    drawer.FillRectangleGradient(kMin, kMin, kMax, kMax, black, white, NGradientDirection::Vertical,
                                 NColorOp::Alphablend);
    ASSERT_EQ(drawer.calls.size(), 3u);
    // Row 10 of a span of 2^32 - 1 rows from kMin: weight (255 (10 - kMin)) / (2^32 - 1) = 127.
    const uint32_t mid = 126u * 0x01010101u;
    // Slices outside rows 10 to 12 are skipped, but a slice keeps its full width from kMin to
    // kMax.
    EXPECT_EQ(drawer.calls[0], (Call{"FillRectangle", {kMin, 10, kMax, 10, mid}, NColorOp::Alphablend}));
    drawer.calls.clear();
    drawer.FillRectangleGradient(10, 0, 5, 9, black, white, NGradientDirection::Horizontal, NColorOp::Copy);
    EXPECT_TRUE(drawer.calls.empty());
}

TEST(DrawerClipGuard, SetsTheClipForItsScopeAndPutsTheOldOneBack) {
    RecordingDrawer drawer;
    drawer.clip = NRect{10, 10, 50, 50};
    {
        // Without a mode the new rectangle replaces the clip, even where it reaches outside the
        // old one.
        NDrawerClipGuard guard(drawer, NRect{0, 0, 20, 80});
        EXPECT_EQ(drawer.clip, (NRect{0, 0, 20, 80}));
        EXPECT_EQ(guard.SavedClipRect(), (NRect{10, 10, 50, 50}));
    }
    EXPECT_EQ(drawer.clip, (NRect{10, 10, 50, 50}));
    {
        // Intersecting takes the larger left and top and the smaller right and bottom: 10, 10, 20,
        // 50.
        NDrawerClipGuard guard(drawer, NRect{0, 0, 20, 80}, NClipMode::Intersect);
        EXPECT_EQ(drawer.clip, (NRect{10, 10, 20, 50}));
    }
    {
        // Disjoint: an empty clip until the guard ends, also when the scope is left by an exception.
        try {
            NDrawerClipGuard guard(drawer, NRect{60, 60, 70, 70}, NClipMode::Intersect);
            EXPECT_LT(drawer.clip.right, drawer.clip.left);
            // Unwinding destroys the guard before the handler runs, which is what restores the
            // clip checked below.
            throw 1;
        } catch (int) {
        }
    }
    EXPECT_EQ(drawer.clip, (NRect{10, 10, 50, 50}));
}
