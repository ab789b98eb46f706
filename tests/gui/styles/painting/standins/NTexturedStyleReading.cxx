// Temporary: the textured style's life and description, until its reading code is in the library.

#include "gui/styles/NTexturedStyle.h"

#include "gui/styles/NRendererBitmap.h"

NTexturedStyle::NTexturedStyle() : elements_(std::make_unique<Elements>()) {}
NTexturedStyle::~NTexturedStyle() = default;

NStyleDescription NTexturedStyle::GetDescription() const {
    NStyleDescription description;
    description.className = u"NTexturedStyle";
    return description;
}
void NTexturedStyle::Initialize(NWindows& windowManager) {
    NStyle::Initialize(windowManager);
    if (GetRenderer() == nullptr)
        SetRenderer(std::make_unique<NRenderer_NBitmap>());
    GetRenderer()->SetWindowManager(&windowManager);
}
bool NTexturedStyle::Configure(NControl*) {
    return false;
}
