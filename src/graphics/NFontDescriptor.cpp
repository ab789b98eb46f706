#include "graphics/NFontDescriptor.h"

#include "data/files/NPathNames.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NTextCodecUTF8.h"

#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

/// Whether the bytes form UTF-8 sequences throughout (lead bytes C2-F4, each with its continuation bytes).
bool IsUTF8(const uint8_t* bytes, int32_t length) noexcept {
    for (int32_t index = 0; index < length;) {
        uint8_t lead = bytes[index++];
        int follow = lead < 0x80   ? 0
                     : lead < 0xC2 ? -1
                     : lead < 0xE0 ? 1
                     : lead < 0xF0 ? 2
                     : lead < 0xF5 ? 3
                                   : -1;
        if (follow < 0 || follow > length - index)
            return false;
        for (; follow > 0; --follow) {
            if ((bytes[index++] & 0xC0) != 0x80)
                return false;
        }
    }
    return true;
}

/// FreeType hands names over as 8-bit text: UTF-8 where the format stores it so, otherwise ASCII or
/// Latin-1 bytes.
NString NameFromFace(const char* name) {
    if (name == nullptr)
        return NString();
    auto length = static_cast<int32_t>(std::strlen(name));
    const auto* bytes = reinterpret_cast<const uint8_t*>(name);
    if (IsUTF8(bytes, length))
        return NDecodeUTF8(bytes, length);
    NString latin1;
    for (int32_t index = 0; index < length; ++index) {
        char16_t unit = bytes[index];
        latin1.AppendWide(&unit, 1);
    }
    return latin1;
}

/// Style names that a face name leaves out: those the style bits already say, and the plain weight.
bool IsImpliedStyleName(const NString& style) {
    for (const char* implied : {"regular", "book", "italic", "bold"}) {
        if (NCompareNoCase(style, NString(implied)) == 0)
            return true;
    }
    return false;
}

} // namespace

NFontDescriptor::~NFontDescriptor() = default;

void NFontDescriptor::SetFromFace(const FT_FaceRec_& face) {
    NString name = NameFromFace(face.family_name);
    if (name.IsEmpty() && !file_.IsEmpty())
        name = NGetFileBaseName(file_);
    NString style = NameFromFace(face.style_name);
    if (!style.IsEmpty() && !IsImpliedStyleName(style)) {
        if (!name.IsEmpty())
            name += " ";
        name += style;
    }
    name_ = name;
    uint8_t bits = 0;
    if ((face.style_flags & FT_STYLE_FLAG_ITALIC) != 0)
        bits |= kItalic;
    if ((face.style_flags & FT_STYLE_FLAG_BOLD) != 0)
        bits |= kBold;
    style_ = bits;
}

int NCompareFontDescriptors(const NFontDescriptor& a, const NFontDescriptor& b) noexcept {
    if (int names = NCompareNoCase(a.GetFaceName(), b.GetFaceName()); names != 0)
        return names;
    if (a.GetStyle() != b.GetStyle())
        return a.GetStyle() < b.GetStyle() ? -1 : 1;
    bool aBuiltIn = !a.GetBuiltInData().empty();
    bool bBuiltIn = !b.GetBuiltInData().empty();
    if (aBuiltIn != bBuiltIn)
        return aBuiltIn ? -1 : 1;
    return 0;
}
