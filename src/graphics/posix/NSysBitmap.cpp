#include "graphics/NSysBitmap.h"

// This system has no bitmaps shared with a system graphics library: nothing is ever made, every image stays
// in plain memory and the software routines draw it.

NSysBitmap::NSysBitmap(NSystemBitmapHandle handle, bool owned, void* bits) noexcept
    : handle_(handle), bits_(bits), owned_(owned) {
    ResetClipRect();
}

NSysBitmap::~NSysBitmap() = default;

bool NSysBitmap::IsSupported() noexcept {
    return false;
}

std::unique_ptr<NSysBitmap> NCreateDIBSection32(int32_t, int32_t) {
    return nullptr;
}

std::unique_ptr<NSysBitmap> NCreateDIBSection32Copy(int32_t, int32_t, const NColor*) {
    return nullptr;
}

std::unique_ptr<NSysBitmap> NCreateDIBSection8(int32_t, int32_t, std::span<const NColor, 256>) {
    return nullptr;
}

void NSetDIBSectionColors(const NSysBitmap&, std::span<const NColor, 256>) noexcept {}

NSystemBitmapBits NReadSystemBitmapBits(NSystemBitmapHandle, int) {
    return {};
}

bool NGetIconBitmaps(NSystemIconHandle, NIconBitmaps& bitmaps) {
    bitmaps = {};
    return false;
}
