#pragma once

#include "foundation/containers/NList.h"
#include "graphics/NFontDescriptor.h"
#include "graphics/NFreeTypeFace.h"

#include <array>
#include <cstdint>
#include <memory>

class NAlphaMask;

/// One rendered character of a font at its current size.
struct NFontGlyph {
    NFontGlyph() noexcept;
    ~NFontGlyph();

    /// Set once rendered (also when the face could not load the character).
    bool loaded = false;
    /// Advance of the pen in pixels.
    int32_t advanceX = 0;
    int32_t advanceY = 0;
    /// Offset of the mask's left column from the pen, in pixels.
    int32_t left = 0;
    /// Offset of the mask's first row below the top of the line: font ascent minus the image's top.
    int32_t top = 0;
    /// Coverage of the glyph's pixels (0 to 255), with its span list; null for a blank or a character the
    /// face could not load.
    std::unique_ptr<NAlphaMask> mask;
};

/// A font face at one size, whose characters FreeType renders into alpha masks, once each.
///
/// Life cycle: empty after construction; loaded by `OpenSystemFont`, `LoadFromDescriptor` or
/// `LoadFromMemory`; usable once `SetSize` has succeeded. Every change of face, size or style empties the
/// glyph cache, so glyphs handed out are valid only until then. A font has no lock: it is used by one
/// thread at a time (painting, style loading).
///
/// Texts are `NString`s read as `NString::operator[]` reads them: UTF-16 code units, or the bytes of a
/// static 8-bit literal.
class NFont : public NFontDescriptor {
public:
    NFont();
    NFont(const NFont&) = delete;
    NFont& operator=(const NFont&) = delete;
    ~NFont() override;

    // Faces.

    /// Finds the installed face with `NFindSystemFont`, loads it, then synthesises with
    /// `SetSyntheticStyle` the styles asked for that the face lacks. Throws what those throw.
    void OpenSystemFont(const NString& name, bool bold, bool italic, bool anyStyle);
    /// Unloads, then opens the descriptor's face (its file, or its built-in data), takes name and style
    /// from the face and the file from the descriptor. Metrics are 0 until `SetSize`. Throws the file or
    /// font error of `NFreeTypeFace::OpenFile`; the font is then left without a face.
    void LoadFromDescriptor(const NFontDescriptor& descriptor);
    /// As `LoadFromDescriptor` for a font image in memory, which the font copies into a block of its own.
    /// The file becomes empty. A size that is not positive is an invalid font file.
    void LoadFromMemory(const void* data, int32_t size);
    /// Clears the glyph cache, closes the face and frees the font's memory block; the descriptor's texts
    /// and metrics stay.
    void Unload() noexcept;
    bool IsLoaded() const noexcept { return static_cast<bool>(face_); }
    /// Exchanges face, size, style, metrics and spacing with `other`, so that holders of either font keep
    /// their pointer and see the other's look (a style read again). Both glyph caches are emptied.
    void Swap(NFont& other) noexcept;

    /// Makes the face look bold and / or italic where it has not that style yet: bold stretches glyphs
    /// horizontally to 125 %, italic shears them by a quarter of their height to the right at the top.
    /// Styles are added to what an earlier call synthesised; a style the face has is never applied again.
    /// Clears the glyph cache on every call. Nothing more without a face.
    void SetSyntheticStyle(bool bold, bool italic);

    // Size and metrics.

    /// Non-negative values ask for a character size in points at 72 dpi (so in pixels); 0 for one side
    /// follows the other. A negative value asks for a pixel size of its magnitude; a non-negative value
    /// beside it follows the other side. Sides beyond 4096 and values that are not finite are refused, as
    /// is any size the face does not offer: `NException` "Unable to accept required font size.", after
    /// which the cache is empty and the old metrics stay.
    void SetSize(double height, double width);
    double GetRequestedHeight() const noexcept { return requestedHeight_; }
    double GetRequestedWidth() const noexcept { return requestedWidth_; }
    /// Pixels above the baseline.
    int32_t GetAscent() const noexcept { return ascent_; }
    /// Pixels below the baseline.
    int32_t GetDescent() const noexcept { return descent_; }
    /// Pixels from one line's top to the next one's.
    int32_t GetLineHeight() const noexcept { return lineHeight_; }
    /// Extra pixels that text measuring and layout add after every character's advance.
    int32_t GetCharacterSpacing() const noexcept { return characterSpacing_; }
    /// Limited to 65536 pixels either way.
    void SetCharacterSpacing(int32_t pixels) noexcept;

    // Glyphs.

    /// The glyph of a UTF-16 code unit, rendered on first use and kept until the cache is cleared. A tab
    /// looks like a space.
    const NFontGlyph& GetGlyph(char16_t character);
    /// Renders a character into `glyph`: its advance, offsets and mask. A character the face cannot load
    /// (or no face) gives an empty glyph with no advance.
    void RenderGlyph(char16_t character, NFontGlyph& glyph);
    /// Deletes every cached glyph.
    void ClearGlyphCache() noexcept;
    int32_t GetGlyphCount() const noexcept { return glyphCount_; }

    // Measuring; the advance of a character is its glyph's advance in x plus the character spacing.

    /// The width of a text on one line: the sum of the advances of all its characters, control characters
    /// included.
    int32_t GetTextWidth(const NString& text);
    /// How many characters from the first fit into `width` on one line: a line feed ends the walk, other
    /// characters below 32 but the tab take no room. `usedWidth` receives the width they take.
    int32_t FitText(const NString& text, int32_t width, int32_t& usedWidth);
    /// As `FitText` where lines break after characters up to 32: when the text does not fit, the count up
    /// to and including the last such character met, and the width before it. A line feed ends the walk
    /// and is counted.
    int32_t FitTextWrapped(const NString& text, int32_t width, int32_t& usedWidth);

    // The system font list.

    /// Appends every face of the system's fonts folder (and its sub-folders) to the system font list and
    /// sorts the list; files FreeType cannot open are skipped. Never throws: an `NException` ends the scan
    /// quietly, anything else is reported. `NFindSystemFont` runs it once, when first needed.
    static void ReScanSystemFonts() noexcept;

private:
    struct CacheEntry {
        char16_t code;
        std::unique_ptr<NFontGlyph> glyph;
    };
    static constexpr int kBucketCount = 64;

    /// Makes `face` the font's face and takes name and style from it; metrics are 0 until `SetSize`.
    void TakeFace(NFreeTypeFace face);
    void ApplySyntheticTransform() noexcept;

    /// The font image of `LoadFromMemory`, which the face reads (so declared before it).
    std::unique_ptr<uint8_t[]> memory_;
    NFreeTypeFace face_;
    /// The style bits that `SetSyntheticStyle` added to the face's own.
    uint8_t synthetic_ = 0;
    double requestedHeight_ = 0.0;
    double requestedWidth_ = 0.0;
    /// Bucket `code & 63`, sorted by ascending code.
    std::array<NList<CacheEntry>, kBucketCount> cache_;
    int32_t glyphCount_ = 0;
    int32_t ascent_ = 0;
    int32_t descent_ = 0;
    int32_t lineHeight_ = 0;
    int32_t characterSpacing_ = 0;
};

/// The installed face named `name` (without regard to case) whose bold and italic bits are those asked
/// for; with `anyStyle`, when none has them, the face with the most of those styles and no other (the
/// first face of the name when none qualifies), for `SetSyntheticStyle` to add the rest. The list is the
/// embedded family and the faces of the system's fonts folder, scanned once per loaded library: not for the
/// embedded family's name when its faces answer, only for the first other name (or style). Throws
/// `NException` "Font {0} was not found in the system." or, for a name without the style, "Font {0} was
/// not found in the system with correct styles.". The descriptor lives as long as the library.
const NFontDescriptor& NFindSystemFont(const NString& name, bool bold, bool italic, bool anyStyle);

/// The face name of the family built into the library, which every system has.
inline constexpr const char* kNEmbeddedFontFamily = "DejaVu Sans";
