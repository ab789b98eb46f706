#include "gui/widgets/NColorClipboard.h"

#include "data/streams/NMemoryStream.h"
#include "data/streams/NTextWriter.h"
#include "data/xml/NXMLEntities.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "gui/system/NClipboard.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr const char* kColorElement = "NColor";
constexpr const char* kNotAColor = "The clipboard does not hold a valid colour.";

/// The element as a compact UTF-8 document without declaration.
std::vector<uint8_t> WriteWithoutDeclaration(const NXMLItem& element) {
    NMemoryStream stream;
    {
        NTextWriter writer(&stream, "utf-8");
        NXMLEntities entities;
        entities.BuildLookup();
        element.WriteCompact(writer, entities, 0);
        entities.ReleaseLookup();
        writer.Close();
    }
    const uint8_t* data = stream.GetData().Data();
    return std::vector<uint8_t>(data, data + stream.GetSize());
}

bool IsHexDigit(char16_t unit) noexcept {
    return (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'f') || (unit >= u'A' && unit <= u'F');
}

/// Six or eight hexadecimal digits and nothing else.
bool IsColorText(const NString& text) noexcept {
    const int32_t length = text.GetLength();
    if (length != 6 && length != 8)
        return false;
    for (int32_t i = 0; i < length; ++i)
        if (!IsHexDigit(text[i]))
            return false;
    return true;
}

} // namespace

void NCopyColorToClipboard(NColor color) {
    const uint32_t format = NRegisterClipboardFormat(kColorClipboardFormat);
    const NXMLItem element(kColorElement, NColorToHexText(color));
    NSetClipboardData(format, WriteWithoutDeclaration(element));
}

std::optional<NColor> NPasteColorFromClipboard() {
    std::vector<uint8_t> block;
    try {
        block = NGetClipboardData(NRegisterClipboardFormat(kColorClipboardFormat));
    } catch (const NException&) {
        return std::nullopt;
    }
    // The system rounds blocks up: the document ends at the first zero byte.
    block.erase(std::find(block.begin(), block.end(), uint8_t{0}), block.end());
    NXMLItem root;
    bool read = false;
    try {
        NMemoryStream stream;
        stream.Write(block.data(), static_cast<int32_t>(std::min<size_t>(block.size(), INT32_MAX)));
        stream.Seek(0, NSeekOrigin::Start);
        read = root.LoadFromStream(stream);
    } catch (const NException&) {
        read = false;
    }
    const NString text = root.Text().Trimmed();
    if (!read || !IsColorText(text))
        throw NException(NTranslate(kNotAColor));
    return NColorFromHexText(text);
}
