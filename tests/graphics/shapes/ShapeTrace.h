#pragma once

#include "foundation/NRect.h"
#include "graphics/NBitmap.h"
#include "graphics/NColor.h"
#include "graphics/NColorOp.h"
#include "graphics/raster/NCircle.h"
#include "graphics/raster/NFillCircle.h"
#include "graphics/raster/NFillRoundRectangle.h"
#include "graphics/raster/NRoundRectangle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace shapes_test {

enum class Shape { Circle, FillCircle, RoundRectangle, FillRoundRectangle };

/// One call of a round-shape routine: circles use x, y and the radius, rectangles left, top, right,
/// bottom and the radius.
struct ShapeCall {
    Shape shape;
    int a;
    int b;
    int c;
    int d;
    int radius;
};

inline ShapeCall CircleAt(int x, int y, int radius) {
    return {Shape::Circle, x, y, 0, 0, radius};
}
inline ShapeCall DiscAt(int x, int y, int radius) {
    return {Shape::FillCircle, x, y, 0, 0, radius};
}
inline ShapeCall RoundFrame(int left, int top, int right, int bottom, int radius) {
    return {Shape::RoundRectangle, left, top, right, bottom, radius};
}
inline ShapeCall RoundBox(int left, int top, int right, int bottom, int radius) {
    return {Shape::FillRoundRectangle, left, top, right, bottom, radius};
}

template <NColorOp Op> void DrawWith(NBitmap& target, const ShapeCall& call, NColor color) {
    switch (call.shape) {
    case Shape::Circle:
        NRaster::CircleT<Op>(target, call.a, call.b, call.radius, color);
        break;
    case Shape::FillCircle:
        NRaster::FillCircleT<Op>(target, call.a, call.b, call.radius, color);
        break;
    case Shape::RoundRectangle:
        NRaster::RoundRectangleT<Op>(target, call.a, call.b, call.c, call.d, call.radius, color);
        break;
    case Shape::FillRoundRectangle:
        NRaster::FillRoundRectangleT<Op>(target, call.a, call.b, call.c, call.d, call.radius, color);
        break;
    }
}

inline void Draw(NBitmap& target, const ShapeCall& call, NColorOp op, NColor color) {
    NWithColorOp(op, [&](auto o) { DrawWith<o.value>(target, call, color); });
}

/// What a call did to each pixel of a width x height bitmap: how often it stepped the pixel and the
/// coverage of the last step. Counted with AddAndOverflow of blue 1 (which ignores coverage); the coverage
/// read back as the alpha that Copy of an opaque colour writes, which is the coverage itself.
class Trace {
public:
    Trace(const ShapeCall& call, int width, int height, NRect clip = {0, 0, INT32_MAX, INT32_MAX})
        : width_(width), height_(height), counts_(Drawn(call, clip, NColorOp::AddAndOverflow, {1, 0, 0, 0})),
          coverages_(Drawn(call, clip, NColorOp::Copy, {0, 0, 0, 255})) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count(int x, int y) const { return counts_.PixelAt(x, y).blue; }
    /// -1 for a pixel that was not stepped.
    int Coverage(int x, int y) const { return Count(x, y) == 0 ? -1 : coverages_.PixelAt(x, y).alpha; }

    /// The stepped pixels and their coverages, by position.
    std::map<std::pair<int, int>, int> Touched() const {
        std::map<std::pair<int, int>, int> touched;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (Count(x, y) != 0) {
                    touched[{x, y}] = Coverage(x, y);
                }
            }
        }
        return touched;
    }

    int MaxCount() const {
        int most = 0;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                most = std::max(most, Count(x, y));
            }
        }
        return most;
    }

private:
    NBitmap Drawn(const ShapeCall& call, NRect clip, NColorOp op, NColor color) const {
        NBitmap bitmap(width_, height_);
        bitmap.Fill({0, 0, 0, 0});
        bitmap.SetClipRect(clip);
        Draw(bitmap, call, op, color);
        return bitmap;
    }

    int width_;
    int height_;
    NBitmap counts_;
    NBitmap coverages_;
};

/// The coverages of one octant, offsets 0 <= dx <= dy from a centre, mirrored into all eight octants.
inline std::map<std::pair<int, int>, int>
MirroredOctant(int cx, int cy, const std::vector<std::pair<std::pair<int, int>, int>>& octant) {
    std::map<std::pair<int, int>, int> all;
    for (const auto& [offset, coverage] : octant) {
        for (int sx : {-1, 1}) {
            for (int sy : {-1, 1}) {
                all[{cx + sx * offset.first, cy + sy * offset.second}] = coverage;
                all[{cx + sx * offset.second, cy + sy * offset.first}] = coverage;
            }
        }
    }
    return all;
}

/// The coverages of one quadrant, offsets (dx, dy) >= 0 from the top-left pixel of a w x h rectangle at
/// (left, top), mirrored into the other three corners.
inline std::map<std::pair<int, int>, int>
MirroredCorner(int left, int top, int right, int bottom,
               const std::vector<std::pair<std::pair<int, int>, int>>& corner) {
    std::map<std::pair<int, int>, int> all;
    for (const auto& [offset, coverage] : corner) {
        all[{left + offset.first, top + offset.second}] = coverage;
        all[{right - offset.first, top + offset.second}] = coverage;
        all[{left + offset.first, bottom - offset.second}] = coverage;
        all[{right - offset.first, bottom - offset.second}] = coverage;
    }
    return all;
}

/// `base` with the pixels of `corner` (offsets from the top-left pixel of the rectangle, mirrored into the
/// other corners) replaced; a coverage of -1 removes the pixel.
inline std::map<std::pair<int, int>, int>
WithCorners(std::map<std::pair<int, int>, int> base, int left, int top, int right, int bottom,
            const std::vector<std::pair<std::pair<int, int>, int>>& corner) {
    for (const auto& [position, coverage] : MirroredCorner(left, top, right, bottom, corner)) {
        if (coverage < 0) {
            base.erase(position);
        } else {
            base[position] = coverage;
        }
    }
    return base;
}

/// The soft-edge rule of the filled shapes in long double: full coverage within `radius` of the centre,
/// falling linearly to none one pixel further out.
inline int SoftEdgeCoverage(int radius, int dx, int dy) {
    const long double distance = std::sqrt((long double)dx * dx + (long double)dy * dy);
    return (int)(255.0L * std::clamp(radius + 1.0L - distance, 0.0L, 1.0L));
}

} // namespace shapes_test
