// Reads arbitrary bytes as a style pack into the window manager's textured style (LoadResources, then
// Initialize, as a style read again while windows are open), then paints the sheet of every kind in every
// draw state. Whatever the pack holds: a pack that fails to read gives NException and the style keeps its
// look pixel for pixel, every painting keeps to its clip, and nothing crashes or reads outside an image.

#include "../StyleFuzz.h"
#include "data/streams/NMemoryStream.h"
#include "foundation/NException.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

stylefuzz::StyleDesktop& TheDesktop() {
    static stylefuzz::StyleDesktop* const desktop = new stylefuzz::StyleDesktop("stylepack fuzz");
    return *desktop;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    stylefuzz::StyleDesktop& desktop = TheDesktop();
    std::vector<uint8_t> bytes(data, data + size);
    NMemoryStream stream;
    stream.AttachBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    bool read = false;
    try {
        desktop.style->LoadResources(stream);
        desktop.style->Initialize(*NGetWindowManager());
        read = true;
    } catch (const NException&) {
    }
    if (read)
        desktop.PaintNewLook();
    else
        guifuzz::Check(desktop.KeepsLook());
    return 0;
}
