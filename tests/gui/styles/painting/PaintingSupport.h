#pragma once

#include "graphics/NBitmap.h"
#include "graphics/NColor.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/styles/NTexturedStyle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// What the painting tests share: a textured style whose records the tests fill by hand with small solid
// bitmaps and known colours, and helpers that make elements and read pixels.

/// A textured style with every metric, colour and draw-state factor at a known value and the elements
/// empty; tests fill `Records()` and `Base()`. Fonts are the ones handed to `SetFont` (the test style's
/// cell font, so that text widths are known). It has its bitmap renderer from the start, so that it paints
/// without a definition; a window that uses it needs the renderer told the window manager.
class NPaintingStyle : public NTexturedStyle {
public:
    static constexpr int32_t kCheckBoxIconSize = 12;
    static constexpr NColor kShape = NColorFromValue(0xFF405060);

    NPaintingStyle();

    Elements& Records() noexcept { return MutableElements(); }
    Tables& Base() noexcept { return GetTables(); }
    /// `font` is borrowed; null gives the style's own fonts.
    void SetFont(NFont* font) noexcept { font_ = font; }
    NFont* GetStdFont(NStdFont font, const NControl* control, uint8_t drawState) override;

private:
    NFont* font_ = nullptr;
};

/// The opaque colours the tests fill with.
inline constexpr NColor kBlack{0, 0, 0, 255};
inline constexpr NColor kRed{0, 0, 255, 255};
inline constexpr NColor kGreen{0, 255, 0, 255};
inline constexpr NColor kBlue{255, 0, 0, 255};
inline constexpr NColor kWhite{255, 255, 255, 255};
inline constexpr NColor kGrey{128, 128, 128, 255};
inline constexpr NColor kYellow{0, 255, 255, 255};

/// A bitmap of `width` x `height` in one colour.
NBitmap SolidBitmap(int32_t width, int32_t height, NColor color);

/// Makes `state` of `element` present with one image of one colour, `width` x `height`, whose minimal size
/// is `minWidth` x `minHeight`; its parameters get the image's size. The image.
NTexturedImage& AddSolidImage(NTexturedElement& element, NElementState state, int32_t width, int32_t height,
                              NColor color, int32_t minWidth = 0, int32_t minHeight = 0);
/// Makes `state` present without images, painting `fill` (and `outline`) as a flat square rectangle.
NTexturedStateImages& AddColorState(NTexturedElement& element, NElementState state, NColor fill,
                                    NColor outline = NColor{});

NTexturedStateImages& StateOf(NTexturedElement& element, NElementState state);

/// A bitmap opaque black, of `width` x `height`.
NBitmap BlackCanvas(int32_t width, int32_t height);

/// What `style` paints for `control`'s kind into a black canvas of the control's size.
NBitmap PaintOnBlack(NTexturedStyle& style, NControl& control);

/// "r,g,b,a" for failure messages.
std::string Describe(NColor color);

/// Whether every pixel of `bitmap` outside `inside` (inclusive) is still `background`.
::testing::AssertionResult UntouchedOutside(const NBitmap& bitmap, const NRect& inside, NColor background);

/// Writes `bitmap` as a PNG named `name` into the data root's "painting" folder (for looking at).
void SaveForViewing(const NBitmap& bitmap, const char* name);

/// Every channel of `actual` within `tolerance` of `expected`'s (blending at full opacity may round a step
/// down).
::testing::AssertionResult Near(NColor actual, NColor expected, int tolerance = 2);

inline bool SameColor(NColor a, NColor b) noexcept {
    return a.blue == b.blue && a.green == b.green && a.red == b.red && a.alpha == b.alpha;
}
