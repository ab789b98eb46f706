// Temporary: caption panels are not made until their code is in the library.

#include "gui/styles/NTexturedStyle.h"

void NTexturedStyle::UpdateControl(NControl&) {}
void NTexturedStyle::ReleaseControl(NControl&) {}
NControl* NTexturedStyle::GetCaptionButtonControl(const NCaptionButton&) {
    return nullptr;
}
