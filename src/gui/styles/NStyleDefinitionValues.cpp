#include "gui/styles/NStyleDefinitionValues.h"

#include "data/module/NResourcePack.h"
#include "data/xml/NXMLItem.h"
#include "graphics/NBitmap.h"
#include "graphics/NImageFileSupport.h"
#include "graphics/NTGAFile.h"
#include "values/NEnumParsers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace NStyleValues {

namespace {

/// Beyond every limit a value is held to, and far from the 64-bit range.
constexpr int64_t kSaturated = int64_t{1} << 40;

/// The decimal integer at the start of `text` (an optional "-", then digits); a number of any length
/// saturates instead of wrapping around, so that a huge one reads as the largest and not as what is left
/// of it.
int64_t LeadingInteger(const NString& text) noexcept {
    const int32_t length = text.GetLength();
    const bool negative = length > 0 && text[0] == u'-';
    int64_t value = 0;
    for (int32_t i = negative ? 1 : 0; i < length && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(value * 10 + (text[i] - u'0'), kSaturated);
    return negative ? -value : value;
}

int64_t ReadWhole(const NXMLItem& item, const NString& name, int64_t fallback) {
    const NAttribute* attribute = item.FindAttribute(name);
    return attribute == nullptr ? fallback : LeadingInteger(attribute->value);
}

int32_t Held(int64_t value, int64_t low, int64_t high) noexcept {
    return static_cast<int32_t>(std::clamp(value, low, high));
}

} // namespace

int32_t ReadInteger(const NXMLItem& item, const NString& name, int32_t fallback) {
    return Held(ReadWhole(item, name, fallback), -kIntegerLimit, kIntegerLimit);
}

int32_t ReadSize(const NXMLItem& item, const NString& name, int32_t fallback) {
    return Held(ReadWhole(item, name, fallback), 0, kIntegerLimit);
}

int32_t ReadRequiredSize(const NXMLItem& item, const NString& name) {
    return Held(LeadingInteger(item.GetRequiredAttribute(name)), 0, kIntegerLimit);
}

uint8_t ReadByte(const NXMLItem& item, const NString& name, uint8_t fallback) {
    return static_cast<uint8_t>(Held(ReadWhole(item, name, fallback), 0, 255));
}

bool ReadFlag(const NXMLItem& item, const NString& name, bool fallback) {
    return ReadWhole(item, name, fallback ? 1 : 0) != 0;
}

double ReadReal(const NXMLItem& item, const NString& name, double fallback) {
    const NAttribute* attribute = item.FindAttribute(name);
    if (attribute == nullptr)
        return fallback;
    const double value = attribute->value.ToDouble();
    return std::isfinite(value) ? value : fallback;
}

float ReadFloat(const NXMLItem& item, const NString& name, float fallback) {
    const auto value = static_cast<float>(ReadReal(item, name, fallback));
    return std::isfinite(value) ? value : fallback;
}

NColor ReadColor(const NXMLItem& item, const NString& name, NColor fallback) {
    const NAttribute* attribute = item.FindAttribute(name);
    return attribute == nullptr ? fallback : NColorFromHexText(attribute->value);
}

NColor ReadInheritedColor(const NXMLItem& item, const NString& name, NColor fallback) {
    const NAttribute* attribute = item.FindAttribute(name);
    return attribute == nullptr || attribute->value.IsEmpty() ? fallback
                                                              : NColorFromHexText(attribute->value);
}

NColorOp ReadColorOp(const NXMLItem& item, const NString& name, NColorOp fallback) {
    const NAttribute* attribute = item.FindAttribute(name);
    if (attribute == nullptr || attribute->value.IsEmpty())
        return fallback;
    return static_cast<NColorOp>(NParseColorOp(attribute->value));
}

double HoldResizeFactor(double factor) noexcept {
    if (!std::isfinite(factor) || factor <= 0.0)
        return 1.0;
    return std::clamp(factor, 0.25, 4.0);
}

int32_t ScaleSize(int32_t size, double factor) noexcept {
    return TruncateToInt32(static_cast<double>(size) * factor);
}

int32_t TruncateToInt32(double value) noexcept {
    if (!(value == value))
        return 0;
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    constexpr double kLow = -kHigh;
    return static_cast<int32_t>(std::clamp(std::trunc(value), kLow, kHigh));
}

void ApplySettings(const NXMLItem& settings, NXMLItem& root) {
    for (int i = 0; i < 4; ++i) {
        NString name("maincolor");
        name += NString::Format("%d", i);
        if (const NAttribute* color = settings.FindAttribute(name))
            root.SetAttribute(name, color->value);
    }
    for (const char* name : {"ResizeX", "ResizeY"})
        root.SetAttributeDouble(name, HoldResizeFactor(ReadReal(settings, name, 1.0)));
}

void LoadImage(NResourcePack::Resource& resource, NBitmap& bitmap, bool system, int64_t& pixelsLeft) {
    NLoadTGAFromPackEntry(bitmap, resource, system, pixelsLeft);
    pixelsLeft -= int64_t{bitmap.Width()} * bitmap.Height();
}

void LoadBitmap(NResourcePack& pack, NBitmap& bitmap, const NString& name, bool scale, double resizeX,
                double resizeY, int64_t& pixelsLeft) {
    if (pack.HasResource(name)) {
        LoadImage(pack.GetResource(name), bitmap, false, pixelsLeft);
    } else {
        bitmap.Create(1, 1, true);
        bitmap.Fill(NColor{});
    }
    const double low = std::min(resizeX, resizeY);
    const double high = std::max(resizeX, resizeY);
    if (!scale || (low >= 1.0 && high + 1e-50 < 1.5))
        return;
    const int32_t width = std::max(1, ScaleSize(bitmap.Width(), resizeX));
    const int32_t height = std::max(1, ScaleSize(bitmap.Height(), resizeY));
    if (int64_t{width} * height > pixelsLeft)
        NThrowInvalidImageFile("The image is too large.");
    pixelsLeft -= int64_t{width} * height;
    bitmap.Resize(width, height);
}

} // namespace NStyleValues
