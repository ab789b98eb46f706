/*
 * Paints rich text into a bitmap that the drawer owns and lets tests read the result back pixel by
 * pixel. Its two fonts are generated as BDF text and loaded in the constructor, while icons and
 * bitmaps are created on first request and kept. The inked row and column searches all go through
 * the pixel reader and compare against the background colour.
 */
#include "RichTextDrawer.h"

#include <cstdio>
#include <string>

namespace {

/// A BDF font whose printable ASCII characters are box outlines of (width - 1) x (height - 1) pixels from
/// the top-left of a width x height cell.
std::string CellFontText(const RichTextDrawer::CellMetrics& cell) {
    const int32_t boxWidth = cell.width - 1;
    const int32_t boxHeight = cell.height - 1;
    // BDF pads each bitmap row to whole bytes: the 5 pixel box of the small font takes one byte,
    // the 11 pixel box of the large font two.
    const int32_t bytes = (boxWidth + 7) / 8;
    const int32_t descent = cell.height - cell.ascent;
    char line[160];
    std::snprintf(
        line, sizeof line,
        "STARTFONT 2.1\nFONT -test-box-medium-r-normal--%d-%d-72-72-c-%d-iso10646-1\nSIZE %d 72 72\n"
        "FONTBOUNDINGBOX %d %d 0 %d\n",
        cell.height, cell.height * 10, cell.width * 10, cell.height, cell.width, cell.height, -descent);
    std::string text = line;
    std::snprintf(line, sizeof line,
                  "STARTPROPERTIES 3\nFAMILY_NAME \"Test Box\"\nFONT_ASCENT %d\nFONT_DESCENT %d\n"
                  "ENDPROPERTIES\nCHARS 95\n",
                  cell.ascent, descent);
    text += line;
    const auto row = [&](bool full) {
        // A full row sets every box pixel, an inner row just the two side pixels. For a 5 pixel
        // box these are 1F and 11.
        uint32_t bits = full ? (1u << boxWidth) - 1u : (1u | 1u << (boxWidth - 1));
        // BDF rows start at the highest bit, so the padding belongs on the right: 1F becomes F8
        // and 11 becomes 88.
        bits <<= bytes * 8 - boxWidth;
        std::snprintf(line, sizeof line, bytes == 1 ? "%02X\n" : "%04X\n", bits);
        return std::string(line);
    };
    // Codes 32 to 126 are 95 characters, which must match the CHARS count in the header.
    for (int code = 32; code <= 126; ++code) {
        std::snprintf(line, sizeof line, "STARTCHAR c%d\nENCODING %d\nSWIDTH 750 0\nDWIDTH %d 0\n", code,
                      code, cell.width);
        text += line;
        // The space has an empty bitmap but keeps its DWIDTH, so it still advances by a full cell.
        if (code == ' ') {
            text += "BBX 0 0 0 0\nBITMAP\nENDCHAR\n";
            continue;
        }
        // The box's bottom row lies on the cell's bottom row but one.
        std::snprintf(line, sizeof line, "BBX %d %d 0 %d\nBITMAP\n", boxWidth, boxHeight, 1 - descent);
        // The vertical offset puts the box's top at the ascent: 0 + 7 = 7 for the small font, -1 +
        // 15 = 14 for the large one. The line must be appended here because row() reuses the
        // buffer.
        text += line;
        for (int32_t y = 0; y < boxHeight; ++y)
            text += row(y == 0 || y == boxHeight - 1);
        text += "ENDCHAR\n";
    }
    return text + "ENDFONT\n";
}

void LoadCellFont(NFont& font, const RichTextDrawer::CellMetrics& cell) {
    const std::string text = CellFontText(cell);
    font.LoadFromMemory(text.data(), static_cast<int32_t>(text.size()));
    // Asks for the same pixel size that the generated font text declares.
    font.SetSize(cell.height, 0);
}

} // namespace

NColor RichTextDrawer::StdColor(NStdColor color) noexcept {
    constexpr uint32_t kColors[] = {0xFF102030, 0xFF808080, 0xFF3060C0, 0xFFD0D0D0,
                                    0xFF404040, 0xFFC00000, 0xFF00A000, 0xFF0000C0};
    const auto index = static_cast<size_t>(color);
    // An index past the eight table entries gives opaque black.
    return index < std::size(kColors) ? NColorFromValue(kColors[index]) : NColorFromValue(0xFF000000);
}

bool RichTextDrawer::Near(NColor a, NColor b) noexcept {
    // Taking ints lets a difference go negative, so both directions have to be tested.
    const auto close = [](int x, int y) { return x - y <= 3 && y - x <= 3; };
    return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue) && close(a.alpha, b.alpha);
}

NColor RichTextDrawer::ImageColor(int32_t index) noexcept {
    // Each product is reduced before the base is added, so for an index of 0 or more no channel
    // exceeds 229. That fits a byte and keeps images distinct from the white background. Index 1
    // gives 67, 103, 141.
    return NColor{static_cast<uint8_t>(30 + index * 37 % 200), static_cast<uint8_t>(50 + index * 53 % 180),
                  static_cast<uint8_t>(70 + index * 71 % 160), 255};
}

RichTextDrawer::RichTextDrawer(int32_t width, int32_t height) {
    bitmap_.Create(width, height);
    bitmap_.Fill(kBackground);
    // Drawing goes straight into the member bitmap, the same one PixelAt reads.
    SetTarget(&bitmap_);
    LoadCellFont(normal_, kNormal);
    LoadCellFont(large_, kLarge);
}

RichTextDrawer::~RichTextDrawer() = default;

NBitmap* RichTextDrawer::GetStdIconElement(int32_t index) {
    if (index < 0 || index >= kStdIconCount)
        return nullptr;
    auto& icon = icons_[static_cast<size_t>(index)];
    // Created once and kept, so repeated requests return the same pointer, which stays owned by
    // the drawer.
    if (!icon) {
        icon = std::make_unique<NBitmap>();
        icon->Create(kIconSize, kIconSize);
        icon->Fill(ImageColor(index));
    }
    return icon.get();
}

NBitmap* RichTextDrawer::GetStdBitmapElement(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(bitmaps_.size()))
        return nullptr;
    auto& bitmap = bitmaps_[static_cast<size_t>(index)];
    if (!bitmap) {
        bitmap = std::make_unique<NBitmap>();
        bitmap->Create(kBitmapSize, kBitmapSize);
        // Numbering continues after the icons, so bitmap 0 does not reuse the number of icon 0.
        bitmap->Fill(ImageColor(kStdIconCount + index));
    }
    return bitmap.get();
}

NFont* RichTextDrawer::GetStdFont(int32_t index) {
    const auto font = static_cast<NStdFont>(index);
    const bool large = font == NStdFont::Large1 || font == NStdFont::Large2 || font == NStdFont::Large3 ||
                       font == NStdFont::Large4;
    // Any index other than the four large fonts, including -1, falls through to the small font, so
    // the result is never null.
    return large ? &large_ : &normal_;
}

NColor RichTextDrawer::GetStyleColor(int32_t index) {
    return StdColor(static_cast<NStdColor>(index));
}

int32_t RichTextDrawer::GetStyleMetric(int32_t index) {
    return Metric(static_cast<NStdMetric>(index));
}

// Pixels are addressed row by row without a range check, so the point must lie inside the bitmap.
// In a 200 pixel wide bitmap, (2, 3) is element 602.
NColor RichTextDrawer::PixelAt(int32_t x, int32_t y) const {
    return bitmap_
        .Pixels()[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(bitmap_.Width())];
}

int32_t RichTextDrawer::FirstInkedColumn(int32_t top, int32_t bottom) const {
    // Columns form the outer loop, so the first hit is the leftmost whatever its row. Only x is
    // bounded by the bitmap; the caller must keep top and bottom inside it.
    for (int32_t x = 0; x < bitmap_.Width(); ++x) {
        for (int32_t y = top; y <= bottom; ++y) {
            if (IsInked(x, y))
                return x;
        }
    }
    return -1;
}

int32_t RichTextDrawer::LastInkedColumn(int32_t top, int32_t bottom) const {
    for (int32_t x = bitmap_.Width() - 1; x >= 0; --x) {
        for (int32_t y = top; y <= bottom; ++y) {
            if (IsInked(x, y))
                return x;
        }
    }
    return -1;
}

int32_t RichTextDrawer::FirstInkedRow(int32_t left, int32_t right) const {
    // Here rows are the outer loop, and left and right must lie within the bitmap: a column past
    // the width would read from the next row.
    for (int32_t y = 0; y < bitmap_.Height(); ++y) {
        for (int32_t x = left; x <= right; ++x) {
            if (IsInked(x, y))
                return y;
        }
    }
    return -1;
}

int32_t RichTextDrawer::LastInkedRow(int32_t left, int32_t right) const {
    for (int32_t y = bitmap_.Height() - 1; y >= 0; --y) {
        for (int32_t x = left; x <= right; ++x) {
            if (IsInked(x, y))
                return y;
        }
    }
    return -1;
}
