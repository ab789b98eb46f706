#pragma once

#include "foundation/NObject.h"
#include "foundation/NRect.h"
#include "foundation/events/NTaggedData.h"

#include <cstdint>

/// What every raster image has in common: a size in pixels, an inclusive clip rectangle that always lies
/// inside the image, and a table of up to eight objects that other parts attach under four-character tags.
///
/// Every raster routine writes only inside the clip rectangle. An empty image is 0 x 0 with the clip
/// rectangle (0, 0, -1, -1), which holds no pixel. Destroying the image deletes its owned attached objects.
class NBaseBitmap : public NObject {
public:
    NBaseBitmap() noexcept = default;
    NBaseBitmap(const NBaseBitmap&) = delete;
    NBaseBitmap& operator=(const NBaseBitmap&) = delete;
    ~NBaseBitmap() override;

    /// Pixels; 0 for an empty image.
    int32_t Width() const noexcept { return width_; }
    int32_t Height() const noexcept { return height_; }
    bool IsEmpty() const noexcept { return width_ <= 0 || height_ <= 0; }

    /// Inclusive; inside the image, so empty (right < left or bottom < top) when the image is.
    const NRect& ClipRect() const noexcept { return clip_; }
    /// Limits left and top to at least 0, right to at most width - 1 and bottom to at most height - 1.
    void SetClipRect(const NRect& clip) noexcept;
    /// The whole image: (0, 0, width - 1, height - 1).
    void ResetClipRect() noexcept;

    /// The attached objects.
    NTaggedData8& TaggedData() noexcept { return taggedData_; }
    const NTaggedData8& TaggedData() const noexcept { return taggedData_; }

protected:
    /// Sets the size without touching pixels or the clip rectangle.
    void SetSize(int32_t width, int32_t height) noexcept {
        width_ = width;
        height_ = height;
    }
    /// Called after every change of the clip rectangle, with the new one in place.
    virtual void OnClipRectChanged() noexcept {}

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    NRect clip_{0, 0, -1, -1};
    NTaggedData8 taggedData_;
};
