#pragma once

#include "graphics/NColor.h"

#include <optional>

/// The registered clipboard format under which colours travel between editors and programs: an XML
/// document whose root element "NColor" holds the colour as eight hexadecimal digits RRGGBBAA.
inline constexpr const char* kColorClipboardFormat = "NimbrelColor";

/// Replaces the clipboard's contents with the colour under `kColorClipboardFormat` (UTF-8, no XML
/// declaration). Throws `NException` when the clipboard refuses.
void NCopyColorToClipboard(NColor color);

/// The colour on the clipboard: none when it holds no block of the format or cannot be opened. The root
/// element's name is not looked at; its text, blanks around it aside, must be six (alpha 255) or eight
/// hexadecimal digits. Throws `NException` with a translated message when the block is not XML or holds
/// no such colour, since that data came from another program.
std::optional<NColor> NPasteColorFromClipboard();
