#pragma once

#include <cstdint>
#include <span>

class NXMLItem;

/// One line of a widget's usage help: rich text with "<control>" tags naming the input.
struct NUsageLine {
    const char* text;
    /// Shown only where the user may type the value.
    bool textEntry = false;
};

/// The usage part of a widget's F1 help: the attributes "controlname" (the kind's title) and "control" (its
/// description), then one "controlitem" element per line, each text through `NTranslate`. Lines marked for
/// text entry are left out unless `textEntry`.
void NWriteUsageHelp(NXMLItem& item, const char* controlName, const char* description,
                     std::span<const NUsageLine> lines, bool textEntry);
