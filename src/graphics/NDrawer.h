#pragma once

#include "foundation/NObject.h"
#include "foundation/NRect.h"
#include "graphics/NColor.h"
#include "graphics/NColorOp.h"

#include <cstdint>
#include <span>

class NAlphaMask;
class NBitmap;
class NFont;
class NString;

/// Placement bits of `NDrawer::DrawBitmapFitted`; one horizontal and one vertical choice combine. Without a
/// horizontal (vertical) bit the bitmap is centred across (down) the rectangle.
enum NBitmapFitFlags : uint32_t {
    kFitLeft = 1,
    kFitRight = 2,
    /// Scaled to the rectangle's full width, whatever the aspect ratio.
    kFitFullWidth = 4,
    kFitTop = 8,
    kFitBottom = 16,
    /// Scaled to the rectangle's full height.
    kFitFullHeight = 32,
};

/// How `NDrawer::FillRectangleGradient` runs from the first colour to the second.
enum class NGradientDirection : int32_t {
    /// From the top row to the bottom row; also what any value other than `Horizontal` means.
    Vertical = 0,
    /// From the left column to the right column.
    Horizontal = 1,
};

/// The one drawing interface: every control, style and graph paints through it.
///
/// Coordinates are 32-bit pixels; rectangles are given as left, top, right, bottom, all inclusive, and a
/// rectangle with right < left or bottom < top draws nothing. `op` picks how colours combine with the
/// pixels present (graphics/NColorOp.h); `None` and every value above `AddAndOverflow` draw nothing.
/// `alpha` is the opacity of a blit, 0 to 255. Bitmaps, masks and fonts are borrowed for the call; a null
/// one draws nothing. No coordinate, however large, makes a drawer write outside its clip rectangle.
///
/// This base class is a view: it moves every coordinate by its origin and passes the operation to the
/// inner drawer, so that a part of a picture can paint in its own coordinates. Its size is its own when set,
/// else the inner drawer's minus the origin. Pattern tiling, one-axis stretching, fitted bitmaps and
/// gradients are built here from the other operations; `NDrawerToNBitmap` draws everything else. A view
/// without an inner drawer draws nothing, is 0 x 0 and answers the style questions with null or 0.
///
/// A drawer belongs to the thread that paints; nothing here locks.
class NDrawer : public NObject {
public:
    NDrawer() noexcept = default;
    /// A view on `inner` (borrowed) whose point (0, 0) is the inner drawer's (originX, originY). A width or
    /// height of 0 follows the inner drawer.
    NDrawer(NDrawer* inner, int32_t originX, int32_t originY, int32_t width = 0, int32_t height = 0) noexcept
        : inner_(inner), originX_(originX), originY_(originY), width_(width), height_(height) {}
    NDrawer(const NDrawer&) = delete;
    NDrawer& operator=(const NDrawer&) = delete;
    ~NDrawer() override;

    NDrawer* GetInner() const noexcept { return inner_; }
    int32_t GetOriginX() const noexcept { return originX_; }
    int32_t GetOriginY() const noexcept { return originY_; }

    // Size and clipping.

    virtual int32_t GetWidth();
    virtual int32_t GetHeight();
    /// Inclusive, in this drawer's coordinates: the inner clip rectangle moved back by the origin, cut to
    /// the 32-bit range (empty when it lies wholly beyond it, so that narrowing it never widens the inner
    /// one).
    virtual NRect GetClipRect();
    /// Moved by the origin and handed on; the drawer at the bottom limits it to its image.
    virtual void SetClipRect(const NRect& clip);

    // Style questions, answered by a drawer bound to a style (the base and the bitmap drawer forward them
    // unchanged; without an inner drawer the answer is null or 0).

    /// The style's bitmap for a standard icon.
    virtual NBitmap* GetStdIconElement(int32_t index);
    /// The style's bitmap for a standard bitmap.
    virtual NBitmap* GetStdBitmapElement(int32_t index);
    /// The style's font of that index; -1 is the font of the control being painted.
    virtual NFont* GetStdFont(int32_t index);
    /// The style's colour of that index, adjusted for the current draw state.
    virtual NColor GetStyleColor(int32_t index);
    /// One of the style's integer metrics.
    virtual int32_t GetStyleMetric(int32_t index);
    /// The style's opacity for the current draw state.
    virtual int32_t GetStateAlpha();
    /// A length in the style's horizontal (vertical) scale.
    virtual int32_t ScaleX(int32_t length);
    virtual int32_t ScaleY(int32_t length);
    virtual uint8_t GetDrawState();
    virtual void SetDrawState(uint8_t state);

    // Blits. `source` and `pattern` are read; a premultiplied copy may be attached to them for the system's
    // blending. Their own clip rectangles play no part, only their size.

    /// Fills the rectangle with copies of the pattern rectangle, whose top-left pixel falls on the
    /// rectangle's top-left corner. The pattern rectangle is first limited to the pattern bitmap; nothing
    /// is drawn when that leaves it empty.
    virtual void PatBlt(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* pattern,
                        int32_t patternLeft, int32_t patternTop, int32_t patternRight, int32_t patternBottom,
                        uint8_t alpha, NColorOp op);
    /// The rectangle receives the source area of its size whose top-left pixel is (sourceX, sourceY).
    virtual void BitBlt(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* source,
                        int32_t sourceX, int32_t sourceY, uint8_t alpha, NColorOp op);
    /// Draws `color` with the mask's values as coverage; mask pixel (maskX, maskY) falls on (left, top).
    virtual void MaskBlt(int32_t left, int32_t top, int32_t right, int32_t bottom, const NAlphaMask* mask,
                         int32_t maskX, int32_t maskY, NColor color, NColorOp op);
    /// The source rectangle scaled onto the rectangle.
    virtual void StretchBlt(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* source,
                            int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight, int32_t sourceBottom,
                            uint8_t alpha, NColorOp op);
    /// Scaled across the rectangle's width, the source rows repeated downwards from its top.
    virtual void StretchBltH(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* source,
                             int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight, int32_t sourceBottom,
                             uint8_t alpha, NColorOp op);
    /// Scaled down the rectangle's height, the source columns repeated to the right from its left.
    virtual void StretchBltV(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* source,
                             int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight, int32_t sourceBottom,
                             uint8_t alpha, NColorOp op);
    /// The source rectangle placed in the rectangle by `flags` (`NBitmapFitFlags`), keeping its aspect
    /// ratio and never enlarged: copied when its size stays, else scaled down.
    virtual void DrawBitmapFitted(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* bitmap,
                                  int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight,
                                  int32_t sourceBottom, uint32_t flags, uint8_t alpha, NColorOp op);

    // Text.

    /// Lays `text` out in the rectangle by the text layout's alignment flags and draws it in `color`. A
    /// view always hands text on with `Alphablend`, whatever `op` is.
    virtual void AlignedTextOut(NFont* font, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                const NString& text, uint32_t flags, NColor color, NColorOp op);

    // Pens and lines. The integer and the fractional pen position belong to the bitmap drawn into; every
    // path starts with a move.

    virtual void MoveTo(int32_t x, int32_t y);
    /// An antialiased line from the integer pen position to (x, y), which becomes the pen position; nothing
    /// is drawn when the point is the pen position.
    virtual void LineTo(int32_t x, int32_t y, NColor color, NColorOp op);
    virtual void MoveToF(double x, double y);
    /// The antialiased line with fractional end points from the fractional pen position.
    virtual void LineToF(double x, double y, NColor color, NColorOp op);

    // Shapes.

    /// A one-pixel outline along the four edges, each pixel drawn once.
    virtual void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, NColor color,
                           NColorOp op);
    virtual void FillRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, NColor color,
                               NColorOp op);
    /// One filled column a pixel wide for each x from `left` on, from row `tops[i]` to row `bottoms[i]`
    /// (bottom < top fills nothing there), as one `FillRectangle` per column, left to right; the shorter
    /// span counts. A graph's fill, a column a pixel.
    virtual void FillColumns(int32_t left, std::span<const int32_t> tops, std::span<const int32_t> bottoms,
                             NColor color, NColorOp op);
    /// From `color1` at the first column (row) to almost `color2` at the last, one filled column (row) at
    /// a time.
    virtual void FillRectangleGradient(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                       NColor color1, NColor color2, NGradientDirection direction,
                                       NColorOp op);
    /// The outline (filled area) of the rectangle with its corners rounded to quarter circles of `radius`.
    virtual void RoundRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t radius,
                                NColor color, NColorOp op);
    virtual void FillRoundRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t radius,
                                    NColor color, NColorOp op);
    virtual void Circle(int32_t x, int32_t y, int32_t radius, NColor color, NColorOp op);
    virtual void FillCircle(int32_t x, int32_t y, int32_t radius, NColor color, NColorOp op);
    /// Lines from each point to the next; the shape stays open. No point draws nothing and leaves the pen.
    virtual void PolyLine(std::span<const NPoint> points, NColor color, NColorOp op);
    /// The closed polygon through the points, filled.
    virtual void FillPolygon(std::span<const NPoint> points, NColor color, NColorOp op);

    // Pixels.

    /// The pixel as stored; opaque black for a point outside the clip rectangle.
    virtual NColor GetPixel(int32_t x, int32_t y);
    /// Stores the colour unblended, alpha included; nothing outside the clip rectangle.
    virtual void SetPixel(int32_t x, int32_t y, NColor color);
    /// Reads the pixels of the area of `target`'s size whose top-left pixel is (left, top) into the ordinary
    /// image `target`, each as `GetPixel` reads it. A view passes the area on; a drawer that reads pixels in
    /// its own way overrides both.
    virtual void CopyPixelsTo(int32_t left, int32_t top, NBitmap& target);

protected:
    /// The gradient as columns (rows) filled through this drawer's own `FillRectangle`: column (row) i of n
    /// = max(1, span) gets the weight t = 255 i / n and each byte of the colours, alpha included, mixed as
    /// (c1 (255 - t) + c2 t) >> 8. Only the columns (rows) inside the clip rectangle are visited.
    void FillRectangleGradientSlices(int32_t left, int32_t top, int32_t right, int32_t bottom, NColor color1,
                                     NColor color2, NGradientDirection direction, NColorOp op);

private:
    NDrawer* inner_ = nullptr;
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

/// Sets a drawer's draw state (`NDrawStateBits`) for a scope and puts the previous one back at its end.
class NDrawStateScope {
public:
    NDrawStateScope(NDrawer& drawer, uint8_t state) : drawer_(drawer), saved_(drawer.GetDrawState()) {
        drawer.SetDrawState(state);
    }
    ~NDrawStateScope() { drawer_.SetDrawState(saved_); }
    NDrawStateScope(const NDrawStateScope&) = delete;
    NDrawStateScope& operator=(const NDrawStateScope&) = delete;

private:
    NDrawer& drawer_;
    uint8_t saved_;
};
