#include "graphics/NEmbeddedFonts.h"
#include "graphics/NFont.h"

#include "data/files/NListDirectory.h"
#include "data/files/NSystemFolders.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/containers/NStringList.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NFormatter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <bit>
#include <mutex>

namespace {

/// The library-wide list of installed faces, sorted by `NCompareFontDescriptors`. Descriptors are only
/// ever added, so references to them stay valid.
struct SystemFonts {
    std::mutex lock;
    bool embeddedAdded = false;
    bool scanned = false;
    NList<NFontDescriptor, NOwnership::Owned> list;
};

SystemFonts& Fonts() {
    static SystemFonts fonts;
    return fonts;
}

void SortList(NList<NFontDescriptor, NOwnership::Owned>& list) {
    list.Sort(0, list.GetCount() - 1, [](const NFontDescriptor* a, const NFontDescriptor* b) {
        return NCompareFontDescriptors(*a, *b);
    });
}

std::unique_ptr<NFontDescriptor> DescribeFace(const NFreeTypeFace& face, const NString& file,
                                              std::span<const uint8_t> builtIn) {
    auto descriptor = std::make_unique<NFontDescriptor>();
    descriptor->SetFile(file);
    descriptor->SetBuiltInData(builtIn);
    descriptor->SetFromFace(*face.Get());
    return descriptor;
}

void AddEmbeddedFamily(SystemFonts& fonts) {
    for (std::span<const uint8_t> file : NEmbeddedFontFiles())
        fonts.list.Add(DescribeFace(NFreeTypeFace::OpenMemory(file), NString(), file));
}

/// Adds every face of the fonts folder and its sub-folders; files that do not open as fonts are skipped.
void AddFontsFolder(SystemFonts& fonts) {
    NStringList files;
    NListDirectoryRequest request;
    request.path = NGetSystemPath(NSystemFolder::Fonts);
    request.recursive = true;
    request.list = &files;
    NListDirectory(request);
    for (int32_t index = 0; index < files.GetCount(); ++index) {
        const NString& file = files[index];
        NFreeTypeFace face;
        try {
            face = NFreeTypeFace::OpenFile(file);
        } catch (const NException&) {
            continue;
        }
        fonts.list.Add(DescribeFace(face, file, {}));
    }
}

/// The embedded family, once; the list is sorted again.
void AddEmbeddedLocked(SystemFonts& fonts) noexcept {
    if (fonts.embeddedAdded)
        return;
    fonts.embeddedAdded = true;
    NCatchAll("NFindSystemFont", [&] { AddEmbeddedFamily(fonts); });
    SortList(fonts.list);
}

/// The scan under the list's lock. The list is sorted again however the scan ends.
void ScanLocked(SystemFonts& fonts) noexcept {
    AddEmbeddedLocked(fonts);
    fonts.scanned = true;
    NCatchAll("NFont::ReScanSystemFonts", [&] { AddFontsFolder(fonts); });
    SortList(fonts.list);
}

/// The face of the list that `NFindSystemFont` answers, or null; `named` tells whether any face has the
/// name.
const NFontDescriptor* FindListed(const NList<NFontDescriptor, NOwnership::Owned>& list, const NString& name,
                                  bool bold, bool italic, bool anyStyle, bool& named) {
    int32_t found = list.FindSorted(name, [](const NFontDescriptor* entry, const NString& key) {
        return NCompareNoCase(entry->GetFaceName(), key);
    });
    named = found >= 0;
    if (!named)
        return nullptr;
    int32_t first = found;
    while (first > 0 && NCompareNoCase(list[first - 1]->GetFaceName(), name) == 0)
        --first;
    uint8_t wanted =
        static_cast<uint8_t>((bold ? NFontDescriptor::kBold : 0) | (italic ? NFontDescriptor::kItalic : 0));
    // Without the exact style, the face with the most of the asked-for styles and none other, so that the
    // least is synthesised: bold italic from the bold face rather than from the regular one.
    int32_t closest = -1;
    for (int32_t index = first;
         index < list.GetCount() && NCompareNoCase(list[index]->GetFaceName(), name) == 0; ++index) {
        uint8_t style = list[index]->GetStyle();
        if (style == wanted)
            return list[index];
        bool within = (style & ~wanted) == 0;
        if (within && (closest < 0 || std::popcount(style) > std::popcount(list[closest]->GetStyle())))
            closest = index;
    }
    return anyStyle ? list[closest >= 0 ? closest : first] : nullptr;
}

} // namespace

void NFont::ReScanSystemFonts() noexcept {
    SystemFonts& fonts = Fonts();
    std::lock_guard guard(fonts.lock);
    ScanLocked(fonts);
}

const NFontDescriptor& NFindSystemFont(const NString& name, bool bold, bool italic, bool anyStyle) {
    SystemFonts& fonts = Fonts();
    std::lock_guard guard(fonts.lock);
    AddEmbeddedLocked(fonts);
    // The embedded family needs no scan of the fonts folder, which may hold hundreds of files; the folder
    // is scanned once, for the first other name or a style the embedded faces lack.
    const bool embedded = NCompareNoCase(name, NString(kNEmbeddedFontFamily)) == 0;
    if (!embedded && !fonts.scanned)
        ScanLocked(fonts);
    bool named = false;
    const NFontDescriptor* descriptor = FindListed(fonts.list, name, bold, italic, anyStyle, named);
    if (descriptor == nullptr && !fonts.scanned) {
        ScanLocked(fonts);
        descriptor = FindListed(fonts.list, name, bold, italic, anyStyle, named);
    }
    if (descriptor != nullptr)
        return *descriptor;
    if (!named)
        throw NException(NFormatter(NTranslate("Font {0} was not found in the system.")).Arg(name).GetText());
    throw NException(NFormatter(NTranslate("Font {0} was not found in the system with correct styles."))
                         .Arg(name)
                         .GetText());
}
