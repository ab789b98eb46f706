#pragma once

#include "foundation/NObject.h"
#include "foundation/events/NTaggedData.h"
#include "graphics/NBitmap.h"

#include <cstdint>
#include <memory>

/// A mouse cursor made from a bitmap: pixels whose alpha is below the threshold are transparent, the others
/// opaque. A window system turns it into a system cursor once and keeps that in the cursor's tagged data;
/// changing the image goes through `Clear`.
class NCursor : public NObject {
public:
    NCursor();
    ~NCursor() override;

    /// Forgets every system cursor made from it and the image.
    void Clear() noexcept;
    /// Takes the image; call `Clear` first when the cursor was used.
    void SetImage(std::unique_ptr<NBitmap> image, int16_t hotSpotX, int16_t hotSpotY, uint8_t alphaThreshold);
    /// Exchanges image, hot spot and threshold with `other`; both forget the system cursors made so far, so
    /// that each is made again from the image it now holds. Holders of either cursor keep their pointer.
    void Swap(NCursor& other) noexcept;

    const NBitmap* GetImage() const noexcept { return image_.get(); }
    int16_t GetHotSpotX() const noexcept { return hotSpotX_; }
    int16_t GetHotSpotY() const noexcept { return hotSpotY_; }
    uint8_t GetAlphaThreshold() const noexcept { return alphaThreshold_; }
    /// Objects made from the cursor for a window system.
    NTaggedData8& GetSystemData() noexcept { return systemData_; }

private:
    std::unique_ptr<NBitmap> image_;
    int16_t hotSpotX_ = 0;
    int16_t hotSpotY_ = 0;
    uint8_t alphaThreshold_ = 0;
    NTaggedData8 systemData_;
};
