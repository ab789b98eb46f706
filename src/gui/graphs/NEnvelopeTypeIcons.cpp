/*
 * Paints the icon of one segment type into a bitmap, as a line that starts at the plot's lower
 * left corner. The type number selects a formula, an envelope computer item or a fixed list of
 * corner points. The painter turns heights into pixel rows and draws each piece from where the
 * last one ended. Coordinates are fixed and do not follow the bitmap's size.
 */
#include "dsp/envelope/NEnvelopeComputer.h"
#include "dsp/envelope/NEnvelopeItems.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/graphs/NEnvelopeGraphMenu.h"

#include <array>
#include <cmath>
#include <numbers>
#include <span>

// The icons of the twelve segment types: a plot box from x = 3 to 45 and from y = 45 (value 0) up to
// y = 3 (value 1), curves sampled at every pixel column from a current point at (3, 45).

namespace {

constexpr double kLeft = 3.0;
constexpr double kBottom = 45.0;
constexpr double kSpan = 42.0;
constexpr int32_t kDotRadius = 2;

class IconPainter {
public:
    IconPainter(NBitmap& bitmap, NColor color) : drawer_(&bitmap), color_(color) {
        drawer_.MoveToF(kLeft, kBottom);
    }

    // Takes a function from position to height, both 0 to 1. Sampling stops at x = 44, where h =
    // 41/42, so h = 1 is never asked for. For h * h, i = 21 gives row 45 - 42 × 0.25 = 34.5.
    template <class F> void Curve(F&& f) {
        for (int32_t i = 1; i <= 41; ++i)
            drawer_.LineToF(kLeft + i, kBottom - kSpan * f(i / kSpan), color_, NColorOp::Overlay);
    }
    template <class F> void MiddleDot(F&& f) { Dot(24.0, kBottom - kSpan * f(0.5)); }
    void Dot(double x, double y) {
        // The casts cut fractions off: row 34.5 becomes 34.
        drawer_.FillCircle(static_cast<int32_t>(x), static_cast<int32_t>(y), kDotRadius, color_,
                           NColorOp::Overlay);
    }
    void Lines(std::span<const std::array<double, 2>> points) {
        for (const auto& p : points)
            drawer_.LineToF(p[0], p[1], color_, NColorOp::Overlay);
    }

private:
    NDrawerToNBitmap drawer_;
    NColor color_;
};

using Vertex = NEnvelopeComputer::Vertex;
constexpr Vertex kOrigin{0.0, 0.0};
constexpr Vertex kCorner{1.0, 1.0};

} // namespace

void NDrawEnvelopeTypeIcon(NBitmap& bitmap, int32_t type, NColor color) {
    // Filled before the type is looked at, so a type without a case below leaves just this fill.
    bitmap.Fill(NColor{});
    if (!bitmap.HasPixels())
        return;
    IconPainter icon(bitmap, color);
    switch (type) {
    case 0: {
        auto f = [](double h) { return h * h; };
        icon.Curve(f);
        icon.MiddleDot(f);
        break;
    }
    case 1: {
        // Flatter than the square: the middle dot has height 1/16, row 42.375, and is drawn at 42.
        auto f = [](double h) { return h * h * h * h; };
        icon.Curve(f);
        icon.MiddleDot(f);
        break;
    }
    case 2: {
        const NEnvelopeComputer::ItemExponencial item(kOrigin, kCorner, 0.9);
        auto f = [&item](double h) { return item.ValueAt(h); };
        icon.Curve(f);
        icon.MiddleDot(f);
        // The curve stops one column short, so this segment takes the line on to the upper right
        // corner.
        constexpr std::array<std::array<double, 2>, 1> end{{{45.0, 3.0}}};
        icon.Lines(end);
        break;
    }
    case 3: {
        const NEnvelopeComputer::ItemBezier item(kOrigin, kCorner, 1.0, 0.2);
        icon.Curve([&item](double h) { return item.ValueAt(h); });
        // Marks the point (1.0, 0.2) given to the item above: x = 3 + 42 = 45 and y = 45 - 42 ×
        // 0.2 = 36.6, written as 37.
        icon.Dot(45.0, 37.0);
        break;
    }
    case 4: {
        const NEnvelopeComputer::ItemDouble item(kOrigin, kCorner, 0.9);
        auto f = [&item](double h) { return item.ValueAt(h); };
        icon.Curve(f);
        icon.MiddleDot(f);
        break;
    }
    case 5:
    case 6:
        // Runs from 0 to 1 without ever falling, steep at both ends and nearly level around h =
        // 4/9; the middle height is 0.375.
        icon.Curve([](double h) { return 3.0 * h * h * h - 4.0 * h * h + 2.0 * h; });
        break;
    case 7: {
        // Each tread is a quarter of the span, 10.5 pixels, and the first runs along the floor
        // from the start point. The risers end at heights 0.33, 0.66 and 1.
        constexpr std::array<std::array<double, 2>, 7> stairs{{{13.5, 45.0},
                                                               {13.5, 31.14},
                                                               {24.0, 31.14},
                                                               {24.0, 17.28},
                                                               {34.5, 17.28},
                                                               {34.5, 3.0},
                                                               {45.0, 3.0}}};
        icon.Lines(stairs);
        break;
    }
    case 8: {
        // The first point draws the left edge upwards from (3, 45). The quarters then go high,
        // low, high, low, and the last point climbs the right edge.
        constexpr std::array<std::array<double, 2>, 9> pulses{{{3.0, 3.0},
                                                               {13.5, 3.0},
                                                               {13.5, 45.0},
                                                               {24.0, 45.0},
                                                               {24.0, 3.0},
                                                               {34.5, 3.0},
                                                               {34.5, 45.0},
                                                               {45.0, 45.0},
                                                               {45.0, 3.0}}};
        icon.Lines(pulses);
        break;
    }
    case 9:
        // Three rising ramps. The height drops from 39/42 at i = 13 to 0 at i = 14, which shows as
        // a steep line one column wide.
        icon.Curve([](double h) { return std::fmod(3.0 * h, 1.0); });
        break;
    case 10:
        // A triangle wave that starts at 0, peaks at h = 0.2, 0.6 and 1, and returns to 0 at 0.4
        // and 0.8.
        icon.Curve([](double h) { return 1.0 - std::fabs(std::fmod(5.0 * h, 2.0) - 1.0); });
        break;
    case 11:
        icon.Curve([](double h) {
            // The shift by a quarter turn starts the wave at its trough, so it has the peaks and
            // zeros of the triangle above.
            return 0.5 + 0.5 * std::sin(5.0 * std::numbers::pi * h - std::numbers::pi / 2.0);
        });
        break;
    default:
        break;
    }
}
