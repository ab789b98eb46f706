// Reads arbitrary bytes as a "Style.cfg" document and loads it into the window manager's textured style,
// whose style folder holds a good pack ("Good", the dark built-in style) and two damaged ones ("Damaged",
// the light built-in style without its button element, whose definition fails; "Truncated", the first half
// of the light style's bytes, whose pack fails), then reads the style's definition and paints the sheet of
// every kind in every draw state. Whatever the settings name or hold: the style takes one of the available
// styles whole, or fails with NException and keeps its name and its look pixel for pixel; every painting
// keeps to its clip, and no pack outside the style folder or the library is read.

#include "../StyleFuzz.h"
#include "../XmlSettingsFuzz.h"
#include "data/module/NGlobalResources.h"
#include "data/module/NResourcePack.h"
#include "data/streams/NMemoryStream.h"
#include "data/streams/NStdFileStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/text/NBaseLetter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

/// A built-in style's pack, read from the library's own pack.
std::unique_ptr<NResourcePack> BuiltInPack(const char16_t* resource) {
    const NResourceBlock block = NEmbeddedResourcePack();
    NMemoryStream memory;
    memory.AttachData(NSharedBytes::Borrow(const_cast<uint8_t*>(block.data), block.size));
    NResourcePack library;
    library.LoadFromMemory(memory);
    auto pack = std::make_unique<NResourcePack>();
    pack->LoadFromStream(library.GetResource(NString(resource)).GetRawStream());
    return pack;
}

void SavePack(const NResourcePack& pack, const std::filesystem::path& path) {
    NStdFileStream file(NString::FromNarrow(path.string().c_str()), NStdFileStream::kCreateForWriting);
    pack.Save(file);
    file.Close();
}

/// The first half of the pack's file.
void SaveHalf(const NResourcePack& pack, const std::filesystem::path& path) {
    NMemoryStream whole;
    pack.Save(whole);
    NStdFileStream file(NString::FromNarrow(path.string().c_str()), NStdFileStream::kCreateForWriting);
    file.Write(whole.GetData().Data(), static_cast<int32_t>(whole.GetSize() / 2));
    file.Close();
}

/// Whether the style is one of those that can be taken whole.
bool IsAvailable(const NString& name) {
    for (const char* available : {"Good", "Default (light)", "Default"})
        if (NCompareNoCase(name, NString(available)) == 0)
            return true;
    return false;
}

/// The style folder, removed when the process ends.
std::filesystem::path gFolder;

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(gFolder, ignored);
}

/// The desktop with a private style folder of its own, made once for the process.
struct Desktop : stylefuzz::StyleDesktop {
    Desktop() : stylefuzz::StyleDesktop("stylesettings fuzz") {
        // The run's own temporary folder (tools/test-env gives each run one).
        gFolder = std::filesystem::temp_directory_path() / "stylesettings";
        const std::filesystem::path& folder = gFolder;
        std::filesystem::create_directories(folder);
        std::atexit(RemoveFolder);
        SavePack(*BuiltInPack(u"nstyledark"), folder / "Good.nrf");
        std::unique_ptr<NResourcePack> damaged = BuiltInPack(u"nstyle");
        damaged->GetIndex().GetRequiredSubItem("button")->Delete();
        SavePack(*damaged, folder / "Damaged.nrf");
        SaveHalf(*BuiltInPack(u"nstyle"), folder / "Truncated.nrf");
        style->SetStyleFolder(NString::FromNarrow(folder.string().c_str()));
    }
};

Desktop& TheDesktop() {
    static Desktop* const desktop = new Desktop;
    return *desktop;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Desktop& desktop = TheDesktop();
    NXMLItem settings;
    if (!NFuzzReadSettingsXml(data, size, settings))
        return 0;
    const NString name = desktop.style->GetStyleName();
    bool loaded = false;
    try {
        desktop.style->LoadSettings(settings);
        desktop.style->Initialize(*NGetWindowManager());
        loaded = true;
    } catch (const NException&) {
    }
    if (loaded) {
        desktop.PaintNewLook();
        guifuzz::Check(IsAvailable(desktop.style->GetStyleName()));
    } else {
        guifuzz::Check(desktop.style->GetStyleName() == name && desktop.KeepsLook());
    }
    return 0;
}
