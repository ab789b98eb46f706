#include "gui/system/NCursor.h"

NCursor::NCursor() = default;

NCursor::~NCursor() {
    Clear();
}

void NCursor::Clear() noexcept {
    systemData_.Clear();
    image_.reset();
}

void NCursor::SetImage(std::unique_ptr<NBitmap> image, int16_t hotSpotX, int16_t hotSpotY,
                       uint8_t alphaThreshold) {
    image_ = std::move(image);
    hotSpotX_ = hotSpotX;
    hotSpotY_ = hotSpotY;
    alphaThreshold_ = alphaThreshold;
}
