// Minimal definitions of the textured style's caption panel operations, so that the selection tests link
// before those are part of the library. Compiled only while src/gui/styles/NCaptionPanel.cpp does not exist
// (see CMakeLists.txt).
#include "gui/styles/NTexturedStyle.h"

void NTexturedStyle::UpdateControl(NControl& control) {
    NBaseStyle::UpdateControl(control);
}
void NTexturedStyle::ReleaseControl(NControl&) {}
NControl* NTexturedStyle::GetCaptionButtonControl(const NCaptionButton&) {
    return nullptr;
}
