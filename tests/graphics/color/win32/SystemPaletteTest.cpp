/*
 * Checks that a recoloured indexed bitmap and the Windows bitmap behind it keep the same colours.
 * Each adjustment runs on a new three-colour bitmap whose system bitmap has already been asked
 * for; the system's table is then read back through GDI and compared with the palette entry by
 * entry.
 */
#include "graphics/NBitmap.h"
#include "graphics/NColorAdjustments.h"

#include <gtest/gtest.h>

#include <vector>

#include <windows.h>

namespace {

/// The colour table of the bitmap's 8-bit section, as the system draws it.
std::vector<NColor> SystemColors(const NBitmap& bitmap) {
    std::vector<NColor> colors;
    HDC dc = ::CreateCompatibleDC(nullptr);
    // GDI reads a colour table through the device context the section is selected into. The old
    // object goes back before the context is deleted, so that the bitmap is not left selected.
    HGDIOBJ previous = ::SelectObject(dc, static_cast<HBITMAP>(bitmap.SystemBitmap()->Handle()));
    RGBQUAD table[256];
    if (::GetDIBColorTable(dc, 0, 256, table) == 256u)
        for (const RGBQUAD& entry : table)
            colors.push_back(NColor{entry.rgbBlue, entry.rgbGreen, entry.rgbRed, entry.rgbReserved});
    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
    return colors;
}

} // namespace

TEST(ColorAdjustments, AnIndexedImageHandsItsNewColoursToItsSystemBitmap) {
    const NColor palette[] = {NColor{40, 200, 120, 255}, NColor{0, 0, 200, 255}, NColor{150, 180, 200, 255}};
    const struct {
        const char* what;
        void (*adjust)(NBitmap&);
    } adjustments[] = {
        {"saturation", [](NBitmap& b) { NChangeSaturation(b, 0, 0.0f); }},
        {"hue",
         [](NBitmap& b) {
             NColorizeHue(b, NColor{200, 0, 0, 255});
         }},
        {"hue and saturation",
         [](NBitmap& b) {
             NColorize(b, NColor{0, 200, 0, 128});
         }},
    };
    for (const auto& adjustment : adjustments) {
        NBitmap indexed;
        indexed.CreateIndexed(4, 2, palette);
        ASSERT_NE(indexed.SystemBitmap(), nullptr);
        adjustment.adjust(indexed);
        // Without this a run in which nothing changed would pass, as both tables would still hold
        // the old colours.
        ASSERT_NE(indexed.Palette()[0], palette[0]) << adjustment.what;
        const std::vector<NColor> system = SystemColors(indexed);
        ASSERT_EQ(system.size(), 256u);
        for (int i = 0; i < 3; ++i) {
            // The system's table has no alpha; the colour bytes must agree.
            NColor expected = indexed.Palette()[static_cast<size_t>(i)];
            expected.alpha = system[static_cast<size_t>(i)].alpha;
            EXPECT_EQ(system[static_cast<size_t>(i)], expected) << adjustment.what << ", colour " << i;
        }
    }
}
