/*
 * Paints onto the bitmap `target_` points to; without one, drawing does nothing and questions get
 * empty or black answers. The clip rectangle and pen positions are kept in that bitmap, not here,
 * so they last from call to call. Lines go to raster routines picked by the colour operation,
 * while single pixels are read and written directly, within the clip rectangle. The closing
 * helpers test whether a shape's colour, bounds and target suit the system's graphics, and open a
 * surface on the bitmap.
 */
#include "graphics/NDrawerToNBitmap.h"

#include "foundation/NException.h"
#include "graphics/NBitmap.h"
#include "graphics/NSystemSurface.h"
#include "graphics/raster/NCopyRect.h"
#include "graphics/raster/NLine.h"
#include "graphics/raster/NLineAA.h"

#include <algorithm>
#include <cstdint>

NDrawerToNBitmap::~NDrawerToNBitmap() = default;

// Bitmap operations that need no drawer.

void NDrawerToNBitmap::CreateBitmap(NBitmap& bitmap, int32_t width, int32_t height) noexcept {
    NCatchAll("NDrawerToNBitmap::CreateBitmap", [&] { bitmap.Create(width, height, true); });
}

// Call after changing pixels: it drops the premultiplied copy, which would still hold the old
// ones, so that the next `PrepareBitmap` can build a new one.
void NDrawerToNBitmap::UpdateBitmap(NBitmap& bitmap) noexcept {
    if (!bitmap.IsEmpty())
        bitmap.ReleaseAlphaSystemBitmap();
}

bool NDrawerToNBitmap::PrepareBitmap(NBitmap* source) noexcept {
    if (!source || source->IsEmpty())
        return false;
    // Only the system's blending reads the premultiplied copy; where there is none, the software routines
    // read the pixels themselves.
    if (source->AlphaSystemBitmap() || !NSysBitmap::IsSupported())
        return true;
    return NCatchAllResult("NDrawerToNBitmap::PrepareBitmap", false,
                           [source] { return source->CreateAlphaSystemBitmap() != nullptr; });
}

// Size and clipping.

int32_t NDrawerToNBitmap::GetWidth() {
    return target_ ? target_->Width() : 0;
}

int32_t NDrawerToNBitmap::GetHeight() {
    return target_ ? target_->Height() : 0;
}

NRect NDrawerToNBitmap::GetClipRect() {
    // An inclusive span from 0 to -1 is 0 pixels wide, so a missing target clips everything away.
    return target_ ? target_->ClipRect() : NRect{0, 0, -1, -1};
}

void NDrawerToNBitmap::SetClipRect(const NRect& clip) {
    if (target_)
        target_->SetClipRect(clip);
}

// Pens and lines.

void NDrawerToNBitmap::MoveTo(int32_t x, int32_t y) {
    if (target_)
        target_->SetCurrentPoint(NPoint{x, y});
}

void NDrawerToNBitmap::LineTo(int32_t x, int32_t y, NColor color, NColorOp op) {
    if (target_)
        NWithColorOp(op, [&](auto o) { NRaster::LineToT<o.value>(*target_, NPoint{x, y}, color); });
}

void NDrawerToNBitmap::MoveToF(double x, double y) {
    if (target_)
        target_->SetPreciseCurrentPoint(NPrecisePoint{x, y});
}

void NDrawerToNBitmap::LineToF(double x, double y, NColor color, NColorOp op) {
    if (target_)
        NWithColorOp(op, [&](auto o) { NRaster::LineToAAT<o.value>(*target_, NPrecisePoint{x, y}, color); });
}

// Pixels.

NColor NDrawerToNBitmap::GetPixel(int32_t x, int32_t y) {
    if (!target_ || !NRectContainsPoint(target_->ClipRect(), NPoint{x, y}))
        return NColor{0, 0, 0, 255};
    return target_->ColorAt(x, y);
}

void NDrawerToNBitmap::SetPixel(int32_t x, int32_t y, NColor color) {
    if (target_ && target_->HasPixels() && NRectContainsPoint(target_->ClipRect(), NPoint{x, y}))
        target_->PixelAt(x, y) = color;
}

void NDrawerToNBitmap::CopyPixelsTo(int32_t left, int32_t top, NBitmap& target) {
    if (!target.HasPixels())
        return;
    // Summed in 64 bits, since a `left` near the 32-bit maximum plus the width would overflow.
    const int64_t right = int64_t{left} + target.Width() - 1;
    const int64_t bottom = int64_t{top} + target.Height() - 1;
    // Without a target the clip is empty, so the check further down returns before `target_` is
    // dereferenced.
    const NRect clip = target_ ? target_->ClipRect() : NRect{0, 0, -1, -1};
    // For left = -5, a width of 10 and a clip from 0 to 99, right is 4 and columns 0 to 4 remain,
    // landing in columns 5 to 9 of `target`.
    const NRect inside{std::max(left, clip.left), std::max(top, clip.top),
                       static_cast<int32_t>(std::min<int64_t>(right, clip.right)),
                       static_cast<int32_t>(std::min<int64_t>(bottom, clip.bottom))};
    const bool whole =
        inside.left == left && inside.top == top && inside.right == right && inside.bottom == bottom;
    if (!whole)
        target.Fill(NColor{0, 0, 0, 255});
    // Must precede the subtractions below: only for a non-empty overlap are the offsets sure to
    // lie within the size of `target` and not overflow.
    if (inside.right < inside.left || inside.bottom < inside.top)
        return;
    const NRect destination{inside.left - left, inside.top - top, inside.right - left, inside.bottom - top};
    // The copy holds to the target's clip rectangle, which this reading does not.
    const NRect targetClip = target.ClipRect();
    target.ResetClipRect();
    NRaster::CopyRect(target, destination, *target_, NPoint{inside.left, inside.top});
    target.SetClipRect(targetClip);
}

// The system's graphics.

bool NDrawerToNBitmap::IsOpaqueForSystem(NColor color, NColorOp op) noexcept {
    // With `Alphablend`, alpha 240 to 255 counts as opaque and 239 does not; `Copy` qualifies at
    // any alpha.
    return op == NColorOp::Copy || (op == NColorOp::Alphablend && color.alpha >= 240);
}

bool NDrawerToNBitmap::HasSystemTarget() const noexcept {
    return target_ && !target_->IsIndexed() && target_->SystemBitmap() != nullptr;
}

bool NDrawerToNBitmap::UsesSystemGraphics(NColor color, NColorOp op, const NRect& bounds) const noexcept {
    return IsOpaqueForSystem(color, op) && NSystemSurface::Accepts(bounds) && HasSystemTarget();
}

std::unique_ptr<NSystemSurface> NDrawerToNBitmap::OpenSystemSurface() const {
    if (!HasSystemTarget())
        return nullptr;
    return NSystemSurface::Open(*target_->SystemBitmap());
}
