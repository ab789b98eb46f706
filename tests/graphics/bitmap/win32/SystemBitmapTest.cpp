/*
 * Checks the Windows side of NBitmap, where an image can live in a DIB section that GDI draws into
 * directly. The tests look at each image twice, through the bitmap's own pixels and through GDI
 * calls on its handle, and expect both to agree. Loading goes the other way, from system bitmaps
 * and icons into plain memory, with rules for images that carry no alpha. Handles are noted before
 * their owner lets go of them, so that a test can ask GDI afterwards whether the object was really
 * deleted.
 */
#include "graphics/NBitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include <windows.h>

namespace {

// The handle still belongs to the wrapper and is valid just as long as the wrapper keeps it, so
// callers must not delete it.
HBITMAP AsBitmap(const NSysBitmap* bitmap) {
    return static_cast<HBITMAP>(bitmap->Handle());
}

// GetObjectType returns 0 for a handle that names no GDI object, which is how a deleted bitmap
// shows. Ask soon after the deletion, since GDI may use a handle value again.
bool IsGdiObject(HGDIOBJ handle) {
    return ::GetObjectType(handle) != 0;
}

// GetObjectW fills the whole DIBSECTION just for a bitmap made as a section; for another it
// returns the smaller size of a BITMAP, and the expectation fails.
DIBSECTION Describe(const NSysBitmap* bitmap) {
    DIBSECTION description{};
    EXPECT_EQ(::GetObjectW(AsBitmap(bitmap), sizeof description, &description),
              static_cast<int>(sizeof description));
    return description;
}

/// An icon of width x height `colors` whose mask has `maskBits` (one bit a pixel, rows padded to 16 bits,
/// 1 = transparent); null when the system refuses.
HICON MakeIcon(int32_t width, int32_t height, const NColor* colors, const void* maskBits) {
    const std::unique_ptr<NSysBitmap> color = NCreateDIBSection32Copy(width, height, colors);
    const HBITMAP mask = ::CreateBitmap(width, height, 1, 1, maskBits);
    HICON icon = nullptr;
    // CreateIconIndirect copies both bitmaps, so the icon stays valid after the mask is deleted
    // here and the colour wrapper goes out of scope. The caller has to destroy the icon.
    if (color && mask) {
        ICONINFO info{};
        info.fIcon = TRUE;
        info.hbmColor = AsBitmap(color.get());
        info.hbmMask = mask;
        icon = ::CreateIconIndirect(&info);
    }
    if (mask)
        ::DeleteObject(mask);
    return icon;
}

// Pixel (x, y) has index 100 + x + 10 y, so indices run from 100 to 124, and colour i has both
// blue and alpha i.
NBitmap Indexed5x3() {
    std::vector<NColor> colors(256);
    for (int i = 0; i < 256; ++i)
        colors[static_cast<size_t>(i)] = NColor{static_cast<uint8_t>(i), 0, 0, static_cast<uint8_t>(i)};
    NBitmap bitmap;
    bitmap.CreateIndexed(5, 3, colors);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            bitmap.IndexRow(y)[x] = static_cast<uint8_t>(100 + x + 10 * y);
    return bitmap;
}

TEST(SystemBitmap, ANullHandleIsEmpty) {
    const NSysBitmap bitmap(nullptr, true);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    EXPECT_EQ(bitmap.ClipRect(), (NRect{0, 0, -1, -1}));
    EXPECT_TRUE(NSysBitmap::IsSupported());
}

TEST(SystemBitmap, SystemImagesShareTheirPixelsWithGdiAndFollowTheClipRectangle) {
    NBitmap bitmap(5, 3, true);
    NSysBitmap* system = bitmap.SystemBitmap();
    ASSERT_NE(system, nullptr);
    // The section's memory is the pixel buffer itself, so neither side needs copying after a
    // change.
    EXPECT_EQ(system->Bits(), bitmap.Pixels());
    EXPECT_EQ(system->Width(), 5);
    EXPECT_EQ(system->Height(), 3);
    EXPECT_EQ(Describe(system).dsBmih.biBitCount, 32);

    HDC dc = ::CreateCompatibleDC(nullptr);
    // The previous object goes back before the DC is deleted, because GDI does not delete a bitmap
    // that is still selected, and FreeImage below has to.
    HGDIOBJ previous = ::SelectObject(dc, AsBitmap(system));
    ::SetPixel(dc, 4, 2, RGB(255, 10, 20));
    ::GdiFlush();
    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
    // GDI may batch its drawing; the flush above makes sure that the pixel has arrived before the
    // memory is read directly.
    EXPECT_EQ(bitmap.PixelAt(4, 2).red, 255);
    EXPECT_EQ(bitmap.PixelAt(4, 2).green, 10);
    EXPECT_EQ(bitmap.PixelAt(4, 2).blue, 20);

    // The rectangle is first cut to the 5 x 3 image, so {1, -4, 9, 1} becomes {1, 0, 4, 1}, and
    // the system bitmap receives the cut form.
    bitmap.SetClipRect({1, -4, 9, 1});
    EXPECT_EQ(system->ClipRect(), (NRect{1, 0, 4, 1}));
    bitmap.ResetClipRect();
    EXPECT_EQ(system->ClipRect(), (NRect{0, 0, 4, 2}));

    // FreeImage ends the system bitmap, so its handle value has to be saved first.
    const HBITMAP handle = AsBitmap(system);
    bitmap.FreeImage();
    EXPECT_FALSE(IsGdiObject(handle));
}

TEST(SystemBitmap, IndexedImagesLiveInEightBitSectionsWithPaddedRows) {
    NBitmap bitmap = Indexed5x3();
    NSysBitmap* system = bitmap.SystemBitmap();
    ASSERT_NE(system, nullptr);
    const DIBSECTION description = Describe(system);
    EXPECT_EQ(description.dsBmih.biBitCount, 8);
    // GDI pads section rows to 4 bytes, so 5 indices take 8; the bitmap's stride must match or
    // rows would be read from the wrong place.
    EXPECT_EQ(static_cast<size_t>(description.dsBm.bmWidthBytes), bitmap.IndexStride());
    EXPECT_EQ(system->Bits(), bitmap.Indices());

    // Filling an indexed image changes colours and not indices, and the section has a colour table
    // of its own. Without passing the change on, GDI would go on drawing the old colours. The
    // table is read through a DC that has the section selected.
    bitmap.Fill(NColor{1, 2, 3, 4});
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ previous = ::SelectObject(dc, AsBitmap(system));
    RGBQUAD table[256];
    ASSERT_EQ(::GetDIBColorTable(dc, 0, 256, table), 256u);
    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
    EXPECT_EQ(table[255].rgbBlue, 1);
    EXPECT_EQ(table[255].rgbGreen, 2);
    EXPECT_EQ(table[255].rgbRed, 3);
}

TEST(SystemBitmap, SystemCopyMovesTheImageIntoANewSection) {
    NBitmap plain(3, 2);
    plain.PixelAt(2, 1) = NColor{9, 8, 7, 6};
    plain.SetClipRect({1, 1, 2, 1});
    // The returned pointer is the bitmap's own system bitmap, not a separate object for the caller
    // to free. Pixels and clip rectangle move along with it.
    NSysBitmap* copy = plain.CreateSystemCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(plain.SystemBitmap(), copy);
    EXPECT_EQ(plain.Pixels(), copy->Bits());
    EXPECT_EQ(plain.PixelAt(2, 1), (NColor{9, 8, 7, 6}));
    EXPECT_EQ(copy->ClipRect(), (NRect{1, 1, 2, 1}));

    // A bitmap that already lives in a section moves to the new one before the old one goes.
    const HBITMAP first = AsBitmap(copy);
    // The call replaces the section that copy refers to, so from here on just the saved handle is
    // used to check it.
    NSysBitmap* second = plain.CreateSystemCopy();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(IsGdiObject(first));
    EXPECT_EQ(plain.PixelAt(2, 1), (NColor{9, 8, 7, 6}));

    NBitmap indexed = Indexed5x3();
    ASSERT_NE(indexed.CreateSystemCopy(), nullptr);
    // The copy stays at 8 bits a pixel: an indexed image is not expanded on its way into a
    // section.
    EXPECT_EQ(Describe(indexed.SystemBitmap()).dsBmih.biBitCount, 8);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(indexed.IndexRow(y)[x], 100 + x + 10 * y);

    // An empty bitmap has no image to move, which gives null.
    EXPECT_EQ(NBitmap().CreateSystemCopy(), nullptr);
}

TEST(SystemBitmap, AlphaSystemBitmapHoldsPremultipliedPixels) {
    NBitmap bitmap(2, 1, true);
    bitmap.PixelAt(0, 0) = NColor{200, 100, 50, 128};
    bitmap.PixelAt(1, 0) = NColor{255, 255, 255, 255};
    // The premultiplied pixels go into a second system bitmap, so the original at (0, 0) keeps its
    // full colours: 200 * 128 >> 8 = 100 appears in the alpha bitmap alone.
    NSysBitmap* alpha = bitmap.CreateAlphaSystemBitmap();
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(bitmap.AlphaSystemBitmap(), alpha);
    const NColor* bits = static_cast<const NColor*>(alpha->Bits());
    EXPECT_EQ(bits[0], (NColor{100, 50, 25, 128}));
    EXPECT_EQ(bits[1], (NColor{254, 254, 254, 255}));
    EXPECT_EQ(bitmap.PixelAt(0, 0), (NColor{200, 100, 50, 128}));

    // An indexed image is premultiplied through its colour table: colour 124 is (124, 0, 0, 124).
    NBitmap indexed = Indexed5x3();
    NSysBitmap* expanded = indexed.CreateAlphaSystemBitmap();
    ASSERT_NE(expanded, nullptr);
    // Entry 14 is pixel (4, 2), since 32-bit rows of 5 pixels have no padding; its blue is 15376
    // >> 8 = 60.
    EXPECT_EQ(static_cast<const NColor*>(expanded->Bits())[14], (NColor{124 * 124 >> 8, 0, 0, 124}));

    const HBITMAP handle = AsBitmap(alpha);
    bitmap.ReleaseAlphaSystemBitmap();
    EXPECT_EQ(bitmap.AlphaSystemBitmap(), nullptr);
    EXPECT_FALSE(IsGdiObject(handle));
}

TEST(SystemBitmap, LoadingMakesImagesWithoutAlphaOpaque) {
    // If each pixel has alpha 0, the image counts as having none and becomes opaque. A single
    // other alpha, here 80, makes the bytes count as real, and the zeros beside it stay zero.
    const NColor transparent[] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
    const NColor partly[] = {{1, 2, 3, 0}, {4, 5, 6, 80}, {7, 8, 9, 0}};
    for (const bool withAlpha : {false, true}) {
        const std::unique_ptr<NSysBitmap> source =
            NCreateDIBSection32Copy(3, 1, withAlpha ? partly : transparent);
        ASSERT_NE(source, nullptr);
        NBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadFromSystemBitmap(*source));
        EXPECT_EQ(bitmap.Width(), 3);
        EXPECT_EQ(bitmap.ClipRect(), (NRect{0, 0, 2, 0}));
        // The loaded image is plain memory and holds no link to the source section.
        EXPECT_EQ(bitmap.SystemBitmap(), nullptr);
        EXPECT_EQ(bitmap.PixelAt(2, 0), (NColor{7, 8, 9, static_cast<uint8_t>(withAlpha ? 0 : 255)}));
        EXPECT_EQ(bitmap.PixelAt(1, 0).alpha, withAlpha ? 80 : 255);
    }
    // A bitmap may load its own system bitmap, which goes only once it has been read.
    NBitmap own(2, 1, true);
    own.PixelAt(1, 0) = NColor{5, 6, 7, 8};
    // The alpha of 8 in one pixel keeps the image from being made opaque, so the exact value can
    // be compared afterwards.
    ASSERT_TRUE(own.LoadFromSystemBitmap(*own.SystemBitmap()));
    EXPECT_EQ(own.SystemBitmap(), nullptr);
    EXPECT_EQ(own.PixelAt(1, 0), (NColor{5, 6, 7, 8}));

    NBitmap bitmap(2, 2);
    // The old 2 x 2 image is given up even though the load fails.
    EXPECT_FALSE(bitmap.LoadFromSystemBitmap(NSysBitmap(nullptr, false)));
    EXPECT_EQ(bitmap.Width(), 0);
}

TEST(SystemBitmap, IconMaskClearsTheAlphaOfTransparentPixels) {
    // Five pixels wide, so that the mask's rows are padded when read one byte a pixel.
    constexpr int32_t kWidth = 5;
    constexpr int32_t kHeight = 3;
    // The colours carry no alpha, so loading first makes them opaque, and the mask then decides
    // which pixels become transparent.
    const std::vector<NColor> colors(kWidth * kHeight, NColor{10, 20, 30, 0});
    // One bit a pixel, rows of 16 bits, first pixel in the top bit: (0, 0) and (4, 2) are transparent.
    const uint8_t maskBits[] = {0x80, 0x00, 0x00, 0x00, 0x08, 0x00};
    const HICON icon = MakeIcon(kWidth, kHeight, colors.data(), maskBits);
    ASSERT_NE(icon, nullptr);

    NBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromIcon(icon));
    ::DestroyIcon(icon);
    ASSERT_EQ(bitmap.Width(), kWidth);
    ASSERT_EQ(bitmap.Height(), kHeight);
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const bool clear = (x == 0 && y == 0) || (x == 4 && y == 2);
            EXPECT_EQ(bitmap.PixelAt(x, y).alpha, clear ? 0 : 255) << x << ", " << y;
            // The mask touches the alpha alone: red stays 30 in the transparent pixels too.
            EXPECT_EQ(bitmap.PixelAt(x, y).red, 30);
        }
    }
    // A null icon fails and also drops the image loaded before.
    EXPECT_FALSE(bitmap.LoadFromIcon(nullptr));
    EXPECT_EQ(bitmap.Width(), 0);
}

TEST(SystemBitmap, AMonochromeIconHasNoColourImageToLoad) {
    // A monochrome icon is its mask alone: the AND half above the XOR half.
    const std::vector<uint8_t> maskBits(2 * 16 * 2, 0x0F);
    const HBITMAP mask = ::CreateBitmap(16, 32, 1, 1, maskBits.data());
    ASSERT_NE(mask, nullptr);
    ICONINFO info{};
    info.fIcon = TRUE;
    // The colour bitmap stays null, and that is what makes the icon monochrome.
    info.hbmMask = mask;
    const HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ASSERT_NE(icon, nullptr);

    NBitmap bitmap(3, 3);
    // Without a colour image the load fails, and the 3 x 3 image is gone afterwards.
    EXPECT_FALSE(bitmap.LoadFromIcon(icon));
    ::DestroyIcon(icon);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_FALSE(bitmap.HasPixels());
}

TEST(SystemBitmap, LoadingAnIconReleasesBothOfItsBitmaps) {
    const std::vector<NColor> colors(16 * 16, NColor{1, 1, 1, 255});
    // 16 rows of 2 bytes; zero bits mean that no pixel is transparent.
    const std::vector<uint8_t> maskBits(32, 0);
    const HICON icon = MakeIcon(16, 16, colors.data(), maskBits.data());
    ASSERT_NE(icon, nullptr);

    // Every fetch of an icon's bitmaps gives new handles, which their wrappers delete.
    NIconBitmaps bitmaps;
    ASSERT_TRUE(NGetIconBitmaps(icon, bitmaps));
    ASSERT_NE(bitmaps.color, nullptr);
    ASSERT_NE(bitmaps.mask, nullptr);
    const HGDIOBJ colorHandle = AsBitmap(bitmaps.color.get());
    const HGDIOBJ maskHandle = AsBitmap(bitmaps.mask.get());
    EXPECT_TRUE(IsGdiObject(colorHandle));
    EXPECT_TRUE(IsGdiObject(maskHandle));
    // Assigning an empty value destroys both wrappers, and each deletes its handle.
    bitmaps = {};
    EXPECT_FALSE(IsGdiObject(colorHandle));
    EXPECT_FALSE(IsGdiObject(maskHandle));

    NBitmap bitmap;
    // One load comes before the count, so objects that are made once and then kept do not look
    // like growth.
    ASSERT_TRUE(bitmap.LoadFromIcon(icon));
    const DWORD before = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    // A single handle left behind by each load would raise the count by 50.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(bitmap.LoadFromIcon(icon));
    const DWORD after = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    ::DestroyIcon(icon);
    // A count of 0 cannot be right while the test holds an icon's bitmaps in use, so it is taken
    // as no counting; the icon is already destroyed before the skip returns.
    if (before == 0)
        GTEST_SKIP() << "this system does not count GDI objects";
    EXPECT_EQ(after, before);
}

} // namespace
