#include "graphics/NBitmap.h"

#include "graphics/raster/NStretchBlt.h"

// Scaled copies of whole images, through the stretched blit's Copy instance (which reads an indexed source
// through its colour table).

void NBitmap::ResampleFrom(const NBitmap& source, int32_t width, int32_t height) {
    if (&source == this) {
        NBitmap scaled;
        scaled.ResampleFrom(*this, width, height);
        TakeImageFrom(scaled);
        return;
    }
    Create(width, height, true);
    ReleaseAlphaSystemBitmap();
    ResetClipRect();
    if (IsEmpty())
        return;
    // An image kept by `Create` must not show through where an empty source draws nothing.
    if (source.IsEmpty()) {
        Fill(NColor{});
        return;
    }
    NRaster::StretchBltT<NColorOp::Copy>(*this, 0, 0, width - 1, height - 1, source, 0.0f, 0.0f,
                                         static_cast<float>(source.Width() - 1),
                                         static_cast<float>(source.Height() - 1), 255);
}

void NBitmap::ResizedCopyFrom(const NBitmap& source, int32_t width, int32_t height) {
    if (source.Width() == width && source.Height() == height)
        CopyFrom(source);
    else
        ResampleFrom(source, width, height);
}

void NBitmap::Resize(int32_t width, int32_t height) {
    if (width == Width() && height == Height())
        return;
    NBitmap scaled;
    scaled.ResizedCopyFrom(*this, width, height);
    TakeImageFrom(scaled);
}
