// Temporary stand-ins for the textured style's selection, which is built beside the reading; only so that
// these tests link. Each does the least its interface allows.
#include "foundation/NException.h"
#include "gui/styles/NTexturedStyle.h"

void NBaseStyle::LoadDefaultResources() {
    throw NException(NString("No style definition has been found."));
}

NString NTexturedStyle::GetStyleFolder() const {
    return NStyle::GetStyleFolder();
}

void NTexturedStyle::LoadSettings(const NXMLItem& settings) {
    NBaseStyle::LoadSettings(settings);
}

void NTexturedStyle::StoreSettings(NXMLItem& settings) const {
    NBaseStyle::StoreSettings(settings);
}
