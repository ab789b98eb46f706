/*
 * Converts a bitmap cursor into a Win32 one by splitting its pixels into a one-bit transparency
 * mask and a 32-bit colour image. Both halves test alpha against the same threshold, so they agree
 * on which pixels show. The finished handle is cached in the cursor's tagged data, and that
 * entry's destructor destroys it.
 */
#include "gui/system/win32/NWin32Cursor.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "graphics/NBitmap.h"
#include "graphics/NSysBitmap.h"
#include "gui/system/NCursor.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

[[noreturn]] void FailCursor() {
    throw NException(NTranslate("Could not create system cursor."));
}

/// A monochrome bitmap, rows padded to 16 bits as the system wants; bit set = white = transparent.
HBITMAP TransparencyMask(const NBitmap& image, uint8_t threshold) {
    const int32_t width = image.Width();
    const int32_t height = image.Height();
    // Bytes per row, rounded up to whole 16-bit words: a width of 16 gives 2, a width of 17 gives
    // 4.
    const size_t stride = (static_cast<size_t>(width) + 15) / 16 * 2;
    std::vector<uint8_t> bits(stride * static_cast<size_t>(height), 0);
    for (int32_t y = 0; y < height; ++y) {
        const NColor* row = image.Row(y);
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in the row's second byte.
        for (int32_t x = 0; x < width; ++x)
            if (row[x].alpha < threshold)
                bits[static_cast<size_t>(y) * stride + static_cast<size_t>(x) / 8] |=
                    static_cast<uint8_t>(0x80 >> (x % 8));
    }
    return ::CreateBitmap(width, height, 1, 1, bits.data());
}

/// The colours, black where transparent; alpha 0 everywhere, so that the system takes the mask.
std::unique_ptr<NSysBitmap> ColorImage(const NBitmap& image, uint8_t threshold) {
    std::unique_ptr<NSysBitmap> section = NCreateDIBSection32(image.Width(), image.Height());
    if (!section)
        return nullptr;
    auto* pixels = static_cast<NColor*>(section->Bits());
    for (int32_t y = 0; y < image.Height(); ++y) {
        const NColor* row = image.Row(y);
        for (int32_t x = 0; x < image.Width(); ++x) {
            // A set mask bit keeps the screen and the colour is then combined by exclusive-or, so
            // a transparent pixel has to be black to leave the screen unchanged.
            NColor pixel = row[x].alpha < threshold ? NColor{} : row[x];
            pixel.alpha = 0;
            // Rows of 32-bit pixels need no padding, so the width serves as the stride.
            pixels[static_cast<size_t>(y) * static_cast<size_t>(image.Width()) + static_cast<size_t>(x)] =
                pixel;
        }
    }
    ::GdiFlush();
    return section;
}

} // namespace

NWin32Cursor::NWin32Cursor(const NCursor& cursor) {
    const NBitmap* image = cursor.GetImage();
    if (image == nullptr || !image->HasPixels())
        FailCursor();
    HBITMAP mask = TransparencyMask(*image, cursor.GetAlphaThreshold());
    std::unique_ptr<NSysBitmap> color = ColorImage(*image, cursor.GetAlphaThreshold());
    // If either half is missing, `cursor_` stays null and the check at the end throws, after the
    // mask has been freed.
    if (mask != nullptr && color) {
        ICONINFO info{};
        // FALSE asks for a cursor rather than an icon; only then does the system use the hot spot
        // given here.
        info.fIcon = FALSE;
        info.xHotspot = static_cast<DWORD>(static_cast<uint16_t>(cursor.GetHotSpotX()));
        info.yHotspot = static_cast<DWORD>(static_cast<uint16_t>(cursor.GetHotSpotY()));
        info.hbmMask = mask;
        info.hbmColor = static_cast<HBITMAP>(color->Handle());
        cursor_ = ::CreateIconIndirect(&info);
    }
    // The system copies both bitmaps into the cursor, so the mask is deleted on success as well as
    // on failure.
    if (mask != nullptr)
        ::DeleteObject(mask);
    if (cursor_ == nullptr)
        FailCursor();
}

NWin32Cursor::~NWin32Cursor() {
    ::DestroyCursor(cursor_);
}

HCURSOR NWin32Cursor::Of(NCursor& cursor) {
    NTaggedData8& data = cursor.GetSystemData();
    if (auto* made = static_cast<NWin32Cursor*>(data.FindObject(kTag)))
        return made->Get();
    auto made = std::make_unique<NWin32Cursor>(cursor);
    // Taken before the move below, which leaves `made` empty.
    const HCURSOR handle = made->Get();
    if (!data.InsertOwned(kTag, std::move(made)))
        FailCursor();
    return handle;
}
