#include "data/module/NResourcePack.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "graphics/NColorAdjustments.h"
#include "gui/styles/NBaseStyle.h"
#include "gui/styles/NStyleDefinitionValues.h"
#include "values/NEnumParsers.h"

#include <algorithm>
#include <cmath>

using namespace NStyleValues;

// The steps take the style's tables as a template parameter: the set is the style's own (protected) type.
namespace {

/// Font sizes beyond this are no size a face offers; holding them keeps the shrinking retry short.
constexpr float kLargestFontSize = 65536.0F;

NString NameOf(NEnumKind kind, int index) {
    return NEnumNamesOf(kind).GetName(index);
}

float HeldFontSize(double size) noexcept {
    return static_cast<float>(
        std::clamp(size, -static_cast<double>(kLargestFontSize), static_cast<double>(kLargestFontSize)));
}

/// The control sizes: the kinds empty, nobackground and window have none; each other kind's minimal size
/// falls back to the defaults' "x" and "y", its default size to the larger of the minimal sizes' "x" and
/// "y" and its own minimal size, and is then scaled.
template <class Tables> void ReadControlSizes(const NXMLItem& root, Tables& tables) {
    const NXMLItem& defaults = *root.GetRequiredSubItem("defaultcontrolsizes");
    const NXMLItem& minimal = *root.GetRequiredSubItem("minimalcontrolsizes");
    const int32_t defaultX = ReadSize(defaults, "x", 12);
    const int32_t defaultY = ReadSize(defaults, "y", 12);
    const int32_t minimalX = ReadSize(minimal, "x", 12);
    const int32_t minimalY = ReadSize(minimal, "y", 12);
    for (int kind = static_cast<int>(NControlType::Panel); kind < kControlTypeCount; ++kind) {
        const NString name = NameOf(NEnumKind::ControlType, kind);
        NBaseStyle::KindSize& least = tables.minimalSizes[static_cast<size_t>(kind)];
        NBaseStyle::KindSize& usual = tables.defaultSizes[static_cast<size_t>(kind)];
        least.width = ReadSize(minimal, name + "x", defaultX);
        least.height = ReadSize(minimal, name + "y", defaultY);
        usual.width =
            ScaleSize(ReadSize(defaults, name + "x", std::max(minimalX, least.width)), tables.resizeX);
        usual.height =
            ScaleSize(ReadSize(defaults, name + "y", std::max(minimalY, least.height)), tables.resizeY);
    }
}

/// Whether a metric may be negative: the spaces between things and the overlaps of tabs and menu-bar
/// items (a negative one leaves a gap), and the opacities, which their users hold to 0 .. 255. Every
/// other metric is a border, a height or a size and reads as 0 or more.
bool IsSignedMetric(NStdMetric metric) noexcept {
    switch (metric) {
    case NStdMetric::DefLayoutSpace:
    case NStdMetric::ScrollerLayoutSpace:
    case NStdMetric::XSpaceInContent:
    case NStdMetric::YSpaceInContent:
    case NStdMetric::AlphaEnabled:
    case NStdMetric::AlphaDisabled:
    case NStdMetric::TabSetOverlapSize:
    case NStdMetric::MenuBarOverlapSize:
        return true;
    default:
        return false;
    }
}

template <class Tables> void ReadMetrics(const NXMLItem& root, Tables& tables) {
    for (int i = 0; i < kStdMetricCount; ++i) {
        const NString name = NameOf(NEnumKind::StyleMetric, i);
        tables.metrics[static_cast<size_t>(i)] =
            IsSignedMetric(static_cast<NStdMetric>(i)) ? ReadInteger(root, name, 0) : ReadSize(root, name, 0);
    }
    const int32_t checkMark = tables.metrics[static_cast<size_t>(NStdMetric::CheckBoxIconSize)];
    for (auto* sizes : {&tables.defaultSizes, &tables.minimalSizes}) {
        NBaseStyle::KindSize& size = (*sizes)[static_cast<size_t>(NControlType::CheckBox)];
        size.width = std::max(size.width, checkMark);
        size.height = std::max(size.height, 0);
    }
    // The check box's mark column grows with the text beside it; a style gives marks for larger columns
    // as further images of each state.
    for (NStdMetric metric :
         {NStdMetric::VSplitterSize, NStdMetric::XSpaceInContent, NStdMetric::XBorderInContent,
          NStdMetric::WindowBorderSizeX, NStdMetric::MaxStdIconSizeX, NStdMetric::MaxStdBitmapSizeX,
          NStdMetric::CheckBoxIconSize}) {
        int32_t& value = tables.metrics[static_cast<size_t>(metric)];
        value = ScaleSize(value, tables.resizeX);
    }
    for (NStdMetric metric :
         {NStdMetric::DefaultListBoxItemHeight, NStdMetric::DefaultTreeItemHeight, NStdMetric::HSplitterSize,
          NStdMetric::MaxStdIconSizeY, NStdMetric::MaxStdBitmapSizeY}) {
        int32_t& value = tables.metrics[static_cast<size_t>(metric)];
        value = ScaleSize(value, tables.resizeY);
    }
}

/// Icons or standard bitmaps: resource `prefix` + each name, scaled, inverted when `invertFlag` says so.
template <class Tables, size_t N>
void ReadImages(const NXMLItem& root, NResourcePack& pack, const Tables& tables,
                std::array<NBitmap, N>& images, NEnumKind names, const char* prefix, const char* invertFlag,
                int64_t& pixelsLeft) {
    const bool invert = ReadFlag(root, invertFlag, false);
    for (size_t i = 0; i < N; ++i) {
        LoadBitmap(pack, images[i], prefix + NameOf(names, static_cast<int>(i)), true, tables.resizeX,
                   tables.resizeY, pixelsLeft);
        if (invert)
            NInvertColors(images[i]);
    }
}

/// Tries sizes from height x width down by a tenth each time until the face takes one or both fall below
/// 1. A font that takes none keeps the size `previous` had, or 12.
void SizeFont(NFont& font, float height, float width, const NFont& previous) {
    while (height >= 1.0F || width >= 1.0F) {
        try {
            font.SetSize(height, width);
            return;
        } catch (const NException&) {
            height *= 0.9F;
            width *= 0.9F;
        }
    }
    const bool hadSize = previous.GetRequestedHeight() >= 1.0 || previous.GetRequestedWidth() >= 1.0;
    try {
        if (hadSize)
            font.SetSize(previous.GetRequestedHeight(), previous.GetRequestedWidth());
        else
            font.SetSize(12.0, 0.0);
    } catch (const NException&) {
        // A face without that size either: it keeps none, as it would with the earlier size refused.
    }
}

/// One standard font from its element, `factor` times its sizes (3 for large4 read from large3).
template <class Tables>
void ReadFont(const NXMLItem& element, float factor, NResourcePack& pack, const Tables& tables, NFont& font,
              const NFont& previous) {
    const double writtenHeight = ReadReal(element, "height", 12.0);
    const double writtenWidth = ReadReal(element, "width", 0.0);
    double height = writtenHeight;
    double width = writtenWidth;
    bool found = false;
    for (int32_t i = 0; i < element.GetSubItemCount() && !found; ++i) {
        const NXMLItem& face = *element.GetSubItemAt(i);
        if (NCompareNoCase(face.Name(), "face") != 0)
            continue;
        const NString name = face.GetAttributeOr("name", NString());
        if (name.IsEmpty())
            continue;
        try {
            font.OpenSystemFont(name, ReadFlag(face, "bold", false), ReadFlag(face, "italic", false), true);
        } catch (const NException&) {
            continue;
        }
        found = true;
        height = ReadReal(face, "height", writtenHeight);
        width = ReadReal(face, "width", writtenWidth);
    }
    if (!found) {
        NMemoryStream& stream = pack.GetResource(element.GetRequiredAttribute("id")).GetRawStream();
        font.LoadFromMemory(stream.GetData().Data(), static_cast<int32_t>(stream.GetSize()));
        font.SetSyntheticStyle(ReadFlag(element, "bold", false), ReadFlag(element, "italic", false));
    }
    SizeFont(font, HeldFontSize(height * factor * tables.resizeY),
             HeldFontSize(width * factor * tables.resizeX), previous);
    font.SetCharacterSpacing(ReadInteger(element, "spacebetweenchars", 0));
}

template <class Tables> void ReadCursors(NResourcePack& pack, Tables& tables, int64_t& pixelsLeft) {
    for (int i = 0; i < kStdCursorCount; ++i) {
        NResourcePack::Resource& resource = pack.GetResource("cursor" + NameOf(NEnumKind::StdCursor, i));
        const NXMLItem empty;
        const NXMLItem& entry = resource.GetItem() != nullptr ? *resource.GetItem() : empty;
        const auto hotX = static_cast<int16_t>(ReadInteger(entry, "hotx", 0));
        const auto hotY = static_cast<int16_t>(ReadInteger(entry, "hoty", 0));
        const uint8_t threshold = ReadByte(entry, "minalpha", 50);
        auto image = std::make_unique<NBitmap>();
        LoadImage(resource, *image, true, pixelsLeft);
        NCursor& cursor = tables.cursors[static_cast<size_t>(i)];
        cursor.Clear();
        cursor.SetImage(std::move(image), hotX, hotY, threshold);
    }
}

template <class Tables> void ReadColors(const NXMLItem& root, Tables& tables) {
    const NXMLItem none("colors");
    const NXMLItem* found = root.FindSubItem("colors");
    const NXMLItem& colors = found != nullptr ? *found : none;
    for (int i = 0; i < 8; ++i)
        tables.colors[static_cast<size_t>(i)] =
            NColorFromHexText(colors.GetRequiredAttribute(NameOf(NEnumKind::StdColor, i)));
    tables.disabledAlpha = ReadFloat(colors, "disabledalpha", 1.0F);
    tables.focusedAlpha = ReadFloat(colors, "focusedalpha", 1.0F);
    tables.highlightedAlpha = ReadFloat(colors, "highlightedalpha", 1.0F);
    tables.clickedAlpha = ReadFloat(colors, "clickedalpha", 1.0F);
}

template <class Tables> void ReadContentRendering(const NXMLItem& root, Tables& tables) {
    const NXMLItem none;
    const NXMLItem* group = root.FindSubItem("contentrendering");
    for (int kind = 0; kind < kControlTypeCount; ++kind) {
        const NXMLItem* item =
            group != nullptr ? group->FindSubItem(NameOf(NEnumKind::ControlType, kind)) : nullptr;
        tables.contentRendering[static_cast<size_t>(kind)].Load(item != nullptr ? *item : none);
    }
}

} // namespace

void NBaseStyle::ContentRendering::Load(const NXMLItem& item) {
    invert = static_cast<int8_t>(std::clamp(ReadInteger(item, "invert", -1), -128, 127));
    textShadowAlpha = ReadByte(item, "textshadowalpha", 100);
}

void NBaseStyle::ReadBaseDefinition(const NXMLItem& root, Tables& tables) {
    NResourcePack& pack = GetResources();
    imagePixelsLeft_ = kImagePixelBudget;
    for (int i = 0; i < 4; ++i)
        tables.mainColors[static_cast<size_t>(i)] =
            ReadColor(root, NString("maincolor") + NString::Format("%d", i), NColorFromValue(0xFFFFFFFF));
    tables.iconColor = NColorFromHexText(root.GetRequiredAttribute("iconcolor"));
    tables.resizeX = HoldResizeFactor(ReadReal(root, "ResizeX", 1.0));
    tables.resizeY = HoldResizeFactor(ReadReal(root, "ResizeY", 1.0));
    ReadControlSizes(root, tables);
    ReadMetrics(root, tables);
    ReadImages(root, pack, tables, tables.icons, NEnumKind::StdIcon, "icon", "inverticons", imagePixelsLeft_);
    ReadImages(root, pack, tables, tables.bitmaps, NEnumKind::StdBitmap, "bitmap", "invertbitmaps",
               imagePixelsLeft_);
    const NXMLItem& fonts = *root.GetRequiredSubItem("fonts");
    for (int i = 0; i < 8; ++i) {
        const auto font = static_cast<NStdFont>(i);
        const NXMLItem* element = fonts.FindSubItem(NameOf(NEnumKind::StdFont, i));
        float factor = 1.0F;
        if (element == nullptr && font == NStdFont::Large4) {
            element = fonts.GetRequiredSubItem("large3");
            factor = 3.0F;
        }
        if (element == nullptr)
            element = fonts.GetRequiredSubItem(NameOf(NEnumKind::StdFont, i));
        ReadFont(*element, factor, pack, tables, tables.fonts[static_cast<size_t>(i)],
                 GetTables().fonts[static_cast<size_t>(i)]);
    }
    ReadCursors(pack, tables, imagePixelsLeft_);
    ReadColors(root, tables);
    ReadContentRendering(root, tables);
}
