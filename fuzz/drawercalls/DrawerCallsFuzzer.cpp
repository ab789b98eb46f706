// Reads arbitrary bytes as a sequence of drawer calls: every primitive of the bitmap drawer, directly or
// through a view with an arbitrary origin, with coordinates that range from small ones to the ends of the
// integer range and, for the fractional pen, to NaN and the infinities, under any colour operation value.
// The canvas's clip rectangle leaves a guard band of pixels around it that no call may change; sources
// include an indexed bitmap, an empty one, the canvas itself and alpha masks with and without span lists.

#include "foundation/text/NString.h"
#include "graphics/NAlphaMask.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawerClipGuard.h"
#include "graphics/NDrawerToNBitmap.h"
#include "graphics/NEmbeddedFonts.h"
#include "graphics/NFont.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kCanvasWidth = 48;
constexpr int32_t kCanvasHeight = 40;
/// The canvas's clip rectangle: a band of 8 columns and 6 rows around it is never to be drawn.
constexpr NRect kClip{8, 6, 39, 33};
/// Calls per input: enough for sequences that change the pen and the clip, few enough to keep runs fast.
constexpr int kMaxCalls = 48;

void Check(bool condition) {
    if (!condition)
        std::abort();
}

/// Takes the input apart; reads zeros once it is used up.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Empty() const { return position_ >= size_; }
    uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }
    uint32_t Word() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | Byte();
        return value;
    }

    /// Mostly coordinates near the canvas, sometimes the edges of the integer range or any word at all.
    int32_t Coordinate() {
        const uint8_t kind = Byte();
        constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
        constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
        switch (kind) {
        case 250:
            return kMin;
        case 251:
            return kMax;
        case 252:
            return kMin + 1;
        case 253:
            return kMax - 1;
        case 254:
            return static_cast<int32_t>(Byte()) << 24;
        case 255:
            return static_cast<int32_t>(Word());
        default:
            return static_cast<int32_t>(kind) - 100;
        }
    }

    double Fraction() {
        const uint8_t kind = Byte();
        switch (kind) {
        case 250:
            return std::numeric_limits<double>::quiet_NaN();
        case 251:
            return std::numeric_limits<double>::infinity();
        case 252:
            return -std::numeric_limits<double>::infinity();
        case 253:
            return 1e300;
        case 254:
            return -1e18;
        case 255: {
            const uint64_t bits = uint64_t{Word()} << 32 | Word();
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        default:
            return (static_cast<int>(kind) - 100) + Byte() / 256.0;
        }
    }

    NColor Color() {
        const uint32_t value = Word();
        return NColorFromValue(value);
    }

    /// Any byte: values above 16 must draw nothing.
    NColorOp Op() {
        const uint8_t value = Byte();
        return value < 200 ? static_cast<NColorOp>(value % 17) : static_cast<NColorOp>(value);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

NColor PixelColor(int32_t x, int32_t y) {
    return NColor{static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 3), static_cast<uint8_t>(x ^ y),
                  static_cast<uint8_t>(x + y)};
}

/// The sources the calls read: built once.
struct Sources {
    NBitmap ordinary;
    NBitmap indexed;
    NBitmap empty;
    NAlphaMask masked;
    NAlphaMask spanned;
    NFont font;
    bool hasFont = false;

    Sources() : ordinary(7, 5) {
        for (int32_t y = 0; y < ordinary.Height(); ++y)
            for (int32_t x = 0; x < ordinary.Width(); ++x)
                ordinary.PixelAt(x, y) = PixelColor(x + 3, y + 7);
        const NColor colors[] = {NColorFromValue(0x80FF0000), NColorFromValue(0xFF00FF00)};
        indexed.CreateIndexed(6, 4, colors);
        for (int32_t y = 0; y < indexed.Height(); ++y)
            for (int32_t x = 0; x < indexed.Width(); ++x)
                indexed.IndexRow(y)[x] = static_cast<uint8_t>(x * 77 + y * 31);
        for (NAlphaMask* mask : {&masked, &spanned}) {
            mask->Create(20, 18);
            for (int32_t y = 0; y < 18; ++y)
                for (int32_t x = 0; x < 20; ++x)
                    mask->SetValue(x, y, static_cast<uint8_t>((x * y * 13) % 3 == 0 ? 0 : x * 12 + y));
        }
        spanned.BuildSpanList();
        const auto files = NEmbeddedFontFiles();
        if (!files.empty()) {
            try {
                font.LoadFromMemory(files[0].data(), static_cast<int32_t>(files[0].size()));
                font.SetSize(14, 0);
                hasFont = true;
            } catch (...) {
                hasFont = false;
            }
        }
    }
};

Sources& TheSources() {
    static Sources sources;
    return sources;
}

NBitmap* PickBitmap(Input& in, NBitmap& canvas) {
    Sources& sources = TheSources();
    switch (in.Byte() % 5) {
    case 0:
        return &sources.ordinary;
    case 1:
        return &sources.indexed;
    case 2:
        return &sources.empty;
    case 3:
        return &canvas;
    default:
        return nullptr;
    }
}

const NAlphaMask* PickMask(Input& in) {
    switch (in.Byte() % 3) {
    case 0:
        return &TheSources().masked;
    case 1:
        return &TheSources().spanned;
    default:
        return nullptr;
    }
}

std::vector<NPoint> Points(Input& in) {
    std::vector<NPoint> points(in.Byte() % 9);
    for (NPoint& point : points)
        point = NPoint{in.Coordinate(), in.Coordinate()};
    return points;
}

const char16_t kText[] = u"Wrap me, justify\tme\nand \x01 draw \x00e9!";

NString TextFrom(Input& in) {
    const size_t length = in.Byte() % (std::size(kText) - 1);
    NString text;
    text.AppendWide(kText, static_cast<int32_t>(length));
    return text;
}

/// One call of the drawer interface, chosen and filled in from the input.
void Call(NDrawer& drawer, NBitmap& canvas, Input& in) {
    const int32_t l = in.Coordinate();
    const int32_t t = in.Coordinate();
    const int32_t r = in.Coordinate();
    const int32_t b = in.Coordinate();
    switch (in.Byte() % 24) {
    case 0:
        drawer.BitBlt(l, t, r, b, PickBitmap(in, canvas), in.Coordinate(), in.Coordinate(), in.Byte(),
                      in.Op());
        break;
    case 1:
        drawer.PatBlt(l, t, r, b, PickBitmap(in, canvas), in.Coordinate(), in.Coordinate(), in.Coordinate(),
                      in.Coordinate(), in.Byte(), in.Op());
        break;
    case 2:
        drawer.StretchBlt(l, t, r, b, PickBitmap(in, canvas), in.Coordinate(), in.Coordinate(),
                          in.Coordinate(), in.Coordinate(), in.Byte(), in.Op());
        break;
    case 3:
        drawer.StretchBltH(l, t, r, b, PickBitmap(in, canvas), in.Coordinate(), in.Coordinate(),
                           in.Coordinate(), in.Coordinate(), in.Byte(), in.Op());
        break;
    case 4:
        drawer.StretchBltV(l, t, r, b, PickBitmap(in, canvas), in.Coordinate(), in.Coordinate(),
                           in.Coordinate(), in.Coordinate(), in.Byte(), in.Op());
        break;
    case 5:
        drawer.DrawBitmapFitted(l, t, r, b, PickBitmap(in, canvas), in.Coordinate(), in.Coordinate(),
                                in.Coordinate(), in.Coordinate(), in.Byte(), in.Byte(), in.Op());
        break;
    case 6:
        drawer.MaskBlt(l, t, r, b, PickMask(in), in.Coordinate(), in.Coordinate(), in.Color(), in.Op());
        break;
    case 7:
        drawer.MoveTo(l, t);
        drawer.LineTo(r, b, in.Color(), in.Op());
        break;
    case 8:
        drawer.LineTo(l, t, in.Color(), in.Op());
        break;
    case 9: {
        const double x0 = in.Fraction();
        const double y0 = in.Fraction();
        drawer.MoveToF(x0, y0);
        drawer.LineToF(in.Fraction(), in.Fraction(), in.Color(), in.Op());
        break;
    }
    case 10:
        drawer.Rectangle(l, t, r, b, in.Color(), in.Op());
        break;
    case 11:
        drawer.FillRectangle(l, t, r, b, in.Color(), in.Op());
        break;
    case 12:
        drawer.FillRectangleGradient(l, t, r, b, in.Color(), in.Color(), NGradientDirection{in.Byte() % 3},
                                     in.Op());
        break;
    case 13:
        drawer.RoundRectangle(l, t, r, b, in.Coordinate(), in.Color(), in.Op());
        break;
    case 14:
        drawer.FillRoundRectangle(l, t, r, b, in.Coordinate(), in.Color(), in.Op());
        break;
    case 15:
        drawer.Circle(l, t, r, in.Color(), in.Op());
        break;
    case 16:
        drawer.FillCircle(l, t, r, in.Color(), in.Op());
        break;
    case 17:
        drawer.PolyLine(Points(in), in.Color(), in.Op());
        break;
    case 18:
        drawer.FillPolygon(Points(in), in.Color(), in.Op());
        break;
    case 19:
        drawer.SetPixel(l, t, in.Color());
        drawer.GetPixel(r, b);
        break;
    case 20: {
        // Narrowing the clip for one call; the guard restores it.
        NDrawerClipGuard guard(drawer, NRect{l, t, r, b}, NClipMode::Intersect);
        drawer.FillRectangle(in.Coordinate(), in.Coordinate(), in.Coordinate(), in.Coordinate(), in.Color(),
                             in.Op());
        break;
    }
    case 21:
        if (TheSources().hasFont)
            drawer.AlignedTextOut(&TheSources().font, l, t, r, b, TextFrom(in), in.Byte(), in.Color(),
                                  in.Op());
        break;
    case 22:
        drawer.AlignedTextOut(nullptr, l, t, r, b, TextFrom(in), in.Byte(), in.Color(), in.Op());
        break;
    default:
        drawer.FillRectangleGradient(l, t, r, b, in.Color(), in.Color(), NGradientDirection::Horizontal,
                                     in.Op());
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NBitmap canvas(kCanvasWidth, kCanvasHeight);
    for (int32_t y = 0; y < kCanvasHeight; ++y)
        for (int32_t x = 0; x < kCanvasWidth; ++x)
            canvas.PixelAt(x, y) = PixelColor(x, y);
    canvas.SetClipRect(kClip);
    NDrawerToNBitmap drawer(&canvas);
    drawer.SetTextShadowStrength(200);

    Input in(data, size);
    for (int call = 0; call < kMaxCalls && !in.Empty(); ++call) {
        if (in.Byte() & 1) {
            Call(drawer, canvas, in);
        } else {
            NDrawer view(&drawer, in.Coordinate(), in.Coordinate(), in.Coordinate(), in.Coordinate());
            Call(view, canvas, in);
        }
        // A clip guard may leave a narrower clip behind (in a view whose origin puts the clip beyond its
        // coordinates), never a wider one.
        const NRect clip = canvas.ClipRect();
        Check(clip.right < clip.left || clip.bottom < clip.top || NRectIntersection(clip, kClip) == clip);
        canvas.SetClipRect(kClip);
    }

    for (int32_t y = 0; y < kCanvasHeight; ++y)
        for (int32_t x = 0; x < kCanvasWidth; ++x)
            if (!NRectContainsPoint(kClip, NPoint{x, y}))
                Check(canvas.PixelAt(x, y) == PixelColor(x, y));
    return 0;
}
