#pragma once

#include "graphics/NBitmap.h"

namespace NRaster {

/// The image that a scaled copy into `target` samples: `source` itself, or, allocated here, a copy of it when
/// it is the target, so that no sample reads a pixel that the same copy has written. Empty when that copy
/// could not be made.
class NStretchBltSource {
public:
    NStretchBltSource(const NBitmap& target, const NBitmap& source) : bitmap_(&source) {
        if (&source == &target) {
            copy_.CopyFrom(source);
            bitmap_ = &copy_;
        }
    }
    NStretchBltSource(const NStretchBltSource&) = delete;
    NStretchBltSource& operator=(const NStretchBltSource&) = delete;

    const NBitmap& Get() const noexcept { return *bitmap_; }

private:
    NBitmap copy_;
    const NBitmap* bitmap_;
};

} // namespace NRaster
