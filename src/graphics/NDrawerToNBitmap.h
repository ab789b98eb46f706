#pragma once

#include "graphics/NDrawer.h"

#include <cstdint>
#include <memory>

class NSystemSurface;

/// The drawer over a bitmap: every primitive runs the raster routine made for its colour operation on the
/// target bitmap (graphics/raster/), and a few opaque or alpha-blended ones go to the system's graphics
/// instead when the target is backed by a system bitmap (graphics/NSystemSurface.h). The result of such a
/// shortcut differs slightly from the software one (GDI picks pixels where a stretch mixes them, drops the
/// alpha of pens and changes the destination alpha in its blending); where the system offers no surface, or
/// a shape or blit reaches beyond the system's coordinates, the software routine is taken.
///
/// The drawer's size and clip rectangle are the target's. Without a target (a drawer waiting to be bound to
/// a control's bitmap) every primitive draws nothing and the size is 0 x 0. The target is borrowed.
///
/// Operations that catch: PatBlt, BitBlt, StretchBlt, StretchBltH, StretchBltV, AlignedTextOut, Rectangle,
/// FillRectangleGradient, RoundRectangle, FillRoundRectangle, Circle, FillCircle, PolyLine, FillPolygon
/// and the three static bitmap operations. An `NException` (a refused system call, a copy that cannot be
/// made) ends the operation quietly; any other exception is reported as "SYSTEM EXCEPTION!
/// NDrawerToNBitmap::<operation>" and the operation returns. What was drawn before stays.
class NDrawerToNBitmap : public NDrawer {
public:
    explicit NDrawerToNBitmap(NBitmap* target = nullptr) noexcept : target_(target) {}
    ~NDrawerToNBitmap() override;

    NBitmap* GetTarget() const noexcept { return target_; }
    void SetTarget(NBitmap* target) noexcept { target_ = target; }

    /// 0 to 255: the opacity, relative to the text colour's, of the one-pixel shadow under text in fonts
    /// taller than 10 pixels; 0 (no shadow) unless a style sets it.
    uint8_t GetTextShadowStrength() const noexcept { return textShadowStrength_; }
    void SetTextShadowStrength(uint8_t strength) noexcept { textShadowStrength_ = strength; }

    /// When on, opaque rounded rectangles, circles, poly-lines and polygons on a system-backed target are
    /// drawn by the system's graphics. Off by default.
    bool GetSystemShapes() const noexcept { return systemShapes_; }
    void SetSystemShapes(bool on) noexcept { systemShapes_ = on; }

    // Bitmap operations that need no drawer.

    /// Makes `bitmap` `width` x `height`, backed by a system bitmap where the system has them.
    static void CreateBitmap(NBitmap& bitmap, int32_t width, int32_t height) noexcept;
    /// Drops the premultiplied copy of a non-empty bitmap; call it after changing the pixels of a bitmap
    /// that is blitted later.
    static void UpdateBitmap(NBitmap& bitmap) noexcept;
    /// Readies `source` for blitting: false for a null or empty bitmap, or when the premultiplied copy that
    /// the system's blending needs cannot be made; true otherwise. The copy is made once, where the system
    /// can use one, and kept until `UpdateBitmap`. Every blit but the copying `BitBlt` asks this first.
    static bool PrepareBitmap(NBitmap* source) noexcept;

    // Size and clipping: the target's.

    int32_t GetWidth() override;
    int32_t GetHeight() override;
    NRect GetClipRect() override;
    /// Limited to the target (its system bitmap receives the rectangle as given).
    void SetClipRect(const NRect& clip) override;

    // Blits (NDrawerToNBitmapBlits.cpp).

    void PatBlt(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* pattern,
                int32_t patternLeft, int32_t patternTop, int32_t patternRight, int32_t patternBottom,
                uint8_t alpha, NColorOp op) override;
    /// `Copy` copies the source pixels unchanged, alpha included, whatever `alpha` is.
    void BitBlt(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* source, int32_t sourceX,
                int32_t sourceY, uint8_t alpha, NColorOp op) override;
    /// A mask with a span list draws only its spans; one without draws every pixel of the rectangle, those
    /// of coverage 0 with the operation's weight-0 result.
    void MaskBlt(int32_t left, int32_t top, int32_t right, int32_t bottom, const NAlphaMask* mask,
                 int32_t maskX, int32_t maskY, NColor color, NColorOp op) override;
    void StretchBlt(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* source,
                    int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight, int32_t sourceBottom,
                    uint8_t alpha, NColorOp op) override;
    void StretchBltH(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* source,
                     int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight, int32_t sourceBottom,
                     uint8_t alpha, NColorOp op) override;
    void StretchBltV(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* source,
                     int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight, int32_t sourceBottom,
                     uint8_t alpha, NColorOp op) override;

    // Text (NDrawerToNBitmapText.cpp).

    /// Text in a font taller than 10 pixels first gets its shadow: the inverted colour, alpha ((A + 1) x
    /// shadow strength) >> 8, one pixel right and down, when that alpha is not 0. The text itself is drawn
    /// when the colour's alpha is not 0.
    void AlignedTextOut(NFont* font, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        const NString& text, uint32_t flags, NColor color, NColorOp op) override;

    // Pens and lines (NDrawerToNBitmap.cpp).

    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y, NColor color, NColorOp op) override;
    void MoveToF(double x, double y) override;
    /// Skipped when both coordinates are within 1e-50 of the pen's.
    void LineToF(double x, double y, NColor color, NColorOp op) override;

    // Shapes (NDrawerToNBitmapShapes.cpp).

    /// Opaque (`UsesSystemGraphics`) on a system-backed target: the system's rectangle with a hollow brush,
    /// whatever the shapes switch says.
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, NColor color,
                   NColorOp op) override;
    /// `Copy`, and `Alphablend` of alpha 255, store the colour in every pixel, alpha included.
    void FillRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, NColor color,
                       NColorOp op) override;
    /// Opaque columns as `FillRectangle` stores them, one by one; the others blended a strip of columns at
    /// a time, row by row.
    void FillColumns(int32_t left, std::span<const int32_t> tops, std::span<const int32_t> bottoms,
                     NColor color, NColorOp op) override;
    /// Column (row) by column through `FillRectangle`, so opaque bands are plain stores.
    void FillRectangleGradient(int32_t left, int32_t top, int32_t right, int32_t bottom, NColor color1,
                               NColor color2, NGradientDirection direction, NColorOp op) override;
    void RoundRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t radius,
                        NColor color, NColorOp op) override;
    void FillRoundRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t radius,
                            NColor color, NColorOp op) override;
    void Circle(int32_t x, int32_t y, int32_t radius, NColor color, NColorOp op) override;
    void FillCircle(int32_t x, int32_t y, int32_t radius, NColor color, NColorOp op) override;
    void PolyLine(std::span<const NPoint> points, NColor color, NColorOp op) override;
    void FillPolygon(std::span<const NPoint> points, NColor color, NColorOp op) override;

    // Pixels (NDrawerToNBitmap.cpp).

    NColor GetPixel(int32_t x, int32_t y) override;
    void SetPixel(int32_t x, int32_t y, NColor color) override;
    /// Row by row from the target; what lies outside its clip rectangle reads opaque black.
    void CopyPixelsTo(int32_t left, int32_t top, NBitmap& target) override;

protected:
    /// True for the colours that the system may draw in the opaque shortcuts: `Copy`, or `Alphablend` with a
    /// colour alpha of 240 or more (the system then ignores the alpha).
    static bool IsOpaqueForSystem(NColor color, NColorOp op) noexcept;
    /// True when the target is backed by a system bitmap that the system can draw into.
    bool HasSystemTarget() const noexcept;
    /// A shape within `bounds` may take the system's graphics: the colour is opaque for the system, the
    /// target is system-backed and the system's coordinates hold `bounds` (`NSystemSurface::Accepts`; the
    /// system would refuse the shape, where the software routine draws its visible part).
    bool UsesSystemGraphics(NColor color, NColorOp op, const NRect& bounds) const noexcept;
    /// `UsesSystemGraphics` with the shapes switch on.
    bool UsesSystemShapes(NColor color, NColorOp op, const NRect& bounds) const noexcept {
        return systemShapes_ && UsesSystemGraphics(color, op, bounds);
    }
    /// The system's surface on the target's system bitmap, clipped to its clip rectangle; null when the
    /// target has none or the system offers no surface. Throws `NException` when the system refuses one.
    std::unique_ptr<NSystemSurface> OpenSystemSurface() const;

private:
    /// The system's form of the one-axis stretches, for `Alphablend`: the destination cut into bands of the
    /// source rectangle's height (`alongY`) or width, each receiving the source rectangle stretched along the
    /// other axis, the last band with as many source rows (columns) as it has. False, nothing drawn, where
    /// the system cannot take it (no system target or surface, a source rectangle not inside the source, a
    /// destination beyond the system's coordinates).
    bool BlendInSystemStrips(NBitmap& source, const NRect& destination, const NRect& from, uint8_t alpha,
                             bool alongY);

    NBitmap* target_ = nullptr;
    uint8_t textShadowStrength_ = 0;
    bool systemShapes_ = false;
};
