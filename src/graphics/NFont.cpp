/*
 * Turns characters of one FreeType face into cached alpha masks and measures text with their
 * advances. A load closes the old face, opens the new one and hands it to `TakeFace`, which zeroes
 * the metrics; `SetSize` then fills them, and must run before glyphs are requested because
 * `RenderGlyph` places masks relative to the ascent. `GetGlyph` looks in the cache first and
 * renders on a miss, so the measuring functions at the end fill the cache as they walk a text.
 * Size, synthetic style and face all shape the cached images, so changing one of them clears the
 * cache first.
 */
#include "graphics/NFont.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "graphics/NAlphaMask.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace {

/// Sizes beyond this many points or pixels are refused: their glyph images would take hundreds of
/// megabytes.
constexpr double kLargestSize = 4096.0;
/// Advances, offsets and spacing are kept within this many pixels, so that sums over long texts stay far
/// from overflowing.
constexpr int32_t kLargestOffset = 1 << 16;

int32_t LimitOffset(long value) noexcept {
    // Clamps while the value is still a `long`: where that type has 64 bits, casting first could
    // drop high bits and let a huge value pass as a small one.
    return static_cast<int32_t>(std::clamp<long>(value, -kLargestOffset, kLargestOffset));
}

[[noreturn]] void ThrowSizeRefused() {
    throw NException(NTranslate("Unable to accept required font size."));
}

/// 16.16 fixed point.
constexpr FT_Fixed kOne = 0x10000;

/// The coverage 0-255 of pixel `x` of a row in FreeType's pixel mode, or -1 for a mode it has not.
int Coverage(const FT_Bitmap& bitmap, const uint8_t* row, unsigned x) noexcept {
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO:
        // The leftmost pixel is the highest bit. For x = 10 this reads byte 1 and shifts by 5.
        return ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0 ? 255 : 0;
    case FT_PIXEL_MODE_GRAY2:
        // Four pixels to a byte, leftmost in the high bits: x = 5 reads byte 1 shifted by 4, and a
        // value of 2 becomes 2 * 255 / 3 = 170.
        return ((row[x >> 2] >> (6 - 2 * (x & 3))) & 3) * 255 / 3;
    case FT_PIXEL_MODE_GRAY4:
        return ((row[x >> 1] >> (4 - 4 * (x & 1))) & 15) * 255 / 15;
    case FT_PIXEL_MODE_GRAY: {
        // 256 levels as a rule; other counts are spread over 0-255.
        int levels = bitmap.num_grays > 1 ? bitmap.num_grays : 256;
        // The highest level must map to 255, hence the division by levels - 1: with 17 levels, 16
        // gives 255 and 8 gives 127. The minimum catches a byte above the stated level count.
        return levels == 256 ? row[x] : std::min(255, row[x] * 255 / (levels - 1));
    }
    case FT_PIXEL_MODE_BGRA:
        // Colour glyphs keep only their alpha, the fourth byte of each pixel.
        return row[4 * x + 3];
    default:
        return -1;
    }
}

// Must list the same modes as `Coverage`. `MaskFromBitmap` casts the result to a byte without
// checking, so a -1 from a mode let through here would become full coverage, 255.
bool IsSupportedMode(const FT_Bitmap& bitmap) noexcept {
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO:
    case FT_PIXEL_MODE_GRAY2:
    case FT_PIXEL_MODE_GRAY4:
    case FT_PIXEL_MODE_GRAY:
    case FT_PIXEL_MODE_BGRA:
        return true;
    default:
        return false;
    }
}

/// Copies a rendered glyph image into a new mask: a sector gets its own values only when they differ;
/// then the span list.
std::unique_ptr<NAlphaMask> MaskFromBitmap(const FT_Bitmap& bitmap) {
    auto width = static_cast<int32_t>(bitmap.width);
    auto rows = static_cast<int32_t>(bitmap.rows);
    auto mask = std::make_unique<NAlphaMask>();
    mask->Create(width, rows);
    const long pitch = bitmap.pitch;
    // Rows run from the top; with a negative pitch the top row is the last one in memory.
    const uint8_t* top = pitch >= 0 ? bitmap.buffer : bitmap.buffer + (-pitch) * static_cast<long>(rows - 1);
    constexpr int kSide = NAlphaMask::kSectorSide;
    std::array<uint8_t, NAlphaMask::kSectorValues> values;
    for (int32_t sectorRow = 0; sectorRow < mask->SectorsDown(); ++sectorRow) {
        for (int32_t sectorColumn = 0; sectorColumn < mask->SectorsAcross(); ++sectorColumn) {
            // Sectors at the right and bottom edges may reach beyond the image; those values must
            // be 0 and not left over from the previous sector.
            values.fill(0);
            int32_t x0 = sectorColumn * kSide;
            int32_t y0 = sectorRow * kSide;
            int32_t xEnd = std::min(width, x0 + kSide);
            int32_t yEnd = std::min(rows, y0 + kSide);
            // -1 lies outside the coverage range, so it marks that no pixel has been seen yet.
            // Only pixels inside the image are compared, so a sector cut by the edge can still
            // count as uniform.
            int first = -1;
            bool uniform = true;
            for (int32_t y = y0; y < yEnd; ++y) {
                const uint8_t* row = top + pitch * y;
                for (int32_t x = x0; x < xEnd; ++x) {
                    auto value = static_cast<uint8_t>(Coverage(bitmap, row, static_cast<unsigned>(x)));
                    values[static_cast<size_t>((y - y0) * kSide + (x - x0))] = value;
                    if (first < 0)
                        first = value;
                    else if (value != first)
                        uniform = false;
                }
            }
            NAlphaMask::Sector& sector = mask->SectorAt(sectorColumn, sectorRow);
            if (uniform)
                sector.uniform = static_cast<uint8_t>(first);
            else
                sector.values = std::make_unique<std::array<uint8_t, NAlphaMask::kSectorValues>>(values);
        }
    }
    // Comes after all sectors are filled, since the spans describe their contents; `RenderGlyph`
    // then uses the list to detect an empty image.
    mask->BuildSpanList();
    return mask;
}

} // namespace

// Defined here, where `NAlphaMask` is a complete type: the header only declares it, and the
// glyph's `unique_ptr` needs the full type to delete the mask.
NFontGlyph::NFontGlyph() noexcept = default;
NFontGlyph::~NFontGlyph() = default;

NFont::NFont() = default;

NFont::~NFont() {
    Unload();
}

void NFont::OpenSystemFont(const NString& name, bool bold, bool italic, bool anyStyle) {
    // Loading resets the style to the face's own bits, so the next call can tell which of the
    // requested styles still have to be synthesised.
    LoadFromDescriptor(NFindSystemFont(name, bold, italic, anyStyle));
    SetSyntheticStyle(bold, italic);
}

void NFont::LoadFromDescriptor(const NFontDescriptor& descriptor) {
    // The descriptor may be this font itself.
    NString file = descriptor.GetFile();
    std::span<const uint8_t> builtIn = descriptor.GetBuiltInData();
    Unload();
    NFreeTypeFace face = builtIn.empty() ? NFreeTypeFace::OpenFile(file) : NFreeTypeFace::OpenMemory(builtIn);
    // Set before `TakeFace`, because a face without a family name is named after this file.
    SetFile(file);
    SetBuiltInData(builtIn);
    TakeFace(std::move(face));
}

void NFont::LoadFromMemory(const void* data, int32_t size) {
    Unload();
    std::unique_ptr<uint8_t[]> copy;
    if (data != nullptr && size > 0) {
        copy.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
        if (!copy)
            NThrowOutOfMemory();
        std::copy_n(static_cast<const uint8_t*>(data), size, copy.get());
    }
    NFreeTypeFace face =
        NFreeTypeFace::OpenMemory(std::span<const uint8_t>(copy.get(), copy ? static_cast<size_t>(size) : 0));
    // Moving the pointer leaves the block at its address, so the face opened on it stays valid. If
    // opening throws, the local copy is freed and the font stays unloaded.
    memory_ = std::move(copy);
    SetFile(NString());
    SetBuiltInData({});
    TakeFace(std::move(face));
}

void NFont::TakeFace(NFreeTypeFace face) {
    face_ = std::move(face);
    SetFromFace(*face_.Get());
    synthetic_ = 0;
    ascent_ = 0;
    descent_ = 0;
    lineHeight_ = 0;
}

void NFont::Unload() noexcept {
    ClearGlyphCache();
    // The face is closed before its memory block is freed, as FreeType reads from that block while
    // the face is open.
    face_.Close();
    memory_.reset();
    synthetic_ = 0;
}

void NFont::Swap(NFont& other) noexcept {
    if (&other == this)
        return;
    ClearGlyphCache();
    other.ClearGlyphCache();
    // References to the base class make the swap exchange just the descriptor part; the font
    // itself cannot be copied, and its own members follow one by one.
    NFontDescriptor& mine = *this;
    NFontDescriptor& theirs = other;
    std::swap(mine, theirs);
    std::swap(memory_, other.memory_);
    std::swap(face_, other.face_);
    std::swap(synthetic_, other.synthetic_);
    std::swap(requestedHeight_, other.requestedHeight_);
    std::swap(requestedWidth_, other.requestedWidth_);
    std::swap(ascent_, other.ascent_);
    std::swap(descent_, other.descent_);
    std::swap(lineHeight_, other.lineHeight_);
    std::swap(characterSpacing_, other.characterSpacing_);
}

void NFont::SetSyntheticStyle(bool bold, bool italic) {
    ClearGlyphCache();
    if (!face_)
        return;
    // `IsItalic` and `IsBold` also see styles added by earlier calls, because `SetStyle` records
    // them below. Asking for bold twice therefore stretches once.
    uint8_t added = 0;
    if (italic && !IsItalic())
        added |= kItalic;
    if (bold && !IsBold())
        added |= kBold;
    if (added == 0)
        return;
    synthetic_ |= added;
    SetStyle(GetStyle() | added);
    ApplySyntheticTransform();
}

// Builds the matrix from all synthesised bits, so italic added after bold keeps the stretch. With
// both, a point at (8, 12) moves to x = 8 * 1.25 + 12 * 0.25 = 13 while y stays 12.
void NFont::ApplySyntheticTransform() noexcept {
    FT_Matrix matrix;
    matrix.xx = (synthetic_ & kBold) != 0 ? kOne + kOne / 4 : kOne;
    matrix.xy = (synthetic_ & kItalic) != 0 ? kOne / 4 : 0;
    matrix.yx = 0;
    matrix.yy = kOne;
    FT_Set_Transform(face_.Get(), &matrix, nullptr);
}

void NFont::SetSize(double height, double width) {
    ClearGlyphCache();
    // The range check precedes the conversions below, since casting a double that does not fit the
    // integer type is undefined.
    if (!face_ || !std::isfinite(height) || !std::isfinite(width) || std::fabs(height) > kLargestSize ||
        std::fabs(width) > kLargestSize)
        ThrowSizeRefused();
    FT_Face face = face_.Get();
    FT_Error error;
    if (height >= 0.0 && width >= 0.0) {
        // FreeType takes sizes in 1/64 point, so 12.5 becomes 800; the two zero resolutions select
        // 72 dpi.
        error = FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(width * 64.0),
                                 static_cast<FT_F26Dot6>(height * 64.0), 0, 0);
    } else {
        // A height of -16 with a width of 0 asks for 16 pixels and lets the width follow.
        // Fractions are cut off: -16.7 also gives 16.
        auto pixels = [](double value) { return value < 0.0 ? static_cast<FT_UInt>(-value) : FT_UInt(0); };
        error = FT_Set_Pixel_Sizes(face, pixels(width), pixels(height));
    }
    if (error != 0 || face->size == nullptr || face->size->metrics.height <= 0)
        ThrowSizeRefused();
    const FT_Size_Metrics& metrics = face->size->metrics;
    // Metrics come in 1/64 pixel and the descender is normally negative: 960 and -256 give an
    // ascent of 15 and a descent of 4. A face height of 1152 gives only 18, so the line height
    // becomes 19 and lines do not overlap.
    ascent_ = LimitOffset(metrics.ascender / 64);
    descent_ = LimitOffset(-metrics.descender / 64);
    lineHeight_ = std::max(ascent_ + descent_, LimitOffset(metrics.height / 64));
    requestedHeight_ = height;
    requestedWidth_ = width;
}

void NFont::SetCharacterSpacing(int32_t pixels) noexcept {
    // The cache can stay, because spacing is added when measuring and is not part of a glyph.
    characterSpacing_ = std::clamp(pixels, -kLargestOffset, kLargestOffset);
}

const NFontGlyph& NFont::GetGlyph(char16_t character) {
    // The low six bits choose the bucket, so codes 1, 65 and 129 share bucket 1 and are told apart
    // by the sorted search.
    NList<CacheEntry>& bucket = cache_[character & (kBucketCount - 1)];
    auto compare = [](const CacheEntry& entry, char16_t code) { return int(entry.code) - int(code); };
    int32_t index = bucket.FindSorted(character, compare);
    if (index >= 0)
        return *bucket[index].glyph;
    auto glyph = std::make_unique<NFontGlyph>();
    // Rendering may throw, so it happens before the insertion; a failure leaves neither an entry
    // nor a changed count.
    RenderGlyph(character, *glyph);
    // Refers to the glyph on the heap, which stays in place when the pointer moves into the bucket
    // or the bucket grows.
    const NFontGlyph& result = *glyph;
    bucket.InsertSorted(CacheEntry{character, std::move(glyph)},
                        [](const CacheEntry& a, const CacheEntry& b) { return int(a.code) - int(b.code); });
    ++glyphCount_;
    return result;
}

void NFont::RenderGlyph(char16_t character, NFontGlyph& glyph) {
    glyph.advanceX = 0;
    glyph.advanceY = 0;
    glyph.left = 0;
    glyph.top = 0;
    glyph.mask.reset();
    glyph.loaded = true;
    if (!face_)
        return;
    FT_Face face = face_.Get();
    // Faces rarely map the tab; it then takes the space's look rather than the missing-glyph box.
    FT_ULong code = character;
    if (character == u'\t' && FT_Get_Char_Index(face, code) == 0)
        code = u' ';
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_FORCE_AUTOHINT) != 0)
        return;
    FT_GlyphSlot slot = face->glyph;
    glyph.advanceX = LimitOffset(slot->advance.x / 64);
    glyph.advanceY = LimitOffset(slot->advance.y / 64);
    glyph.left = LimitOffset(slot->bitmap_left);
    // With an ascent of 15 and an image top 12 pixels above the baseline, the mask starts 3 rows
    // below the top of the line.
    glyph.top = LimitOffset(static_cast<long>(ascent_) - slot->bitmap_top);
    const FT_Bitmap& bitmap = slot->bitmap;
    // The advance is already set, so a space or an image in an unsupported mode still moves the
    // pen without drawing.
    if (bitmap.rows == 0 || bitmap.width == 0 || bitmap.buffer == nullptr || !IsSupportedMode(bitmap))
        return;
    try {
        glyph.mask = MaskFromBitmap(bitmap);
    } catch (const std::bad_alloc&) {
        NThrowOutOfMemory();
    }
    // An image without coverage (a blank of a bitmap font) draws nothing.
    if (glyph.mask->Spans().empty())
        glyph.mask.reset();
}

void NFont::ClearGlyphCache() noexcept {
    for (NList<CacheEntry>& bucket : cache_)
        bucket.Clear();
    glyphCount_ = 0;
}

namespace {

/// The advance of one character in `font`, spacing included.
int64_t Advance(NFont& font, char16_t character) {
    // Both parts lie within 65536 either way, so even a text of the greatest 32-bit length sums to
    // about 2^48, far inside 64 bits.
    return int64_t{font.GetGlyph(character).advanceX} + font.GetCharacterSpacing();
}

int32_t LimitWidth(int64_t width) noexcept {
    return static_cast<int32_t>(std::clamp<int64_t>(width, INT32_MIN, INT32_MAX));
}

} // namespace

int32_t NFont::GetTextWidth(const NString& text) {
    int64_t width = 0;
    for (int32_t index = 0; index < text.GetLength(); ++index)
        width += Advance(*this, text[index]);
    return LimitWidth(width);
}

// With advances of 10 and a width of 25, "abc" gives 2 and a used width of 20; an exact fit is
// accepted.
int32_t NFont::FitText(const NString& text, int32_t width, int32_t& usedWidth) {
    int64_t running = 0;
    int32_t index = 0;
    for (; index < text.GetLength(); ++index) {
        char16_t character = text[index];
        if (character == u'\n')
            break;
        // These characters count towards the result but not the width, whereas `GetTextWidth` adds
        // their advances, so the two can differ for the same text.
        if (character < 32 && character != u'\t')
            continue;
        int64_t next = running + Advance(*this, character);
        if (next > width)
            break;
        running = next;
    }
    usedWidth = LimitWidth(running);
    return index;
}

// With advances of 10 and a width of 45, "ab cd" stops at the d (50 > 45) and goes back to the
// space: the result is 3 and the used width 20.
int32_t NFont::FitTextWrapped(const NString& text, int32_t width, int32_t& usedWidth) {
    int64_t running = 0;
    int32_t breakPosition = -1;
    int64_t breakWidth = 0;
    int32_t index = 0;
    for (; index < text.GetLength(); ++index) {
        char16_t character = text[index];
        if (character <= 32) {
            // Noted before the blank is measured, so a blank that itself no longer fits is still
            // counted on this line and does not start the next one.
            breakPosition = index + 1;
            breakWidth = running;
            if (character == u'\n')
                break;
            if (character != u'\t' && character != u' ')
                continue;
        }
        int64_t next = running + Advance(*this, character);
        if (next > width)
            break;
        running = next;
    }
    // A line feed also ends up here, as it leaves the loop before the end of the text. Without a
    // break position the count that fitted is returned, which is 0 when the first character is
    // already too wide.
    if (index < text.GetLength() && breakPosition >= 0) {
        usedWidth = LimitWidth(breakWidth);
        return breakPosition;
    }
    usedWidth = LimitWidth(running);
    return index;
}
