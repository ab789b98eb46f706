// The preset window on libraries of many presets:
//
// - preset_window_open_10k: building, showing and first painting the window on a library of 10,000
//   compressed named presets in 100 folders, the current preset in one of them, against reading the same
//   file with `NLoadPresetLibraryFile`;
// - preset_folder_1k: selecting a folder of 1,000 named presets (the rows made, measured and painted),
//   against filling the same list with 1,000 plain text rows and painting it;
// - preset_window_resize_1k: one resize step of the window showing 1,000 envelope previews, against
//   repainting it whole at the same size: a placement makes no preview again while its preset is unchanged.

#include "NBench.h"
#include "NGuiBench.h"

#include "data/files/NFileSystem.h"
#include "data/module/NModule.h"
#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopePreset.h"
#include "equalizer/NEnvelopeModel.h"
#include "foundation/text/NFormatter.h"
#include "foundation/text/NPathText.h"
#include "gui/graphs/NEnvelopeEditor.h"
#include "gui/presets/NPresetView.h"
#include "gui/presets/NPresetWindow.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "presets/NPresetLibrary.h"
#include "presets/NPresetManagerT.h"
#include "support/NTestStyle.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Runs three benches one after another on a single windowless desktop. Each builds a library in
// memory, saves it where its own manager looks for it, opens a window on it and checks the number
// of rows shown before timing anything. A failed check sets the status to 1 but lets the
// comparison go on. The timed lambdas end by settling or painting the desktop, so that work put
// off until then is counted too.
constexpr int32_t kWidth = 900;
constexpr int32_t kHeight = 700;

// The type the manager is instantiated with: it accepts a preset without reading it and refuses to
// store one, so no plug-in state is involved.
struct Unused {
    bool LoadPreset(NXMLItem&, NObject*) { return true; }
    bool StoreNewPreset(NXMLItem&, int32_t, NObject*, bool) { return false; }
};
using Manager = NPresetManagerT<Unused>;

NString Number(const char* prefix, int32_t value) {
    return NString(prefix) + NIntegerToString(value);
}

/// Writes `root` as the library of `manager`, compressed as every library write leaves it.
NString WriteLibrary(Manager& manager, const char* name, NXMLItem& root) {
    manager.SetLibraryName(NString(name));
    const NString path = manager.GetPresetFilePath();
    // The folder is created first, since saving comes next and needs a place to write to.
    NCreatePath(NGetDirectoryFromPath(path));
    NSavePresetLibrary(root, path);
    return path;
}

/// `folders` folders of `perFolder` named presets, each with a few settings as a plug-in stores them.
void MakeNamedLibrary(NXMLItem& root, int32_t folders, int32_t perFolder) {
    for (int32_t f = 0; f < folders; ++f) {
        NXMLItem* folder = root.AddSubItem(NString("Directory"));
        folder->SetAttribute(NString("Name"), Number("Folder ", f));
        for (int32_t p = 0; p < perFolder; ++p) {
            NXMLItem* preset = folder->AddSubItem(NString("preset"));
            // Numbers run on through the folders, so names are unique in the whole library: with
            // 100 per folder, preset 50 of folder 50 is number 5050. The values below depend on p
            // and k alone and repeat from folder to folder.
            preset->SetAttribute(NString("name"), Number("Preset with a name ", f * perFolder + p));
            for (int32_t k = 0; k < 8; ++k)
                preset->AddSubItem(NString("Parameter"))
                    ->SetAttributeInt(NString("value"), (p * 31 + k) % 97);
        }
    }
}

std::unique_ptr<NPresetWindow> OpenWindow(Manager& manager) {
    auto window = std::make_unique<NPresetWindow>(manager, nullptr);
    // Centring is off so that the window stays at the rectangle given here, whose right and bottom
    // are the last pixels, 899 and 699. Callers declare the manager before the window, so the
    // window is destroyed first.
    window->EditState().autoSaveState = false;
    window->EditState().moveToScreenCenter = false;
    window->SetWindowRectangle({0, 0, kWidth - 1, kHeight - 1});
    return window;
}

int OpenBench(NWindowSystemWindowless& desktop) {
    Manager manager;
    NXMLItem root{NString("PresetBenchOpenpresets")};
    MakeNamedLibrary(root, 100, 100);
    const NString path = WriteLibrary(manager, "PresetBenchOpen", root);
    // Number 5050 lies in the middle of the library, in folder 50 of 100, so opening the window
    // has to find that folder and show its 100 rows, which the check below relies on.
    manager.SetCurrentPreset(5050);
    int status = 0;
    {
        const std::unique_ptr<NPresetWindow> window = OpenWindow(manager);
        window->ShowWindow();
        nt::bench::Settle(desktop);
        if (window->GetPresetList().GetItemCount() != 100 || window->GetSelectedEntry() == nullptr) {
            std::fputs("preset_window_open_10k: the current preset's folder is not shown\n", stderr);
            status = 1;
        }
    }
    nt::bench::Compare(
        "preset_window_open_10k", 0.4,
        [&] {
            // The window is local to the lambda, so each run builds a new one and its destruction
            // is timed as well.
            const std::unique_ptr<NPresetWindow> window = OpenWindow(manager);
            window->ShowWindow();
            nt::bench::Settle(desktop);
        },
        [&] {
            NXMLItem library;
            NLoadPresetLibraryFile(library, path);
            nt::bench::KeepValue(library.GetSubItemCount());
        });
    return status;
}

int FolderBench(NWindowSystemWindowless& desktop) {
    Manager manager;
    NXMLItem root{NString("PresetBenchFolderpresets")};
    MakeNamedLibrary(root, 2, 1000);
    WriteLibrary(manager, "PresetBenchFolder", root);
    manager.SetCurrentPreset(-1);
    const std::unique_ptr<NPresetWindow> window = OpenWindow(manager);
    window->ShowWindow();
    nt::bench::Settle(desktop);
    NPresetTreeControl& tree = window->GetFolderTree();
    NPresetTree* folder = window->GetRootNode().children[0];
    NPresetListBox& list = window->GetPresetList();
    tree.SetSelectedItem(folder, false);
    window->Actualise();
    nt::bench::Settle(desktop);
    int status = 0;
    if (list.GetItemCount() != 1000) {
        std::fputs("preset_folder_1k: the folder does not show its 1,000 presets\n", stderr);
        status = 1;
    }
    // The plain rows also need a preset item to refer to. One item of the folder serves all 1,000;
    // it still belongs to the library.
    NXMLItem* anyPreset = folder->folder->GetSubItemAt(0);
    nt::bench::Compare(
        "preset_folder_1k", 0.5,
        [&] {
            tree.SetSelectedItem(folder, false);
            window->Actualise();
            desktop.PaintPending();
        },
        [&] {
            NPresetListItems& rows = list.EnsureItemList();
            // Both sides fill the same list box. Without clearing, each run would add another
            // 1,000 rows to those already there.
            rows.Clear();
            for (int32_t i = 0; i < 1000; ++i)
                rows.Add(std::make_unique<NPresetListItem>(NMakeTextContent(Number("Plain text row ", i)),
                                                           anyPreset));
            // The rows went straight into the item list, so the list is brought up to date and
            // invalidated here before painting.
            list.Actualise();
            list.InvalidateInWindow();
            desktop.PaintPending();
        });
    return status;
}

int ResizeBench(NWindowSystemWindowless& desktop) {
    NEnvelopeModel model;
    NXMLItem root("nenvelopebenchpresets");
    for (int32_t i = 0; i < 1000; ++i) {
        auto envelope = std::make_unique<NEnvelope>();
        envelope->SetRangeX(0.0, 1.0);
        envelope->SetRangeY(0.0, 1.0);
        envelope->AddEndPoints(0.1, 0.9);
        // The sine gives neighbouring presets different curves, and its factor of 0.4 keeps the
        // height between 0.1 and 0.9, inside the range set above: i = 0 gives 0.5, i = 4 about
        // 0.9.
        envelope->AddPoint(0.5, 0.5 + 0.4 * std::sin(i * 0.37), 0.0);
        envelope->SortPoints();
        model.SetEnvelope(std::move(envelope));
        NStoreEnvelopePreset(model, *root.AddSubItem(NString("preset")));
    }
    Manager manager;
    WriteLibrary(manager, "nenvelopebench", root);
    // The callback holds the model by reference, so the model is declared before the window and
    // outlives it. It is installed before the window is built.
    NPresetView::Of(manager).ShowByPicture(
        [&model](const NXMLItem& item, NContentRef& content, NControl* window) {
            return NMakeEnvelopePresetPreview(model, item, content, window);
        });
    const std::unique_ptr<NPresetWindow> window = OpenWindow(manager);
    window->ShowWindow();
    nt::bench::Settle(desktop);
    int status = 0;
    if (window->GetPresetList().GetItemCount() != 1000) {
        std::fputs("preset_window_resize_1k: the list does not show its 1,000 previews\n", stderr);
        status = 1;
    }
    bool wide = false;
    nt::bench::Compare(
        "preset_window_resize_1k", 0.5,
        [&] {
            // Switching between 916 x 712 and 900 x 700 makes every run a real change of size;
            // asking for the same size again would leave nothing to place. The repaint on the
            // other side works at whichever size was set last.
            wide = !wide;
            desktop.ResizeWindow(*window, {kWidth + (wide ? 16 : 0), kHeight + (wide ? 12 : 0)});
            nt::bench::Settle(desktop);
        },
        [&] {
            window->InvalidateInWindow();
            desktop.PaintPending();
        });
    return status;
}

} // namespace

int main() {
    NModule module;
    module.SetName("preset window bench");
    NWindowSystemWindowless& desktop =
        nt::bench::MakeDesktop(module, std::make_unique<NTestStyle>(), 1920, 1080);
    int status = 0;
    // Joining with |= runs every bench even after one has failed, and a single failure still
    // reaches the exit code. The windows are local to the benches, so none is left when the window
    // manager is destroyed.
    status |= OpenBench(desktop);
    status |= FolderBench(desktop);
    status |= ResizeBench(desktop);
    NDestroyWindowManager();
    return status;
}
