// The window system's GDI objects, window shapes from masks and cursors, against the system's own view of
// the handles they make.
#include "graphics/NAlphaMask.h"
#include "graphics/NBitmap.h"
#include "gui/system/NCursor.h"
#include "gui/system/win32/NAlphaMaskToRegion.h"
#include "gui/system/win32/NWin32Cursor.h"
#include "gui/system/win32/NWin32Gdi.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

/// The pixels a region holds, as a row-major 0/1 grid.
std::vector<int> RegionPixels(const NWin32Region& region, int32_t width, int32_t height) {
    std::vector<int> pixels;
    // Rows on the outside, so pixel (x, y) lands at index y * width + x, the same layout as the
    // expected grid in the mask test.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            pixels.push_back(::PtInRegion(region.Get(), x, y) ? 1 : 0);
    return pixels;
}

// Makes a mask with one value everywhere by setting each sector's `uniform`, without writing
// single pixels.
NAlphaMask UniformMask(int32_t width, int32_t height, uint8_t value) {
    NAlphaMask mask;
    mask.Create(width, height);
    for (NAlphaMask::Sector& sector : mask.Sectors())
        sector.uniform = value;
    return mask;
}

} // namespace

TEST(Win32Gdi, CopiesShareOneHandleThatGoesWithTheLastOne) {
    HGDIOBJ handle = nullptr;
    {
        const NWin32Pen pen(1, NColor{0, 0, 255, 255});
        // The raw handle is kept so that the system can be asked about it after the wrappers have
        // gone.
        handle = pen.Handle();
        {
            const NWin32Pen copy = pen;
            EXPECT_EQ(copy.Handle(), handle);
        }
        EXPECT_EQ(::GetObjectType(handle), static_cast<DWORD>(OBJ_PEN)) << "a copy's end deleted the pen";
    }
    // GetObjectType returns 0 for a handle that no longer names an object, which shows that the
    // last owner deleted the pen.
    EXPECT_EQ(::GetObjectType(handle), 0U);
}

TEST(Win32Gdi, BorrowedAndReleasedHandlesOutliveTheirWrappers) {
    // The wrapper of a default brush is destroyed at once, yet its handle must still be a brush:
    // it is borrowed, not owned.
    HGDIOBJ hollow = nullptr;
    { hollow = NWin32Brush().Handle(); }
    EXPECT_EQ(::GetObjectType(hollow), static_cast<DWORD>(OBJ_BRUSH));

    HRGN released = nullptr;
    {
        NWin32Region region({0, 0, 9, 9}, NWin32Region::Shape::Rectangle);
        // Release hands ownership to the caller, so the region survives the wrapper and the test
        // deletes it itself.
        released = static_cast<HRGN>(region.Release());
    }
    EXPECT_EQ(::GetObjectType(released), static_cast<DWORD>(OBJ_REGION));
    ::DeleteObject(released);

    HDC screen = ::GetDC(nullptr);
    { const NWin32DC wrapped = NWin32DC::Wrap(screen); }
    EXPECT_NE(::GetDeviceCaps(screen, HORZRES), 0) << "the wrapper gave back a context it does not own";
    ::ReleaseDC(nullptr, screen);
}

TEST(Win32Gdi, RegionsCoverTheInclusiveRectangle) {
    const NWin32Region rectangle({2, 3, 5, 4}, NWin32Region::Shape::Rectangle);
    RECT box{};
    ASSERT_NE(::GetRgnBox(rectangle.Get(), &box), ERROR);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.top, 3);
    // NRect includes its right and bottom edges while a GDI box excludes them: 5 becomes 6 here,
    // and the bottom 4 becomes 5.
    EXPECT_EQ(box.right, 6);
    EXPECT_EQ(box.bottom, 5);
}

TEST(Win32Gdi, SelectionGivesBackThePreviousObject) {
    const NWin32DC memory = NWin32DC::CreateCompatible(nullptr);
    HGDIOBJ before = ::GetCurrentObject(memory.Get(), OBJ_BRUSH);
    // Declared outside the inner scope so that it outlives the selection; a brush must not be
    // deleted while a device context has it selected.
    const NWin32Brush red(NColor{0, 0, 255, 255});
    {
        // The returned object holds the selection: when it is destroyed at the end of the scope,
        // the previous brush goes back in.
        const NWin32DC::Selection selected = memory.Select(red.Handle());
        EXPECT_EQ(::GetCurrentObject(memory.Get(), OBJ_BRUSH), red.Handle());
    }
    EXPECT_EQ(::GetCurrentObject(memory.Get(), OBJ_BRUSH), before);
}

TEST(Win32Gdi, MaskRegionKeepsThePixelsAtOrAboveTheThreshold) {
    const NWin32Region full = NAlphaMaskToRegion(UniformMask(20, 18, 100), 100);
    RECT box{};
    // A value equal to the threshold counts as inside, and a fully covered mask becomes a single
    // rectangle.
    EXPECT_EQ(::GetRgnBox(full.Get(), &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 18);

    const NWin32Region none = NAlphaMaskToRegion(UniformMask(20, 18, 99), 100);
    EXPECT_EQ(::GetRgnBox(none.Get(), &box), NULLREGION);

    // A diagonal band across two sectors, with values on both sides of the threshold.
    NAlphaMask mask = UniformMask(19, 5, 0);
    std::vector<int> expected(19 * 5, 0);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 19; ++x) {
            // The band moves three pixels right per row: in row 2 it covers x = 6 to 11 with 255.
            // Column 18 holds exactly 100 and is kept in every row, while the remaining pixels
            // hold 99 and drop out.
            const uint8_t value = (x - 3 * y >= 0 && x - 3 * y < 6) ? 255 : (x == 18 ? 100 : 99);
            mask.SetValue(x, y, value);
            expected[static_cast<size_t>(y * 19 + x)] = value >= 100 ? 1 : 0;
        }
    EXPECT_EQ(RegionPixels(NAlphaMaskToRegion(mask, 100), 19, 5), expected);
}

TEST(Win32Cursor, PixelsBelowTheThresholdAreTransparentAndTheCursorIsMadeOnce) {
    auto image = std::make_unique<NBitmap>(32, 32);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x)
            image->Row(y)[x] = NColor{10, 20, 30, static_cast<uint8_t>(x < 16 ? 127 : 128)};
    NCursor cursor;
    // The threshold of 128 separates the two halves of the image, whose alpha values 127 and 128
    // lie directly on either side of it.
    cursor.SetImage(std::move(image), 5, 6, 128);

    const HCURSOR first = NWin32Cursor::Of(cursor);
    ASSERT_NE(first, nullptr);
    // The second request returns the handle kept with the cursor instead of making another.
    EXPECT_EQ(NWin32Cursor::Of(cursor), first);

    // GetIconInfo creates new bitmaps for the caller, which is why both are deleted below.
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(first, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 5U);
    EXPECT_EQ(info.yHotspot, 6U);
    // The mask row, one bit a pixel: set (white) where transparent.
    struct {
        // A one-bit bitmap needs two colour entries, but BITMAPINFO has room for only one, so the
        // structure is laid out here with both.
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } format{};
    format.header.biSize = sizeof(BITMAPINFOHEADER);
    format.header.biWidth = 32;
    // A negative height asks for rows from the top down.
    format.header.biHeight = -32;
    format.header.biPlanes = 1;
    format.header.biBitCount = 1;
    // A row of 32 one-bit pixels is 4 bytes, so each element holds exactly one row without
    // padding.
    std::vector<uint32_t> rows(32);
    HDC screen = ::GetDC(nullptr);
    EXPECT_EQ(::GetDIBits(screen, info.hbmMask, 0, 32, rows.data(), reinterpret_cast<BITMAPINFO*>(&format),
                          DIB_RGB_COLORS),
              32);
    ::ReleaseDC(nullptr, screen);
    ::DeleteObject(info.hbmMask);
    // A monochrome cursor has no colour bitmap, so the handle may be null.
    if (info.hbmColor != nullptr)
        ::DeleteObject(info.hbmColor);
    // Bytes 0-1 cover pixels 0-15 (alpha 127: transparent), bytes 2-3 pixels 16-31 (alpha 128: opaque).
    EXPECT_EQ(rows[7], 0x0000FFFFU);

    cursor.Clear();
    // Clearing the cursor also removes the system handle stored with it, so a later image cannot
    // be shown with the old one.
    EXPECT_EQ(cursor.GetSystemData().FindObject(NWin32Cursor::kTag), nullptr);
}
