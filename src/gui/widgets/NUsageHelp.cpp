#include "gui/widgets/NUsageHelp.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NTranslate.h"

void NWriteUsageHelp(NXMLItem& item, const char* controlName, const char* description,
                     std::span<const NUsageLine> lines, bool textEntry) {
    item.SetAttribute("controlname", NTranslate(controlName));
    item.SetAttribute("control", NTranslate(description));
    for (const NUsageLine& line : lines)
        if (textEntry || !line.textEntry)
            item.AddSubItem("controlitem", NTranslate(line.text));
}
