/*
 * Draws outlines and filled shapes on the target. Outlines, circles, rounded rectangles and
 * polygons go through DrawShape, which gets either an open system surface or null, together with
 * one way of drawing for each case. Null stands both for a shape that may not use the system and
 * for a system that offers no surface, so either leads to the raster template. Plain fills,
 * columns and gradients have no system path; their opaque forms are stored directly instead of
 * blended.
 */
#include "graphics/NDrawerToNBitmap.h"

#include "foundation/NException.h"
#include "graphics/NSystemSurface.h"
#include "graphics/raster/NCircle.h"
#include "graphics/raster/NFillCircle.h"
#include "graphics/raster/NFillPolygon.h"
#include "graphics/raster/NFillRectSolid.h"
#include "graphics/raster/NFillRectangle.h"
#include "graphics/raster/NFillRoundRectangle.h"
#include "graphics/raster/NLine.h"
#include "graphics/raster/NRectangle.h"
#include "graphics/raster/NRoundRectangle.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>

namespace {

/// `value` held to the 32-bit range.
int32_t Saturated(int64_t value) noexcept {
    // The clamp must work on the 64-bit value; narrowing first would wrap a large coordinate round
    // to the opposite sign.
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

/// The square around a circle, its corners held to the 32-bit range.
NRect BoundsOfCircle(int32_t x, int32_t y, int32_t radius) noexcept {
    // Widening before the arithmetic keeps it from overflowing: x = 2147483647 with radius 10
    // gives a right edge held at 2147483647. In the ordinary case x = 50 and radius 10 give the
    // inclusive edges 40 and 60.
    return {Saturated(int64_t{x} - radius), Saturated(int64_t{y} - radius), Saturated(int64_t{x} + radius),
            Saturated(int64_t{y} + radius)};
}

/// The smallest rectangle holding every one of `points`, which are not empty.
NRect BoundsOfPoints(std::span<const NPoint> points) noexcept {
    // minmax_element returns iterators, which for an empty span would be the end and must not be
    // dereferenced, so callers turn empty spans away first. A single point gives a rectangle of
    // one pixel.
    const auto [left, right] =
        std::minmax_element(points.begin(), points.end(), [](NPoint a, NPoint b) { return a.x < b.x; });
    const auto [top, bottom] =
        std::minmax_element(points.begin(), points.end(), [](NPoint a, NPoint b) { return a.y < b.y; });
    return {left->x, top->y, right->x, bottom->y};
}

// Depends on the order of the enumerators: an operation added outside this range would be refused
// by the gradient fill.
bool IsDrawingOp(NColorOp op) noexcept {
    return op >= NColorOp::Alphablend && op <= NColorOp::AddAndOverflow;
}

/// Draws through `surface` with `system` when there is one, else with `software`, called with the colour
/// operation as a constant (nothing for an operation outside 1 to 16).
template <class System, class Software>
void DrawShape(const std::unique_ptr<NSystemSurface>& surface, NColorOp op, System system,
               Software software) {
    // Exactly one of the two runs. If the system's drawing throws, the exception passes on to the
    // caller's NCatchAll and the software form is not tried, so a half-drawn shape is not drawn
    // over.
    if (surface)
        system(*surface);
    else
        NWithColorOp(op, software);
}

} // namespace

// An Alphablend colour of alpha 245 can go to the system and come out fully opaque, while one of
// alpha 239 is blended in software. The surface is a temporary that lives until DrawShape returns,
// so it is released before the operation ends.
void NDrawerToNBitmap::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, NColor color,
                                 NColorOp op) {
    NCatchAll("NDrawerToNBitmap::Rectangle", [&] {
        NBitmap* target = GetTarget();
        if (target == nullptr)
            return;
        // Opaque outlines go to the system whatever the shapes switch says.
        DrawShape(
            UsesSystemGraphics(color, op, {left, top, right, bottom}) ? OpenSystemSurface() : nullptr, op,
            [&](NSystemSurface& surface) {
                surface.Rectangle({left, top, right, bottom}, color, NSystemSurface::Fill::Hollow);
            },
            [&](auto o) { NRaster::RectangleT<o.value>(*target, left, top, right, bottom, color); });
    });
}

// Not wrapped in NCatchAll, so an exception from the raster routines reaches the caller, or the
// catching operation that called this one, such as the gradient fill.
void NDrawerToNBitmap::FillRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, NColor color,
                                     NColorOp op) {
    NBitmap* target = GetTarget();
    if (target == nullptr)
        return;
    // The limit here is exactly 255, not the 240 used for the system's shortcuts: alpha 254 is
    // still blended, so plain fills keep their precise opacity.
    if (op == NColorOp::Copy || (op == NColorOp::Alphablend && color.alpha == 255))
        return NRaster::FillRectSolid(*target, left, top, right, bottom, color);
    NWithColorOp(op,
                 [&](auto o) { NRaster::FillRectangleT<o.value>(*target, left, top, right, bottom, color); });
}

void NDrawerToNBitmap::FillColumns(int32_t left, std::span<const int32_t> tops,
                                   std::span<const int32_t> bottoms, NColor color, NColorOp op) {
    NBitmap* target = GetTarget();
    if (target == nullptr)
        return;
    // The class name is needed: an unqualified call would come straight back to this override and
    // never end. The condition matches the one in FillRectangle, so opaque columns and opaque
    // rectangles store the same pixels.
    if (op == NColorOp::Copy || (op == NColorOp::Alphablend && color.alpha == 255))
        return NDrawer::FillColumns(left, tops, bottoms, color, op);
    NWithColorOp(op, [&](auto o) { NRaster::FillColumnsT<o.value>(*target, left, tops, bottoms, color); });
}

void NDrawerToNBitmap::FillRectangleGradient(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                             NColor color1, NColor color2, NGradientDirection direction,
                                             NColorOp op) {
    NCatchAll("NDrawerToNBitmap::FillRectangleGradient", [&] {
        // Checked once here, so that an operation that draws nothing does not go through all the
        // slices.
        if (GetTarget() != nullptr && IsDrawingOp(op))
            FillRectangleGradientSlices(left, top, right, bottom, color1, color2, direction, op);
    });
}

// Unlike Rectangle, this asks UsesSystemShapes, so the system draws it only with the shapes switch
// on. The one radius is passed for both corner arguments.
void NDrawerToNBitmap::RoundRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                      int32_t radius, NColor color, NColorOp op) {
    NCatchAll("NDrawerToNBitmap::RoundRectangle", [&] {
        NBitmap* target = GetTarget();
        if (target == nullptr)
            return;
        DrawShape(
            UsesSystemShapes(color, op, {left, top, right, bottom}) ? OpenSystemSurface() : nullptr, op,
            [&](NSystemSurface& surface) {
                surface.RoundRect({left, top, right, bottom}, radius, radius, color,
                                  NSystemSurface::Fill::Hollow);
            },
            [&](auto o) {
                NRaster::RoundRectangleT<o.value>(*target, left, top, right, bottom, radius, color);
            });
    });
}

// Differs from RoundRectangle only in the solid fill and the raster routine; the conditions for
// using the system are the same.
void NDrawerToNBitmap::FillRoundRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                          int32_t radius, NColor color, NColorOp op) {
    NCatchAll("NDrawerToNBitmap::FillRoundRectangle", [&] {
        NBitmap* target = GetTarget();
        if (target == nullptr)
            return;
        DrawShape(
            UsesSystemShapes(color, op, {left, top, right, bottom}) ? OpenSystemSurface() : nullptr, op,
            [&](NSystemSurface& surface) {
                surface.RoundRect({left, top, right, bottom}, radius, radius, color,
                                  NSystemSurface::Fill::Solid);
            },
            [&](auto o) {
                NRaster::FillRoundRectangleT<o.value>(*target, left, top, right, bottom, radius, color);
            });
    });
}

void NDrawerToNBitmap::Circle(int32_t x, int32_t y, int32_t radius, NColor color, NColorOp op) {
    NCatchAll("NDrawerToNBitmap::Circle", [&] {
        NBitmap* target = GetTarget();
        // A negative radius would reverse the bounds: x = 50 with radius -3 gives left 53 and
        // right 47. Radius 0 goes on, with bounds of one pixel.
        if (target == nullptr || radius < 0)
            return;
        DrawShape(
            UsesSystemShapes(color, op, BoundsOfCircle(x, y, radius)) ? OpenSystemSurface() : nullptr, op,
            [&](NSystemSurface& surface) {
                surface.Ellipse(BoundsOfCircle(x, y, radius), color, NSystemSurface::Fill::Hollow);
            },
            [&](auto o) { NRaster::CircleT<o.value>(*target, x, y, radius, color); });
    });
}

// The bounds tested for the system are the ones the ellipse is drawn in, so the system gets no
// coordinates that were not checked.
void NDrawerToNBitmap::FillCircle(int32_t x, int32_t y, int32_t radius, NColor color, NColorOp op) {
    NCatchAll("NDrawerToNBitmap::FillCircle", [&] {
        NBitmap* target = GetTarget();
        if (target == nullptr || radius < 0)
            return;
        DrawShape(
            UsesSystemShapes(color, op, BoundsOfCircle(x, y, radius)) ? OpenSystemSurface() : nullptr, op,
            [&](NSystemSurface& surface) {
                surface.Ellipse(BoundsOfCircle(x, y, radius), color, NSystemSurface::Fill::Solid);
            },
            [&](auto o) { NRaster::FillCircleT<o.value>(*target, x, y, radius, color); });
    });
}

void NDrawerToNBitmap::PolyLine(std::span<const NPoint> points, NColor color, NColorOp op) {
    NCatchAll("NDrawerToNBitmap::PolyLine", [&] {
        NBitmap* target = GetTarget();
        // The empty test must come first: both BoundsOfPoints and points.back() need at least one
        // point.
        if (target == nullptr || points.empty())
            return;
        // The bounds are an argument, so all points are scanned even when the shapes switch is
        // off.
        DrawShape(
            UsesSystemShapes(color, op, BoundsOfPoints(points)) ? OpenSystemSurface() : nullptr, op,
            [&](NSystemSurface& surface) {
                // Open, as in software, and the pen ends on the last point as there.
                surface.Polyline(points, color);
                // Done after the drawing, so a system call that throws leaves the current point
                // where it was.
                target->SetCurrentPoint(points.back());
            },
            [&](auto o) { NRaster::PolyLineT<o.value>(*target, points, color); });
    });
}

// The system branch leaves the target's current point alone, unlike the one in PolyLine.
void NDrawerToNBitmap::FillPolygon(std::span<const NPoint> points, NColor color, NColorOp op) {
    NCatchAll("NDrawerToNBitmap::FillPolygon", [&] {
        NBitmap* target = GetTarget();
        if (target == nullptr || points.empty())
            return;
        DrawShape(
            UsesSystemShapes(color, op, BoundsOfPoints(points)) ? OpenSystemSurface() : nullptr, op,
            [&](NSystemSurface& surface) { surface.Polygon(points, color, NSystemSurface::Fill::Solid); },
            [&](auto o) { NRaster::FillPolygonT<o.value>(*target, points, color); });
    });
}
