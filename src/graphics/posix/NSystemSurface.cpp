#include "graphics/NSystemSurface.h"

// This system has no graphics shared with the bitmaps' memory: every shortcut is declined, and the drawer
// draws in software.

std::unique_ptr<NSystemSurface> NSystemSurface::Open(NSysBitmap&) {
    return nullptr;
}
