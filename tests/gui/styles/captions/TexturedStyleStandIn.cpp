// Temporary: the textured style's selection is not in the library yet. These plain definitions let the
// caption tests link. Remove this file once the library defines them.
#include "gui/styles/NTexturedStyle.h"

void NBaseStyle::LoadDefaultResources() {}

NString NTexturedStyle::GetStyleFolder() const {
    return {};
}
void NTexturedStyle::LoadSettings(const NXMLItem&) {}
void NTexturedStyle::StoreSettings(NXMLItem&) const {}
