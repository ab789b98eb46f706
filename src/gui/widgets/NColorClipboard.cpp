/*
 * Moves a colour through the clipboard as hexadecimal text inside one XML element. Pasting first
 * probes for the block, then parses it, then checks the text, and only text that passes is
 * converted. This gives the caller three distinct outcomes: a colour, nothing to paste, or an
 * exception for a block that holds no colour.
 */
#include "gui/widgets/NColorClipboard.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "gui/system/NClipboard.h"

#include <cstdint>

namespace {

constexpr const char* kColorElement = "NColor";
constexpr const char* kNotAColor = "The clipboard does not hold a valid colour.";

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
    NSaveXMLToClipboard(format, element);
}

std::optional<NColor> NPasteColorFromClipboard() {
    // No block of the format (or no clipboard) is nothing to paste; a block that is there must be a colour.
    uint32_t format = 0;
    try {
        format = NRegisterClipboardFormat(kColorClipboardFormat);
        if (NGetClipboardData(format).empty())
            return std::nullopt;
    } catch (const NException&) {
        return std::nullopt;
    }
    NXMLItem root;
    // The failure is only noted here, so that broken XML and a wrong text end in the same
    // translated message below.
    bool read = true;
    try {
        NLoadXMLFromClipboard(format, root);
    } catch (const NException&) {
        read = false;
    }
    // Blanks are cut before the length is tested: six digits with a blank on either side make
    // eight characters and would otherwise fail at the first blank.
    const NString text = root.Text().Trimmed();
    if (!read || !IsColorText(text))
        throw NException(NTranslate(kNotAColor));
    return NColorFromHexText(text);
}
