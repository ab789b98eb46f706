// Reading the light built-in style into a new textured style, as the first editor of a process does (its
// pack, then its whole definition: tables, fonts, cursors, icons and every element), against decoding the
// same pack's images alone (every image inflated and loaded as a bitmap). Reading the definition must stay
// a small multiple of the image work that it cannot avoid.

#include "NBench.h"

#include "data/module/NGlobalResources.h"
#include "data/module/NModule.h"
#include "data/module/NResourcePack.h"
#include "data/streams/NMemoryStream.h"
#include "graphics/NBitmap.h"
#include "graphics/NTGAFile.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"

#include <cstdio>
#include <memory>

namespace {

/// The library's own pack, read in place.
class LibraryPack {
public:
    LibraryPack() {
        const NResourceBlock block = NEmbeddedResourcePack();
        memory_.AttachData(NSharedBytes::Borrow(const_cast<uint8_t*>(block.data), block.size));
        pack_.LoadFromMemory(memory_);
    }

    /// The light style's pack as it is stored, rewound.
    NMemoryStream& LightStyle() {
        return pack_.GetResource(NString(kBuiltInStyles[0].resourceName)).GetRawStream();
    }

private:
    NMemoryStream memory_;
    NResourcePack pack_;
};

} // namespace

int main() {
    NModule module;
    module.SetName("style initialize bench");
    NCreateWindowManager(&module, nullptr, std::make_unique<NWindowSystemWindowless>());
    NWindows& windows = *NGetWindowManager();
    int status = 0;
    {
        LibraryPack library;
        NResourcePack light;
        light.LoadFromStream(library.LightStyle());
        int32_t images = 0;
        NBitmap bitmap;
        const auto decodeImages = [&] {
            images = 0;
            for (int32_t index = 0; index < light.GetResources().GetCount(); ++index) {
                NLoadTGAFromPackEntry(bitmap, light.GetResource(light.GetResources()[index]->GetName()),
                                      false);
                nt::bench::KeepValue(bitmap.Pixels());
                ++images;
            }
        };
        decodeImages();
        const auto readStyle = [&] {
            NTexturedStyle style;
            style.LoadResources(library.LightStyle());
            style.Initialize(windows);
            nt::bench::KeepValue(style.GetElements().button.image.states[0].parameters.width);
        };
        readStyle();
        if (images < 50) {
            std::fprintf(stderr, "style_initialize: the light style holds only %d images\n", int{images});
            status = 1;
        }
        nt::bench::Compare("style_initialize", 0.4, readStyle, decodeImages);
    }
    NDestroyWindowManager();
    return status;
}
