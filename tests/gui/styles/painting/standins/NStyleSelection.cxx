// Temporary: style selection answers plainly until its code is in the library.

#include "foundation/NException.h"
#include "gui/styles/NTexturedStyle.h"

void NBaseStyle::LoadDefaultResources() {
    throw NException(NString("No style definition has been found."));
}
NString NTexturedStyle::GetStyleFolder() const {
    return NStyle::GetStyleFolder();
}
void NTexturedStyle::LoadSettings(const NXMLItem&) {}
void NTexturedStyle::StoreSettings(NXMLItem&) const {}
