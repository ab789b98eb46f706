#pragma once

#include "foundation/NObject.h"
#include "foundation/text/NString.h"

#include <cstdint>
#include <span>

struct FT_FaceRec_;

/// One installed font face: where it is read from, its face name and its style.
///
/// A face is read from a file, or from font data built into the library (the embedded family, always
/// present, so that text looks the same on every system). Descriptors are what the system font list
/// holds and what `NFont::LoadFromDescriptor` opens.
class NFontDescriptor : public NObject {
public:
    /// Bits of the style byte; the same bits as FreeType's face style flags.
    static constexpr uint8_t kItalic = 1;
    static constexpr uint8_t kBold = 2;

    NFontDescriptor() noexcept = default;
    NFontDescriptor(const NFontDescriptor&) noexcept = default;
    NFontDescriptor& operator=(const NFontDescriptor&) noexcept = default;
    ~NFontDescriptor() override;

    /// Full path of the font file; empty for a face read from memory.
    const NString& GetFile() const noexcept { return file_; }
    void SetFile(const NString& file) noexcept { file_ = file; }

    /// A copy of the face name, sharing its text.
    NString GetFaceName() const noexcept { return name_; }
    void SetFaceName(const NString& name) noexcept { name_ = name; }

    /// `kItalic` and `kBold` bits.
    uint8_t GetStyle() const noexcept { return style_; }
    void SetStyle(uint8_t style) noexcept { style_ = style & (kItalic | kBold); }
    bool IsItalic() const noexcept { return (style_ & kItalic) != 0; }
    bool IsBold() const noexcept { return (style_ & kBold) != 0; }

    /// The font data of a face built into the library (static, never freed), or empty for a file.
    std::span<const uint8_t> GetBuiltInData() const noexcept { return builtIn_; }
    void SetBuiltInData(std::span<const uint8_t> data) noexcept { builtIn_ = data; }

    /// Takes the face name and the style bits from an open face. The name is the family name, followed by
    /// a blank and the style name unless that is "regular", "book", "italic" or "bold" (without regard to
    /// case) or missing. A face without a family name is named after its file (no folder, no extension);
    /// one read from memory then has an empty name. The file is not touched.
    void SetFromFace(const FT_FaceRec_& face);

private:
    NString file_;
    NString name_;
    uint8_t style_ = 0;
    std::span<const uint8_t> builtIn_;
};

/// The order of the system font list: face names by `NCompareNoCase`, then the style byte; among equal
/// ones built-in faces come first, so that they win over installed copies of the same family.
int NCompareFontDescriptors(const NFontDescriptor& a, const NFontDescriptor& b) noexcept;
