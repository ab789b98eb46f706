// Reads arbitrary bytes as rich-text markup and lays it out: the first two bytes choose the width, the
// single-line default, the inverted look, the style's scale, the base font and whether the markup is set
// twice; the rest is the markup, one byte a character. The document and a copy of it are measured every
// way and painted into a canvas whose clip rectangle leaves a guard band that no painting may change.
// Markup errors are the parser's exceptions and end the input quietly.

#include "foundation/NException.h"
#include "foundation/text/NString.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"
#include "graphics/NEmbeddedFonts.h"
#include "graphics/NFont.h"
#include "gui/richtext/NSTML.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int32_t kCanvasWidth = 160;
constexpr int32_t kCanvasHeight = 120;
constexpr NRect kClip{8, 6, 151, 113};
constexpr NColor kGuard{11, 22, 33, 255};

void Check(bool condition) {
    if (!condition)
        std::abort();
}

/// A drawer that answers the style's questions: the embedded face at two sizes, square icons and bitmaps,
/// fixed colours and metrics, and a scale.
class StyleDrawer final : public NDrawerToNBitmap {
public:
    StyleDrawer() {
        const auto files = NEmbeddedFontFiles();
        for (auto* font : {&normal_, &large_}) {
            font->LoadFromMemory(files[0].data(), static_cast<int32_t>(files[0].size()));
            font->SetSize(font == &normal_ ? 11 : 18, 0);
        }
        for (size_t i = 0; i < icons_.size(); ++i) {
            icons_[i].Create(12, 12);
            icons_[i].Fill(NColor{static_cast<uint8_t>(i * 40), 90, 160, 255});
        }
        for (size_t i = 0; i < bitmaps_.size(); ++i) {
            bitmaps_[i].Create(20, 20);
            bitmaps_[i].Fill(NColor{40, static_cast<uint8_t>(i * 50), 90, 200});
        }
    }

    void SetScale(int32_t percent) noexcept { scale_ = percent; }

    NBitmap* GetStdIconElement(int32_t index) override { return Pick(icons_, index); }
    NBitmap* GetStdBitmapElement(int32_t index) override { return Pick(bitmaps_, index); }
    NFont* GetStdFont(int32_t index) override { return index >= 4 ? &large_ : &normal_; }
    NColor GetStyleColor(int32_t index) override {
        return NColor{static_cast<uint8_t>(index * 30), static_cast<uint8_t>(200 - index * 20), 60, 255};
    }
    int32_t GetStyleMetric(int32_t index) override { return 4 + index; }
    int32_t GetStateAlpha() override { return 255; }
    int32_t ScaleX(int32_t length) override { return static_cast<int32_t>(int64_t{length} * scale_ / 100); }
    int32_t ScaleY(int32_t length) override { return static_cast<int32_t>(int64_t{length} * scale_ / 100); }

private:
    template <size_t N> static NBitmap* Pick(std::array<NBitmap, N>& images, int32_t index) {
        Check(index >= 0 && index < kStdIconCount);
        return &images[static_cast<size_t>(index) % N];
    }

    NFont normal_;
    NFont large_;
    std::array<NBitmap, kStdIconCount> icons_;
    std::array<NBitmap, 5> bitmaps_;
    int32_t scale_ = 100;
};

StyleDrawer& Drawer() {
    static StyleDrawer* drawer = new StyleDrawer();
    return *drawer;
}

/// Measures the document every way and paints it into the canvas, checking the guard band after.
void Exercise(NSTML& document, NDrawer& drawer, NBitmap& canvas, int32_t width, bool inverted, int32_t font) {
    int32_t natural = 0;
    document.GetHeightForWidth(drawer, width, &natural, font);
    document.GetHeightForWidth(drawer, 2147483647, nullptr, font);
    document.GetHeightForWidth(drawer, -width, nullptr, font);
    const int32_t least = document.GetMinimalWidth(drawer, font);
    const int32_t height = document.GetMinimalHeight(drawer, font);
    document.GetWidthForHeight(drawer, height, font);
    document.GetWidthForHeight(drawer, least, font);

    canvas.Fill(kGuard);
    drawer.SetClipRect(kClip);
    document.Paint(drawer, NRect{kClip.left - 4, kClip.top - 3, kClip.left - 4 + width - 1, kClip.bottom + 3},
                   inverted, font, NColor{});
    for (int32_t y = 0; y < kCanvasHeight; ++y) {
        for (int32_t x = 0; x < kCanvasWidth; ++x) {
            const bool inside = x >= kClip.left && x <= kClip.right && y >= kClip.top && y <= kClip.bottom;
            if (!inside)
                Check(canvas.Pixels()[static_cast<size_t>(x) + static_cast<size_t>(y) * kCanvasWidth] ==
                      kGuard);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const int32_t width = 1 + data[0] * 3;
    const uint8_t flags = data[1];
    std::u16string units(data + 2, data + size);
    NString markup;
    markup.AppendWide(units.data(), static_cast<int32_t>(units.size()));

    static NBitmap* canvas = [] {
        auto* bitmap = new NBitmap();
        bitmap->Create(kCanvasWidth, kCanvasHeight);
        return bitmap;
    }();
    StyleDrawer& drawer = Drawer();
    drawer.SetTarget(canvas);
    drawer.SetScale((flags & 4) != 0 ? 250 : 100);

    static NBitmap entry = [] {
        NBitmap bitmap;
        bitmap.Create(9, 30);
        bitmap.Fill(NColor{200, 100, 50, 255});
        return bitmap;
    }();
    NSTML document;
    document.SetSingleLineDefault((flags & 1) != 0);
    document.SetImage(0, &entry);
    document.SetImage(0x636970, NStdIcon::Play);
    document.SetImage(0xFFFFFFFFu, NStdBitmap::Question);
    // A second text appends to the first, with the rows the first left open still open.
    for (int pass = (flags & 64) != 0 ? 2 : 1; pass > 0; --pass) {
        try {
            document.SetText(markup);
        } catch (const NException&) {
            // Malformed tag syntax: what was built before it stays and is laid out all the same.
        }
    }
    const bool inverted = (flags & 2) != 0;
    const int32_t font = (flags >> 3 & 7) - 1;
    Exercise(document, drawer, *canvas, width, inverted, font);
    NSTML copy(document);
    Exercise(copy, drawer, *canvas, width, inverted, font);
    return 0;
}
