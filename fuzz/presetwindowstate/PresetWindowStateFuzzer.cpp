// Reads arbitrary bytes as the window state of a preset window over a small library of folders (three
// deep, with names that differ only in case) and presets (named, unnamed, without name) and applies it
// to a fresh window, then lays the window out and paints it: whatever the state holds, a folder of the
// library stays selected, the list shows that folder's presets with a valid current row, the buttons'
// states follow the selection, and the state saved then applies to another window alike.

#include "../GuiFuzz.h"
#include "../PresetWindowFuzz.h"
#include "../XmlSettingsFuzz.h"
#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NPathText.h"
#include "gui/presets/NPresetView.h"
#include "gui/presets/NPresetWindow.h"
#include "presets/NPresetLibrary.h"
#include "presets/NPresetManagerT.h"
#include "support/NTestPresetLibrary.h"

#include <cstdint>
#include <memory>

namespace {

using guifuzz::Check;

/// The library, written once.
struct Fixture {
    Fixture() : desktop("preset window state fuzz") {
        // A small screen: a restored size is held to it, and every run paints little.
        desktop.system->SetWorkAreas({{0, 0, 319, 239}});
        manager.SetLibraryName(NString("FuzzWindowState"));
        NXMLItem root("FuzzWindowStatepresets");
        NAddTestPreset(root, "top");
        NAddTestPreset(root, "");
        NXMLItem* a = NAddTestFolder(root, "A");
        NAddTestPreset(*a, "a1");
        NAddTestPreset(*a, nullptr);
        NAddTestPreset(*a, "a2");
        NXMLItem* b = NAddTestFolder(*a, "B");
        NAddTestPreset(*b, "b1");
        NAddTestPreset(*NAddTestFolder(*b, "Deep"), "d1");
        NAddTestFolder(root, "a");
        NAddTestFolder(root, "Empty");
        const NString path = manager.GetPresetFilePath();
        NCreatePath(NGetDirectoryFromPath(path));
        NSavePresetLibrary(root, path);
    }

    std::unique_ptr<NPresetWindow> MakeWindow() { return guifuzz::MakePresetWindow(manager); }

    guifuzz::FuzzDesktop desktop;
    NPresetManagerT<NInertPresetObject> manager;
};

Fixture& TheFixture() {
    static Fixture* const fixture = new Fixture;
    return *fixture;
}

/// The rules every state leaves standing; the selected folder's path.
void CheckWindow(NPresetWindow& window) {
    const NPresetTree* folder = window.GetSelectedFolder();
    Check(folder != nullptr);
    Check(NPresetWindow::FindByItem(&window.GetRootNode(), folder->folder) == folder);
    const NPresetListBox& list = window.GetPresetList();
    const int32_t count = list.GetItemCount();
    Check(count == 0 || (list.GetCurrentIndex() >= 0 && list.GetCurrentIndex() < count));
    for (int32_t i = 0; i < count; ++i)
        Check(list.GetItem(i)->preset->GetParent() == folder->folder);
    Check(window.GetFolderButton(NPresetWindow::FolderButton::Rename).GetState().enabled ==
          (folder != &window.GetRootNode()));
    Check(window.GetPresetButton(NPresetWindow::PresetButton::Load).GetState().enabled == (count > 0));
}

/// Lays out and paints what is pending.
void Paint(guifuzz::FuzzDesktop& desktop) {
    desktop.system->ProcessPendingMessages();
    gEventProcessor.ProcessEvents();
    desktop.system->PaintPending();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NXMLItem state;
    if (!NFuzzReadSettingsXml(data, size, state))
        return 0;
    Fixture& fixture = TheFixture();
    // The current preset is outside the library: the state alone decides the selection.
    fixture.manager.SetCurrentPreset(-1);
    NXMLItem saved("ControlState");
    const NPresetTree* shown = nullptr;
    NString folderName;
    {
        const std::unique_ptr<NPresetWindow> window = fixture.MakeWindow();
        // Shown first, as a window gets its state at its first repaint.
        window->ShowWindow();
        window->LoadState(state);
        Paint(fixture.desktop);
        CheckWindow(*window);
        shown = window->GetSelectedFolder();
        folderName = shown->name;
        window->SaveState(saved);
    }
    gEventProcessor.ProcessEvents();
    {
        const std::unique_ptr<NPresetWindow> again = fixture.MakeWindow();
        again->ShowWindow();
        again->LoadState(saved);
        CheckWindow(*again);
        Check(again->GetSelectedFolder()->name == folderName);
    }
    gEventProcessor.ProcessEvents();
    return 0;
}
