// Temporary: style selection answers plainly until its code is in the library.

#include "gui/styles/NTexturedStyle.h"

NString NTexturedStyle::GetStyleFolder() const {
    return NStyle::GetStyleFolder();
}
void NTexturedStyle::LoadSettings(const NXMLItem&) {}
void NTexturedStyle::StoreSettings(NXMLItem&) const {}
