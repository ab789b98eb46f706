// preset_menu_500: opening the preset menu of a library of 500 top-level named presets (reading the
// library, building the rows, placing the menu at the cursor, its first paint), against opening a menu of
// the same 500 names as plain texts the same way. Both run the menu's modal loop, which a queued step ends
// after the first paint. The program fails when the preset menu does not open or shows another count.

#include "NBench.h"
#include "NGuiBench.h"

#include "data/files/NFileSystem.h"
#include "data/module/NModule.h"
#include "data/xml/NXMLItem.h"
#include "foundation/text/NFormatter.h"
#include "foundation/text/NPathText.h"
#include "gui/presets/NPresetMenu.h"
#include "gui/widgets/NMenu.h"
#include "presets/NPresetLibrary.h"
#include "presets/NPresetManagerT.h"
#include "support/NTestStyle.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int32_t kPresets = 500;

struct Unused {
    bool LoadPreset(NXMLItem&, NObject*) { return true; }
    bool StoreNewPreset(NXMLItem&, int32_t, NObject*, bool) { return false; }
};

NString NameOf(int32_t index) {
    return NString("Preset with a name ") + NIntegerToString(index);
}

/// 500 named presets at the top level, each with a few settings as a plug-in stores them, written
/// compressed as every library write leaves them.
NString WriteLibrary(NPresetManagerT<Unused>& manager) {
    NXMLItem root("PresetMenuBenchpresets");
    for (int32_t p = 0; p < kPresets; ++p) {
        NXMLItem* preset = root.AddSubItem(NString("preset"));
        preset->SetAttribute(NString("name"), NameOf(p));
        for (int32_t k = 0; k < 8; ++k)
            preset->AddSubItem(NString("Parameter"))->SetAttributeInt(NString("value"), (p * 31 + k) % 97);
    }
    const NString path = manager.GetPresetFilePath();
    NCreatePath(NGetDirectoryFromPath(path));
    NSavePresetLibrary(root, path);
    return path;
}

/// The open menu among the top-level windows, or null.
NMenu* FindOpenMenu() {
    for (NControl* window : NGetWindowManager()->GetTopLevelControls())
        if (auto* menu = dynamic_cast<NMenu*>(window); menu != nullptr && menu->IsWindowVisible())
            return menu;
    return nullptr;
}

} // namespace

int main() {
    NModule module;
    module.SetName("preset menu bench");
    NWindowSystemWindowless& desktop =
        nt::bench::MakeDesktop(module, std::make_unique<NTestStyle>(), kWidth, kHeight);
    int status = 0;
    {
        NPresetManagerT<Unused> manager;
        manager.SetLibraryName(NString("PresetMenuBench"));
        const NString path = WriteLibrary(manager);
        auto owner = nt::bench::MakePlainWindow(200, 100);
        owner->ShowWindow();
        nt::bench::Settle(desktop);
        desktop.MovePointer(300, 200);

        int32_t shownRows = 0;
        const auto closeAfterFirstPaint = [&desktop, &shownRows] {
            desktop.Post([&desktop, &shownRows] {
                desktop.PaintPending();
                NMenu* menu = FindOpenMenu();
                shownRows = menu != nullptr ? menu->GetItemCount() : 0;
                if (menu != nullptr)
                    menu->Cancel();
            });
        };
        const auto openPresetMenu = [&] {
            closeAfterFirstPaint();
            NShowPresetMenu(manager, *owner, NString("Edit help"), NString("Close help"));
        };
        openPresetMenu();
        // The presets, then "Add", "Edit" and "Close".
        if (shownRows != kPresets + 3) {
            std::fprintf(stderr, "preset_menu_500: the menu showed %d rows\n", static_cast<int>(shownRows));
            status = 1;
        }
        nt::bench::Compare("preset_menu_500", 0.4, openPresetMenu, [&] {
            closeAfterFirstPaint();
            NMenu menu(owner.get(), NString());
            for (int32_t i = 0; i < kPresets; ++i)
                menu.AddItem(std::make_unique<NMenuItem>(NMakeTextContent(NameOf(i)), i));
            menu.ShowModal(owner.get());
        });
        NDeleteFile(path);
    }
    NDestroyWindowManager();
    return status;
}
