/*
 * Holds the defaults a concrete style inherits: neutral answers, empty hooks, and storage for the
 * window manager, the renderer and a folder override.
 */
#include "gui/styles/NStyle.h"

#include "data/files/NSystemFolders.h"
#include "foundation/text/NPathText.h"
#include "gui/styles/NRenderer.h"

NStyle::NStyle() = default;

// Defined where NRenderer is a complete type, which the owning pointer needs to delete it.
NStyle::~NStyle() = default;

NString NStyle::GetStyleFolder() const {
    if (!styleFolder_.IsEmpty())
        return styleFolder_;
    return NJoinPath(NGetSystemPath(NSystemFolder::CommonData), NString(u"NStyles"));
}

void NStyle::LoadSettings(const NXMLItem&) {}

void NStyle::StoreSettings(NXMLItem&) const {}

void NStyle::Initialize(NWindows& windowManager) {
    // Only a pointer is kept; the style does not own the manager.
    windowManager_ = &windowManager;
}

bool NStyle::Configure(NControl*) {
    return false;
}

uint8_t NStyle::GetTextShadowAlpha(const NControl&) {
    return 255;
}

int32_t NStyle::GetCaptionMinimalWidth(NControl&) {
    return 0;
}

int32_t NStyle::ConvertSizeX(int32_t size) {
    return size;
}

int32_t NStyle::ConvertSizeY(int32_t size) {
    return size;
}

NRenderer* NStyle::GetRenderer() {
    return renderer_.get();
}

void NStyle::OnWindowRepaint(NControl&, const NRect&) {}

void NStyle::GetWindowShape(const NControl&, NAlphaMask&) {}

void NStyle::SetRenderer(std::unique_ptr<NRenderer> renderer) {
    // Destroys any earlier renderer, so pointers obtained from GetRenderer before this call become
    // invalid.
    renderer_ = std::move(renderer);
}
