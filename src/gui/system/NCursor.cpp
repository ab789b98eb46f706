/*
 * Holds a cursor's bitmap, hot spot and alpha threshold, and drops the system cursors made from
 * them on a clear or a swap.
 */
#include "gui/system/NCursor.h"

#include <utility>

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
    // System cursors made earlier stay in `systemData_`, so without a prior `Clear` they would
    // outlive their image.
    image_ = std::move(image);
    hotSpotX_ = hotSpotX;
    hotSpotY_ = hotSpotY;
    alphaThreshold_ = alphaThreshold;
}

void NCursor::Swap(NCursor& other) noexcept {
    systemData_.Clear();
    other.systemData_.Clear();
    std::swap(image_, other.image_);
    std::swap(hotSpotX_, other.hotSpotX_);
    std::swap(hotSpotY_, other.hotSpotY_);
    std::swap(alphaThreshold_, other.alphaThreshold_);
}
